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

  var bionicExcluded = function (parent) {
    if (!isElement(parent)) {
      return true;
    }
    if (parent.closest(bionicSelector) || parent.closest(bionicExcludedSelector) || parent.isContentEditable) {
      return true;
    }
    // Text inside SVG would vanish if it were moved into HTML spans.
    return parent.namespaceURI !== 'http://www.w3.org/1999/xhtml';
  };

  var makeBionicSpan = function (textNode) {
    var parent = textNode.parentNode;
    var text = textNode.nodeValue || '';
    if (!parent || !letterOrDigit.test(text)) {
      return null;
    }
    var doc = textNode.ownerDocument || document;
    var span = doc.createElement('span');
    span.setAttribute('data-qzo-bionic-node', 'true');
    span.setAttribute('data-qzo-original-text', text);
    span.__qzoOriginalText = text;
    span.__qzoOriginalNode = textNode;
    var tokens = text.match(tokenPattern) || [];
    tokens.forEach(function (token) {
      if (token.length > 1 && letterMarkOrDigit.test(token)) {
        var cut = Math.ceil(token.length / 2);
        var code = token.charCodeAt(cut - 1);
        if (code >= 0xD800 && code <= 0xDBFF) {
          cut += 1; // never split a character in two
        }
        var heavy = doc.createElement('span');
        heavy.setAttribute('style', 'font-weight: 800');
        heavy.textContent = token.slice(0, cut);
        span.appendChild(heavy);
        if (cut < token.length) {
          span.appendChild(doc.createTextNode(token.slice(cut)));
        }
      } else {
        span.appendChild(doc.createTextNode(token));
      }
    });
    return span;
  };

  var replaceWithBionicSpan = function (textNode) {
    var parent = textNode.parentNode;
    var span = makeBionicSpan(textNode);
    if (span) {
      parent.replaceChild(span, textNode);
    }
  };

  var bionicContainer = function (root) {
    if (isDocument(root)) {
      return root.body || root.documentElement;
    }
    return root;
  };

  Q.__qzoApplyBionicForm = function (node) {
    if (suspended() || !node) {
      return;
    }
    if (node.nodeType === 3) {
      if (node.parentNode && !bionicExcluded(node.parentElement)) {
        replaceWithBionicSpan(node);
      }
      return;
    }
    var container = isDocument(node) ? bionicContainer(node) : node;
    if (!container) {
      return;
    }
    var doc = container.ownerDocument || container;
    var walker = doc.createTreeWalker(container, NodeFilter.SHOW_TEXT);
    var found = [];
    for (var current = walker.nextNode(); current; current = walker.nextNode()) {
      if (letterOrDigit.test(current.nodeValue || '') && !bionicExcluded(current.parentElement)) {
        found.push(current);
      }
    }
    // Every check is made before the first change: checking editability after a change would make
    // the browser work out the page's styles again for every text node.
    found.forEach(function (textNode) {
      if (textNode.parentNode && container.contains(textNode)) {
        replaceWithBionicSpan(textNode);
      }
    });
  };

  Q.__qzoTakeBackBionicForm = function (root) {
    var container = bionicContainer(root);
    if (!container || typeof container.querySelectorAll !== 'function') {
      return;
    }
    var spans = Array.prototype.slice.call(container.querySelectorAll(bionicSelector));
    for (var i = spans.length - 1; i >= 0; i--) {
      var span = spans[i];
      var parent = span.parentNode;
      if (!parent) {
        continue;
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
    }
  };

  Q.__qzoApplyBionicState = function (root) {
    if (suspended()) {
      return;
    }
    if (settings().weight === 'bioniq') {
      if (!root.__qzoBionicApplied) {
        Q.__qzoApplyBionicForm(root);
        root.__qzoBionicApplied = true;
      }
    } else if (root.__qzoBionicApplied) {
      Q.__qzoTakeBackBionicForm(root);
      root.__qzoBionicApplied = false;
    }
  };

