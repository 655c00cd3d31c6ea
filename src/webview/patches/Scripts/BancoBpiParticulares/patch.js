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

    // ---- Shared rules ------------------------------------------------------------------------

    function norm(text) {
        return String(text == null ? '' : text).replace(/[\s\u00a0]+/g, ' ').trim();
    }
    function textOf(el) {
        if (!el) return '';
        var raw = typeof el.innerText === 'string' ? el.innerText : el.textContent;
        if (!raw) raw = el.textContent;
        return norm(raw);
    }
    function hasText(el) { return textOf(el) !== ''; }
    function all(selector, root) {
        try { return Array.prototype.slice.call((root || document).querySelectorAll(selector)); }
        catch (e) { return []; }
    }
    function first(selector, root) {
        try { return (root || document).querySelector(selector); } catch (e) { return null; }
    }
    function classOf(el) {
        var c = el && el.getAttribute ? el.getAttribute('class') : '';
        return c || '';
    }
    function isRendered(el) {
        if (!el || el.nodeType !== 1) return false;
        if (el.hidden) return false;
        var style = window.getComputedStyle(el);
        if (style && (style.display === 'none' || style.visibility === 'hidden' || style.visibility === 'collapse')) return false;
        if (typeof el.getBoundingClientRect !== 'function') return true;
        var box = el.getBoundingClientRect();
        return box.width > 0 || box.height > 0;
    }
    function setAttr(el, name, value) {
        if (!el) return;
        value = String(value);
        if (el.getAttribute(name) !== value) el.setAttribute(name, value);
    }
    function removeAttr(el, name) {
        if (el && el.hasAttribute(name)) el.removeAttribute(name);
    }
    function hasLabel(el) { return el.hasAttribute('aria-label') || el.hasAttribute('aria-labelledby'); }
    function hasAccessibleName(el) { return hasLabel(el) || hasText(el); }
    function hasExplicitName(el) { return hasLabel(el) || norm(el.getAttribute('title')) !== ''; }
    function setLabel(el, label) {
        if (!el || !label || hasLabel(el)) return;
        setAttr(el, 'aria-label', label);
    }
    var NEW_WINDOW_SUFFIX = ' (abre em nova janela)';
    function forceLabel(el, label) {
        if (!el || !label) return;
        // A link that opens a new window keeps the suffix a later step adds, so that a pass over an
        // unchanged page writes nothing and the observer does not start the pass over and over.
        if (el.getAttribute('target') === '_blank' && el.getAttribute('aria-label') === label + NEW_WINDOW_SUFFIX) return;
        setAttr(el, 'aria-label', label);
    }
    function setRole(el, role) {
        if (el && !el.hasAttribute('role')) el.setAttribute('role', role);
    }
    function roleOf(el) { return (el.getAttribute('role') || '').toLowerCase(); }
    function nextId(prefix) {
        state.generatedId += 1;
        return prefix + '-' + state.generatedId;
    }
    function ensureId(el, prefix) {
        if (!el.id) el.id = nextId(prefix);
        return el.id;
    }
    function cut(text, length) { return text.length > length ? text.substring(0, length) : text; }
    function firstImageAlt(el) {
        var img = first('img[alt]', el);
        return img ? norm(img.getAttribute('alt')) : '';
    }
    function linkName(link) {
        return norm(link.getAttribute('aria-label')) || textOf(link) || norm(link.getAttribute('title')) || firstImageAlt(link);
    }
    function cleanInfoText(text) {
        return norm(String(text || '').replace(/^\s*info:\s*/i, '').replace(/\s*saiba mais\s*$/i, ''));
    }
    function isHeadingTag(el) { return /^H[1-6]$/.test(el.tagName); }
    function forceHeading(el, level) {
        if (!el) return;
        if (isHeadingTag(el) && el.tagName === 'H' + level) return;
        if (!hasText(el)) return;
        setAttr(el, 'role', 'heading');
        setAttr(el, 'aria-level', String(level));
    }
    function findByText(selector, text) {
        var list = all(selector);
        for (var i = 0; i < list.length; i++) {
            if (isRendered(list[i]) && textOf(list[i]) === text) return list[i];
        }
        return null;
    }
    function findSmallestByText(selector, text) {
        var found = null;
        all(selector).forEach(function (el) {
            if (!isRendered(el) || textOf(el) !== text) return;
            if (!found || found.contains(el)) found = el;
        });
        return found;
    }
    function findContainingText(selector, text) {
        var list = all(selector);
        for (var i = 0; i < list.length; i++) {
            if (isRendered(list[i]) && textOf(list[i]).indexOf(text) >= 0) return list[i];
        }
        return null;
    }
    function contentContainer(el) {
        if (!el) return null;
        for (var node = el; node && node !== document.body && node.nodeType === 1; node = node.parentElement) {
            if (all('a[href]', node).length >= 2 && textOf(node).length > 20) return node;
        }
        return el.parentElement;
    }
    function isNativeInteractive(el) {
        var tag = el.tagName;
        return tag === 'BUTTON' || tag === 'INPUT' || tag === 'SELECT' || tag === 'TEXTAREA' || tag === 'SUMMARY' ||
            (tag === 'A' && el.hasAttribute('href'));
    }
    var SCRIPT_CONTROLS = '.menu-mobile-acesso, .menu-mobile-fechar, .login-mobile-acesso, .login-mobile-fechar, ' +
        '.dropdown-header, .slider-next-arrow, .slider-prev-arrow, .scroll-to_top, .byside_close, .bbo-c2c-close, ' +
        '.bwc_closeBySide, .cmec_close, [onclick]';
    function isScriptControl(el) { try { return el.matches(SCRIPT_CONTROLS); } catch (e) { return false; } }
    function actionable(el) {
        if (!el) return null;
        var found = el.closest('button, a[href], [role="button"], [onclick], [tabindex], ' + SCRIPT_CONTROLS);
        return found || el;
    }
    var INTERACTIVE_WORDS = /(^|[^a-z0-9])(btn|button|cta|call-to-action|primary-action|secondary-action|action|toggle|dropdown|close|fechar|arrow|next|prev|clickable)([^a-z0-9]|$)/;
    var BUTTON_CLASS_WORDS = /(^|[^a-z0-9])(btn|button|cta|call-to-action|primary-action|secondary-action)([^a-z0-9]|$)/;
    function isLikelyInteractive(el) {
        if (isScriptControl(el) || roleOf(el) === 'button') return true;
        if (el.hasAttribute('tabindex') && el.getAttribute('tabindex') !== '-1') return true;
        if (INTERACTIVE_WORDS.test(classOf(el).toLowerCase())) return true;
        var style = window.getComputedStyle(el);
        return !!style && style.cursor === 'pointer';
    }
    function makeButton(el, label, popup) {
        if (!el) return;
        setLabel(el, label);
        if (popup && !el.hasAttribute('aria-haspopup')) el.setAttribute('aria-haspopup', 'true');
        if (isNativeInteractive(el)) {
            if (el.tagName !== 'A') return;
            var href = el.getAttribute('href') || '';
            if (!popup && href !== '#' && !/^javascript:/i.test(href)) return;
        } else {
            if (!isLikelyInteractive(el)) return;
            if (!el.hasAttribute('tabindex')) el.setAttribute('tabindex', '0');
        }
        setRole(el, 'button');
        setAttr(el, BUTTON_MARK, 'true');
        if (popup && !el.hasAttribute('aria-expanded')) el.setAttribute('aria-expanded', 'false');
    }
    function makeActionLinkButton(el, label) {
        forceLabel(el, label || textOf(el));
        setAttr(el, 'role', 'button');
        setAttr(el, BUTTON_MARK, 'true');
    }
    function clearPatchedButton(el, withLabel) {
        ['role', 'tabindex', 'aria-haspopup', 'aria-expanded', BUTTON_MARK].forEach(function (n) { removeAttr(el, n); });
        if (withLabel) { removeAttr(el, 'aria-label'); removeAttr(el, 'aria-current'); }
    }
    var FOCUSABLES = 'a[href], button, input, select, textarea, [tabindex]';
    function takeOutOfTabOrder(container) {
        all(FOCUSABLES, container).forEach(function (el) {
            if (!el.hasAttribute(SAVED_TABINDEX)) el.setAttribute(SAVED_TABINDEX, el.getAttribute('tabindex') || '');
            setAttr(el, 'tabindex', '-1');
        });
    }
    function restoreTabOrder(container) {
        all('[' + SAVED_TABINDEX + ']', container).forEach(function (el) {
            var saved = el.getAttribute(SAVED_TABINDEX);
            if (saved) setAttr(el, 'tabindex', saved); else removeAttr(el, 'tabindex');
            el.removeAttribute(SAVED_TABINDEX);
        });
    }
    var HEADING_LIKE = 'h1, h2, h3, h4, h5, h6, [role="heading"], .section-title, .fragment-title, .card-content_title, ' +
        '.card-title, .card__title, .news-title, .news__title, .bbo-title, .title';
    function firstHeadingWithText(el, selector) {
        var list = all(selector || HEADING_LIKE, el);
        for (var i = 0; i < list.length; i++) if (hasText(list[i])) return list[i];
        return null;
    }
    function nearestHeading(el) {
        for (var node = el; node && node.nodeType === 1; node = node.parentElement) {
            var h = firstHeadingWithText(node);
            if (h) return h;
        }
        return null;
    }
    function labelledBy(el, target, prefix) {
        setAttr(el, 'aria-labelledby', ensureId(target, prefix));
    }
    var READ_MORE = /^(saiba|saber)\s+mais$/i;
    function contextualLabel(el) {
        var text = textOf(el);
        if (READ_MORE.test(text)) {
            var heading = nearestHeading(el.parentElement);
            return heading ? text + ': ' + textOf(heading) : text;
        }
        return text || (el.tagName === 'A' ? linkName(el) : '') || 'Abrir';
    }
    function actionLinkLabel(text) {
        var map = { 'PT': 'Selecionar idioma português', 'EN': 'Select English language', 'ES': 'Seleccionar idioma español',
            'Gestão de cookies': 'Abrir gestão de cookies' };
        if (map[text]) return map[text];
        if (text.toLowerCase() === 'fechar') return 'Fechar painel';
        return text;
    }
    function isInside(el, selector) { return !!(el.parentElement && el.parentElement.closest(selector)); }
    function containsCard(el) {
        return !!el.closest('.card, .card-content, .mobile-item, [class*="Card"]');
    }

    // ---- Steps 2.. 13 -------------------------------------------------------------------------

    function ensureStyle() {
        var rules = '.' + SR_ONLY + '{position:absolute !important;width:1px !important;height:1px !important;' +
            'padding:0 !important;margin:-1px !important;overflow:hidden !important;clip:rect(0,0,0,0) !important;' +
            'white-space:nowrap !important;border:0 !important;}\n#' + BAR_ID + '{box-sizing:border-box !important;' +
            'width:100% !important;margin:32px 0 0 0 !important;padding:14px 18px !important;background:#ffeb3b !important;' +
            'color:#000 !important;font:700 16px Arial, sans-serif !important;text-align:center !important;' +
            'line-height:1.35 !important;border:0 !important;}';
        var style = document.getElementById(STYLE_ID);
        if (!style) {
            style = document.createElement('style');
            style.id = STYLE_ID;
            style.textContent = rules;
            (document.head || document.documentElement).appendChild(style);
        } else if (style.textContent.indexOf('#' + BAR_ID) < 0) {
            style.textContent += '\n' + rules;
        }
    }

    function repairLanguage() {
        var lang = document.documentElement.getAttribute('lang') || '';
        if (!/^pt(-|$)/i.test(lang)) setAttr(document.documentElement, 'lang', 'pt-PT');
    }

    function findMain() {
        var main = first('main, [role="main"], [id$="_wtMainContent"], [id*="_wtMainContent"]');
        if (main) return main;
        var anchor = findByText('a', 'Conheça, ainda vai A Tempo. Conteúdos sobre proteção, poupança e investimento. Saiba mais') ||
            findByText('*', 'Faça aqui a sua simulação') || findByText('*', 'Informação útil') || findByText('*', 'Eu quero');
        return anchor ? contentContainer(anchor) : null;
    }

    function repairMainAndSkipLink() {
        var main = findMain();
        if (main) {
            setRole(main, 'main');
            if (!main.id) main.id = 'conteudo-principal';
            if (!main.hasAttribute('tabindex')) main.setAttribute('tabindex', '-1');
        }
        var skip = first('a[href="#main"], a[href="#conteudo"], a[href="#conteudo-principal"]') || first('.skip-to-main-content-link');
        if (skip && main) {
            setAttr(skip, 'href', '#' + main.id);
            if (skip.textContent !== 'Saltar para o conteúdo principal') skip.textContent = 'Saltar para o conteúdo principal';
        }
    }

    function repairDocumentHeading() {
        if (!document.getElementById(HOME_HEADING_ID)) {
            var h1 = document.createElement('h1');
            h1.id = HOME_HEADING_ID;
            h1.className = SR_ONLY;
            h1.textContent = HOME_TEXT;
            var host = first('main, [role="main"]') || document.body;
            if (host) host.insertBefore(h1, host.firstChild);
        }
        all('h1').forEach(function (h) {
            if (h.id === HOME_HEADING_ID) return;
            var text = textOf(h);
            if (text && text !== HOME_TEXT) { setAttr(h, 'role', 'heading'); setAttr(h, 'aria-level', '2'); }
        });
    }

    var GROUP_HEADINGS = ['Dia-a-dia', 'Desfrutar a Vida', 'A Minha Casa', 'Dormir Tranquilo', 'Pensar no Futuro',
        'Faça aqui a sua simulação', 'Informação útil', 'Eu quero', 'Eu sou', 'Notícias', 'Contactos',
        'Informação Útil', 'Informação Legal'];

    function repairHeadings() {
        GROUP_HEADINGS.forEach(function (text) { forceHeading(findSmallestByText('*', text), 2); });
        all('.section-title, .fragment-title, .card-content_title, .card-title, .card__title, .news-title, .news__title, ' +
            '.bbo-title, .bs-popup-container .title, .bs-popup-container .bbo-title, .title_content_wrap .title, ' +
            '.cmec_content .title, .mobile-item__header-top_title, .footer__links-column > div:first-child, ' +
            '[class*="cmec_windowBySideData"] .title, [class*="cmec_windowBySideData"] .bbo-title').forEach(function (el) {
            if (isHeadingTag(el) || !hasText(el)) return;
            setAttr(el, 'role', 'heading');
            setAttr(el, 'aria-level', el.classList.contains('card-content_title') ? '3' : '2');
        });
        all('.footer__links-column').forEach(function (column) {
            var children = Array.prototype.slice.call(column.children);
            for (var i = 0; i < children.length; i++) {
                if (hasText(children[i]) && !first('a[href]', children[i])) {
                    setAttr(children[i], 'role', 'heading'); setAttr(children[i], 'aria-level', '2');
                    break;
                }
            }
        });
        all('.card, .card-content, .mobile-item, .news, .news-item, .fragment-card, [class*="Card"]').forEach(function (card) {
            var h = first('h1, h2, h3, h4, h5, h6, [role="heading"], .card-content_title, .card-title, .card__title, ' +
                '.mobile-item__header-top_title, .news-title, .news__title', card);
            if (h && hasText(h)) forceHeading(h, 3);
        });
        forceHeading(findSmallestByText('*', 'Notícias'), 2);
        all('h1, h2, h3, h4, h5, h6, [role="heading"]').forEach(function (h) {
            if (/^#*$/.test(textOf(h))) setAttr(h, 'aria-hidden', 'true');
        });
    }

    function repairLandmarks() {
        [['.header__bottom__menu', 'Navegação principal Banco BPI'], ['.header__menu-segmentos', 'Segmentos Banco BPI'],
            ['.header__menu-segmentos-bpi', 'Navegação institucional Banco BPI'], ['.menu-mobile', 'Menu móvel Banco BPI']]
            .forEach(function (pair) {
                all(pair[0]).forEach(function (el) { setRole(el, 'navigation'); setLabel(el, pair[1]); });
            });
        setRole(first('header, [role="banner"], .header__container'), 'banner');
        var footer = first('footer, [role="contentinfo"], .footer');
        if (!footer) footer = contentContainer(findContainingText('*', 'BANCO BPI, S.A.'));
        if (footer) { setRole(footer, 'contentinfo'); setLabel(footer, 'Rodapé Banco BPI'); }
        var highlight = findContainingText('a', 'Está na hora de vestir a camisola') || findContainingText('a', 'Cartões de Crédito');
        var carousel = contentContainer(highlight);
        if (carousel) {
            setRole(carousel, 'region'); setLabel(carousel, 'Destaques Banco BPI');
            setAttr(carousel, 'aria-roledescription', 'carousel');
        }
        [['Faça aqui a sua simulação', 'Simuladores'], ['Informação útil', 'Informação útil'], ['Eu quero', 'Ações frequentes'],
            ['Eu sou', 'Perfis de cliente'], ['Notícias', 'Notícias']].forEach(function (pair) {
            var heading = findByText('*', pair[0]);
            var container = contentContainer(heading);
            if (!container) return;
            setLabel(container, pair[1]);
            setRole(container, 'region');
            if (heading && !container.hasAttribute('aria-labelledby')) {
                labelledBy(container, heading, 'qzo-bpi-heading');
                removeAttr(container, 'aria-label');
            }
        });
        all('.fragment, .section, .tabs, [class*="Fragment"], [class*="Section"]').forEach(function (el) {
            if (el.hasAttribute('role')) return;
            if (all('a[href], button, [role="button"]', el).length < 2) return;
            var h = first('h1, h2, h3, [role="heading"], .section-title, .fragment-title', el);
            if (!h || !hasText(h)) return;
            setRole(el, 'region');
            labelledBy(el, h, 'qzo-bpi-region-heading');
        });
    }

    var TEXT_CONTROL_KINDS = 'button, a, [role="button"], [onclick], [tabindex], div, span';

    function repairButtonSemantics() {
        [['Menu', 'Abrir menu principal', true], ['Fechar', 'Fechar painel', false],
            ['Acesso', 'Abrir área de acesso ao BPI Net', true], ['Entrar', 'Entrar no BPI Net', false]].forEach(function (c) {
            var el = findSmallestByText(TEXT_CONTROL_KINDS, c[0]);
            if (el) makeButton(actionable(el), c[1], c[2]);
        });
        all('.dropdown-header, .select[role="button"], [class*="dropdown"][aria-haspopup]').forEach(function (el) {
            makeButton(el, textOf(el) || norm(el.getAttribute('aria-label')) || 'Abrir lista de opções', true);
        });
        var buttonTexts = /^((saiba|saber)\s+mais|entrar|acesso|menu|fechar|abrir conta|simular|contacte-me|pedir contacto|aderir)$/i;
        all('a[href]').forEach(function (link) {
            var parentClass = link.parentElement ? classOf(link.parentElement).toLowerCase() : '';
            if (!buttonTexts.test(textOf(link)) && !BUTTON_CLASS_WORDS.test(classOf(link).toLowerCase()) &&
                !BUTTON_CLASS_WORDS.test(parentClass)) return;
            forceLabel(link, contextualLabel(link));
            setAttr(link, 'role', 'button');
            setAttr(link, BUTTON_MARK, 'true');
        });
        [['.menu-mobile-acesso', '.menu-mobile, .menu-mobile-items_container, .menu-mobile-container', 'Abrir menu principal'],
            ['.login-mobile-acesso', '.login-mobile, .login-mobile-content, .login-mobile-container, .login-mobile-wrapper',
                'Abrir área de acesso ao BPI Net']].forEach(function (pair) {
            var panel = first(pair[1]);
            var shown = false;
            if (panel) {
                ensureId(panel, 'qzo-bpi-panel');
                shown = isRendered(panel);
                if (shown) removeAttr(panel, 'aria-hidden'); else setAttr(panel, 'aria-hidden', 'true');
            }
            all(pair[0]).forEach(function (opener) {
                makeButton(opener, pair[2], true);
                if (panel) {
                    setAttr(opener, 'aria-controls', panel.id);
                    setAttr(opener, 'aria-expanded', shown ? 'true' : 'false');
                }
            });
        });
        [['.menu-mobile-fechar', 'Fechar menu principal'], ['.login-mobile-fechar', 'Fechar área de acesso ao BPI Net'],
            ['.byside_close, .bbo-c2c-close, .bwc_closeBySide, .cmec_close', 'Fechar painel de contacto']].forEach(function (pair) {
            all(pair[0]).forEach(function (el) { makeButton(el, pair[1], false); forceLabel(el, pair[1]); });
        });
    }

    function isVisualButtonLink(link) {
        var buttonTexts = /^((saiba|saber)\s+mais|entrar|acesso|menu|fechar|abrir conta|simular|contacte-me|pedir contacto|aderir)$/i;
        var parentClass = link.parentElement ? classOf(link.parentElement).toLowerCase() : '';
        return buttonTexts.test(textOf(link)) || BUTTON_CLASS_WORDS.test(classOf(link).toLowerCase()) || BUTTON_CLASS_WORDS.test(parentClass);
    }

    function repairGenericControls() {
        var selector = 'a[href], div[onclick], span[onclick], li[onclick], [tabindex]:not([tabindex="-1"]), [role="button"], ' +
            '[class*="btn"], [class*="Btn"], [class*="button"], [class*="Button"], [class*="cta"], [class*="CTA"], ' +
            '[class*="action"], [class*="Action"], [class*="arrow"], [class*="Arrow"], [class*="close"], [class*="Close"]';
        all(selector).forEach(function (el) {
            if (!isRendered(el)) return;
            if (first('a[href], button, input, select, textarea, [role="button"], [role="link"], [role="tab"]', el)) return;
            var isLink = el.tagName === 'A' && el.hasAttribute('href');
            if (isLink) {
                var href = el.getAttribute('href') || '';
                if (!isVisualButtonLink(el) && !/^javascript:/i.test(href) && href !== '#') return;
            }
            var text = textOf(el);
            var label = '';
            if (text && text.length <= 90) label = READ_MORE.test(text) ? contextualLabel(el) : actionLinkLabel(text);
            else {
                var named = norm(el.getAttribute('aria-label')) || norm(el.getAttribute('title'));
                if (named) label = actionLinkLabel(named);
                else {
                    var cls = classOf(el).toLowerCase();
                    if (/next|forward/.test(cls)) label = 'Mostrar próximos itens';
                    else if (/prev|back/.test(cls)) label = 'Mostrar itens anteriores';
                    else if (/close|fechar/.test(cls)) label = 'Fechar';
                }
            }
            if (!label) return;
            if (isLink) makeActionLinkButton(el, label);
            else { makeButton(el, label, false); forceLabel(el, label); }
        });
    }

    function repairRepeatedControls() {
        [['Menu', 'Abrir menu principal'], ['Acesso', 'Abrir área de acesso ao BPI Net']].forEach(function (c) {
            var el = findSmallestByText(TEXT_CONTROL_KINDS, c[0]);
            if (el) makeButton(actionable(el), c[1], true);
        });
        all(TEXT_CONTROL_KINDS).forEach(function (el) {
            var named = (norm(el.getAttribute('aria-label')) || norm(el.getAttribute('title'))).toLowerCase();
            if (textOf(el) === 'Fechar' || named === 'close' || named === 'fechar') {
                var target = actionable(el);
                makeButton(target, 'Fechar painel', false);
                forceLabel(target, 'Fechar painel');
            }
        });
        all('a[href]').forEach(function (link) { if (textOf(link) === 'Abrir Conta') setLabel(link, 'Abrir conta no Banco BPI'); });
        var login = {
            'Entrar': ['Entrar no BPI Net', false, false],
            'Acesso': ['Abrir área de acesso ao BPI Net', true, false],
            'Recuperar Código': ['Recuperar código de acesso ao BPI Net', false, true],
            'Recuperar Código de Acesso': ['Recuperar código de acesso ao BPI Net', false, true],
            'Recuperar código': ['Recuperar código de acesso ao BPI Net', false, true],
            'Recomendações de Segurança': ['Abrir recomendações de segurança do BPI Net', false, true],
            'Recomendações de segurança': ['Abrir recomendações de segurança do BPI Net', false, true],
            'Entrar BPI Net Empresas': ['Entrar no BPI Net Empresas', false, true]
        };
        function applyLogin(el, entry) {
            var target = actionable(el);
            makeButton(target, entry[0], entry[1]);
            if (entry[2]) forceLabel(target, entry[0]);
        }
        var loginKinds = 'a, button, [onclick], [role="button"], [tabindex], div, span';
        all(loginKinds).forEach(function (el) {
            var entry = login[textOf(el)];
            if (entry) applyLogin(el, entry);
        });
        all('*').forEach(function (group) {
            var text = textOf(group);
            if (text.indexOf('Recuperar Código') < 0 || text.indexOf('Recomendações de Segurança') < 0) return;
            if (login[text]) return;
            var done = false;
            all('*', group).forEach(function (el) {
                var t = textOf(el);
                if (t === 'Recuperar Código' || t === 'Recuperar Código de Acesso' || t === 'Recomendações de Segurança') {
                    applyLogin(el, login[t]); done = true;
                }
            });
            if (!done && !first('a[href], button, input, select, textarea, [role="button"]', group)) {
                makeButton(group, 'Recuperar código de acesso e abrir recomendações de segurança do BPI Net', false);
            }
        });
        [['PT', 'Selecionar idioma português'], ['EN', 'Select English language'], ['ES', 'Seleccionar idioma español']]
            .forEach(function (pair) {
                all(TEXT_CONTROL_KINDS).forEach(function (el) {
                    if (textOf(el) !== pair[0]) return;
                    var target = actionable(el);
                    setLabel(target, pair[1]);
                    if (!target.hasAttribute('href')) makeButton(target, pair[1], false);
                    if (pair[0] === 'PT' && !target.hasAttribute('aria-current')) target.setAttribute('aria-current', 'true');
                });
            });
        var sizes = all(TEXT_CONTROL_KINDS).filter(function (el) { return textOf(el) === 'A'; });
        if (sizes.length >= 3) {
            ['Diminuir tamanho do texto', 'Repor tamanho do texto', 'Aumentar tamanho do texto'].forEach(function (label, i) {
                makeButton(actionable(sizes[i]), label, false);
            });
        }
        all('a[href], button, [role="button"]').forEach(function (el) {
            if (hasAccessibleName(el)) return;
            var img = all('img[alt]', el).filter(function (i) { return norm(i.getAttribute('alt')) !== ''; })[0];
            if (img) setLabel(el, norm(norm(img.getAttribute('alt')).replace(/^info:\s*/i, '')));
        });
    }

    function repairCompositeMobileControls() {
        [['.menu-mobile-acesso', 'Abrir menu principal', true], ['.menu-mobile-fechar', 'Fechar menu principal', false],
            ['.login-mobile-acesso', 'Abrir área de acesso ao BPI Net', true],
            ['.login-mobile-fechar', 'Fechar área de acesso ao BPI Net', false]].forEach(function (c) {
            all(c[0]).forEach(function (el) {
                makeButton(el, c[1], c[2]);
                all('[role="button"], [tabindex], [' + BUTTON_MARK + ']', el).forEach(function (inner) { clearPatchedButton(inner, false); });
            });
        });
    }

    function repairActionLinks() {
        all('a[href="#"][onclick], a[href^="javascript:" i]').forEach(function (link) {
            var text = textOf(link);
            if (text) makeActionLinkButton(link, actionLinkLabel(text));
        });
    }

    function cleanNestedInteractive() {
        all('a[href]').forEach(function (link) {
            all('[role="button"], [tabindex], [' + BUTTON_MARK + ']', link).forEach(function (el) { clearPatchedButton(el, true); });
        });
        all('.link[role="button"], .header__menu-extra-lang[role="button"], .dropdown[role="button"]').forEach(function (el) {
            if (first('a[href], .dropdown-header[role="button"]', el)) clearPatchedButton(el, false);
        });
        all('.dropdown-header').forEach(function (header) {
            all('[role="button"], [tabindex], [' + BUTTON_MARK + ']', header).forEach(function (el) {
                if (!el.classList.contains('dropdown-header')) clearPatchedButton(el, false);
            });
        });
    }

    // ---- Steps 14 .. 22 -----------------------------------------------------------------------

    function repairSpecificLinks() {
        var social = [['facebook', 'Facebook Banco BPI'], ['x_twitter', 'X Banco BPI'], ['twitter', 'X Banco BPI'],
            ['linkedin', 'LinkedIn Banco BPI'], ['instagram', 'Instagram Banco BPI'], ['youtube', 'YouTube Banco BPI']];
        all('a').forEach(function (link) {
            var haystack = (classOf(link) + ' ' + (link.getAttribute('href') || '')).toLowerCase();
            for (var i = 0; i < social.length; i++) {
                if (haystack.indexOf(social[i][0]) >= 0) { forceLabel(link, social[i][1]); break; }
            }
        });
        all('.card, .card-content, .mobile-item, [class*="Card"]').forEach(function (card) {
            var link = card.closest('a[href]');
            if (!link) return;
            var heading = first('h1, h2, h3, h4, [role="heading"]', card);
            var label = heading ? textOf(heading) : '';
            if (!label) label = cut(cleanInfoText(firstImageAlt(card)), 150);
            if (label) forceLabel(link, label);
            treatLinkedImages(link);
        });
        var domainPath = BANK_DOMAIN + '/particulares';
        var logo = all('.header__logo a[href], a[href] img[alt]').filter(function (el) {
            if (el.tagName === 'A') return true;
            var link = el.closest('a[href]');
            return norm(el.getAttribute('alt')).indexOf('Banco BPI') >= 0 && link &&
                link.getAttribute('href').indexOf(domainPath) >= 0;
        })[0];
        if (logo) forceLabel(logo.tagName === 'A' ? logo : logo.closest('a[href]'), HOME_TEXT);
        all('a[target="_blank"]').forEach(function (link) {
            var name = linkName(link);
            if (name && name.indexOf('abre em nova janela') < 0) forceLabel(link, name + NEW_WINDOW_SUFFIX);
        });
        all('a').forEach(function (link) {
            if (!hasAccessibleName(link) && classOf(link).toLowerCase().indexOf('icon') >= 0) setLabel(link, 'Abrir ligação');
        });
    }

    var AMBIGUOUS = ['Saiba mais', 'Ver tudo', 'Ver a oferta', 'Ver toda a oferta'];

    function repairAmbiguousLinks() {
        all('a[href]').forEach(function (link) {
            var name = linkName(link);
            if (!name) { setLabel(link, 'Abrir ligação'); return; }
            if (/^info:/i.test(name)) { forceLabel(link, cleanInfoText(name)); return; }
            if (AMBIGUOUS.indexOf(name) < 0) return;
            var context = '';
            var card = link.closest('.card, .card-content, .mobile-item, [class*="Card"]');
            if (card) {
                var h = firstHeadingWithText(card, 'h1, h2, h3, h4, h5, h6, [role="heading"]');
                context = h ? textOf(h) : cleanInfoText(textOf(card));
            } else {
                var region = link.closest('[role="region"], section, .fragment, .section');
                var rh = region ? firstHeadingWithText(region, 'h1, h2, h3, h4, h5, h6, [role="heading"]') : null;
                context = rh ? textOf(rh) : cleanInfoText(textOf(contentContainer(link)));
            }
            AMBIGUOUS.forEach(function (phrase) { context = context.split(phrase).join(''); });
            context = norm(context);
            if (context) forceLabel(link, name + ': ' + cut(context, 140));
        });
    }

    function markListItem(item, list) {
        if (item.tagName === 'LI') {
            var r = roleOf(item);
            if (r === 'presentation' || r === 'none') item.removeAttribute('role');
            return;
        }
        if (isNativeInteractive(item) && item.parentElement === list) {
            var wrapper = document.createElement('span');
            wrapper.setAttribute('role', 'listitem');
            wrapper.setAttribute(WRAPPER_MARK, 'true');
            wrapper.style.display = 'contents';
            list.insertBefore(wrapper, item);
            wrapper.appendChild(item);
            return;
        }
        if (isNativeInteractive(item) && item.parentElement && item.parentElement.hasAttribute(WRAPPER_MARK)) {
            setAttr(item.parentElement, 'role', 'listitem');
            return;
        }
        var role = roleOf(item);
        if (!role || role === 'presentation' || role === 'none') setAttr(item, 'role', 'listitem');
    }

    function repeatedItems(container) {
        var children = Array.prototype.slice.call(container.children);
        var items = children.filter(function (c) { return hasText(c) && !!first('a[href], button, [role="button"]', c); });
        if (items.length < 2) {
            items = children.filter(function (c) {
                return c.matches('a[href], button, [role="button"]') && (hasText(c) || linkName(c) !== '');
            });
        }
        return items;
    }

    function repairRepeatedList(container, fallback) {
        if (container.hasAttribute(REPEATED_LIST_MARK)) return;
        var isNative = container.tagName === 'UL' || container.tagName === 'OL';
        var role = roleOf(container);
        if (role && role !== 'list' && !isNative) return;
        var items = repeatedItems(container);
        if (items.length < 2) return;
        if (!isNative) setRole(container, 'list');
        if (!hasLabel(container)) {
            var heading = nearestHeading(container);
            if (heading) labelledBy(container, heading, 'qzo-bpi-list-heading');
            else if (fallback) setLabel(container, fallback);
        }
        items.forEach(function (item) { markListItem(item, container); });
        container.setAttribute(REPEATED_LIST_MARK, 'true');
    }

    function deepestCommonAncestor(links, container) {
        for (var node = links[0].parentElement; node; node = node.parentElement) {
            var holdsAll = links.every(function (l) { return node.contains(l); });
            if (holdsAll) return node;
            if (node === container) break;
        }
        return container;
    }

    function repairLists() {
        all('ul, ol').forEach(function (list) {
            var count = all('li, a, button, [role="button"]', list).length;
            if (count < 2) return;
            [list].concat(all(':scope > li', list)).forEach(function (el) {
                var r = roleOf(el);
                if (r === 'presentation' || r === 'none') el.removeAttribute('role');
            });
        });
        [['.header__menu-segmentos .ListRecords', 'Segmentos Banco BPI'],
            ['.header__menu-segmentos-bpi .ListRecords', 'Ligações institucionais Banco BPI'],
            ['.menu-mobile-items_container .ListRecords', 'Opções do menu móvel'],
            ['.ListRecords', LIST_FALLBACK], ['[class*="ListRecords"]', LIST_FALLBACK],
            ['.links-list, .link-list, .menu-list, .cards-list, .card-list', LIST_FALLBACK],
            ['.footer__links-column ul', 'Ligações do rodapé'], ['.footer__links-column .ListRecords', 'Ligações do rodapé']]
            .forEach(function (pair) {
                all(pair[0]).forEach(function (el) {
                    if (all('a[href]', el).length >= 2 || all('li, .link', el).length >= 2) {
                        setRole(el, 'list'); setLabel(el, pair[1]);
                    }
                });
            });
        all('.header__menu-segmentos .link, .header__menu-segmentos-bpi .link, .footer__links-column li')
            .forEach(function (el) { setRole(el, 'listitem'); });

        GROUP_HEADINGS.forEach(function (text) {
            var heading = findByText('*', text);
            var container = contentContainer(heading);
            if (!container || container.hasAttribute(LIST_MARK)) return;
            var links = all('a[href]', container);
            if (links.length < 2) return;
            var list = deepestCommonAncestor(links, container);
            setRole(list, 'list');
            if (!hasLabel(list) && heading) labelledBy(list, heading, 'qzo-bpi-list-heading');
            links.forEach(function (link) {
                var parent = link.parentElement;
                if (parent && parent !== list && all('a[href]', parent).length === 1) setRole(parent, 'listitem');
            });
            container.setAttribute(LIST_MARK, 'true');
        });

        all('[role="region"], main, .fragment, .section, .tabs-content, .cards, [class*="Cards"], [class*="ListRecords"]')
            .forEach(function (container) {
                if (container.hasAttribute(CARD_LIST_MARK)) return;
                var cards = all('a[href] .card, a[href] .card-content, a[href] .mobile-item, a[href] [class*="Card"]', container);
                var cardLinks = [];
                cards.forEach(function (card) {
                    var link = card.closest('a[href]');
                    if (container.contains(link) && cardLinks.indexOf(link) < 0) cardLinks.push(link);
                });
                if (cardLinks.length < 2) return;
                var grand = cards[0].parentElement && cards[0].parentElement.parentElement;
                var list = grand && container.contains(grand) ? grand : container;
                var role = roleOf(list);
                if (role && role !== 'list') return;
                setRole(list, 'list');
                var h = first('h1, h2, h3, [role="heading"], .section-title, .fragment-title', container);
                if (h && hasText(h) && !hasLabel(list)) labelledBy(list, h, 'qzo-bpi-card-list-heading');
                cardLinks.forEach(function (link) {
                    if (link.parentElement && link.parentElement !== list) setRole(link.parentElement, 'listitem');
                });
                container.setAttribute(CARD_LIST_MARK, 'true');
            });

        all('.ListRecords, .links-list, .link-list, .menu-list, .cards-list, .card-list, [class*="ListRecords"], ' +
            '[class*="links-list"], [class*="card-list"]').forEach(function (el) { repairRepeatedList(el, LIST_FALLBACK); });
        all('[role="region"], main, section, .fragment, .section, .tabs-content, [class*="Fragment"], [class*="Section"]')
            .forEach(function (el) {
                var qualified = Array.prototype.slice.call(el.children).filter(function (c) {
                    return hasText(c) && all('a[href], button, [role="button"]', c).length === 1;
                });
                if (qualified.length >= 2) repairRepeatedList(el, null);
            });
        all('[role="list"]').forEach(function (list) {
            if (first('[role="listitem"], li', list)) return;
            repeatedItems(list).forEach(function (item) { markListItem(item, list); });
        });
    }

    function clonedSlide(link) {
        var node = link.closest('.clone, .cloned, .slick-cloned, [class*="clone"], [class*="Clone"], [aria-hidden="true"]');
        return node;
    }

    function repairCarousels() {
        [['.slider-next-arrow', 'Mostrar próximos itens'], ['.slider-prev-arrow', 'Mostrar itens anteriores'],
            ['.scroll-to_top', 'Voltar ao topo']].forEach(function (pair) {
            all(pair[0]).forEach(function (el) { makeButton(el, pair[1], false); });
        });
        all('.carousel, .slider, .gallery, [class*="Carousel"], [class*="carousel"], [class*="Slider"], [class*="slider"], ' +
            '[class*="Gallery"], [class*="gallery"]').forEach(function (carousel) {
            if (all('a[href], button, [role="button"]', carousel).length < 2) return;
            setRole(carousel, 'region');
            setLabel(carousel, 'Destaques Banco BPI');
            setAttr(carousel, 'aria-roledescription', 'carousel');
            var seen = {};
            all('a[href]', carousel).forEach(function (link) {
                var name = cut(cleanInfoText(linkName(link)), 150);
                forceLabel(link, name);
                treatLinkedImages(link);
                var key = norm(link.getAttribute('href')).toLowerCase() + '|' + name;
                var slide = clonedSlide(link);
                if (seen[key] && slide) {
                    setAttr(slide, 'aria-hidden', 'true');
                    takeOutOfTabOrder(slide);
                } else {
                    seen[key] = true;
                }
            });
        });
    }

    function repairTabs() {
        all('[role="tablist"]').forEach(function (tablist) {
            all('[role="tab"]', tablist).forEach(function (tab) {
                if (!hasText(tab)) return;
                for (var node = tab.parentElement; node && node !== tablist; node = node.parentElement) {
                    if (/Content/.test(classOf(node)) || /Content/.test(node.id || '')) return;
                }
                forceLabel(tab, textOf(tab));
                if (tab.classList.contains('active') || tab.classList.contains('is--active')) setAttr(tab, 'aria-selected', 'true');
            });
        });
    }

    function hideImage(img) {
        setAttr(img, 'aria-hidden', 'true');
        setAttr(img, 'role', 'presentation');
        if (img.hasAttribute('alt')) setAttr(img, 'alt', '');
    }
    function cleanAlt(img) {
        return cleanInfoText(norm(img.getAttribute('alt')).replace(/^image:\s*/i, ''));
    }
    function shouldExposeLinkedImage(img, link) {
        if (!isRendered(img)) return false;
        if (!cleanAlt(img) && !norm(img.getAttribute('title'))) return false;
        if (link.closest('header, footer, [role="banner"], [role="contentinfo"]')) return false;
        var inCard = !!img.closest('.card, .card-content, .mobile-item, [class*="Card"], .carousel, .slider, .gallery, ' +
            '[class*="carousel"], [class*="Carousel"], [class*="slider"], [class*="Slider"], [class*="gallery"], [class*="Gallery"]');
        return inCard || !!link.closest('main, [role="main"]');
    }
    function exposeLinkedImage(img, link, label) {
        if (shouldExposeLinkedImage(img, link)) {
            removeAttr(img, 'aria-hidden');
            removeAttr(img, 'role');
            setAttr(img, 'alt', cut(label, 150));
        } else {
            setAttr(img, 'aria-hidden', 'true');
            setAttr(img, 'role', 'presentation');
            setAttr(img, 'alt', '');
        }
    }
    function treatLinkedImages(link) {
        all('img', link).forEach(function (img) {
            exposeLinkedImage(img, link, cleanAlt(img) || norm(img.getAttribute('title')) || cleanInfoText(linkName(link)));
        });
    }

    function repairImages() {
        all('img').forEach(function (img) {
            var link = img.closest('a[href]');
            if (link) {
                var alt = cleanAlt(img);
                var name = linkName(link);
                if (/^(image|info):/i.test(name)) forceLabel(link, cut(cleanInfoText(name.replace(/^image:\s*/i, '')), 150));
                else if (!hasText(link) && !hasExplicitName(link)) {
                    var label = alt || norm(img.getAttribute('title'));
                    if (label) forceLabel(link, cut(label, 150));
                }
                if (hasAccessibleName(link) || hasExplicitName(link)) {
                    exposeLinkedImage(img, link, alt || norm(img.getAttribute('title')) || cleanInfoText(linkName(link)));
                    return;
                }
            }
            var card = img.closest('.card, .card-content, .mobile-item, [class*="Card"]');
            var cardHeading = card ? firstHeadingWithText(card, 'h1, h2, h3, h4, h5, h6, [role="heading"]') : null;
            if (cardHeading && link) {
                setLabel(link, textOf(cardHeading));
                setAttr(img, 'aria-hidden', 'true');
                setAttr(img, 'role', 'presentation');
                return;
            }
            if (img.hasAttribute('alt')) {
                if (/^info:/i.test(norm(img.getAttribute('alt'))) && link) {
                    forceLabel(link, cleanInfoText(img.getAttribute('alt')));
                    hideImage(img);
                }
                return;
            }
            if (img.hasAttribute('title')) setAttr(img, 'alt', img.getAttribute('title'));
            else { setAttr(img, 'aria-hidden', 'true'); setAttr(img, 'role', 'presentation'); }
        });
    }

    function inferFieldLabel(field) {
        var key = ((field.id || '') + ' ' + classOf(field) + ' ' + (field.getAttribute('name') || '')).toLowerCase();
        if (/countrycode|country/.test(key)) return 'Indicativo telefónico';
        if (/phone|telefone/.test(key)) return 'Telefone';
        if (/nome|name/.test(key)) return 'Nome';
        if (/email/.test(key)) return 'Email';
        if (/nif/.test(key)) return 'NIF';
        if (/schedule|horario/.test(key)) return 'Hora para contacto';
        return norm(field.getAttribute('name'));
    }
    function nearbyLabel(field) {
        var sibling = field.previousElementSibling;
        for (var i = 0; i < 4 && sibling; i++, sibling = sibling.previousElementSibling) {
            if (sibling.tagName === 'LABEL' && hasText(sibling)) return sibling;
            var inner = first('label', sibling);
            if (inner && hasText(inner)) return inner;
        }
        var inParent = field.parentElement ? first('label', field.parentElement) : null;
        return inParent && hasText(inParent) ? inParent : null;
    }

    function repairFields() {
        all('iframe:not([title])').forEach(function (frame) { frame.setAttribute('title', 'Área de autenticação Banco BPI'); });
        all('input:not([type="hidden"]), select, textarea').forEach(function (field) {
            var type = (field.getAttribute('type') || '').toLowerCase();
            if (field.tagName === 'INPUT' && (type === 'submit' || type === 'button' || type === 'reset')) {
                forceLabel(field, norm(field.value) || textOf(field) || 'Botão de formulário');
                return;
            }
            if (hasLabel(field)) return;
            var inferred = inferFieldLabel(field);
            if (inferred) { setAttr(field, 'aria-label', inferred); return; }
            if (field.id) {
                var forLabel = first('label[for="' + (window.CSS && CSS.escape ? CSS.escape(field.id) : field.id) + '"]');
                if (forLabel && hasText(forLabel)) { labelledBy(field, forLabel, 'qzo-bpi-field-label'); return; }
            }
            var near = nearbyLabel(field);
            if (near) {
                if (!near.hasAttribute('for')) near.setAttribute('for', ensureId(field, 'qzo-bpi-field'));
                labelledBy(field, near, 'qzo-bpi-field-label');
                return;
            }
            setAttr(field, 'aria-label', norm(field.getAttribute('placeholder')) || norm(field.getAttribute('title')) ||
                norm(field.getAttribute('name')) || 'Campo de formulário Banco BPI');
        });
    }

    function updateWidgetState(widget) {
        if (isRendered(widget)) {
            removeAttr(widget, 'aria-hidden');
            restoreTabOrder(widget);
            if (widget.matches('.bs-popup-container, [id^="webcarePopup_"], [class*="cmec_windowBySideData"], #c2cForm')) {
                setRole(widget, 'dialog');
                setAttr(widget, 'aria-modal', 'false');
            }
        } else {
            setAttr(widget, 'aria-hidden', 'true');
            takeOutOfTabOrder(widget);
        }
    }
    function updateStepState(step) {
        if (isRendered(step)) { removeAttr(step, 'aria-hidden'); restoreTabOrder(step); }
        else { setAttr(step, 'aria-hidden', 'true'); takeOutOfTabOrder(step); }
        if (step.matches('.call_progress, .call_end, .call_status_setup, .status_setup')) {
            setRole(step, 'status');
            setAttr(step, 'aria-live', 'polite');
        }
    }

    function repairContactWidgets() {
        all('.bs-popup-container, [id^="webcarePopup_"], [id^="webcareslotcontainer_"], [class*="cmec_windowBySideData"], #c2cForm')
            .forEach(function (widget) {
                if (widget.hasAttribute(CONTACT_MARK)) updateWidgetState(widget);
                else widget.setAttribute(CONTACT_MARK, 'true');
                var title = first('.bbo-title, .title_content_wrap .title, .cmec_content .title, .title', widget);
                if (title && hasText(title)) {
                    forceHeading(title, 2);
                    labelledBy(widget, title, 'qzo-bpi-contact-title');
                } else {
                    setLabel(widget, 'Painel de contacto Banco BPI');
                }
                updateWidgetState(widget);
                all('.byside_close, .bbo-c2c-close, .bwc_closeBySide, .cmec_close, [aria-label="Close"], [title="fechar"], [title="Fechar"]', widget)
                    .forEach(function (close) { makeButton(close, 'Fechar painel de contacto', false); forceLabel(close, 'Fechar painel de contacto'); });
                all('.fill_data, .call_fill_data, .call_progress, .call_end, .call_status_setup, .status_setup', widget).forEach(updateStepState);
                all('a.coremedia_logo, .coremedia_logo a, a[href*="coremedia"], a[title="Powered by Coremedia"]', widget).forEach(function (link) {
                    forceLabel(link, 'Powered by Coremedia');
                    treatLinkedImages(link);
                });
                all('img', widget).forEach(function (img) {
                    var alt = img.getAttribute('alt') || '';
                    if (/Success|success|Ícon|Icon/.test(alt) || (img.getAttribute('src') || '').indexOf('success_icon') >= 0) {
                        setAttr(img, 'alt', ''); setAttr(img, 'aria-hidden', 'true'); setAttr(img, 'role', 'presentation');
                    }
                });
            });
    }

    function repairNoise() {
        var loading = all('body *').filter(function (el) {
            return textOf(el) === 'Carregando' && isRendered(el) && !first('a, button, input, select, textarea', el);
        })[0];
        if (loading) setAttr(loading, 'aria-hidden', 'true');
        all('body *').forEach(function (el) {
            if (/^PR_WCS\d+_UCM\d+$/i.test(textOf(el)) && !first('a[href], button', el)) setAttr(el, 'aria-hidden', 'true');
        });
        all('.menu-mobile, .menu-mobile-items_container, .login-mobile, .login-mobile-content, .login-mobile-container, ' +
            '.dropdown-content, .dropdown-list, [class*="dropdown-content"], [class*="DropdownContent"]').forEach(function (panel) {
            if (!isRendered(panel)) {
                setAttr(panel, 'aria-hidden', 'true');
                takeOutOfTabOrder(panel);
            } else if (panel.getAttribute('aria-hidden') === 'true') {
                panel.removeAttribute('aria-hidden');
                restoreTabOrder(panel);
            }
        });
    }

    function appendNoticeBar() {
        if (document.getElementById(BAR_ID) || !document.body) return;
        var bar = document.createElement('div');
        var notice = 'Qzo Lexora is active. This page has been adapted to improve accessibility.';
        bar.id = BAR_ID;
        bar.setAttribute('role', 'note');
        bar.setAttribute('aria-label', notice);
        bar.textContent = notice;
        document.body.appendChild(bar);
    }

    function applyPatch() {
        if (!ADDRESS_PATTERN.test(String(window.location.href))) return;
        ensureStyle();
        repairLanguage();
        repairMainAndSkipLink();
        repairDocumentHeading();
        repairHeadings();
        repairLandmarks();
        repairButtonSemantics();
        repairGenericControls();
        repairRepeatedControls();
        repairCompositeMobileControls();
        repairActionLinks();
        cleanNestedInteractive();
        repairSpecificLinks();
        repairAmbiguousLinks();
        repairLists();
        repairCarousels();
        repairTabs();
        repairImages();
        repairFields();
        repairContactWidgets();
        repairNoise();
        appendNoticeBar();
    }

    if (state.observer) {
        applyPatch();
        return;
    }
    state.apply = applyPatch;
    applyPatch();
    document.addEventListener('keydown', function (event) {
        var target = event.target;
        if (!target || !target.hasAttribute || !target.hasAttribute(BUTTON_MARK)) return;
        if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            target.click();
        }
    }, true);
    state.observer = new MutationObserver(function () {
        if (state.handle) clearTimeout(state.handle);
        state.handle = setTimeout(function () {
            state.handle = null;
            applyPatch();
        }, 150);
    });
    state.observer.observe(document.documentElement || document, {
        childList: true, subtree: true, attributes: true,
        attributeFilter: ['alt', 'aria-label', 'aria-labelledby', 'class', 'hidden', 'href', 'onclick', 'role', 'style', 'tabindex', 'title']
    });
})();
