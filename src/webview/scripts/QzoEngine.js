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
  // Colour values.

  var colorNames = {
    aliceblue: [240, 248, 255], antiquewhite: [250, 235, 215], azure: [240, 255, 255], beige: [245, 245, 220],
    black: [0, 0, 0], blue: [0, 0, 255], brown: [165, 42, 42], cyan: [0, 255, 255], darkgray: [169, 169, 169],
    darkgrey: [169, 169, 169], gainsboro: [220, 220, 220], gray: [128, 128, 128], green: [0, 128, 0],
    grey: [128, 128, 128], lightgray: [211, 211, 211], lightgrey: [211, 211, 211], lime: [0, 255, 0],
    magenta: [255, 0, 255], orange: [255, 165, 0], pink: [255, 192, 203], purple: [128, 0, 128], red: [255, 0, 0],
    silver: [192, 192, 192], white: [255, 255, 255], whitesmoke: [245, 245, 245], yellow: [255, 255, 0]
  };
  var colorNameList = Object.keys(colorNames).sort(function (a, b) { return b.length - a.length; });

  var NUM = '[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:e[+-]?\\d+)?';
  var rgbCommaPattern = new RegExp('rgba?\\(\\s*(' + NUM + '%?)\\s*,\\s*(' + NUM + '%?)\\s*,\\s*(' + NUM + '%?)\\s*(?:,\\s*(' + NUM + '%?)\\s*)?\\)?', 'i');
  var rgbSpacePattern = new RegExp('rgba?\\(\\s*(' + NUM + '%?)\\s+(' + NUM + '%?)\\s+(' + NUM + '%?)\\s*(?:\\/\\s*(' + NUM + '%?)\\s*)?\\)', 'i');
  var hslCommaPattern = new RegExp('hsla?\\(\\s*(' + NUM + ')(?:deg)?\\s*,\\s*(' + NUM + ')%\\s*,\\s*(' + NUM + ')%\\s*(?:,\\s*(' + NUM + '%?)\\s*)?\\)', 'i');
  var hslSpacePattern = new RegExp('hsla?\\(\\s*(' + NUM + ')(?:deg)?\\s+(' + NUM + ')%\\s+(' + NUM + ')%\\s*(?:\\/\\s*(' + NUM + '%?)\\s*)?\\)', 'i');
  var hexPattern = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

  var clamp = function (value, low, high) {
    return Math.min(high, Math.max(low, value));
  };

  var readChannel = function (text) {
    var value = parseFloat(text);
    if (text.charAt(text.length - 1) === '%') {
      value = 255 * value / 100;
    }
    return clamp(value, 0, 255);
  };

  var readAlpha = function (text) {
    if (text === undefined || text === null || text === '') {
      return 1;
    }
    var value = parseFloat(text);
    if (text.charAt(text.length - 1) === '%') {
      value = value / 100;
    }
    return clamp(value, 0, 1);
  };

  var hslToColor = function (hue, saturation, lightness, alpha) {
    var h = ((hue % 360) + 360) % 360 / 360;
    var s = clamp(saturation / 100, 0, 1);
    var l = clamp(lightness / 100, 0, 1);
    var channel = function (t) {
      var q = l < 0.5 ? l * (1 + s) : l + s - l * s;
      var p = 2 * l - q;
      t = t < 0 ? t + 1 : (t > 1 ? t - 1 : t);
      if (t < 1 / 6) return p + (q - p) * 6 * t;
      if (t < 1 / 2) return q;
      if (t < 2 / 3) return p + (q - p) * (2 / 3 - t) * 6;
      return p;
    };
    return {
      r: Math.round(channel(h + 1 / 3) * 255), g: Math.round(channel(h) * 255),
      b: Math.round(channel(h - 1 / 3) * 255), a: alpha
    };
  };

  var measureElement = null;
  var normalising = false;

  // Lets the browser read a colour notation that the engine does not know itself.
  var browserColor = function (text) {
    if (normalising) {
      return null;
    }
    if (!measureElement) {
      measureElement = document.createElement('span');
      measureElement.setAttribute('data-qzo-internal', 'true');
      measureElement.style.cssText = 'position:absolute;left:-99999px;top:-99999px;width:0;height:0;overflow:hidden';
    }
    measureElement.style.color = '';
    measureElement.style.color = text;
    if (measureElement.style.color === '') {
      return null;
    }
    if (!measureElement.isConnected && document.documentElement) {
      document.documentElement.appendChild(measureElement);
    }
    var computed = window.getComputedStyle(measureElement).color;
    measureElement.style.color = '';
    if (!computed || computed === text) {
      return null;
    }
    normalising = true;
    try {
      return parseColorText(computed);
    } finally {
      normalising = false;
    }
  };

  var parseColorText = function (input) {
    var text = String(input).trim();
    if (text === '' || text.toLowerCase() === 'transparent') {
      return { r: 0, g: 0, b: 0, a: 0 };
    }
    var match = rgbCommaPattern.exec(text) || rgbSpacePattern.exec(text);
    if (match) {
      return { r: readChannel(match[1]), g: readChannel(match[2]), b: readChannel(match[3]), a: readAlpha(match[4]) };
    }
    match = hslCommaPattern.exec(text) || hslSpacePattern.exec(text);
    if (match) {
      return hslToColor(parseFloat(match[1]), parseFloat(match[2]), parseFloat(match[3]), readAlpha(match[4]));
    }
    match = hexPattern.exec(text);
    if (match) {
      var digits = match[1];
      if (digits.length <= 4) {
        digits = digits.split('').map(function (digit) { return digit + digit; }).join('');
      }
      var pair = function (index) { return parseInt(digits.substr(index * 2, 2), 16); };
      return { r: pair(0), g: pair(1), b: pair(2), a: digits.length === 8 ? pair(3) / 255 : 1 };
    }
    var read = browserColor(text);
    if (read) {
      return read;
    }
    var named = colorNames[text.toLowerCase()];
    return named ? { r: named[0], g: named[1], b: named[2], a: 1 } : null;
  };

  var colorCache = new Map();

  // Reads a CSS colour text: {r, g, b, a}, or null when it is no colour.
  Q.__qzoParseCssColor = function (input) {
    if (input === undefined || input === null) {
      return null;
    }
    var key = String(input);
    if (colorCache.has(key)) {
      return colorCache.get(key);
    }
    var color = parseColorText(key);
    if (colorCache.size > 4000) {
      colorCache.clear();
    }
    colorCache.set(key, color);
    return color;
  };
  var parseColor = Q.__qzoParseCssColor;

  var isTransparent = function (color) {
    return !color || color.a <= 0.05;
  };

  var toHsl = function (color) {
    var r = color.r / 255, g = color.g / 255, b = color.b / 255;
    var max = Math.max(r, g, b), min = Math.min(r, g, b);
    var l = (max + min) / 2;
    var d = max - min;
    var h = 0, s = 0;
    if (d > 0) {
      s = d / (1 - Math.abs(2 * l - 1));
      if (max === r) h = ((g - b) / d) % 6;
      else if (max === g) h = (b - r) / d + 2;
      else h = (r - g) / d + 4;
      h = (h * 60 + 360) % 360;
    }
    return { h: h, s: clamp(s, 0, 1), l: l };
  };

  var relativeLuminance = function (color) {
    var channel = function (value) {
      var c = value / 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b);
  };

  var contrastRatio = function (a, b) {
    if (isTransparent(a) || isTransparent(b)) {
      return 21;
    }
    var la = relativeLuminance(a), lb = relativeLuminance(b);
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
  };

  var hasPaintedBackground = function (snapshot) {
    var image = snapshot.get('background-image');
    return !isTransparent(parseColor(snapshot.get('background-color'))) || (image !== '' && image !== 'none');
  };

  // ---------------------------------------------------------------------------------------------
  // Style snapshots: the computed values that one decision reads, taken before it changes anything.

  var overrideProperties = [
    'color', 'caret-color', '-webkit-text-fill-color', '-webkit-text-stroke-color', 'text-decoration',
    'text-decoration-color', 'text-emphasis-color', 'accent-color', 'fill', 'stroke', 'stop-color', 'flood-color',
    'lighting-color', 'text-shadow', 'background', 'background-color', 'background-image', 'box-shadow', 'border',
    'border-color', 'border-top', 'border-top-color', 'border-right', 'border-right-color', 'border-bottom',
    'border-bottom-color', 'border-left', 'border-left-color', 'outline', 'outline-color', 'column-rule',
    'column-rule-color'
  ];
  var overrideSuffix = {};
  overrideProperties.forEach(function (name) {
    overrideSuffix[name] = name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '');
  });
  var snapshotProperties = ['display', 'visibility', 'opacity', 'position', 'content'].concat(overrideProperties);

  // Each value is read on first use, so a decision reads only what it looks at; a decision reads
  // everything it needs before anything on the element changes.
  var styleSnapshot = function (element, pseudo) {
    var view = (element.ownerDocument && element.ownerDocument.defaultView) || window;
    var computed = view.getComputedStyle(element, pseudo || null);
    if (!computed) {
      throw new Error('no computed style');
    }
    var values = Object.create(null);
    var read = function (name) {
      if (!(name in values)) {
        values[name] = snapshotProperties.indexOf(name) >= 0 ? (computed.getPropertyValue(name) || '') : '';
      }
      return values[name];
    };
    var custom = null;
    return {
      get: read,
      customProperties: function () {
        if (!custom) {
          custom = [];
          customPropertyNames(element, computed).forEach(function (name) {
            var value = computed.getPropertyValue(name).trim();
            if (value !== '') {
              custom.push({ name: name, value: value });
            }
          });
        }
        return custom;
      },
      // The custom properties that the element's own inline style sets, with their computed values.
      inlineCustomProperties: function () {
        var list = [];
        if (!element.hasAttribute('style')) {
          return list;
        }
        var style = element.style;
        for (var i = 0; i < style.length; i += 1) {
          var name = style[i];
          if (name.indexOf('--') === 0) {
            var value = computed.getPropertyValue(name).trim();
            if (value !== '') {
              list.push({ name: name, value: value });
            }
          }
        }
        return list;
      }
    };
  };

  // Names of the custom properties that may apply to an element: those its computed style lists,
  // and, where the browser lists none, those declared inline on it or its ancestors and in the
  // stylesheets of its document and shadow roots.
  var stylesheetNameCache = new WeakMap();
  var collectRuleNames = function (rules, names, depth) {
    for (var i = 0; rules && i < rules.length && depth < 8; i += 1) {
      var rule = rules[i];
      if (rule.style) {
        for (var j = 0; j < rule.style.length; j += 1) {
          if (rule.style[j].indexOf('--') === 0) {
            names.add(rule.style[j]);
          }
        }
      }
      if (rule.cssRules) {
        collectRuleNames(rule.cssRules, names, depth + 1);
      }
    }
  };
  var stylesheetNames = function (root) {
    var cached = stylesheetNameCache.get(root);
    if (cached && cached.generation === Q.__qzoColorWorkVersion) {
      return cached.names;
    }
    var names = new Set();
    var sheets = Array.from(root.styleSheets || []).concat(Array.from(root.adoptedStyleSheets || []));
    sheets.forEach(function (sheet) {
      try {
        collectRuleNames(sheet.cssRules, names, 0);
      } catch (error) {
        // A stylesheet of another origin cannot be read.
      }
    });
    stylesheetNameCache.set(root, { generation: Q.__qzoColorWorkVersion, names: names });
    return names;
  };
  var customPropertyNames = function (element, computed) {
    var names = new Set();
    for (var i = 0; i < computed.length; i += 1) {
      if (computed[i].indexOf('--') === 0) {
        names.add(computed[i]);
      }
    }
    if (names.size > 0) {
      return Array.from(names);
    }
    for (var node = element; node; node = node.parentElement || (node.parentNode && node.parentNode.host) || null) {
      var style = node.style;
      for (var k = 0; style && k < style.length; k += 1) {
        if (style[k].indexOf('--') === 0) {
          names.add(style[k]);
        }
      }
      var root = node.getRootNode ? node.getRootNode() : null;
      if (root && (isDocument(root) || isShadowRoot(root)) && node.parentNode === root) {
        stylesheetNames(root).forEach(function (name) { names.add(name); });
      }
    }
    return Array.from(names);
  };

  // ---------------------------------------------------------------------------------------------
  // Recolouring with a simple scheme: sorting elements into kinds, the scheme's stylesheet and
  // the custom properties of components.

  var schemeAttributes = ['data-qzo-color', 'data-qzo-color-text', 'data-qzo-color-surface',
    'data-qzo-color-transparent', 'data-qzo-color-control'];
  var schemeAttributeSelector = schemeAttributes.map(function (name) { return '[' + name + ']'; }).join(', ');
  var tagSet = function (names) {
    var set = Object.create(null);
    names.split(' ').forEach(function (name) { set[name] = true; });
    return set;
  };
  var skippedTags = tagSet('script style noscript link meta title head source track br wbr');
  var mediaTags = tagSet('img picture video canvas iframe embed object');
  var controlTags = tagSet('button input select textarea option optgroup');
  var textTags = tagSet('a abbr b cite code dd dt em figcaption h1 h2 h3 h4 h5 h6 label legend li p pre q small span strong summary td th');
  var letterOrDigitText = /[\p{L}\p{N}]/u;

  var tagOf = function (element) {
    return String(element.localName || element.tagName || '').toLowerCase();
  };

  var setTrue = function (element, name) {
    if (element.getAttribute(name) !== 'true') {
      element.setAttribute(name, 'true');
    }
  };
  var removeAttributes = function (element, names) {
    names.forEach(function (name) {
      if (element.hasAttribute(name)) {
        element.removeAttribute(name);
      }
    });
  };

  var hasOwnText = function (element) {
    for (var child = element.firstChild; child; child = child.nextSibling) {
      if (child.nodeType === 3 && letterOrDigitText.test(child.data)) {
        return true;
      }
    }
    return false;
  };

  var isLargeEmptyOverlay = function (element, snapshot) {
    var position = snapshot.get('position');
    if (element.childElementCount > 0 || hasOwnText(element)
      || (position !== 'fixed' && position !== 'absolute' && position !== 'sticky')) {
      return false;
    }
    var box = element.getBoundingClientRect();
    return box.width >= 0.85 * window.innerWidth && box.height >= 0.85 * window.innerHeight;
  };

  // The page's own inline style text, kept so that taking every change back gives it back as written.
  var rememberStyleText = function (element) {
    if (element.__qzoOwnStyleText === undefined) {
      element.__qzoOwnStyleText = element.getAttribute('style');
      element.__qzoOwnStyleCss = element.style.cssText;
    }
  };
  var restoreStyleText = function (element) {
    var own = element.__qzoOwnStyleText;
    if (own === undefined) {
      return;
    }
    if (!Q.__qzoSchemeOverrides.has(element) && !Q.__qzoRuleOverrides.has(element)) {
      element.__qzoOwnStyleText = undefined;
      if (own !== null && element.style.cssText === element.__qzoOwnStyleCss
        && element.getAttribute('style') !== own) {
        Q.__qzoStyleMutationMarks.set(element, true);
        element.setAttribute('style', own);
      }
      element.__qzoOwnStyleCss = undefined;
    }
  };

  // Sets an inline property with the "important" priority and keeps the page's own value once.
  var overrideInline = function (map, element, name, value) {
    var records = map.get(element);
    if (!records) {
      records = Object.create(null);
      map.set(element, records);
    }
    if (!records[name] || records[name].viaStylesheet) {
      rememberStyleText(element);
      records[name] = {
        ownValue: element.style.getPropertyValue(name), ownPriority: element.style.getPropertyPriority(name)
      };
    }
    records[name].appliedValue = value;
    records[name].appliedPriority = 'important';
    Q.__qzoSetStyleProperty(element, name, value, 'important');
  };

  var restoreInline = function (element, name, record) {
    if (record.ownValue) {
      Q.__qzoSetStyleProperty(element, name, record.ownValue, record.ownPriority);
    } else {
      Q.__qzoRemoveStyleProperty(element, name);
    }
  };

  var schemeBackgroundNames = /background|surface|canvas|page|body|panel|menu|popover|dialog|card|sheet|overlay|drawer|base|raised/;
  var schemeForegroundNames = /foreground|text|font|ink|icon|glyph|label|title|heading|link|accent|action|border|outline|stroke|fill|separator|divider|focus|caret|placeholder/;

  var declaresCustomProperty = function (element) {
    var style = element.style;
    for (var i = 0; style && i < style.length; i += 1) {
      if (style[i].indexOf('--') === 0 && style[i].indexOf('--qzo-') !== 0) {
        return true;
      }
    }
    return false;
  };

  // The scheme's overrides of an element's colour custom properties, as [name, value] pairs.
  var schemeCustomPropertyTargets = function (element, snapshot) {
    var targets = [];
    var tag = tagOf(element);
    if (tag !== 'html' && tag !== 'body' && tag.indexOf('-') < 0
      && (!element.hasAttribute('style') || !declaresCustomProperty(element))) {
      return targets;
    }
    var scheme = settings().color;
    snapshot.customProperties().forEach(function (entry) {
      var name = entry.name.toLowerCase();
      if (name.indexOf('--') !== 0 || name.indexOf('--qzo-') === 0) {
        return;
      }
      var target = schemeBackgroundNames.test(name) ? scheme.bg
        : (schemeForegroundNames.test(name) ? scheme.fg : null);
      if (target === null || isTransparent(parseColor(entry.value))) {
        return;
      }
      targets.push([entry.name, target]);
    });
    return targets;
  };

  var takeBackSchemeOverridesOf = function (element) {
    var records = Q.__qzoSchemeOverrides.get(element);
    Q.__qzoSchemeOverrides.delete(element);
    Q.__qzoSchemeOverrideElements.delete(element);
    if (records) {
      Object.keys(records).forEach(function (name) {
        restoreInline(element, name, records[name]);
      });
      restoreStyleText(element);
    }
  };

  Q.__qzoTakeBackSchemeOverrides = function () {
    Array.from(Q.__qzoSchemeOverrideElements).forEach(takeBackSchemeOverridesOf);
    Q.__qzoSchemeOverrideElements.clear();
  };

  var takeBackSchemeOverridesInside = function (top) {
    Array.from(Q.__qzoSchemeOverrideElements).forEach(function (element) {
      if (element === top || top.contains(element)) {
        takeBackSchemeOverridesOf(element);
      }
    });
  };

  // Every element matches ":not(#a#b)" (no element has two ids), which lifts the engine's rules
  // above page rules that use ids, "!important" ones included.
  var specificityLift = ':not(#qzo-lift-a#qzo-lift-b)';
  var descendantRule = function (rootSelectors, descendants, declarations) {
    return scoped(rootSelectors, descendants.map(function (descendant) {
      var pseudoAt = descendant.indexOf('::');
      return pseudoAt < 0 ? descendant + specificityLift
        : descendant.slice(0, pseudoAt) + specificityLift + descendant.slice(pseudoAt);
    })) + ' { ' + declarations + ' }\n';
  };

  Q.__qzoSchemeCss = function (rootSelectors) {
    var scheme = settings().color;
    if (!scheme) {
      return '';
    }
    var fg = 'var(--qzo-fg) !important';
    var bg = 'var(--qzo-bg) !important';
    var rule = function (descendants, declarations) {
      return descendantRule(rootSelectors, descendants, declarations);
    };
    var surfaceTables = ['table', 'thead', 'tbody', 'tfoot', 'tr', 'th', 'td'].map(function (tag) {
      return tag + '[data-qzo-color-surface="true"]';
    });
    return scoped(rootSelectors) + ' { --qzo-fg: ' + scheme.fg + '; --qzo-bg: ' + scheme.bg + '; color: ' + fg
        + '; background-color: ' + bg + '; caret-color: ' + fg + '; accent-color: ' + fg + '; color-scheme: '
        + (scheme.scheme || 'light') + ' !important; scrollbar-color: var(--qzo-fg) var(--qzo-bg) !important; }\n'
      + rule(['[data-qzo-color-text="true"]'], 'color: ' + fg + '; border-color: ' + fg + '; outline-color: ' + fg
        + '; text-decoration-color: ' + fg + '; column-rule-color: ' + fg + '; caret-color: ' + fg
        + '; text-shadow: none !important; forced-color-adjust: none !important;')
      + rule(['[data-qzo-color-text="true"]::before', '[data-qzo-color-text="true"]::after'], 'color: ' + fg
        + '; border-color: ' + fg + '; outline-color: ' + fg + '; text-decoration-color: ' + fg
        + '; text-shadow: none !important;')
      + rule(['[data-qzo-color-surface="true"]'], 'background-color: ' + bg + '; background-image: none !important;'
        + ' color: ' + fg + '; border-color: ' + fg + '; outline-color: ' + fg
        + '; box-shadow: none !important; forced-color-adjust: none !important;')
      + rule(['[data-qzo-color-transparent="true"]'],
        'background-color: transparent !important; box-shadow: none !important;')
      + rule(['[data-qzo-color-control="true"]'], 'appearance: auto !important; background-color: ' + bg
        + '; color: ' + fg + '; border-color: ' + fg + '; outline-color: ' + fg + '; caret-color: ' + fg
        + '; accent-color: ' + fg + '; forced-color-adjust: none !important;')
      + rule(['input::placeholder', 'textarea::placeholder'], 'color: ' + fg + '; opacity: 0.75 !important;')
      + rule(['svg', 'svg *'], 'color: ' + fg + ';')
      + rule(['svg *:not([fill="none"])'], 'fill: currentColor !important;')
      + rule(['svg *:not([stroke="none"])'], 'stroke: currentColor !important;')
      + rule(['hr'], 'border-color: ' + fg + '; background-color: ' + fg + '; color: ' + fg + ';')
      + rule(surfaceTables, 'background-color: ' + bg + '; border-color: ' + fg + '; color: ' + fg + ';')
      + rule(['::selection'], 'background-color: ' + fg + '; color: ' + bg + ';')
      + rule(['::-webkit-scrollbar'], 'background-color: ' + bg + ';')
      + rule(['::-webkit-scrollbar-thumb'], 'background-color: ' + fg + '; border: 2px solid ' + bg + ';');
  };

  // Sorting elements into the scheme's kinds and working out their colour-range rules, a slice of
  // elements at a time in phases, so that the browser works out styles a few times per slice rather
  // than once per element: every take-back first, then every read and decision, then every write,
  // then the pseudo-elements (read after their element's own overrides, which they inherit), then
  // the inline declarations.

  // The surface and overlay marks hide the page's own background from the read: they come off
  // before it and go back when the decision keeps them. The other marks change only with the decision.
  var maskingSchemeAttributes = ['data-qzo-color-surface', 'data-qzo-color-transparent'];
  // The order in which a sorting sets the marks.
  var schemeAttributeOrder = ['data-qzo-color', 'data-qzo-color-control', 'data-qzo-color-transparent',
    'data-qzo-color-surface', 'data-qzo-color-text'];
  var noSchemeAttributes = {};

  // The root rule paints the html and body elements of a styled document with the scheme's
  // background whatever their marks say: taking their marks off would not show the page's own
  // background, only make the browser work out the whole page's styles again.
  var paintedByRootRule = function (element, tag, scheme) {
    return (tag === 'html' || tag === 'body') && element.getAttribute('data-qzo-root') === 'true'
      && isElement(element) && !isShadowRoot(element.getRootNode()) && !isTransparent(parseColor(scheme.bg));
  };

  var setSchemeAttributes = function (element, wanted) {
    schemeAttributeOrder.forEach(function (name) {
      if (wanted[name]) {
        setTrue(element, name);
      } else if (element.hasAttribute(name)) {
        element.removeAttribute(name);
      }
    });
  };

  var schemeAttributesFor = function (element, tag, snapshot) {
    var wanted = { 'data-qzo-color': true };
    if (controlTags[tag]) {
      wanted['data-qzo-color-control'] = true;
      wanted['data-qzo-color-text'] = true;
      return wanted;
    }
    if (hasPaintedBackground(snapshot)) {
      wanted[isLargeEmptyOverlay(element, snapshot) ? 'data-qzo-color-transparent' : 'data-qzo-color-surface'] = true;
    }
    if (textTags[tag] || hasOwnText(element)) {
      wanted['data-qzo-color-text'] = true;
    }
    return wanted;
  };

  // First phase: the checks that need no computed style, re-asserting current rule overrides, and
  // the take-backs. Answers the element's job for the later phases, or null when it is done.
  var prepareColorElement = function (element) {
    if (suspended() || !isElement(element)) {
      return null;
    }
    var tag = tagOf(element);
    if (skippedTags[tag] || element.closest('[data-qzo-internal]')) {
      return null;
    }
    var scheme = settings().color;
    var rules = hasRules();
    if (rules && !scheme && Q.__qzoRuleOverrideElements.has(element)
      && element.__qzoRuleGeneration === Q.__qzoColorGeneration && !element.__qzoRecompute) {
      Q.__qzoReassertRuleOverrides(element);
      element.__qzoRecompute = false;
      return null;
    }
    if (!scheme) {
      removeAttributes(element, schemeAttributes);
    } else if (!paintedByRootRule(element, tag, scheme)) {
      removeAttributes(element, maskingSchemeAttributes);
    }
    takeBackRuleOverridesOf(element);
    return {
      element: element, tag: tag, scheme: !!scheme, rules: rules, skip: !colorActive() || !!mediaTags[tag],
      snapshot: null, attributes: null, customs: null, plan: null, pseudoOps: null
    };
  };

  // Second phase: reads the element's computed style and decides; changes nothing.
  var decideColorElement = function (job) {
    if (job.skip) {
      return;
    }
    var element = job.element;
    var snapshot;
    try {
      snapshot = styleSnapshot(element, null);
    } catch (error) {
      job.skip = true;
      return;
    }
    if (snapshot.get('display') === 'none' || snapshot.get('visibility') === 'hidden'
      || parseFloat(snapshot.get('opacity')) <= 0.01) {
      job.skip = true;
      return;
    }
    job.snapshot = snapshot;
    if (job.scheme) {
      job.customs = schemeCustomPropertyTargets(element, snapshot);
    }
    if (job.rules) {
      job.plan = decideRulesForElement(element, snapshot);
    }
    if (job.scheme) {
      job.attributes = schemeAttributesFor(element, job.tag, snapshot);
    }
  };

  // Third phase: the element's custom-property overrides, rule overrides and scheme marks.
  var writeColorElement = function (job) {
    var element = job.element;
    if (job.customs) {
      job.customs.forEach(function (pair) {
        overrideInline(Q.__qzoSchemeOverrides, element, pair[0], pair[1]);
        Q.__qzoSchemeOverrideElements.add(element);
      });
    }
    if (job.plan) {
      job.plan.ops.forEach(function (op) {
        storeRuleOverride(element, op[0], op[1]);
      });
    }
    if (job.scheme) {
      setSchemeAttributes(element, job.attributes || noSchemeAttributes);
    }
  };

  var eachJob = function (jobs, step) {
    jobs.forEach(function (job) {
      if (job.failed) {
        return;
      }
      try {
        step(job);
      } catch (error) {
        job.failed = true;
      }
    });
  };

  // Sorts a slice of elements of which none lies inside another when rules are set.
  var processColorSlice = function (slice) {
    var jobs = [];
    slice.forEach(function (element) {
      try {
        var job = prepareColorElement(element);
        if (job) {
          jobs.push(job);
        }
      } catch (error) {
      }
    });
    ancestorBackgrounds = new Map();
    try {
      eachJob(jobs, decideColorElement);
      eachJob(jobs, writeColorElement);
      var withPseudos = jobs.filter(function (job) {
        return !job.failed && job.plan && job.plan.pseudos.length > 0;
      });
      eachJob(withPseudos, function (job) {
        job.pseudoOps = decidePseudoRules(job.element, job.plan.pseudos);
      });
      eachJob(withPseudos, function (job) {
        job.pseudoOps.forEach(function (op) {
          storePseudoOverride(job.element, op[0], op[1], op[2]);
        });
      });
      eachJob(jobs, function (job) {
        if (!job.plan) {
          return;
        }
        applyInlineRules(job.element, job.snapshot);
        job.element.__qzoRuleGeneration = Q.__qzoRuleOverrideElements.has(job.element) ? Q.__qzoColorGeneration : undefined;
        job.element.__qzoRecompute = false;
      });
    } finally {
      ancestorBackgrounds = null;
    }
  };

  // Sorts one element into the scheme's kinds, or works out its colour-range rules.
  Q.__qzoClassifyColorElement = function (element) {
    processColorSlice([element]);
  };

  Q.__qzoClearColorTree = function (node) {
    if (!node) {
      return;
    }
    if (isDocument(node)) {
      Q.__qzoClearColorTree(node.documentElement);
      return;
    }
    if (isShadowRoot(node)) {
      Array.prototype.forEach.call(node.children, Q.__qzoClearColorTree);
      return;
    }
    if (!isElement(node)) {
      return;
    }
    takeBackRuleSubtree(node);
    takeBackSchemeOverridesInside(node);
    removeAttributes(node, schemeAttributes);
    Array.prototype.forEach.call(node.querySelectorAll(schemeAttributeSelector), function (element) {
      removeAttributes(element, schemeAttributes);
    });
  };

  // ---------------------------------------------------------------------------------------------
  // The colour queue shared by the scheme and the rules: elements are sorted in time-sliced
  // batches, at animation frames for the scheme and in idle time for the rules.

  var now = function () {
    return (window.performance && typeof window.performance.now === 'function') ? window.performance.now() : Date.now();
  };
  var rulesOnly = function () {
    return hasRules() && !settings().color;
  };

  var queueColorElement = function (element, withChildren) {
    if (suspended() || !isElement(element)) {
      return;
    }
    if (withChildren) {
      element.__qzoQueueChildren = true;
    }
    if (Q.__qzoColorQueued.has(element)) {
      return;
    }
    Q.__qzoColorQueued.add(element);
    Q.__qzoColorQueue.push(element);
  };

  Q.__qzoQueueColorElement = function (element) {
    queueColorElement(element, false);
  };

  Q.__qzoQueueColorTree = function (node) {
    if (suspended() || !node) {
      return;
    }
    if (!colorActive()) {
      Q.__qzoClearColorTree(node);
      return;
    }
    var levelByLevel = rulesOnly();
    if (isDocument(node)) {
      if (node.documentElement) {
        queueColorElement(node.documentElement, levelByLevel);
        Q.__qzoQueueColorTree(node.documentElement);
      }
      return;
    }
    if (isShadowRoot(node)) {
      Array.prototype.forEach.call(node.children, function (child) {
        if (levelByLevel) {
          queueColorElement(child, true);
        } else {
          Q.__qzoQueueColorTree(child);
        }
      });
      Q.__qzoScheduleColorFlush();
      return;
    }
    if (!isElement(node)) {
      return;
    }
    if (levelByLevel) {
      queueColorElement(node, true);
    } else {
      queueColorElement(node, false);
      Array.prototype.forEach.call(node.querySelectorAll('*'), function (element) {
        queueColorElement(element, false);
      });
    }
    Q.__qzoScheduleColorFlush();
  };

  Q.__qzoRefreshColorTree = function (root) {
    if (suspended() || !colorActive()) {
      return;
    }
    Q.__qzoQueueColorTree(root);
  };

  Q.__qzoRefreshAllColorTrees = function () {
    if (suspended()) {
      return;
    }
    Q.__qzoRefreshColorTree(document);
    Array.from(Q.__qzoRoots).forEach(function (root) {
      if (root !== document) {
        Q.__qzoRefreshColorTree(root);
      }
    });
  };

  var cancelScheduledFlush = function () {
    var handle = Q.__qzoColorFlushHandle;
    Q.__qzoColorFlushHandle = null;
    if (!handle) {
      return;
    }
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
  };

  Q.__qzoCancelColorWork = function () {
    Q.__qzoColorWorkVersion += 1;
    cancelScheduledFlush();
    Q.__qzoColorQueue = [];
    Q.__qzoColorQueueIndex = 0;
    Q.__qzoColorQueued = new WeakSet();
  };

  var queueChildrenOf = function (element) {
    if (element.shadowRoot) {
      Array.prototype.forEach.call(element.shadowRoot.children, function (child) {
        queueColorElement(child, true);
      });
    }
    Array.prototype.forEach.call(element.children, function (child) {
      queueColorElement(child, true);
    });
  };

  // The measured cost of sorting one element, per kind of work, which sizes the next slice.
  var elementCostMs = { scheme: 0.02, rules: 0.1 };
  var sliceTimeMs = function (deadline) {
    if (deadline && typeof deadline.timeRemaining === 'function') {
      return clamp(deadline.timeRemaining(), 12, 30);
    }
    return 16;
  };

  var insideAny = function (element, members) {
    for (var node = element.parentElement || (element.parentNode && element.parentNode.host) || null; node;
      node = node.parentElement || (node.parentNode && node.parentNode.host) || null) {
      if (members.has(node)) {
        return true;
      }
    }
    return false;
  };

  // Takes up to `size` elements off the queue; with rules the slice ends before an element that
  // lies inside one already taken, since rules read what their ancestors look like once recoloured.
  var takeColorSlice = function (size, levelByLevel) {
    var slice = [];
    var members = levelByLevel ? new Set() : null;
    while (slice.length < size && Q.__qzoColorQueueIndex < Q.__qzoColorQueue.length) {
      var element = Q.__qzoColorQueue[Q.__qzoColorQueueIndex];
      if (members && slice.length > 0 && isElement(element) && insideAny(element, members)) {
        break;
      }
      Q.__qzoColorQueueIndex += 1;
      Q.__qzoColorQueued.delete(element);
      slice.push(element);
      if (members) {
        members.add(element);
      }
    }
    return slice;
  };

  Q.__qzoFlushColorQueue = function (version, deadline, atOnce) {
    if (version !== Q.__qzoColorWorkVersion) {
      return;
    }
    if (suspended()) {
      Q.__qzoCancelColorWork();
      return;
    }
    var started = now();
    var budgetMs = sliceTimeMs(deadline);
    var slices = 0;
    while (Q.__qzoColorQueueIndex < Q.__qzoColorQueue.length) {
      if (version !== Q.__qzoColorWorkVersion) {
        return;
      }
      var kind = hasRules() ? 'rules' : 'scheme';
      var left = budgetMs - (now() - started);
      if (!atOnce && slices > 0 && left < 2) {
        break;
      }
      var size = atOnce ? 2000 : clamp(Math.floor(left / elementCostMs[kind]), 8, 4000);
      var levelByLevel = rulesOnly();
      var slice = takeColorSlice(size, levelByLevel);
      var sliceStarted = now();
      processColorSlice(slice);
      if (slice.length >= 8) {
        elementCostMs[kind] = clamp(0.3 * elementCostMs[kind] + 0.7 * (now() - sliceStarted) / slice.length, 0.002, 5);
      }
      slices += 1;
      if (levelByLevel) {
        slice.forEach(function (element) {
          if (element.__qzoQueueChildren) {
            element.__qzoQueueChildren = false;
            queueChildrenOf(element);
          }
        });
      }
    }
    if (Q.__qzoColorQueueIndex >= Q.__qzoColorQueue.length) {
      Q.__qzoColorQueue = [];
      Q.__qzoColorQueueIndex = 0;
      return;
    }
    if (Q.__qzoColorQueueIndex > 1000 && Q.__qzoColorQueueIndex > Q.__qzoColorQueue.length / 2) {
      Q.__qzoColorQueue = Q.__qzoColorQueue.slice(Q.__qzoColorQueueIndex);
      Q.__qzoColorQueueIndex = 0;
    }
    Q.__qzoScheduleColorFlush();
  };

  Q.__qzoScheduleColorFlush = function () {
    if (suspended() || Q.__qzoColorFlushHandle || Q.__qzoColorQueueIndex >= Q.__qzoColorQueue.length) {
      return;
    }
    var version = Q.__qzoColorWorkVersion;
    var run = function (deadline) {
      Q.__qzoColorFlushHandle = null;
      try {
        Q.__qzoFlushColorQueue(version, deadline && typeof deadline === 'object' ? deadline : null, false);
      } catch (error) {
      }
    };
    if (hasRules()) {
      if (typeof window.requestIdleCallback === 'function') {
        Q.__qzoColorFlushHandle = { kind: 'idle', id: window.requestIdleCallback(run, { timeout: 1000 }) };
      } else {
        Q.__qzoColorFlushHandle = { kind: 'timer', id: window.setTimeout(run, 60) };
      }
    } else if (typeof window.requestAnimationFrame === 'function') {
      Q.__qzoColorFlushHandle = { kind: 'frame', id: window.requestAnimationFrame(function () { run(null); }) };
    } else {
      Q.__qzoColorFlushHandle = { kind: 'timer', id: window.setTimeout(run, 16) };
    }
  };

  Q.__qzoFlushColorQueueNow = function () {
    cancelScheduledFlush();
    Q.__qzoFlushColorQueue(Q.__qzoColorWorkVersion, null, true);
  };

  Q.__qzoCancelSettledRefreshes = function () {
    Q.__qzoSettledRefreshTimerSet.forEach(function (timer) {
      window.clearTimeout(timer);
    });
    Q.__qzoSettledRefreshTimerSet.clear();
    Q.__qzoSettledRefreshTimers = new WeakMap();
  };

  // After the page's changes have paused for 250 ms, the whole root is sorted again (scheme only).
  Q.__qzoScheduleSettledColorRefresh = function (root) {
    if (suspended() || !colorActive() || rulesOnly()) {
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
        if (!rulesOnly()) {
          Q.__qzoRefreshColorTree(root);
        }
      } catch (error) {
      }
    }, 250);
    Q.__qzoSettledRefreshTimers.set(root, timer);
    Q.__qzoSettledRefreshTimerSet.add(timer);
  };

  Q.__qzoRaiseColorGeneration = function () {
    Q.__qzoColorGeneration += 1;
  };

  Q.__qzoMarkRootsDirty = function () {
    document.__qzoColorGeneration = undefined;
    Q.__qzoRoots.forEach(function (root) {
      root.__qzoColorGeneration = undefined;
    });
  };

  Q.__qzoPrepareColorChange = function () {
    Q.__qzoCancelColorWork();
    Q.__qzoCancelSettledRefreshes();
    if (hasRules() || Q.__qzoRuleOverrideElements.size > 0) {
      Q.__qzoTakeBackRuleOverrides();
    }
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
  // Colour-range rules: each rule replaces the colours close to its source by its target, for
  // backgrounds, text, borders or all of them.

  var compiledRulesSource = null;
  var compiledRules = [];
  var compiledGroups = { text: false, background: false, border: false };
  var targetCache = new Map();

  var currentRules = function () {
    var rules = settings().colorMappings;
    if (rules !== compiledRulesSource) {
      compiledRulesSource = rules;
      targetCache = new Map();
      compiledRules = (Array.isArray(rules) ? rules : []).map(function (rule) {
        rule = rule && typeof rule === 'object' ? rule : {};
        var tolerance = typeof rule.tolerance === 'number' && isFinite(rule.tolerance) ? rule.tolerance : 0;
        var source = typeof rule.source === 'string' ? parseColor(rule.source) : null;
        var target = typeof rule.target === 'string' ? rule.target.trim() : '';
        var property = typeof rule.property === 'string' && rule.property !== '' ? rule.property.toLowerCase() : 'background';
        return {
          source: source, sourceHsl: source ? toHsl(source) : null, target: target,
          tolerance: clamp(tolerance, 0, 100), property: property
        };
      }).filter(function (rule) {
        return rule.source && rule.target !== '';
      });
      compiledGroups = { text: false, background: false, border: false };
      compiledRules.forEach(function (rule) {
        if (rule.property === 'all') {
          compiledGroups = { text: true, background: true, border: true };
        } else if (compiledGroups[rule.property] === false) {
          compiledGroups[rule.property] = true;
        }
      });
    }
    return compiledRules;
  };

  // The groups other than "any" in which at least one rule takes part: the others find no target.
  var ruleGroups = function () {
    currentRules();
    return compiledGroups;
  };

  var colorMatches = function (candidate, rule) {
    var source = rule.source;
    if (isTransparent(candidate) || isTransparent(source)) {
      return false;
    }
    var distance = Math.sqrt(Math.pow(candidate.r - source.r, 2) + Math.pow(candidate.g - source.g, 2)
      + Math.pow(candidate.b - source.b, 2));
    if (rule.tolerance === 0) {
      return distance <= 1;
    }
    var r = rule.tolerance / 100;
    var c = toHsl(candidate);
    var s = rule.sourceHsl;
    var lightnessDifference = Math.abs(c.l - s.l);
    if (s.s <= 0.08) {
      var weight = (s.l <= 0.15 || s.l >= 0.85) ? 0.16 : 0.35;
      return c.s <= 0.08 + 0.22 * r && lightnessDifference <= 0.02 + weight * r;
    }
    if ((c.l >= 0.88 && s.l < 0.88) || (c.l <= 0.12 && s.l > 0.12) || (s.s >= 0.18 && c.s <= 0.10)) {
      return false;
    }
    var hueDifference = Math.abs(c.h - s.h) % 360;
    hueDifference = hueDifference > 180 ? 360 - hueDifference : hueDifference;
    return distance <= 2 + 275 * r && hueDifference <= 2 + 78 * r && c.s >= Math.min(0.08, s.s / 2)
      && Math.abs(c.s - s.s) <= 0.04 + 0.86 * r && lightnessDifference <= 0.04 + 0.68 * r;
  };

  // The target of one colour text in a group ("background", "text", "border" or "any"), or null.
  var findTarget = function (text, group) {
    var key = group + '\n' + text;
    if (targetCache.has(key)) {
      return targetCache.get(key);
    }
    var result = null;
    var color = parseColor(text);
    if (!isTransparent(color)) {
      currentRules().forEach(function (rule) {
        if ((group === 'any' || rule.property === 'all' || rule.property === group) && colorMatches(color, rule)) {
          result = rule.target;
        }
      });
      if (result !== null && color.a < 0.999) {
        var target = parseColor(result);
        if (target) {
          var alpha = Math.round(clamp(target.a * color.a, 0, 1) * 1000) / 1000;
          result = 'rgba(' + Math.round(target.r) + ', ' + Math.round(target.g) + ', ' + Math.round(target.b)
            + ', ' + String(alpha) + ')';
        }
      }
    }
    if (targetCache.size > 4000) {
      targetCache.clear();
    }
    targetCache.set(key, result);
    return result;
  };

  var tokenNumber = '[+-]?(?:\\d+\\.?\\d*|\\.\\d+)%?';
  var tokenPatterns = [
    new RegExp('rgba?\\(\\s*' + tokenNumber + '\\s*,\\s*' + tokenNumber + '\\s*,\\s*' + tokenNumber + '\\s*(?:,\\s*' + tokenNumber + '\\s*)?\\)', 'gi'),
    new RegExp('rgba?\\(\\s*' + tokenNumber + '\\s+' + tokenNumber + '\\s+' + tokenNumber + '\\s*(?:\\/\\s*' + tokenNumber + '\\s*)?\\)', 'gi'),
    new RegExp('hsla?\\(\\s*' + tokenNumber + '(?:deg)?\\s*,\\s*' + tokenNumber + '\\s*,\\s*' + tokenNumber + '\\s*(?:,\\s*' + tokenNumber + '\\s*)?\\)', 'gi'),
    new RegExp('hsla?\\(\\s*' + tokenNumber + '(?:deg)?\\s+' + tokenNumber + '\\s+' + tokenNumber + '\\s*(?:\\/\\s*' + tokenNumber + '\\s*)?\\)', 'gi'),
    /(?:oklch|oklab|lch|lab|color)\([^)]*\)/gi,
    /#[0-9a-f]{3,8}\b/gi,
    new RegExp('\\b(?:' + colorNameList.join('|') + ')\\b', 'gi')
  ];
  var namePatternIndex = tokenPatterns.length - 1;

  // Replaces the colours inside a CSS value (shorthands, gradients, shadows); null when none changes.
  var replaceColorsInValue = function (value, group) {
    var text = String(value || '').trim();
    if (text === '' || text === 'none') {
      return null;
    }
    var targets = [];
    tokenPatterns.forEach(function (pattern, index) {
      pattern.lastIndex = 0;
      text = text.replace(pattern, function (token, offset, whole) {
        if (index === namePatternIndex && offset > 0 && /[-_]/.test(whole.charAt(offset - 1))) {
          return token;
        }
        var target = findTarget(token, group);
        if (target === null) {
          return token;
        }
        targets.push(target);
        return '__QZO_COLOR_REPLACEMENT_' + (targets.length - 1) + '__';
      });
    });
    if (targets.length === 0) {
      return null;
    }
    return text.replace(/__QZO_COLOR_REPLACEMENT_(\d+)__/g, function (placeholder, n) {
      return targets[Number(n)];
    });
  };

  // The computed backgrounds of ancestors read while one slice is sorted: no slice changes the
  // ancestors of its own elements.
  var ancestorBackgrounds = null;
  var ancestorBackground = function (element) {
    if (ancestorBackgrounds && ancestorBackgrounds.has(element)) {
      return ancestorBackgrounds.get(element);
    }
    var background;
    try {
      var view = (element.ownerDocument && element.ownerDocument.defaultView) || window;
      background = view.getComputedStyle(element).backgroundColor;
    } catch (error) {
      background = '';
    }
    if (ancestorBackgrounds) {
      ancestorBackgrounds.set(element, background);
    }
    return background;
  };

  // The colour that shows behind an element: its background over its parents', white at the top.
  var visualBackdrop = function (element, ownBackground) {
    var layers = [];
    var current = element;
    var background = ownBackground;
    for (var level = 0; current && level <= 12; level += 1) {
      var color = parseColor(background);
      if (color && color.a > 0.001) {
        layers.push(color);
        if (color.a >= 1) {
          break;
        }
      }
      current = current.parentElement || (current.parentNode && current.parentNode.host) || null;
      if (current) {
        background = ancestorBackground(current);
      }
    }
    var result = { r: 255, g: 255, b: 255, a: 1 };
    for (var i = layers.length - 1; i >= 0; i -= 1) {
      var top = layers[i];
      result = {
        r: top.r * top.a + result.r * (1 - top.a), g: top.g * top.a + result.g * (1 - top.a),
        b: top.b * top.a + result.b * (1 - top.a), a: 1
      };
    }
    return result;
  };

  var colorText = function (color) {
    return 'rgba(' + color.r + ', ' + color.g + ', ' + color.b + ', ' + color.a + ')';
  };

  // Whether a new text colour reads at least about as well as the old one on the element's backdrop.
  var isLegible = function (element, snapshot, sourceText, targetText) {
    var source = parseColor(sourceText);
    var target = parseColor(targetText);
    if (isTransparent(source) || isTransparent(target)) {
      return true;
    }
    var backdrop = snapshot.backdrop !== undefined ? snapshot.backdrop : (snapshot.backdrop = backdropOf(element, snapshot));
    if (isTransparent(backdrop)) {
      return true;
    }
    var targetContrast = contrastRatio(target, backdrop);
    var sourceContrast = contrastRatio(source, backdrop);
    if (targetContrast < 3 && sourceContrast >= targetContrast) {
      return false;
    }
    return !(targetContrast < 4.5 && targetContrast + 0.75 < sourceContrast);
  };

  // The colour behind an element's text once the rules apply, worked out once per decision.
  var backdropOf = function (element, snapshot) {
    var ownBackground = snapshot.get('background-color');
    var backdrop = null;
    var mapped = findTarget(ownBackground, 'background');
    if (mapped !== null && !isTransparent(parseColor(mapped))) {
      backdrop = parseColor(mapped);
    } else {
      backdrop = visualBackdrop(element, ownBackground);
      var mappedBackdrop = findTarget(colorText(backdrop), 'background');
      if (mappedBackdrop !== null && !isTransparent(parseColor(mappedBackdrop))) {
        backdrop = parseColor(mappedBackdrop);
      }
    }
    return backdrop;
  };

  var pseudoNames = ['before', 'after', 'marker', 'placeholder'];
  var pseudoKinds = ['color', 'background', 'border'];
  var pseudoAttributes = [];
  var pseudoProperties = [];
  pseudoNames.forEach(function (pseudo) {
    pseudoKinds.forEach(function (kind) {
      pseudoAttributes.push('data-qzo-advanced-' + pseudo + '-' + kind);
      pseudoProperties.push('--qzo-advanced-' + pseudo + '-' + kind);
    });
  });
  var propAttributes = overrideProperties.map(function (name) { return 'data-qzo-advanced-prop-' + overrideSuffix[name]; });
  var propProperties = overrideProperties.map(function (name) { return '--qzo-advanced-prop-' + overrideSuffix[name]; });
  var ruleSubtreeSelector = ['[data-qzo-advanced-color]'].concat(pseudoAttributes.map(function (name) {
    return '[' + name + ']';
  })).concat(['[style*="--qzo-advanced"]']).join(', ');

  var markRuleElement = function (element) {
    Q.__qzoRuleOverrideElements.add(element);
    setTrue(element, 'data-qzo-advanced-color');
  };

  // Stores an override of a property: the main colour properties through an attribute and a custom
  // property that the root's stylesheet applies, any other property inline with "important".
  // A page declaration marked important inline outranks any stylesheet, so it is overridden inline.
  var storeRuleOverride = function (element, name, value, inline) {
    if (!element || !name || !value) {
      return;
    }
    markRuleElement(element);
    var suffix = overrideSuffix[name];
    if (name.indexOf('--') === 0 || !suffix || inline) {
      overrideInline(Q.__qzoRuleOverrides, element, name, value);
      return;
    }
    var records = Q.__qzoRuleOverrides.get(element);
    if (!records) {
      records = Object.create(null);
      Q.__qzoRuleOverrides.set(element, records);
    }
    rememberStyleText(element);
    if (!records[name] || records[name].viaStylesheet) {
      records[name] = { viaStylesheet: true, appliedValue: value, appliedPriority: '' };
    }
    setTrue(element, 'data-qzo-advanced-prop-' + suffix);
    Q.__qzoSetStyleProperty(element, '--qzo-advanced-prop-' + suffix, value, '');
  };

  var storePseudoOverride = function (element, pseudo, kind, value) {
    markRuleElement(element);
    rememberStyleText(element);
    if (!Q.__qzoRuleOverrides.has(element)) {
      Q.__qzoRuleOverrides.set(element, Object.create(null));
    }
    setTrue(element, 'data-qzo-advanced-' + pseudo + '-' + kind);
    Q.__qzoSetStyleProperty(element, '--qzo-advanced-' + pseudo + '-' + kind, value, '');
  };

  var textSingles = ['-webkit-text-fill-color', '-webkit-text-stroke-color', 'text-decoration-color',
    'text-emphasis-color', 'accent-color', 'fill', 'stroke', 'stop-color', 'flood-color', 'lighting-color'];
  var borderOrder = ['border', 'border-top', 'border-top-color', 'border-right', 'border-right-color', 'border-bottom',
    'border-bottom-color', 'border-left', 'border-left-color', 'outline', 'outline-color', 'column-rule',
    'column-rule-color'];
  var singleColorProperties = tagSet('border-top-color border-right-color border-bottom-color border-left-color outline-color column-rule-color');
  var textGroupNames = tagSet('color caret-color text-decoration text-decoration-color text-emphasis-color accent-color fill stroke stop-color flood-color lighting-color -webkit-text-fill-color -webkit-text-stroke -webkit-text-stroke-color text-shadow');
  var borderGroupNames = tagSet('border border-color border-top border-right border-bottom border-left border-top-color border-right-color border-bottom-color border-left-color outline outline-color column-rule column-rule-color');

  var inlineGroup = function (name) {
    if (name.indexOf('--') === 0 || name === 'scrollbar-color') return 'any';
    if (textGroupNames[name]) return 'text';
    if (name === 'background' || name === 'box-shadow' || name.indexOf('background-') === 0) return 'background';
    if (borderGroupNames[name] || /^(border-|outline-|column-rule-)/.test(name)) return 'border';
    return null;
  };

  // The overrides of an element's pseudo-elements, as [pseudo, kind, value] triples; reads only.
  var decidePseudoRules = function (element, pseudos) {
    var ops = [];
    pseudos.forEach(function (pseudo) {
      var snapshot;
      try {
        snapshot = styleSnapshot(element, '::' + pseudo);
      } catch (error) {
        return;
      }
      var content = snapshot.get('content');
      if ((pseudo === 'before' || pseudo === 'after') && (content === '' || content === 'none')) {
        return;
      }
      var color = snapshot.get('color');
      var text = findTarget(color, 'text');
      if (text !== null && isLegible(element, snapshot, color, text)) {
        ops.push([pseudo, 'color', text]);
      }
      var background = findTarget(snapshot.get('background-color'), 'background');
      if (background !== null) {
        ops.push([pseudo, 'background', background]);
      }
      var borderColor = snapshot.get('border-top-color') || snapshot.get('outline-color');
      var border = findTarget(borderColor, 'border');
      if (border !== null) {
        ops.push([pseudo, 'border', border]);
      }
    });
    return ops;
  };

  var svgNamespace = 'http://www.w3.org/2000/svg';
  // Paint properties that only SVG elements use: on other elements they start black and paint nothing.
  var svgPaintOnly = tagSet('stop-color flood-color lighting-color');
  var borderShorthandSides = {
    border: ['border-top-color', 'border-right-color', 'border-bottom-color', 'border-left-color'],
    'border-top': ['border-top-color'], 'border-right': ['border-right-color'],
    'border-bottom': ['border-bottom-color'], 'border-left': ['border-left-color'],
    outline: ['outline-color'], 'column-rule': ['column-rule-color']
  };

  // The overrides of an element's own properties ([name, value] pairs) and the pseudo-elements to
  // look at; reads only. A group in which no rule takes part is not read; a shorthand is read only
  // when a colour that it holds found a target.
  var decideRulesForElement = function (element, snapshot) {
    var ops = [];
    var groups = ruleGroups();
    var single = function (name, group, fromName, checkLegibility) {
      var source = snapshot.get(fromName || name);
      var target = findTarget(source, group);
      if (target !== null && (!checkLegibility || isLegible(element, snapshot, source, target))) {
        ops.push([name, target]);
      }
      return target !== null;
    };
    var within = function (name, group) {
      var replaced = replaceColorsInValue(snapshot.get(name), group);
      if (replaced !== null) {
        ops.push([name, replaced]);
      }
    };
    // The backdrop of the legibility checks reads the element's own background.
    snapshot.get('background-color');
    if (groups.text) {
      var svg = element.namespaceURI === svgNamespace;
      var decorationColorMatched = false;
      single('color', 'text', null, true);
      single('caret-color', 'text', 'color', true);
      textSingles.forEach(function (name) {
        if (svgPaintOnly[name] && !svg) {
          return;
        }
        var matched = single(name, 'text', null, true);
        if (name === 'text-decoration-color') {
          decorationColorMatched = matched;
        }
      });
      within('text-shadow', 'text');
      if (decorationColorMatched) {
        within('text-decoration', 'text');
      }
    }
    if (groups.background) {
      var colorMatched = single('background-color', 'background');
      var image = replaceColorsInValue(snapshot.get('background-image'), 'background');
      if (colorMatched || image !== null) {
        within('background', 'background');
      }
      if (image !== null) {
        ops.push(['background-image', image]);
      }
      within('box-shadow', 'background');
    }
    if (groups.border) {
      var sideTargets = {};
      borderOrder.forEach(function (name) {
        if (singleColorProperties[name]) {
          sideTargets[name] = findTarget(snapshot.get(name), 'border');
        }
      });
      borderOrder.forEach(function (name) {
        if (singleColorProperties[name]) {
          if (sideTargets[name] !== null) {
            ops.push([name, sideTargets[name]]);
          }
        } else if (borderShorthandSides[name].some(function (side) { return sideTargets[side] !== null; })) {
          within(name, 'border');
        }
      });
    }

    var tag = tagOf(element);
    var customElement = tag.indexOf('-') >= 0;
    var customs = customElement ? snapshot.customProperties() : snapshot.inlineCustomProperties();
    customs.forEach(function (entry) {
      if (entry.name.indexOf('--qzo-') === 0) {
        return;
      }
      var replaced = replaceColorsInValue(entry.value, 'any');
      if (replaced !== null) {
        ops.push([entry.name, replaced]);
      }
    });

    var pseudos = [];
    if (element.hasAttribute('class') || element.hasAttribute('style')) pseudos.push('before', 'after');
    if (tag === 'li' || tag === 'summary') pseudos.push('marker');
    if (tag === 'input' || tag === 'textarea') pseudos.push('placeholder');
    if (element.hasAttribute('style') && snapshot.backdrop === undefined) {
      // The inline step comes after this slice's writes; its legibility checks use this backdrop.
      snapshot.backdrop = backdropOf(element, snapshot);
    }
    return { ops: ops, pseudos: pseudos };
  };

  // The element's own inline declarations, after its other overrides are written.
  var applyInlineRules = function (element, snapshot) {
    if (!element.hasAttribute('style')) {
      return;
    }
    var inline = element.style;
    var records = Q.__qzoRuleOverrides.get(element) || {};
    var names = [];
    for (var i = 0; i < inline.length; i += 1) {
      names.push(inline[i]);
    }
    names.forEach(function (name) {
      if (name.indexOf('--qzo-') === 0) {
        return;
      }
      var value = inline.getPropertyValue(name);
      var priority = inline.getPropertyPriority(name);
      var record = records[name];
      if (record && !record.viaStylesheet && record.appliedValue === value && record.appliedPriority === priority) {
        return;
      }
      var group = inlineGroup(name);
      if (!group) {
        return;
      }
      var target = findTarget(value, group);
      if (target !== null) {
        if (group === 'text' && !isLegible(element, snapshot, value, target)) {
          return;
        }
      } else {
        target = replaceColorsInValue(value, group);
      }
      if (target !== null) {
        storeRuleOverride(element, name, target, priority === 'important');
      }
    });
  };

  Q.__qzoRuleCss = function (rootSelectors) {
    var css = '';
    overrideProperties.forEach(function (name) {
      var suffix = overrideSuffix[name];
      css += descendantRule(rootSelectors,
        ['[data-qzo-advanced-color="true"][data-qzo-advanced-prop-' + suffix + '="true"]'],
        name + ': var(--qzo-advanced-prop-' + suffix + ') !important;');
    });
    pseudoNames.forEach(function (pseudo) {
      var on = function (kind) {
        return ['[data-qzo-advanced-' + pseudo + '-' + kind + '="true"]::' + pseudo];
      };
      var value = function (kind) {
        return 'var(--qzo-advanced-' + pseudo + '-' + kind + ') !important';
      };
      css += descendantRule(rootSelectors, on('color'), 'color: ' + value('color') + '; -webkit-text-fill-color: ' + value('color') + ';')
        + descendantRule(rootSelectors, on('background'), 'background-color: ' + value('background') + ';')
        + descendantRule(rootSelectors, on('border'), 'border-color: ' + value('border') + '; outline-color: ' + value('border') + ';');
    });
    return css;
  };

  // Sets an element's overrides again after the page rewrote them; answers whether anything was set.
  Q.__qzoReassertRuleOverrides = function (element) {
    var records = Q.__qzoRuleOverrides.get(element);
    if (!records || !Q.__qzoRuleOverrideElements.has(element)) {
      return false;
    }
    var changed = false;
    Object.keys(records).forEach(function (name) {
      var record = records[name];
      if (!record.appliedValue) {
        return;
      }
      if (record.viaStylesheet) {
        var suffix = overrideSuffix[name];
        var property = '--qzo-advanced-prop-' + suffix;
        if (element.getAttribute('data-qzo-advanced-color') !== 'true'
          || element.getAttribute('data-qzo-advanced-prop-' + suffix) !== 'true'
          || element.style.getPropertyValue(property) !== record.appliedValue) {
          changed = true;
        }
        setTrue(element, 'data-qzo-advanced-color');
        setTrue(element, 'data-qzo-advanced-prop-' + suffix);
        Q.__qzoSetStyleProperty(element, property, record.appliedValue, '');
      } else if (element.style.getPropertyValue(name) !== record.appliedValue
        || element.style.getPropertyPriority(name) !== record.appliedPriority) {
        changed = true;
        Q.__qzoSetStyleProperty(element, name, record.appliedValue, record.appliedPriority);
      }
    });
    return changed;
  };

  // The page changed an inline value that the engine overrides: its new value is what comes back.
  Q.__qzoAdoptInlineStyle = function (element) {
    var records = Q.__qzoRuleOverrides.get(element);
    if (!records) {
      return;
    }
    Object.keys(records).forEach(function (name) {
      var record = records[name];
      if (name.indexOf('--qzo-') === 0 || record.viaStylesheet) {
        return;
      }
      var value = element.style.getPropertyValue(name);
      var priority = element.style.getPropertyPriority(name);
      if (value !== record.appliedValue || priority !== record.appliedPriority) {
        record.ownValue = value;
        record.ownPriority = priority;
      }
    });
    // The page wrote its style attribute itself: that text is no longer the one to give back.
    element.__qzoOwnStyleText = undefined;
    element.__qzoOwnStyleCss = undefined;
  };

  var takeBackRuleOverridesOf = function (element) {
    var records = Q.__qzoRuleOverrides.get(element);
    var marked = records || element.hasAttribute('data-qzo-advanced-color')
      || (element.getAttribute('style') || '').indexOf('--qzo-advanced') >= 0;
    if (!marked) {
      return;
    }
    Q.__qzoRuleOverrides.delete(element);
    Q.__qzoRuleOverrideElements.delete(element);
    if (records) {
      Object.keys(records).forEach(function (name) {
        if (!records[name].viaStylesheet) {
          restoreInline(element, name, records[name]);
        }
      });
    }
    removeAttributes(element, propAttributes);
    removeAttributes(element, pseudoAttributes);
    removeAttributes(element, ['data-qzo-advanced-color']);
    propProperties.concat(pseudoProperties).forEach(function (name) {
      Q.__qzoRemoveStyleProperty(element, name);
    });
    element.__qzoRuleGeneration = undefined;
    element.__qzoRecompute = false;
    restoreStyleText(element);
  };

  var takeBackRuleSubtree = function (node) {
    if (isDocument(node)) {
      if (node.documentElement) {
        takeBackRuleSubtree(node.documentElement);
      }
      return;
    }
    if (isShadowRoot(node)) {
      Array.prototype.forEach.call(node.children, takeBackRuleSubtree);
      return;
    }
    if (!isElement(node)) {
      return;
    }
    takeBackRuleOverridesOf(node);
    Array.prototype.forEach.call(node.querySelectorAll(ruleSubtreeSelector), takeBackRuleOverridesOf);
  };

  Q.__qzoTakeBackRuleOverrides = function () {
    Array.from(Q.__qzoRuleOverrideElements).forEach(takeBackRuleOverridesOf);
    Q.__qzoRuleOverrideElements.clear();
    takeBackRuleSubtree(document);
    Q.__qzoRoots.forEach(function (root) {
      if (root !== document) {
        try {
          takeBackRuleSubtree(root);
        } catch (error) {
        }
      }
    });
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
      Q.__qzoScheduleSettledColorRefresh(root);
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

  Q.setFont = function (name, standIn) {
    settings().font = isNonEmptyValue(name) ? String(name) : null;
    fontStandIn = settings().font !== null && isNonEmptyValue(standIn) ? String(standIn) : null;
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
