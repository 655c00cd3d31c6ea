// The page engine: window.Qzo restyles the page (colours, colour-range rules, font family, text
// weight) across the document, its open and closed shadow roots and its same-origin frames, follows
// the page's own changes, and takes every change back on request. It posts no messages.
// The engine is written in parts, one per concern, that the build joins in name order into the one
// QzoEngine.js resource; they share the scope of the function that this part opens and the last closes.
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
  Q.__qzoColorWorkInIdle = false;
  Q.__qzoHeartbeatQueueing = false;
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

