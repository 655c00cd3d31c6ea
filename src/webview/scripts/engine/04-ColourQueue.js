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
    if (!Q.__qzoHeartbeatQueueing) {
      Q.__qzoColorWorkInIdle = false; // the page's own changes are sorted at the next frame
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
      } else if (handle.kind === 'task') {
        handle.cancelled = true;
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
    Q.__qzoColorWorkInIdle = false;
    cancelScheduledFlush();
    Q.__qzoColorQueue = [];
    Q.__qzoColorQueueIndex = 0;
    Q.__qzoColorQueued = new WeakSet();
  };

  // Walks the element children by their sibling links: asking every element of a large page for its
  // children list would build one list object per element.
  var queueChildrenOf = function (element) {
    var child;
    if (element.shadowRoot) {
      for (child = element.shadowRoot.firstElementChild; child; child = child.nextElementSibling) {
        queueColorElement(child, true);
      }
    }
    for (child = element.firstElementChild; child; child = child.nextElementSibling) {
      queueColorElement(child, true);
    }
  };

  // The measured cost of sorting one element, per kind of work, which sizes the next slice.
  var elementCostMs = { scheme: 0.02, rules: 0.1 };
  // In idle time the rules take the whole idle period that the browser offers (at most 50 ms): work
  // queued from an idle callback waits for the next idle period, so a shorter turn leaves the rest
  // of the period unused. The heartbeat's background re-sort takes at most 30 ms of it.
  var sliceTimeMs = function (deadline) {
    if (deadline && typeof deadline.timeRemaining === 'function') {
      var longest = hasRules() && !Q.__qzoColorWorkInIdle ? 50 : 30;
      return clamp(deadline.timeRemaining(), 12, longest);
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
      Q.__qzoColorWorkInIdle = false;
      return;
    }
    if (Q.__qzoColorQueueIndex > 1000 && Q.__qzoColorQueueIndex > Q.__qzoColorQueue.length / 2) {
      Q.__qzoColorQueue = Q.__qzoColorQueue.slice(Q.__qzoColorQueueIndex);
      Q.__qzoColorQueueIndex = 0;
    }
    Q.__qzoScheduleColorFlush(!deadline);
  };

  // A scheme pass that began at an animation frame goes on in plain tasks: waiting for the next
  // frame after each turn would leave the time between the end of the frame's rendering and the
  // next frame unused. The browser still renders and handles input between the turns.
  var continuationChannel = null;
  var continuationTurns = [];
  var postContinuation = function (run) {
    if (!continuationChannel) {
      continuationChannel = new window.MessageChannel();
      continuationChannel.port1.onmessage = function () {
        var turn = continuationTurns.shift();
        if (turn) {
          turn();
        }
      };
    }
    continuationTurns.push(run);
    continuationChannel.port2.postMessage(0);
  };

  Q.__qzoScheduleColorFlush = function (continuing) {
    var handle = Q.__qzoColorFlushHandle;
    if (handle && handle.background && !Q.__qzoColorWorkInIdle) {
      cancelScheduledFlush(); // the page changed while the heartbeat's re-sort waited for idle time
    }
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
    } else if (Q.__qzoColorWorkInIdle && typeof window.requestIdleCallback === 'function') {
      // Only the heartbeat's re-sort is left: it reads in idle time, where it forces no frames.
      Q.__qzoColorFlushHandle = {
        kind: 'idle', background: true, id: window.requestIdleCallback(run, { timeout: 1000 })
      };
    } else if (continuing === true && typeof window.MessageChannel === 'function') {
      var task = { kind: 'task', cancelled: false };
      Q.__qzoColorFlushHandle = task;
      postContinuation(function () {
        if (!task.cancelled) {
          run(null);
        }
      });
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

