// The page engine: window.Qzo restyles the page (colours, colour-range rules, font family, text
// weight) across the document, its open and closed shadow roots and its same-origin frames, follows
// the page's own changes, and takes every change back on request. It posts no messages.
(function () {
  'use strict';

  var Q = window.Qzo;
  if (!Q || (typeof Q !== 'object' && typeof Q !== 'function')) {
    Q = {};
    window.Qzo = Q;
  }
  if (Q.__qzoBootstrapInstalled === true) {
    try {
      Q.init();
    } catch (error) {
    }
    return;
  }
  Q.__qzoBootstrapInstalled = true;

  // ---------------------------------------------------------------------------------------------
  // State. Kept as members of the engine object so that a later run of this script finds it.

  if (!Q.settings || typeof Q.settings !== 'object') {
    Q.settings = { color: null, colorMappings: null, font: null, weight: null, zoom: null };
  }
  var ensureMember = function (name, create) {
    if (Q[name] === undefined || Q[name] === null) {
      Q[name] = create();
    }
  };
  ensureMember('__qzoRoots', function () { return new Set(); });
  ensureMember('__qzoStyleNodes', function () { return new WeakMap(); });
  ensureMember('__qzoSchemeOverrides', function () { return new WeakMap(); });
  ensureMember('__qzoSchemeOverrideElements', function () { return new Set(); });
  ensureMember('__qzoRuleOverrides', function () { return new WeakMap(); });
  ensureMember('__qzoRuleOverrideElements', function () { return new Set(); });
  ensureMember('__qzoObservedRoots', function () { return new WeakSet(); });
  ensureMember('__qzoFrameHandlers', function () { return new WeakMap(); });
  ensureMember('__qzoColorQueue', function () { return []; });
  ensureMember('__qzoColorQueueIndex', function () { return 0; });
  ensureMember('__qzoColorQueued', function () { return new WeakSet(); });
  ensureMember('__qzoColorGeneration', function () { return 0; });
  ensureMember('__qzoColorWorkVersion', function () { return 0; });
  ensureMember('__qzoStyleMutationMarks', function () { return new WeakMap(); });
  ensureMember('__qzoSettledRefreshTimers', function () { return new WeakMap(); });
  ensureMember('__qzoSettledRefreshTimerSet', function () { return new Set(); });
  ensureMember('__qzoRuleApplyVersion', function () { return 0; });
  if (Q.__qzoColorSignature === undefined) {
    Q.__qzoColorSignature = null;
  }
  Q.__qzoRouteSuspended = false;
  Q.__qzoRouteResumeTimer = null;
  Q.__qzoHeartbeatTimer = null;
  Q.__qzoHeartbeatInterval = 0;
  Q.__qzoColorFlushHandle = null;
  Q.__qzoRuleApplyHandle = null;
  Q.__qzoPendingRules = null;
  Q.__qzoReadyHooked = false;
  Q.__qzoShadowHookInstalled = false;
  Q.__qzoFirstShadowScanDone = false;
  Q.__qzoFirstFrameScanDone = false;

  var settings = function () {
    return Q.settings;
  };
  var suspended = function () {
    return Q.__qzoRouteSuspended === true;
  };
  var hasRules = function () {
    var rules = settings().colorMappings;
    return Array.isArray(rules) && rules.length > 0;
  };
  var colorActive = function () {
    return !!settings().color || hasRules();
  };
  var anyActive = function () {
    return colorActive() || settings().font != null || settings().weight != null;
  };
  var isShadowRoot = function (node) {
    return !!node && node.nodeType === 11 && !!node.host;
  };
  var isDocument = function (node) {
    return !!node && node.nodeType === 9;
  };
  var isElement = function (node) {
    return !!node && node.nodeType === 1;
  };

  // ---------------------------------------------------------------------------------------------
  // Inline style changes, marked so that the engine's own observers pass over them.

  var markStyleMutation = function (element) {
    Q.__qzoStyleMutationMarks.set(element, true);
  };

  Q.__qzoSetStyleProperty = function (element, name, value, priority) {
    if (!element || !element.style || !name) {
      return;
    }
    var wanted = priority || '';
    var style = element.style;
    if (style.getPropertyValue(name) === String(value) && style.getPropertyPriority(name) === wanted) {
      return;
    }
    if (!element.hasAttribute('style')) {
      // Remember that the page had no style attribute, so that taking the change back leaves none.
      element.__qzoNoStyleAttribute = true;
    }
    markStyleMutation(element);
    style.setProperty(name, value, wanted);
  };

  Q.__qzoRemoveStyleProperty = function (element, name) {
    if (!element || !element.style || !name || element.style.getPropertyValue(name) === '') {
      return;
    }
    markStyleMutation(element);
    element.style.removeProperty(name);
    if (element.__qzoNoStyleAttribute && element.style.length === 0) {
      element.removeAttribute('style');
    }
    if (element.style.length === 0) {
      element.__qzoNoStyleAttribute = undefined;
    }
  };

  // ---------------------------------------------------------------------------------------------
  // Colour work. The recolouring and the colour-range rules fill these procedures; the structure
  // below calls them at the documented moments.

  Q.__qzoRaiseColorGeneration = function () {
    Q.__qzoColorGeneration += 1;
  };

  Q.__qzoMarkRootsDirty = function () {
    document.__qzoColorGeneration = undefined;
    Q.__qzoRoots.forEach(function (root) {
      root.__qzoColorGeneration = undefined;
    });
  };

  Q.__qzoCancelColorWork = function () {
    Q.__qzoColorWorkVersion += 1;
    var handle = Q.__qzoColorFlushHandle;
    Q.__qzoColorFlushHandle = null;
    if (handle) {
      try {
        if (handle.kind === 'frame') {
          window.cancelAnimationFrame(handle.id);
        } else if (handle.kind === 'idle') {
          window.cancelIdleCallback(handle.id);
        } else {
          window.clearTimeout(handle.id);
        }
      } catch (error) {
      }
    }
  };

  Q.__qzoCancelSettledRefreshes = function () {
    Q.__qzoSettledRefreshTimerSet.forEach(function (timer) {
      window.clearTimeout(timer);
    });
    Q.__qzoSettledRefreshTimerSet.clear();
    Q.__qzoSettledRefreshTimers = new WeakMap();
  };

  Q.__qzoScheduleSettledRefresh = function (root) {
    if (suspended() || !colorActive()) {
      return;
    }
    var previous = Q.__qzoSettledRefreshTimers.get(root);
    if (previous) {
      window.clearTimeout(previous);
      Q.__qzoSettledRefreshTimerSet.delete(previous);
    }
    var timer = window.setTimeout(function () {
      Q.__qzoSettledRefreshTimerSet.delete(timer);
      Q.__qzoSettledRefreshTimers.delete(root);
      try {
        Q.__qzoRefreshColorTree(root);
      } catch (error) {
      }
    }, 250);
    Q.__qzoSettledRefreshTimers.set(root, timer);
    Q.__qzoSettledRefreshTimerSet.add(timer);
  };

  Q.__qzoQueueColorElement = function (element) {
    if (suspended() || !colorActive() || !isElement(element) || Q.__qzoColorQueued.has(element)) {
      return;
    }
    Q.__qzoColorQueued.add(element);
    Q.__qzoColorQueue.push(element);
  };

  Q.__qzoQueueColorTree = function (node) {
    if (suspended() || !colorActive() || !node) {
      return;
    }
    var start = isDocument(node) ? node.documentElement : node;
    if (!start) {
      return;
    }
    if (isElement(start)) {
      Q.__qzoQueueColorElement(start);
    }
    if (typeof start.querySelectorAll === 'function') {
      Array.prototype.forEach.call(start.querySelectorAll('*'), Q.__qzoQueueColorElement);
    }
  };

  Q.__qzoClassifyColorElement = function (element) {
  };

  Q.__qzoClearColorTree = function (root) {
  };

  Q.__qzoRefreshColorTree = function (root) {
    if (suspended()) {
      return;
    }
    Q.__qzoQueueColorTree(root);
    Q.__qzoScheduleColorFlush();
  };

  Q.__qzoRefreshAllColorTrees = function () {
    if (suspended()) {
      return;
    }
    Q.__qzoRefreshColorTree(document);
    Array.from(Q.__qzoRoots).forEach(function (root) {
      Q.__qzoRefreshColorTree(root);
    });
  };

  Q.__qzoFlushColorQueue = function () {
    if (suspended()) {
      return;
    }
    var queue = Q.__qzoColorQueue;
    while (Q.__qzoColorQueueIndex < queue.length) {
      var element = queue[Q.__qzoColorQueueIndex];
      Q.__qzoColorQueueIndex += 1;
      Q.__qzoColorQueued.delete(element);
      try {
        Q.__qzoClassifyColorElement(element);
      } catch (error) {
      }
    }
    Q.__qzoColorQueue = [];
    Q.__qzoColorQueueIndex = 0;
  };

  Q.__qzoScheduleColorFlush = function () {
    if (suspended() || Q.__qzoColorFlushHandle) {
      return;
    }
    var version = Q.__qzoColorWorkVersion;
    var run = function () {
      Q.__qzoColorFlushHandle = null;
      if (version === Q.__qzoColorWorkVersion) {
        Q.__qzoFlushColorQueue();
      }
    };
    if (typeof window.requestAnimationFrame === 'function') {
      Q.__qzoColorFlushHandle = { kind: 'frame', id: window.requestAnimationFrame(run) };
    } else {
      Q.__qzoColorFlushHandle = { kind: 'timer', id: window.setTimeout(run, 0) };
    }
  };

  Q.__qzoFlushColorQueueNow = function () {
    Q.__qzoCancelColorWork();
    Q.__qzoFlushColorQueue();
  };

  Q.__qzoTakeBackSchemeOverrides = function () {
  };

  Q.__qzoTakeBackRuleOverrides = function () {
  };

  // Re-asserts the rule overrides of an element; answers whether anything was set again.
  Q.__qzoReassertRuleOverrides = function (element) {
    return false;
  };

  Q.__qzoAdoptInlineStyle = function (element) {
  };

  // The stylesheet rules of the colour scheme and of the colour-range rules for one root.
  Q.__qzoSchemeCss = function (rootSelectors) {
    return '';
  };

  Q.__qzoRuleCss = function (rootSelectors) {
    return '';
  };

  Q.__qzoPrepareColorChange = function () {
    Q.__qzoCancelColorWork();
    Q.__qzoCancelSettledRefreshes();
    Q.__qzoTakeBackRuleOverrides();
    Q.__qzoTakeBackSchemeOverrides();
    Q.__qzoMarkRootsDirty();
  };

  Q.__qzoVoidPendingRules = function () {
    Q.__qzoRuleApplyVersion += 1;
    Q.__qzoPendingRules = null;
    var handle = Q.__qzoRuleApplyHandle;
    Q.__qzoRuleApplyHandle = null;
    if (handle) {
      if (handle.kind === 'frame') {
        window.cancelAnimationFrame(handle.id);
      } else {
        window.clearTimeout(handle.id);
      }
    }
  };

  Q.__qzoRefreshColorsAfterStylesheetChange = function (root) {
    if (!colorActive()) {
      return;
    }
    if (hasRules()) {
      Q.__qzoCancelColorWork();
      Q.__qzoCancelSettledRefreshes();
      Q.__qzoRaiseColorGeneration();
      Q.__qzoMarkRootsDirty();
    }
    Q.__qzoEnsureStyleNode(root);
    Q.__qzoRefreshColorTree(root);
  };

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

  Q.__qzoFontCss = function (rootSelectors) {
    var css = '';
    var font = settings().font;
    if (font != null && font !== '') {
      css += scoped(rootSelectors) + ' { font-family: ' + cssString(font) + ', sans-serif !important; }\n';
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
        heavy.style.fontWeight = '800';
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
    if (!parent || bionicExcluded(textNode.parentElement)) {
      return;
    }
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
      replaceWithBionicSpan(node);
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

  // ---------------------------------------------------------------------------------------------
  // Roots: the document, shadow roots and the documents of same-origin frames.

  var rootTargets = function (root) {
    if (isDocument(root)) {
      return [root.documentElement, root.body].filter(function (target, index, all) {
        return !!target && all.indexOf(target) === index;
      });
    }
    return isShadowRoot(root) ? [root.host] : [];
  };

  var rootSelectors = function (root) {
    if (isDocument(root)) {
      return ['html[data-qzo-root="true"]', 'body[data-qzo-root="true"]'];
    }
    return [':host([data-qzo-root="true"])'];
  };

  var clearTargetState = function (target) {
    if (target.hasAttribute('data-qzo-root')) {
      target.removeAttribute('data-qzo-root');
    }
    Q.__qzoRemoveStyleProperty(target, '--qzo-fg');
    Q.__qzoRemoveStyleProperty(target, '--qzo-bg');
  };

  Q.__qzoApplyRootState = function (root) {
    if (suspended()) {
      return;
    }
    var active = anyActive();
    var scheme = settings().color;
    rootTargets(root).forEach(function (target) {
      if (active) {
        if (target.getAttribute('data-qzo-root') !== 'true') {
          target.setAttribute('data-qzo-root', 'true');
        }
      } else if (target.hasAttribute('data-qzo-root')) {
        target.removeAttribute('data-qzo-root');
      }
      if (scheme) {
        Q.__qzoSetStyleProperty(target, '--qzo-fg', scheme.fg, '');
        Q.__qzoSetStyleProperty(target, '--qzo-bg', scheme.bg, '');
      } else {
        Q.__qzoRemoveStyleProperty(target, '--qzo-fg');
        Q.__qzoRemoveStyleProperty(target, '--qzo-bg');
      }
    });
  };

  var styleHost = function (root) {
    if (isDocument(root)) {
      return root.head || root.documentElement || root.body;
    }
    return root;
  };

  Q.__qzoEnsureStyleNode = function (root) {
    var host = styleHost(root);
    if (!host) {
      return;
    }
    var selectors = rootSelectors(root);
    var css = '';
    if (settings().color) {
      css += Q.__qzoSchemeCss(selectors) || '';
    }
    if (hasRules()) {
      css += Q.__qzoRuleCss(selectors) || '';
    }
    css += Q.__qzoFontCss(selectors);
    var style = Q.__qzoStyleNodes.get(root);
    if (css === '') {
      if (style && style.parentNode) {
        style.parentNode.removeChild(style);
      }
      Q.__qzoStyleNodes.delete(root);
      return;
    }
    if (!style) {
      var doc = isDocument(root) ? root : (host.ownerDocument || document);
      style = doc.createElement('style');
      style.setAttribute('data-qzo-engine', 'true');
      host.appendChild(style);
      Q.__qzoStyleNodes.set(root, style);
    } else if (style.parentNode !== host) {
      host.appendChild(style);
    }
    if (style.textContent !== css) {
      style.textContent = css;
    }
  };

  var removeStyleNodes = function (root) {
    var remembered = Q.__qzoStyleNodes.get(root);
    if (remembered && remembered.parentNode) {
      remembered.parentNode.removeChild(remembered);
    }
    Q.__qzoStyleNodes.delete(root);
    if (typeof root.querySelectorAll === 'function') {
      Array.prototype.forEach.call(root.querySelectorAll('style[data-qzo-engine="true"]'), function (style) {
        if (style.parentNode) {
          style.parentNode.removeChild(style);
        }
      });
    }
  };

  var isPageStylesheet = function (node) {
    if (!isElement(node) || node.getAttribute('data-qzo-engine') === 'true') {
      return false;
    }
    var tag = node.tagName.toLowerCase();
    return tag === 'style'
      || (tag === 'link' && /(^|\s)stylesheet(\s|$)/i.test(node.getAttribute('rel') || ''));
  };

  var hookStylesheetLoad = function (link, root) {
    if (!isElement(link) || link.tagName.toLowerCase() !== 'link' || link.__qzoLoadHooked) {
      return;
    }
    link.__qzoLoadHooked = true;
    link.addEventListener('load', function () {
      try {
        if (!suspended()) {
          Q.__qzoRefreshColorsAfterStylesheetChange(root);
        }
      } catch (error) {
      }
    });
  };

  var isEngineOwn = function (node) {
    var element = isElement(node) ? node : (node && node.parentElement);
    if (!element) {
      return false;
    }
    return !!element.closest('[data-qzo-engine="true"], [data-qzo-internal="true"]');
  };

  var observeRoot = function (root) {
    if (Q.__qzoObservedRoots.has(root)) {
      return;
    }
    var View = (isDocument(root) ? root.defaultView : root.ownerDocument && root.ownerDocument.defaultView) || window;
    var Observer = View.MutationObserver || window.MutationObserver;
    var observer = new Observer(function (records) {
      try {
        handleRecords(root, records);
      } catch (error) {
      }
    });
    observer.observe(root, {
      childList: true, subtree: true, characterData: true, attributes: true,
      attributeFilter: ['class', 'style', 'hidden', 'aria-hidden']
    });
    Q.__qzoObservedRoots.add(root);
  };

  var handleRecords = function (root, records) {
    if (suspended()) {
      return;
    }
    var remembered = [];
    var settledWanted = false;
    var ownStyle = Q.__qzoStyleNodes.get(root);
    var ownStyleRemoved = false;
    records.forEach(function (record) {
      var target = record.target;
      if (ownStyle && record.type === 'childList' && Array.prototype.indexOf.call(record.removedNodes, ownStyle) >= 0) {
        ownStyleRemoved = true;
      }
      if (isEngineOwn(target)) {
        return;
      }
      if (record.type === 'attributes') {
        if (record.attributeName === 'style' && Q.__qzoStyleMutationMarks.get(target)) {
          remembered.push(target);
          return;
        }
        if (colorActive()) {
          if (hasRules() && record.attributeName === 'style') {
            Q.__qzoAdoptInlineStyle(target);
            target.__qzoRecompute = true;
            Q.__qzoRaiseColorGeneration();
          }
          Q.__qzoQueueColorTree(target);
          settledWanted = true;
        }
        return;
      }
      if (record.type === 'characterData') {
        var parent = target.parentElement;
        if (parent && isPageStylesheet(parent) && hasRules()) {
          Q.__qzoRefreshColorsAfterStylesheetChange(root);
        }
        if (colorActive() && parent) {
          Q.__qzoQueueColorElement(parent);
          Q.__qzoScheduleColorFlush();
          settledWanted = true;
        }
        return;
      }
      // A child list changed.
      if (isElement(target) && colorActive()) {
        var reasserted = hasRules() && Q.__qzoReassertRuleOverrides(target);
        if (!reasserted) {
          Q.__qzoQueueColorElement(target);
          settledWanted = true;
        }
      }
      Array.prototype.forEach.call(record.addedNodes, function (node) {
        if (isEngineOwn(node)) {
          return;
        }
        if (isElement(node)) {
          Q.__qzoDiscoverNode(node);
          if (isPageStylesheet(node) && hasRules()) {
            Q.__qzoRefreshColorsAfterStylesheetChange(root);
            hookStylesheetLoad(node, root);
          }
        }
        if (colorActive()) {
          Q.__qzoQueueColorTree(isElement(node) ? node : node.parentElement);
          settledWanted = true;
        }
        if (settings().weight === 'bioniq' && (isElement(node) || node.nodeType === 3)) {
          Q.__qzoApplyBionicForm(node);
        }
      });
    });
    remembered.forEach(function (element) {
      Q.__qzoStyleMutationMarks.delete(element);
    });
    if (ownStyleRemoved && !ownStyle.parentNode) {
      // The page replaced the root's content (a component filling its shadow root, say): the
      // style element goes back at once rather than at the next heartbeat.
      Q.__qzoEnsureStyleNode(root);
    }
    if (settledWanted) {
      Q.__qzoScheduleColorFlush();
      Q.__qzoScheduleSettledRefresh(root);
    }
  };

  Q.__qzoEnsureRoot = function (root) {
    if (!root) {
      return;
    }
    if (!Q.__qzoRoots.has(root)) {
      Q.__qzoRoots.add(root);
      observeRoot(root);
    }
    if (suspended()) {
      return;
    }
    Q.__qzoApplyRootState(root);
    Q.__qzoEnsureStyleNode(root);
    if (typeof root.querySelectorAll === 'function') {
      Array.prototype.forEach.call(root.querySelectorAll('link[rel~="stylesheet"]'), function (link) {
        hookStylesheetLoad(link, root);
      });
    }
    if (colorActive()) {
      if (root.__qzoColorGeneration !== Q.__qzoColorGeneration) {
        root.__qzoColorGeneration = Q.__qzoColorGeneration;
        if (settings().color) {
          Q.__qzoClearColorTree(root);
        }
        Q.__qzoQueueColorTree(root);
      }
    } else {
      root.__qzoColorGeneration = undefined;
      Q.__qzoClearColorTree(root);
    }
    Q.__qzoApplyBionicState(root);
  };

  var isLiveRoot = function (root) {
    if (isDocument(root)) {
      return !!root.defaultView;
    }
    return true;
  };

  Q.__qzoRefreshAll = function () {
    if (suspended()) {
      return;
    }
    Q.__qzoEnsureRoot(document);
    Array.from(Q.__qzoRoots).forEach(function (root) {
      if (!isLiveRoot(root)) {
        Q.__qzoRoots.delete(root); // the document of a frame that has moved on
        return;
      }
      try {
        Q.__qzoEnsureRoot(root);
      } catch (error) {
      }
    });
  };

  // ---------------------------------------------------------------------------------------------
  // Discovery of shadow roots and frames.

  var frameDocument = function (frame) {
    try {
      return frame.contentDocument || (frame.contentWindow && frame.contentWindow.document) || null;
    } catch (error) {
      return null; // another origin
    }
  };

  var discoverFrame = function (frame) {
    if (!Q.__qzoFrameHandlers.has(frame)) {
      var onLoad = function () {
        try {
          var loaded = frameDocument(frame);
          if (loaded) {
            Q.__qzoEnsureRoot(loaded);
            Q.__qzoDiscoverDocumentIframes(loaded);
          }
        } catch (error) {
        }
      };
      Q.__qzoFrameHandlers.set(frame, onLoad);
      frame.addEventListener('load', onLoad);
    }
    var doc = frameDocument(frame);
    if (doc) {
      Q.__qzoEnsureRoot(doc);
      Q.__qzoDiscoverDocumentIframes(doc);
    }
  };

  Q.__qzoDiscoverDocumentIframes = function (root) {
    if (!root || typeof root.querySelectorAll !== 'function') {
      return;
    }
    Array.prototype.forEach.call(root.querySelectorAll('iframe'), function (frame) {
      try {
        discoverFrame(frame);
      } catch (error) {
      }
    });
  };

  Q.__qzoDiscoverNode = function (node) {
    if (!isElement(node)) {
      return;
    }
    if (node.shadowRoot) {
      Q.__qzoEnsureRoot(node.shadowRoot);
      Q.__qzoDiscoverDocumentIframes(node.shadowRoot);
    }
    if (node.tagName === 'IFRAME') {
      discoverFrame(node);
    }
    Array.prototype.forEach.call(node.querySelectorAll('*'), function (element) {
      if (element.shadowRoot) {
        Q.__qzoEnsureRoot(element.shadowRoot);
        Q.__qzoDiscoverDocumentIframes(element.shadowRoot);
      }
      if (element.tagName === 'IFRAME') {
        discoverFrame(element);
      }
    });
  };

  var hookShadowAttaching = function () {
    if (Q.__qzoShadowHookInstalled) {
      return;
    }
    Q.__qzoShadowHookInstalled = true;
    try {
      var previous = Element.prototype.attachShadow;
      if (typeof previous !== 'function' || previous.__qzoEnginePatched) {
        return;
      }
      var patched = function () {
        var shadow = previous.apply(this, arguments);
        try {
          Q.__qzoEnsureRoot(shadow);
          Q.__qzoDiscoverDocumentIframes(shadow);
        } catch (error) {
        }
        return shadow;
      };
      patched.__qzoEnginePatched = true;
      Element.prototype.attachShadow = patched;
    } catch (error) {
    }
  };

  var hookReadiness = function () {
    if (Q.__qzoReadyHooked) {
      return;
    }
    Q.__qzoReadyHooked = true;
    var onReady = function () {
      try {
        if (hasRules()) {
          Q.__qzoCancelColorWork();
          Q.__qzoCancelSettledRefreshes();
          Q.__qzoRaiseColorGeneration();
          Q.__qzoMarkRootsDirty();
        }
        Q.__qzoRefreshAll();
        Q.__qzoRefreshAllColorTrees();
        Q.__qzoFlushColorQueueNow();
      } catch (error) {
      }
    };
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', onReady, { once: true });
    }
    window.addEventListener('load', onReady, { once: true });
  };

  // ---------------------------------------------------------------------------------------------
  // Heartbeat: while a scheme, a font or a weight is set, every root is refreshed every 5 s, so
  // that shadow roots and frames that slipped past the hooks are styled too.

  var heartbeatIntervalMs = 5000;

  var heartbeatNeeded = function () {
    return !!settings().color || settings().font != null || settings().weight != null;
  };

  var stopHeartbeat = function () {
    if (Q.__qzoHeartbeatTimer) {
      window.clearInterval(Q.__qzoHeartbeatTimer);
    }
    Q.__qzoHeartbeatTimer = null;
    Q.__qzoHeartbeatInterval = 0;
  };

  var startHeartbeat = function () {
    if (suspended() || !heartbeatNeeded()) {
      return;
    }
    if (Q.__qzoHeartbeatTimer && Q.__qzoHeartbeatInterval === heartbeatIntervalMs) {
      return;
    }
    stopHeartbeat();
    Q.__qzoHeartbeatInterval = heartbeatIntervalMs;
    Q.__qzoHeartbeatTimer = window.setInterval(function () {
      try {
        if (!heartbeatNeeded()) {
          stopHeartbeat();
          return;
        }
        Q.__qzoRefreshAll();
        if (settings().color) {
          Q.__qzoRefreshAllColorTrees();
        }
      } catch (error) {
      }
    }, heartbeatIntervalMs);
  };

  Q.__qzoUpdateHeartbeat = function () {
    if (suspended()) {
      stopHeartbeat();
    } else if (heartbeatNeeded()) {
      startHeartbeat();
    } else {
      stopHeartbeat();
    }
  };

  // ---------------------------------------------------------------------------------------------
  // Route-change suspension.

  var clearSuspension = function () {
    Q.__qzoRouteSuspended = false;
    if (Q.__qzoRouteResumeTimer) {
      window.clearTimeout(Q.__qzoRouteResumeTimer);
    }
    Q.__qzoRouteResumeTimer = null;
  };

  var resume = function () {
    if (Q.__qzoRouteResumeTimer) {
      window.clearTimeout(Q.__qzoRouteResumeTimer);
    }
    Q.__qzoRouteResumeTimer = null;
    Q.__qzoCancelColorWork();
    Q.__qzoCancelSettledRefreshes();
    Q.__qzoRouteSuspended = false;
    Q.__qzoRefreshAll();
    Q.__qzoRefreshAllColorTrees();
    Q.__qzoFlushColorQueueNow();
    Q.__qzoUpdateHeartbeat();
  };

  var takeBackRoot = function (root) {
    removeStyleNodes(root);
    Q.__qzoClearColorTree(root);
    Q.__qzoTakeBackBionicForm(root);
    root.__qzoBionicApplied = false;
    root.__qzoColorGeneration = undefined;
    rootTargets(root).forEach(clearTargetState);
  };

  // ---------------------------------------------------------------------------------------------
  // Operations.

  Q.init = function () {
    hookReadiness();
    hookShadowAttaching();
    Q.__qzoEnsureRoot(document);
    if (!Q.__qzoFirstShadowScanDone && document.documentElement) {
      Q.__qzoFirstShadowScanDone = true;
      Q.__qzoDiscoverNode(document.documentElement);
    }
    if (!Q.__qzoFirstFrameScanDone) {
      Q.__qzoFirstFrameScanDone = true;
      Q.__qzoDiscoverDocumentIframes(document);
    }
    Q.__qzoUpdateHeartbeat();
    Q.__qzoRefreshAll();
  };

  var colorScheme = function (background) {
    var match = /rgba?\(\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)/i.exec(String(background));
    if (!match) {
      return 'light';
    }
    var channel = function (text) {
      return Math.min(255, Math.max(0, Number(text)));
    };
    var luminance = 0.2126 * channel(match[1]) + 0.7152 * channel(match[2]) + 0.0722 * channel(match[3]);
    return luminance < 128 ? 'dark' : 'light';
  };

  var isNonBlankText = function (value) {
    return typeof value === 'string' && value.trim() !== '';
  };

  Q.setColors = function (foreground, background) {
    Q.__qzoVoidPendingRules();
    if (foreground === null && background === null) {
      Q.__qzoPrepareColorChange();
      settings().color = null;
      settings().colorMappings = null;
      Q.__qzoColorSignature = 'none';
      Q.__qzoRaiseColorGeneration();
    } else {
      if (!isNonBlankText(foreground) || !isNonBlankText(background)) {
        return false;
      }
      var signature = 'color:' + foreground + '|' + background;
      var schemeOnly = !!settings().color && !hasRules();
      if (schemeOnly && (signature === Q.__qzoColorSignature || Q.__qzoRuleOverrideElements.size === 0)) {
        if (signature !== Q.__qzoColorSignature) {
          settings().color = { fg: foreground, bg: background, scheme: colorScheme(background) };
          Q.__qzoColorSignature = signature;
        }
        clearSuspension();
        Q.__qzoRefreshAll();
        Q.__qzoRefreshAllColorTrees();
        Q.__qzoUpdateHeartbeat();
        return true;
      }
      Q.__qzoPrepareColorChange();
      settings().colorMappings = null;
      settings().color = { fg: foreground, bg: background, scheme: colorScheme(background) };
      Q.__qzoColorSignature = signature;
      Q.__qzoRaiseColorGeneration();
    }
    clearSuspension();
    Q.__qzoRefreshAll();
    if (settings().color) {
      Q.__qzoScheduleColorFlush();
    } else {
      Q.__qzoFlushColorQueueNow();
    }
    Q.__qzoUpdateHeartbeat();
    return true;
  };

  var applyRules = function (rules, immediate) {
    var list = Array.isArray(rules) ? rules : [];
    var signature = list.length > 0 ? 'mappings:' + JSON.stringify(list) : 'none';
    Q.__qzoPrepareColorChange();
    settings().color = null;
    settings().colorMappings = list.length > 0 ? list : null;
    Q.__qzoColorSignature = signature;
    Q.__qzoRaiseColorGeneration();
    clearSuspension();
    Q.__qzoRefreshAll();
    if (immediate) {
      Q.__qzoFlushColorQueueNow();
    } else {
      Q.__qzoScheduleColorFlush();
    }
    Q.__qzoUpdateHeartbeat();
  };

  Q.setColorMappings = function (rules) {
    Q.__qzoVoidPendingRules();
    Q.__qzoPendingRules = Array.isArray(rules) ? rules : [];
    var version = Q.__qzoRuleApplyVersion;
    var run = function () {
      Q.__qzoRuleApplyHandle = null;
      if (version !== Q.__qzoRuleApplyVersion) {
        return;
      }
      var pending = Q.__qzoPendingRules;
      Q.__qzoPendingRules = null;
      try {
        applyRules(pending, false);
      } catch (error) {
      }
    };
    if (typeof window.requestAnimationFrame === 'function') {
      Q.__qzoRuleApplyHandle = { kind: 'frame', id: window.requestAnimationFrame(run) };
    } else {
      Q.__qzoRuleApplyHandle = { kind: 'timer', id: window.setTimeout(run, 0) };
    }
    return true;
  };

  Q.setColorMappingsImmediate = function (rules) {
    Q.__qzoVoidPendingRules();
    applyRules(rules, true);
    return true;
  };

  var isNonEmptyValue = function (value) {
    return value !== undefined && value !== null && value !== '';
  };

  Q.setFont = function (name) {
    settings().font = isNonEmptyValue(name) ? String(name) : null;
    clearSuspension();
    Q.__qzoRefreshAll();
    Q.__qzoUpdateHeartbeat();
  };

  Q.setWeight = function (weight) {
    settings().weight = isNonEmptyValue(weight) ? String(weight) : null;
    clearSuspension();
    Q.__qzoRefreshAll();
    Q.__qzoUpdateHeartbeat();
  };

  Q.setZoom = function () {
    settings().zoom = null;
  };

  Q.beginRouteChange = function () {
    if (!anyActive()) {
      return;
    }
    Q.__qzoRouteSuspended = true;
    if (Q.__qzoRouteResumeTimer) {
      window.clearTimeout(Q.__qzoRouteResumeTimer);
    }
    Q.__qzoRouteResumeTimer = window.setTimeout(function () {
      Q.__qzoRouteResumeTimer = null;
      if (suspended()) {
        try {
          resume();
        } catch (error) {
        }
      }
    }, 3500);
    stopHeartbeat();
    Q.__qzoCancelColorWork();
    Q.__qzoCancelSettledRefreshes();
    Q.__qzoTakeBackRuleOverrides();
    var roots = [document].concat(Array.from(Q.__qzoRoots).filter(function (root) {
      return root !== document;
    }));
    roots.forEach(function (root) {
      try {
        takeBackRoot(root);
      } catch (error) {
      }
    });
  };

  Q.endRouteChange = function () {
    resume();
  };

  Q.restore = function () {
    Q.__qzoPrepareColorChange();
    settings().color = null;
    settings().colorMappings = null;
    Q.__qzoColorSignature = 'none';
    Q.__qzoRaiseColorGeneration();
    settings().font = null;
    settings().weight = null;
    settings().zoom = null;
    clearSuspension();
    Q.__qzoRefreshAll();
    Q.__qzoFlushColorQueueNow();
    Q.__qzoUpdateHeartbeat();
  };

  Q.sync = function () {
    Q.__qzoPrepareColorChange();
    clearSuspension();
    Q.__qzoRefreshAll();
    Q.__qzoRefreshAllColorTrees();
    Q.__qzoFlushColorQueueNow();
    Q.__qzoUpdateHeartbeat();
  };

  // The first run hooks readiness and shadow attaching and scans for shadow roots and frames at
  // once; without this, roots that exist before the first setting would stay unstyled.
  try {
    Q.init();
  } catch (error) {
  }
})();
