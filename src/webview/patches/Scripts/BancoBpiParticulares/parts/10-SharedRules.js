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

