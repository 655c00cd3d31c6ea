  // ---------------------------------------------------------------------------------------------
  // The bioniq form in time-boxed slices. Applying and taking back the form are jobs that walk a
  // container in document order; a slice works through the jobs for about 10 ms, making the changes
  // of each batch only after its checks (so that no check makes the browser work out styles or
  // layout again), and the next slice follows in its own task, so that the page can scroll, take
  // keys and paint between slices. On the document the nodes in and near the viewport come first:
  // the walk starts at points of the viewport, then goes over the whole container in order, where
  // the nodes already done are passed over. Text that the page adds later is a job of its own in the
  // same queue. All jobs in the queue are of one kind: a change of weight drops the others.

  if (!Array.isArray(Q.__qzoBionicJobs)) {
    Q.__qzoBionicJobs = [];
  }
  if (typeof Q.__qzoBionicVersion !== 'number') {
    Q.__qzoBionicVersion = 0;
  }
  Q.__qzoBionicHandle = null;
  // When positive, the most nodes a slice changes (tests use it to see the work between slices).
  if (typeof Q.__qzoBionicSliceNodes !== 'number') {
    Q.__qzoBionicSliceNodes = 0;
  }

  var bionicSliceMs = 12;
  var bionicLeastPerSlice = 32;
  // Every node changed costs the browser about as much again to style and lay out in the frame
  // that follows the slice (more when putting back, which is cheap for the script), so a slice
  // changes at most this many nodes. The number follows the time that passed between the end of
  // one slice and the start of the next, mostly that frame: it grows while that time is short and
  // shrinks again when it is long, so that the frames stay short.
  var bionicFirstMostPerSlice = 200;
  var bionicMostPerSlice = bionicFirstMostPerSlice;
  var bionicLastSliceEnd = 0;
  var bionicLastSliceChanged = 0;
  var adaptBionicSliceSize = function (started) {
    if (bionicLastSliceEnd > 0 && bionicLastSliceChanged >= bionicMostPerSlice) {
      var between = started - bionicLastSliceEnd;
      if (between < 40) {
        bionicMostPerSlice = Math.min(1000, Math.ceil(bionicMostPerSlice * 1.25));
      } else if (between > 70) {
        // Not below the first size: a frame's cost that does not come from the changed nodes
        // (a page of very many siblings, a busy machine) is not made smaller by smaller slices.
        bionicMostPerSlice = Math.max(bionicFirstMostPerSlice, Math.floor(bionicMostPerSlice * 0.7));
      }
    }
    bionicLastSliceEnd = 0;
  };
  var bionicLongWalk = 20000;
  var bionicNodeCostMs = 0.1;
  var bionicAnchorNodes = 40;
  var bionicNearNodes = 200;

  // The node after `node` in document order within `container`, passing over the children of `node`
  // when asked.
  var nextInTree = function (node, container, skipChildren) {
    if (!skipChildren && node.firstChild) {
      return node.firstChild;
    }
    for (var current = node; current && current !== container; current = current.parentNode) {
      if (current.nextSibling) {
        return current.nextSibling;
      }
    }
    return null;
  };

  var followsInDocument = function (first, second) {
    return (first.compareDocumentPosition(second) & 4) !== 0; // Node.DOCUMENT_POSITION_FOLLOWING
  };

  // The elements under points spread over the viewport, in document order: where the walk of the
  // document starts. Read before the first change, while the page's layout is still up to date.
  var viewportAnchors = function (doc, container) {
    var view = doc.defaultView;
    var width = view ? view.innerWidth : 0;
    var height = view ? view.innerHeight : 0;
    if (!(width > 0 && height > 0) || typeof doc.elementFromPoint !== 'function') {
      return [];
    }
    var anchors = [];
    // Eight rows across the viewport, and one at each edge for the lines that are cut by it.
    for (var row = -1; row <= 8; row++) {
      for (var column = 0; column < 4; column++) {
        var x = (column + 0.5) * width / 4;
        var y = row < 0 ? 1 : (row === 8 ? height - 2 : (row + 0.5) * height / 8);
        var hit = null;
        try {
          if (typeof doc.caretRangeFromPoint === 'function') {
            var range = doc.caretRangeFromPoint(x, y);
            hit = range ? range.startContainer : null;
          }
          if (!hit) {
            hit = doc.elementFromPoint(x, y);
          }
        } catch (error) {
          hit = null;
        }
        var element = hit && hit.nodeType === 3 ? hit.parentNode : hit;
        var span = isElement(element) ? element.closest(bionicSelector) : null;
        if (span) {
          element = span.parentNode; // the walk starts at the element that holds the split text
        }
        if (!isElement(element) || element === container || !container.contains(element)
          || anchors.indexOf(element) >= 0 || element.closest(bionicExcludedSelector)) {
          continue;
        }
        anchors.push(element);
      }
    }
    anchors.sort(function (first, second) {
      return followsInDocument(first, second) ? -1 : 1;
    });
    return anchors;
  };

  var makeBionicJob = function (mode, container, anchors) {
    var job = { mode: mode, container: container, cursor: container, anchors: anchors || [], anchorIndex: 0,
      anchorLeft: 0, byAnchors: false, done: false };
    if (job.anchors.length > 0) {
      job.byAnchors = true;
      job.cursor = job.anchors[0];
      job.anchorLeft = job.anchors.length > 1 ? bionicAnchorNodes : bionicNearNodes;
    }
    return job;
  };

  // Moves the job on to its next anchor that is still in the container, or to the walk of the whole
  // container; answers the node to go on from.
  var nextBionicAnchor = function (job) {
    var anchors = job.anchors;
    job.anchorIndex += 1;
    while (job.anchorIndex < anchors.length && !job.container.contains(anchors[job.anchorIndex])) {
      job.anchorIndex += 1;
    }
    if (job.anchorIndex >= anchors.length) {
      job.byAnchors = false;
      return job.container;
    }
    job.anchorLeft = job.anchorIndex === anchors.length - 1 ? bionicNearNodes : bionicAnchorNodes;
    return anchors[job.anchorIndex];
  };

  var bionicBatchVisits = 0;

  // One batch of a job: walks on from the job's cursor collecting at most `limit` nodes to change,
  // then changes them. Answers how many it changed.
  var runBionicBatch = function (job, limit) {
    var container = job.container;
    var apply = job.mode === 'apply';
    var node = job.cursor;
    if (node && node !== container && !container.contains(node)) {
      // The page took away the node the walk stood at: the walk starts again (done nodes are passed over).
      job.byAnchors = false;
      node = container;
    }
    var collected = [];
    var visits = 0;
    while (collected.length < limit && visits < limit * 16) {
      if (!node) {
        if (job.byAnchors) {
          job.byAnchors = false;
          node = container;
          continue;
        }
        job.done = true;
        break;
      }
      if (job.byAnchors) {
        if (node === job.anchors[job.anchorIndex + 1]) {
          job.anchorIndex += 1;
          job.anchorLeft = job.anchorIndex === job.anchors.length - 1 ? bionicNearNodes : bionicAnchorNodes;
        } else if (job.anchorLeft <= 0) {
          node = nextBionicAnchor(job);
          continue;
        }
      }
      visits += 1;
      var skip = false;
      var taken = false;
      if (node.nodeType === 1) {
        if (isBionicSpan(node)) {
          skip = true;
          taken = !apply;
        } else {
          skip = apply && bionicExcludedTags[node.localName] === true;
        }
      } else if (node.nodeType === 3) {
        taken = apply && bionicCandidate(node);
      }
      if (taken) {
        collected.push(node);
        job.anchorLeft -= 1;
      }
      node = nextInTree(node, container, skip);
    }
    job.cursor = node;
    bionicBatchVisits = visits;
    if (!node && !job.byAnchors) {
      job.done = true;
    }
    for (var i = 0; i < collected.length; i++) {
      if (apply) {
        if (collected[i].parentNode) {
          replaceWithBionicSpan(collected[i]);
        }
      } else {
        takeBackBionicSpan(collected[i]);
      }
    }
    return collected.length;
  };

  // A job for a node that the page added: nothing when it lies in excluded or editable content.
  var addedNodeJob = function (node) {
    if (node.nodeType === 3) {
      if (!node.parentNode || bionicExcluded(node.parentElement)) {
        return null;
      }
      return makeBionicJob('apply', node, null);
    }
    if (!isElement(node) || node.closest(bionicSelector) || node.closest(bionicExcludedSelector)) {
      return null;
    }
    return makeBionicJob('apply', node, null);
  };

  var runBionicJobToEnd = function (job) {
    while (job && !job.done) {
      runBionicBatch(job, 4000);
    }
  };

  Q.__qzoCancelBionicWork = function () {
    Q.__qzoBionicVersion += 1;
    Q.__qzoBionicJobs = [];
    if (Q.__qzoBionicHandle) {
      Q.__qzoBionicHandle.cancelled = true;
    }
    Q.__qzoBionicHandle = null;
  };

  var scheduleBionicSlice = function () {
    if (Q.__qzoBionicHandle || Q.__qzoBionicJobs.length === 0 || suspended()) {
      return;
    }
    var version = Q.__qzoBionicVersion;
    var handle = { cancelled: false };
    Q.__qzoBionicHandle = handle;
    var run = function () {
      if (handle.cancelled) {
        return;
      }
      Q.__qzoBionicHandle = null;
      try {
        Q.__qzoRunBionicSlice(version);
      } catch (error) {
      }
    };
    if (typeof window.MessageChannel === 'function') {
      postContinuation(run);
    } else {
      window.setTimeout(run, 0);
    }
  };

  var queueBionicJob = function (job) {
    if (!job) {
      return;
    }
    if (Q.__qzoBionicJobs.length > 0 && Q.__qzoBionicJobs[0].mode !== job.mode) {
      Q.__qzoBionicJobs = [];
    }
    Q.__qzoBionicJobs.push(job);
    scheduleBionicSlice();
  };

  Q.__qzoRunBionicSlice = function (version) {
    if (version !== undefined && version !== Q.__qzoBionicVersion) {
      return;
    }
    if (suspended()) {
      Q.__qzoCancelBionicWork();
      return;
    }
    var started = now();
    adaptBionicSliceSize(started);
    var most = Q.__qzoBionicSliceNodes > 0 ? Q.__qzoBionicSliceNodes : 0;
    var changed = 0;
    var visited = 0;
    while (Q.__qzoBionicJobs.length > 0) {
      var job = Q.__qzoBionicJobs[0];
      var limit;
      if (most > 0) {
        if (changed >= most) {
          break;
        }
        limit = most - changed;
      } else {
        var spent = now() - started;
        var left = bionicSliceMs - spent;
        // A slice always gets some nodes done (on a small page, all of them): it ends early only
        // after a long walk that found little to change.
        if (changed >= bionicMostPerSlice
          || (left < 1 && (changed >= bionicLeastPerSlice || visited >= bionicLongWalk))) {
          break;
        }
        // The first batch of a slice is small, so that a wrong estimate of the cost overshoots
        // the slice by little; the next ones are sized by the cost just measured.
        limit = clamp(Math.floor(Math.max(left, 1) / bionicNodeCostMs), 4,
          Math.min(bionicMostPerSlice - changed, changed === 0 ? bionicLeastPerSlice : bionicMostPerSlice));
      }
      var batchStarted = now();
      var count = runBionicBatch(job, limit);
      if (count >= 8) {
        bionicNodeCostMs = clamp(0.3 * bionicNodeCostMs + 0.7 * (now() - batchStarted) / count, 0.002, 5);
      }
      changed += count;
      visited += bionicBatchVisits;
      if (job.done && Q.__qzoBionicJobs[0] === job) {
        Q.__qzoBionicJobs.shift();
      }
    }
    if (Q.__qzoBionicJobs.length > 0) {
      bionicLastSliceEnd = now();
      bionicLastSliceChanged = changed;
    }
    scheduleBionicSlice();
  };

  // The first slice of new work runs at once, within the call that asked for it.
  Q.__qzoRunBionicSliceNow = function () {
    if (Q.__qzoBionicHandle) {
      Q.__qzoBionicHandle.cancelled = true;
      Q.__qzoBionicHandle = null;
    }
    if (Q.__qzoBionicJobs.length > 0) {
      Q.__qzoRunBionicSlice(Q.__qzoBionicVersion);
    }
  };

  Q.__qzoBionicWorkDone = function () {
    return Q.__qzoBionicJobs.length === 0 && !Q.__qzoBionicHandle;
  };

  // A node the page added while the weight is "bioniq" (the engine's own spans are not).
  Q.__qzoQueueBionicNode = function (node) {
    if (suspended() || !node || isBionicSpan(node)) {
      return;
    }
    queueBionicJob(addedNodeJob(node));
  };

  // The whole form at once, for a node or a root.
  Q.__qzoApplyBionicForm = function (node) {
    if (suspended() || !node) {
      return;
    }
    if (node.nodeType === 3 || isElement(node)) {
      runBionicJobToEnd(addedNodeJob(node));
      return;
    }
    var container = bionicContainer(node);
    if (container) {
      runBionicJobToEnd(makeBionicJob('apply', container, null));
    }
  };

  Q.__qzoTakeBackBionicForm = function (root) {
    var container = bionicContainer(root);
    if (container) {
      runBionicJobToEnd(makeBionicJob('back', container, null));
    }
  };

  // setWeight and restore read where the viewport is before they change any style: read after
  // the change, it would make the browser lay the whole page out again at once.
  Q.__qzoBionicViewport = null;
  Q.__qzoNoteBionicViewport = function (weight) {
    Q.__qzoBionicViewport = null;
    var container = bionicContainer(document);
    if (container && (weight === 'bioniq') !== (document.__qzoBionicApplied === true)) {
      Q.__qzoBionicViewport = viewportAnchors(document, container);
    }
  };

  Q.__qzoApplyBionicState = function (root) {
    if (suspended()) {
      return;
    }
    var container = bionicContainer(root);
    var anchors = function () {
      var noted = root === document ? Q.__qzoBionicViewport : null;
      Q.__qzoBionicViewport = null;
      return noted;
    };
    if (settings().weight === 'bioniq') {
      if (!root.__qzoBionicApplied) {
        root.__qzoBionicApplied = true;
        if (container) {
          queueBionicJob(makeBionicJob('apply', container, anchors()));
        }
      }
    } else if (root.__qzoBionicApplied) {
      root.__qzoBionicApplied = false;
      if (container) {
        queueBionicJob(makeBionicJob('back', container, anchors()));
      }
    }
  };

