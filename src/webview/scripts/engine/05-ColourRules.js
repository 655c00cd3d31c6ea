  // ---------------------------------------------------------------------------------------------
  // Colour-range rules: each rule replaces the colours close to its source by its target, for
  // backgrounds, text, borders or all of them.

  var compiledRulesSource = null;
  var compiledRules = [];
  var compiledGroups = { text: false, background: false, border: false };
  // The targets already worked out, per group: { group: Map(colour text -> target or null) }.
  var targetCache = Object.create(null);
  var targetCacheSize = 0;

  var currentRules = function () {
    var rules = settings().colorMappings;
    if (rules !== compiledRulesSource) {
      compiledRulesSource = rules;
      targetCache = Object.create(null);
      targetCacheSize = 0;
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
    var rules = currentRules(); // changed rules empty the cache before it is read
    var cached = targetCache[group];
    if (!cached) {
      cached = targetCache[group] = new Map();
    }
    var known = cached.get(text);
    if (known !== undefined) {
      return known;
    }
    var result = null;
    var color = parseColor(text);
    if (!isTransparent(color)) {
      rules.forEach(function (rule) {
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
    if (targetCacheSize >= 4000) {
      targetCache = Object.create(null);
      targetCacheSize = 0;
      cached = targetCache[group] = new Map();
    }
    cached.set(text, result);
    targetCacheSize += 1;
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

  // The root's stylesheet styles the descendants of its html and body elements: an override carried
  // by that stylesheet never reaches the document element itself. Writing one there would change no
  // colour, only make the browser work out the styles of the whole page again, since every element
  // inherits the document element's custom properties.
  var stylesheetReaches = function (element) {
    return !(element.ownerDocument && element === element.ownerDocument.documentElement);
  };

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
    var suffix = overrideSuffix[name];
    if (name.indexOf('--') === 0 || !suffix || inline) {
      markRuleElement(element);
      overrideInline(Q.__qzoRuleOverrides, element, name, value);
      return;
    }
    if (!stylesheetReaches(element)) {
      return;
    }
    markRuleElement(element);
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
    if (!stylesheetReaches(element)) {
      return;
    }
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

