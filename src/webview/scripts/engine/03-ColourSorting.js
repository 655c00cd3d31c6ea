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
  var snapshotProperty = Object.create(null);
  snapshotProperties.forEach(function (name) {
    snapshotProperty[name] = true;
  });

  // The computed style of an element is live: the one taken at its first sorting answers every
  // later one, which spares the heartbeat's whole-page re-sort ten thousand new objects per beat.
  var computedStyles = new WeakMap();
  var computedStyleOf = function (element, view) {
    var kept = computedStyles.get(element);
    if (kept && kept.view === view) {
      return kept.computed;
    }
    var computed = view.getComputedStyle(element, null);
    if (computed) {
      computedStyles.set(element, { view: view, computed: computed });
    }
    return computed;
  };

  // Each value is read on first use, so a decision reads only what it looks at; a decision reads
  // everything it needs before anything on the element changes.
  var styleSnapshot = function (element, pseudo) {
    var view = (element.ownerDocument && element.ownerDocument.defaultView) || window;
    var computed = pseudo ? view.getComputedStyle(element, pseudo) : computedStyleOf(element, view);
    if (!computed) {
      throw new Error('no computed style');
    }
    var values = Object.create(null);
    var read = function (name) {
      var value = values[name];
      if (value === undefined) {
        value = snapshotProperty[name] === true ? (computed.getPropertyValue(name) || '') : '';
        values[name] = value;
      }
      return value;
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

