  // ---------------------------------------------------------------------------------------------
  // Fonts and weights.

  var bionicSelector = '[data-qzo-bionic-node="true"]';
  var bionicExcludedSelector = 'script, style, noscript, textarea, input, select, option';
  var letterOrDigit = /[\p{L}\p{N}]/u;
  var letterMarkOrDigit = /[\p{L}\p{M}\p{N}]/u;
  var tokenPattern = /[\p{L}\p{M}\p{N}'\u2019_-]+|[^\p{L}\p{M}\p{N}'\u2019_-]+/gu;

  var cssString = function (text) {
    return '"' + String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"') + '"';
  };

  var scoped = function (rootSelectors, descendantSelectors) {
    var parts = [];
    rootSelectors.forEach(function (root) {
      if (!descendantSelectors) {
        parts.push(root);
        return;
      }
      descendantSelectors.forEach(function (descendant) {
        parts.push(root + ' ' + descendant);
      });
    });
    return parts.join(', ');
  };

  var allDescendants = ['*', '*::before', '*::after'];

  // The free family that follows the chosen one, for machines without the chosen family.
  var fontStandIn = null;

  Q.__qzoFontCss = function (rootSelectors) {
    var css = '';
    var font = settings().font;
    if (font != null && font !== '') {
      var families = cssString(font) + (fontStandIn ? ', ' + cssString(fontStandIn) : '');
      css += scoped(rootSelectors) + ' { font-family: ' + families + ', sans-serif !important; }\n';
      css += scoped(rootSelectors, allDescendants) + ' { font-family: inherit !important; }\n';
    }
    var weight = settings().weight;
    var inheritAll = ' { font-weight: inherit !important; font-style: inherit !important;'
      + ' letter-spacing: inherit !important; }\n';
    if (weight === 'bold') {
      css += scoped(rootSelectors) + ' { font-weight: 700 !important; }\n';
      css += scoped(rootSelectors, allDescendants) + inheritAll;
    } else if (weight === 'italic') {
      css += scoped(rootSelectors) + ' { font-style: italic !important; }\n';
      css += scoped(rootSelectors, allDescendants) + inheritAll;
    } else if (weight === 'bioniq') {
      css += scoped(rootSelectors) + ' { font-style: normal !important; }\n';
      css += scoped(rootSelectors, allDescendants) + ' { font-style: inherit !important; }\n';
    }
    return css;
  };

  var xhtmlNamespace = 'http://www.w3.org/1999/xhtml';
  var bionicExcludedTags = {
    script: true, style: true, noscript: true, textarea: true, input: true, select: true, option: true
  };

  var isBionicSpan = function (node) {
    return isElement(node) && node.getAttribute('data-qzo-bionic-node') === 'true';
  };

  // Asking an element whether it is editable makes the browser work out the page's styles when they
  // are out of date (as they are after every change), so only elements inside a contenteditable
  // attribute, or in a document in design mode, are asked.
  var bionicEditable = function (parent) {
    var doc = parent.ownerDocument;
    if (doc && doc.designMode === 'on') {
      return true;
    }
    return !!parent.closest('[contenteditable]') && parent.isContentEditable;
  };

  var bionicExcluded = function (parent) {
    // Text inside SVG would vanish if it were moved into HTML spans.
    if (!isElement(parent) || parent.namespaceURI !== xhtmlNamespace) {
      return true;
    }
    if (parent.closest(bionicSelector) || parent.closest(bionicExcludedSelector)) {
      return true;
    }
    return bionicEditable(parent);
  };

  // A text node met while walking a tree from a container that is not excluded: only its own parent
  // is left to check (excluded elements and bioniq spans are not walked into).
  var bionicCandidate = function (textNode) {
    var parent = textNode.parentNode;
    return isElement(parent) && parent.namespaceURI === xhtmlNamespace && letterOrDigit.test(textNode.nodeValue || '')
      && !bionicEditable(parent);
  };

  // Every span is a copy of a prepared one, so that no style text is read again for every word.
  var bionicTemplates = new WeakMap();
  var bionicTemplatesOf = function (doc) {
    var templates = bionicTemplates.get(doc);
    if (!templates) {
      var wrapper = doc.createElement('span');
      wrapper.setAttribute('data-qzo-bionic-node', 'true');
      var heavy = doc.createElement('span');
      heavy.setAttribute('style', 'font-weight: 800');
      templates = { wrapper: wrapper, heavy: heavy };
      bionicTemplates.set(doc, templates);
    }
    return templates;
  };

  // The span is built whole before it enters the page, which then takes one change per text node.
  var makeBionicSpan = function (textNode) {
    var parent = textNode.parentNode;
    var text = textNode.nodeValue || '';
    if (!parent || !letterOrDigit.test(text)) {
      return null;
    }
    var doc = textNode.ownerDocument || document;
    var templates = bionicTemplatesOf(doc);
    var span = templates.wrapper.cloneNode(false);
    span.setAttribute('data-qzo-original-text', text);
    span.__qzoOriginalText = text;
    span.__qzoOriginalNode = textNode;
    var tokens = text.match(tokenPattern) || [];
    var children = [];
    for (var i = 0; i < tokens.length; i++) {
      var token = tokens[i];
      if (token.length > 1 && letterMarkOrDigit.test(token)) {
        var cut = Math.ceil(token.length / 2);
        var code = token.charCodeAt(cut - 1);
        if (code >= 0xD800 && code <= 0xDBFF) {
          cut += 1; // never split a character in two
        }
        var heavy = templates.heavy.cloneNode(false);
        heavy.appendChild(doc.createTextNode(token.slice(0, cut)));
        children.push(heavy);
        if (cut < token.length) {
          children.push(doc.createTextNode(token.slice(cut)));
        }
      } else {
        children.push(doc.createTextNode(token));
      }
    }
    for (var start = 0; start < children.length; start += 1000) {
      span.append.apply(span, children.slice(start, start + 1000));
    }
    return span;
  };

  var replaceWithBionicSpan = function (textNode) {
    var parent = textNode.parentNode;
    var span = makeBionicSpan(textNode);
    if (span) {
      parent.replaceChild(span, textNode);
    }
  };

  var takeBackBionicSpan = function (span) {
    var parent = span.parentNode;
    if (!parent) {
      return;
    }
    var text = typeof span.__qzoOriginalText === 'string' ? span.__qzoOriginalText : span.textContent;
    var original = span.__qzoOriginalNode;
    var restored;
    if (original && original.nodeType === 3 && !original.parentNode) {
      // The page's own text node goes back, so that references the page holds stay valid.
      if (original.nodeValue !== text) {
        original.nodeValue = text;
      }
      restored = original;
    } else {
      restored = (span.ownerDocument || document).createTextNode(text);
    }
    parent.replaceChild(restored, span);
  };

  var bionicContainer = function (root) {
    if (isDocument(root)) {
      return root.body || root.documentElement;
    }
    return root;
  };
