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

  // A child list change that only added or removed the engine's own nodes (its style element, say)
  // changes nothing on the page.
  var onlyEngineNodesChanged = function (record) {
    var nodes = Array.prototype.slice.call(record.addedNodes).concat(Array.prototype.slice.call(record.removedNodes));
    return nodes.length > 0 && nodes.every(isEngineOwn);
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
      if (onlyEngineNodesChanged(record)) {
        return;
      }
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
        if (isBionicSpan(node)) {
          // The engine's own bioniq span: it holds no roots and no text to split, only colours to sort.
          if (colorActive()) {
            Q.__qzoQueueColorTree(node);
            settledWanted = true;
          }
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
          Q.__qzoQueueBionicNode(node);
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

