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

