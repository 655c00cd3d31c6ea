// Gives the page engine object two operations that read the page's legible text for the reading
// modes, as plain text or as text with its links, and answer through the page's message channel
// under the id of the request. Installed once per document; the rest of window.Qzo is left alone.
(function () {
  var prefix = 'QZO_PAGE_TEXT_PREFIX';
  var maxCharacters = 60000;
  var maxTextNodes = 3500;
  var maxRoots = 80;
  var budgetMs = 450;
  var controlSelector = 'textarea,input[type=text],input[type=search],input[type=url],input[type=tel],input[type=email]';
  var blockedTags = { SCRIPT: true, STYLE: true, NOSCRIPT: true, TEMPLATE: true, SVG: true, CANVAS: true };
  var showText = 4;

  try {
    if (window.__qzoPageTextInstalled && window.Qzo
      && typeof window.Qzo.requestPageText === 'function'
      && typeof window.Qzo.requestPageTextContent === 'function') {
      return;
    }
  } catch (error) {
  }

  var clock = function () {
    try {
      return window.performance.now();
    } catch (error) {
      return Date.now();
    }
  };

  var normalize = function (text) {
    var value = text === undefined || text === null ? '' : String(text);
    value = value.replace(/\u00A0/g, ' ');
    value = value.replace(/[ \t\f\v]+/g, ' ');
    value = value.replace(/\r\n?/g, '\n');
    value = value.replace(/\n{3,}/g, '\n\n');
    return value.trim();
  };

  __QZO_PAGE_POST__

  // Walks the page once and hands the legible text to `sink`, one block at a time:
  // sink.add(text, links) takes the text of a block (pieces that lie in one block-level element
  // joined as the page shows them) with its link ranges ({start, length, url}, relative to the
  // text); sink.isEmpty() tells whether anything was taken. `linkText(text, address)` is the
  // part of a link that is read, the empty text for none.
  var collect = function (sink, linkText) {
    var started = clock();
    var taken = 0;
    var done = false;
    var textNodes = 0;
    var blockedCache = new Map();
    var blockCache = new Map();
    var seenWrappers = new Set();
    var seenLinks = new Set();
    // The block being gathered: its element and its pieces ({text, address}).
    var block = null;
    var segments = [];
    var pendingLength = 0;

    var pastDeadline = function () {
      return clock() - started > budgetMs;
    };

    var isBlocked = function (element) {
      var path = [];
      var current = element;
      var answer = false;
      while (current && current.nodeType === 1) {
        if (blockedCache.has(current)) {
          answer = blockedCache.get(current);
          break;
        }
        path.push(current);
        try {
          var tag = String(current.tagName || '').toUpperCase();
          if (blockedTags[tag] || current.hidden === true
            || (current.getAttribute && current.getAttribute('aria-hidden') === 'true')) {
            answer = true;
            break;
          }
        } catch (error) {
        }
        current = current.parentElement;
      }
      // Every element on the way shares the answer of the first blocked ancestor (or of none).
      for (var i = 0; i < path.length; i++) {
        var own = blockedCache.has(path[i]) ? blockedCache.get(path[i]) : answer;
        blockedCache.set(path[i], own);
      }
      return answer;
    };

    var isInlineLevel = function (element) {
      var display = '';
      try {
        var view = (element.ownerDocument && element.ownerDocument.defaultView) || window;
        display = String(view.getComputedStyle(element).display || '');
      } catch (error) {
        return false;
      }
      return display.indexOf('inline') === 0 || display === 'contents' || display.indexOf('ruby') === 0;
    };

    // The nearest block-level element from `element` upwards (itself included).
    var blockOf = function (element) {
      var path = [];
      var current = element;
      var answer = null;
      while (current && current.nodeType === 1) {
        if (blockCache.has(current)) {
          answer = blockCache.get(current);
          break;
        }
        path.push(current);
        if (!isInlineLevel(current)) {
          answer = current;
          break;
        }
        current = current.parentElement;
      }
      if (!answer) {
        answer = path.length ? path[path.length - 1] : element;
      }
      for (var i = 0; i < path.length; i++) {
        blockCache.set(path[i], answer);
      }
      return answer;
    };

    var isSpace = function (ch) {
      return ch === ' ' || ch === '\t' || ch === '\f' || ch === '\v';
    };

    // The boxes the text of a text node is drawn in (its glyphs only, never an element's
    // padding or border), the drawn ones only.
    var textBoxes = function (node) {
      var drawn = [];
      try {
        var range = (node.ownerDocument || document).createRange();
        range.selectNodeContents(node);
        var rects = range.getClientRects();
        for (var i = 0; i < rects.length; i++) {
          if (rects[i].width > 0 && rects[i].height > 0) {
            drawn.push(rects[i]);
          }
        }
      } catch (error) {
      }
      return drawn;
    };

    // The first and the last box the text of a piece is drawn in, or null: a text node's own,
    // or those of the first and the last text drawn inside an element (a link, a bioniq span).
    var boxesOf = function (node) {
      if (node.nodeType !== 1) {
        var own = textBoxes(node);
        return own.length ? { first: own[0], last: own[own.length - 1] } : null;
      }
      var first = null;
      var last = null;
      try {
        var walker = (node.ownerDocument || document).createTreeWalker(node, showText, null);
        for (var text = walker.nextNode(); text; text = walker.nextNode()) {
          var boxes = textBoxes(text);
          if (boxes.length) {
            first = first || boxes[0];
            last = boxes[boxes.length - 1];
          }
        }
      } catch (error) {
        return null;
      }
      return first ? { first: first, last: last } : null;
    };

    // Whether two pieces that the page writes without white space between them still stand
    // apart as it draws them: a gap on the line (links of a menu side by side) or a new line
    // (a line break that is not a word broken at its hyphen). Pieces that touch (a link and
    // the comma after it) are one word.
    var standApart = function (before, after, beforeText) {
      if (!before.node || !after.node || before.node === after.node) {
        return false;
      }
      var left = boxesOf(before.node);
      var right = boxesOf(after.node);
      if (!left || !right) {
        return false;
      }
      var a = left.last;
      var b = right.first;
      var overlap = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      var height = Math.min(a.height, b.height);
      if (overlap < height / 2) {
        return !/[-\u00AD\u2010]$/.test(beforeText);
      }
      var gap = Math.max(b.left - a.right, a.left - b.right);
      return gap > Math.max(1.5, height * 0.15);
    };

    // The gathered pieces as one text, white space folded as `normalize` does, with the link
    // ranges moved along; then taken against the limits of the call.
    var flush = function () {
      var pieces = segments;
      segments = [];
      block = null;
      pendingLength = 0;
      if (done || !pieces.length) {
        return;
      }
      var out = '';
      var links = [];
      var newlines = 0;
      var lastDrawn = null;
      for (var i = 0; i < pieces.length; i++) {
        var text = String(pieces[i].text).replace(/\u00A0/g, ' ').replace(/\r\n?/g, '\n');
        var start = -1;
        var end = -1;
        for (var c = 0; c < text.length; c++) {
          var ch = text.charAt(c);
          if (ch === '\n') {
            if (!out.length || newlines >= 2) {
              continue;
            }
            out = out.replace(/ +$/, '');
            out += '\n';
            newlines++;
          } else if (isSpace(ch)) {
            if (!out.length || out.charAt(out.length - 1) === ' ' || out.charAt(out.length - 1) === '\n') {
              continue;
            }
            out += ' ';
          } else {
            if (start < 0) {
              var previous = out.charAt(out.length - 1);
              if (lastDrawn && previous !== ' ' && previous !== '\n' && standApart(lastDrawn, pieces[i], out)) {
                out += ' ';
              }
              start = out.length;
              lastDrawn = pieces[i];
            }
            out += ch;
            end = out.length;
            newlines = 0;
          }
        }
        if (pieces[i].address && start >= 0) {
          links.push({ start: start, length: end - start, url: pieces[i].address });
        }
      }
      out = out.replace(/[ \n]+$/, '');
      if (!out) {
        return;
      }
      var left = maxCharacters - taken;
      if (left <= 0) {
        done = true;
        return;
      }
      if (out.length > left) {
        out = out.substring(0, left);
        var last = out.charCodeAt(out.length - 1);
        if (last >= 0xD800 && last <= 0xDBFF) {
          out = out.substring(0, out.length - 1);
        }
        done = true;
        links = links.filter(function (link) { return link.start < out.length; });
        links.forEach(function (link) { link.length = Math.min(link.length, out.length - link.start); });
      }
      if (!out) {
        return;
      }
      taken += out.length;
      if (taken >= maxCharacters) {
        done = true;
      }
      sink.add(out, links);
    };

    // A piece of the block `owner`; a piece of another block ends the one gathered so far.
    var take = function (raw, address, owner, drawn) {
      if (done) {
        return;
      }
      var text = raw === undefined || raw === null ? '' : String(raw);
      if (!text) {
        return;
      }
      if (block !== owner) {
        flush();
        if (done) {
          return;
        }
        block = owner;
      }
      segments.push({ text: text, address: address || '', node: drawn || null });
      // Enough gathered for what is left: the block is cut here.
      pendingLength += text.length;
      if (taken + pendingLength >= maxCharacters) {
        flush();
      }
    };

    var linkAddress = function (link) {
      var address = '';
      try {
        address = link.href;
        if (address && typeof address === 'object' && 'baseVal' in address) {
          address = address.baseVal;
        }
        if (!address) {
          address = link.getAttribute('href');
        }
      } catch (error) {
      }
      return address ? String(address).trim() : '';
    };

    var wrapperText = function (wrapper) {
      try {
        if (typeof wrapper.__qzoOriginalText === 'string') {
          return wrapper.__qzoOriginalText;
        }
        var saved = wrapper.getAttribute('data-qzo-original-text');
        if (saved !== null) {
          return saved;
        }
      } catch (error) {
      }
      return wrapper.textContent || '';
    };

    var takeControls = function (root) {
      var controls = [];
      try {
        controls = root.querySelectorAll(controlSelector);
      } catch (error) {
      }
      for (var i = 0; i < controls.length && !done; i++) {
        try {
          if (!isBlocked(controls[i])) {
            flush();
            take(controls[i].value, '', controls[i]);
            flush();
          }
        } catch (error) {
        }
      }
    };

    var takeTextNode = function (node) {
      var parent = node.parentElement;
      if (!parent || isBlocked(parent)) {
        return;
      }
      // A text area's own text is its first value, already taken with the controls.
      if (String(parent.tagName || '').toUpperCase() === 'TEXTAREA') {
        return;
      }
      // A link is read whole (a bioniq span inside keeps the link's text content as it was).
      var link = parent.closest ? parent.closest('a') : null;
      if (link) {
        if (!seenLinks.has(link)) {
          seenLinks.add(link);
          var address = linkAddress(link);
          var raw = link.textContent || '';
          var read = normalize(raw) ? raw : linkText('', address);
          take(read, address, blockOf(link), link);
        }
        return;
      }
      var wrapper = bionicWrapperOf(parent);
      if (wrapper) {
        if (!seenWrappers.has(wrapper)) {
          seenWrappers.add(wrapper);
          take(wrapperText(wrapper), '', blockOf(wrapper), wrapper);
        }
        return;
      }
      take(node.nodeValue, '', blockOf(parent), node);
    };

    var bionicWrapperOf = function (parent) {
      return parent && parent.closest ? parent.closest('[data-qzo-bionic-node="true"]') : null;
    };

    var takeTextNodes = function (root) {
      var owner = root.nodeType === 9 ? root : (root.ownerDocument || document);
      var walker = owner.createTreeWalker(root, showText, null);
      var node = walker.nextNode();
      while (node && !done && textNodes < maxTextNodes && !pastDeadline()) {
        textNodes++;
        try {
          takeTextNode(node);
          // A bioniq span counts as the one text node it stands for, whether the page engine has
          // split that node yet or not: the walk goes on after the span.
          var wrapper = bionicWrapperOf(node.parentElement);
          if (wrapper) {
            var last = wrapper;
            while (last.lastChild) {
              last = last.lastChild;
            }
            walker.currentNode = last;
          }
        } catch (error) {
        }
        node = walker.nextNode();
      }
    };

    var documentRoot = function (doc) {
      return doc.body || doc.documentElement || doc;
    };

    var gatherRoots = function (root, roots) {
      var elements = [];
      try {
        elements = root.querySelectorAll('*');
      } catch (error) {
      }
      for (var i = 0; i < elements.length && roots.length < maxRoots && !pastDeadline(); i++) {
        var element = elements[i];
        try {
          if (isBlocked(element)) {
            continue;
          }
          if (element.shadowRoot) {
            roots.push(element.shadowRoot);
          }
          if (roots.length < maxRoots && String(element.tagName || '').toUpperCase() === 'IFRAME') {
            var inner = null;
            try {
              inner = element.contentDocument;
            } catch (error) {
              inner = null;
            }
            if (inner) {
              roots.push(documentRoot(inner));
            }
          }
        } catch (error) {
        }
      }
    };

    var roots = [documentRoot(document)];
    for (var r = 0; r < roots.length && !done && textNodes < maxTextNodes; r++) {
      try {
        takeControls(roots[r]);
      } catch (error) {
      }
      try {
        takeTextNodes(roots[r]);
      } catch (error) {
      }
      flush();
      if (sink.isEmpty() && !pastDeadline()) {
        try {
          gatherRoots(roots[r], roots);
        } catch (error) {
        }
      }
    }
  };

  // The plain form reads a link's text only: its address stays in the links of the rich form.
  var readPageText = function () {
    var pieces = [];
    collect({
      add: function (piece) { pieces.push(piece); },
      isEmpty: function () { return pieces.length === 0; }
    }, function () {
      return '';
    });
    return normalize(pieces.join('\n\n'));
  };

  var readPageTextContent = function () {
    var content = { Text: '', Links: [] };
    collect({
      add: function (piece, links) {
        if (content.Text.length > 0) {
          content.Text += '\n\n';
        }
        var start = content.Text.length;
        content.Text += piece;
        for (var i = 0; i < links.length; i++) {
          content.Links.push({ StartIndex: start + links[i].start, Length: links[i].length, Url: links[i].url });
        }
      },
      isEmpty: function () { return content.Text.length === 0; }
    }, function (text, address) {
      return text || address;
    });
    return content;
  };

  try {
    window.__qzoPageTextInstalled = true;
    if (!window.Qzo || (typeof window.Qzo !== 'object' && typeof window.Qzo !== 'function')) {
      window.Qzo = {};
    }
    window.Qzo.requestPageText = function (requestId) {
      var text = '';
      try {
        text = readPageText();
      } catch (error) {
        text = '';
      }
      try {
        sendMessage(prefix + String(requestId) + '_' + b64(text));
      } catch (error) {
      }
    };
    window.Qzo.requestPageTextContent = function (requestId) {
      var json = '';
      try {
        json = JSON.stringify(readPageTextContent());
      } catch (error) {
        json = JSON.stringify({ Text: '', Links: [] });
      }
      try {
        sendMessage(prefix + String(requestId) + '_' + b64(json));
      } catch (error) {
      }
    };
  } catch (error) {
  }
})();
