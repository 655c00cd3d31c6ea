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
    Q.__qzoNoteBionicViewport(settings().weight);
    Q.__qzoRefreshAll();
    Q.__qzoBionicViewport = null;
    Q.__qzoRunBionicSliceNow();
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
    Q.__qzoCancelBionicWork();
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
    Q.__qzoNoteBionicViewport(null);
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
    Q.__qzoBionicViewport = null;
    Q.__qzoFlushColorQueueNow();
    Q.__qzoRunBionicSliceNow();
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
