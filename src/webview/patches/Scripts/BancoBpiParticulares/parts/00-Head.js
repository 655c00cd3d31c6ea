(function () {
    'use strict';

    // Must name the same domain as the address pattern in manifest.json.
    var BANK_DOMAIN = 'bancobpi.pt';
    var ADDRESS_PATTERN = new RegExp('^https?://(www\\.)?' + BANK_DOMAIN.replace(/\./g, '\\.') +
        '/particulares(?:[/?#].*)?$', 'i');

    var MARK = 'data-qzo-bpi-patched';
    var BUTTON_MARK = MARK + '-button';
    var LIST_MARK = MARK + '-list';
    var CARD_LIST_MARK = MARK + '-card-list';
    var REPEATED_LIST_MARK = MARK + '-repeated-list';
    var SAVED_TABINDEX = MARK + '-saved-tabindex';
    var CONTACT_MARK = MARK + '-contact-repaired';
    var WRAPPER_MARK = 'data-qzo-bpi-listitem-wrapper';
    var STYLE_ID = 'qzo-bpi-accessibility-style';
    var SR_ONLY = 'qzo-bpi-sr-only';
    var HOME_HEADING_ID = 'qzo-bpi-home-heading';
    var BAR_ID = 'qzo-bpi-lexora-modified-bar';
    var HOME_TEXT = 'Banco BPI Particulares';
    var LIST_FALLBACK = 'Lista de opções Banco BPI';

    var state = window.__qzoBancoBpiParticularesPatch || (window.__qzoBancoBpiParticularesPatch = {
        observer: null, apply: null, handle: null, generatedId: 0
    });

