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
    Q.__qzoHeartbeatTimer = window.setInterval(Q.__qzoHeartbeat, heartbeatIntervalMs);
  };

  // One beat. A re-sort that finds no other colour work waiting runs in idle time; work that the
  // page's changes queue meanwhile still goes at the next frame.
  Q.__qzoHeartbeat = function () {
    try {
      if (!heartbeatNeeded()) {
        stopHeartbeat();
        return;
      }
      var nothingWaiting = !Q.__qzoColorFlushHandle && Q.__qzoColorQueueIndex >= Q.__qzoColorQueue.length;
      Q.__qzoHeartbeatQueueing = true;
      try {
        if (nothingWaiting) {
          Q.__qzoColorWorkInIdle = true;
        }
        Q.__qzoRefreshAll();
        if (settings().color) {
          Q.__qzoRefreshAllColorTrees();
        }
      } finally {
        Q.__qzoHeartbeatQueueing = false;
        if (Q.__qzoColorQueueIndex >= Q.__qzoColorQueue.length) {
          Q.__qzoColorWorkInIdle = false;
        }
      }
    } catch (error) {
    }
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

