// Gives the page its send channel to the browser and reports in-page route changes. Key presses
// are relayed from the browser's own script world instead (PageKeyRelay.js), out of the page's reach.
(function () {
  var routePrefix = __QZO_ROUTE_CHANGED_PREFIX__;

  window.__qzoBridgeInstalled = true;

  // The web view's own channel, held bound to its object. Our own send function may have been
  // published in its place by an earlier run; the native one found then is kept.
  try {
    var webview = window.chrome && window.chrome.webview;
    if (webview && typeof webview.postMessage === 'function' && !webview.postMessage.__qzoBridgeSend) {
      window.__qzoBridgeNativePost = webview.postMessage.bind(webview);
    }
  } catch (error) {
  }

  var send = function (message) {
    var text = message === undefined || message === null ? '' : String(message);
    try {
      if (typeof window.__qzoBridgeNativePost === 'function') {
        window.__qzoBridgeNativePost(text);
        return true;
      }
    } catch (error) {
    }
    try {
      // Hosts other than the browser's web view inject this function into their pages.
      if (typeof window.__qzoHostPostMessage === 'function') {
        window.__qzoHostPostMessage(text);
        return true;
      }
    } catch (error) {
    }
    return false;
  };
  send.__qzoBridgeSend = true;

  try {
    if (!window.QzoBridge || typeof window.QzoBridge !== 'object') {
      window.QzoBridge = {};
    }
    window.QzoBridge.PostMessage = send;
    if (!window.Accessibility || typeof window.Accessibility !== 'object') {
      window.Accessibility = {};
    }
    window.Accessibility.PostMessage = send;
    window.Accessibility.postMessage = send;
    if (!window.chrome || typeof window.chrome !== 'object') {
      window.chrome = {};
    }
    if (!window.chrome.webview || typeof window.chrome.webview !== 'object') {
      window.chrome.webview = {};
    }
    if (typeof window.chrome.webview.postMessage !== 'function') {
      window.chrome.webview.postMessage = send;
    }
  } catch (error) {
  }

  if (window.__qzoControlModeLocked === undefined) {
    window.__qzoControlModeLocked = false;
  }

  var post = function (text) {
    try {
      if (window.QzoBridge && typeof window.QzoBridge.PostMessage === 'function') {
        return window.QzoBridge.PostMessage(text);
      }
    } catch (error) {
    }
    return false;
  };

  var engineCall = function (name) {
    try {
      if (window.Qzo && typeof window.Qzo[name] === 'function') {
        window.Qzo[name]();
      }
    } catch (error) {
    }
  };

  var currentUrl = function () {
    try {
      return String(window.location.href);
    } catch (error) {
      return '';
    }
  };

  if (!window.__qzoRouteBridgeInstalled) {
    window.__qzoRouteBridgeInstalled = true;
    try {
      var watchWindowMs = 1800;
      var settleDelayMs = 450;
      var lastUrl = currentUrl();
      var settleTimer = 0;
      var watchUntil = 0;
      var preparing = false;

      var prepare = function () {
        preparing = true;
        engineCall('beginRouteChange');
      };

      var report = function (reason, forced) {
        var url = currentUrl();
        if (!forced && url === lastUrl) {
          return;
        }
        lastUrl = url;
        var title = '';
        try {
          title = document.title ? String(document.title) : '';
        } catch (error) {
        }
        post(routePrefix + JSON.stringify({ url: url, title: title, reason: reason || 'route' }));
      };

      var scheduleSettle = function (reason) {
        if (settleTimer) {
          clearTimeout(settleTimer);
        }
        settleTimer = setTimeout(function () {
          settleTimer = 0;
          watchUntil = 0;
          preparing = false;
          engineCall('endRouteChange');
          report(reason || 'settled', true);
        }, settleDelayMs);
      };

      var notice = function (reason, alreadyPrepared) {
        if (!alreadyPrepared) {
          prepare();
        }
        watchUntil = Date.now() + watchWindowMs;
        report(reason, false);
        scheduleSettle('settled');
      };

      var preparePossible = function () {
        prepare();
        watchUntil = Date.now() + watchWindowMs;
        scheduleSettle('interaction-settled');
      };

      var linkMayNavigate = function (link) {
        var href = (link.getAttribute('href') || '').trim();
        if (href === '' || href.charAt(0) === '#' || href.toLowerCase().indexOf('javascript:') === 0) {
          return false;
        }
        var target = (link.getAttribute('target') || '').trim().toLowerCase();
        return target === '' || target === '_self';
      };

      var clickMayChangeRoute = function (event) {
        if (event.defaultPrevented || event.button !== 0
          || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) {
          return false;
        }
        var target = event.target;
        if (target && target.nodeType === 3) {
          target = target.parentElement;
        }
        if (!target || typeof target.closest !== 'function') {
          return false;
        }
        var link = target.closest('a[href], area[href]');
        if (link) {
          return linkMayNavigate(link);
        }
        return !!target.closest('button, input[type="submit"], input[type="button"], [role="button"], '
          + '[role="link"], [data-route], [data-href], [data-router-link]');
      };

      var checkAfterInteraction = function (reason) {
        [0, 120, 450].forEach(function (delay) {
          setTimeout(function () {
            if (currentUrl() !== lastUrl) {
              notice(reason, false);
            }
          }, delay);
        });
      };

      ['pushState', 'replaceState'].forEach(function (name) {
        var original = history[name];
        if (typeof original !== 'function' || original.__qzoRouteWrapped) {
          return;
        }
        var wrapped = function () {
          prepare();
          var result;
          try {
            result = original.apply(this, arguments);
          } catch (error) {
            // The page's call failed: let the engine come back once the page is quiet again.
            scheduleSettle('settled');
            throw error;
          }
          notice(name, true);
          return result;
        };
        wrapped.__qzoRouteWrapped = true;
        history[name] = wrapped;
      });

      window.addEventListener('click', function (event) {
        try {
          if (clickMayChangeRoute(event)) {
            preparePossible();
          }
          checkAfterInteraction('click');
        } catch (error) {
        }
      }, true);
      window.addEventListener('submit', function () {
        try {
          preparePossible();
          checkAfterInteraction('submit');
        } catch (error) {
        }
      }, true);
      window.addEventListener('popstate', function () {
        notice('popstate', false);
      }, true);
      window.addEventListener('hashchange', function () {
        notice('hashchange', false);
      }, true);

      setInterval(function () {
        if (currentUrl() !== lastUrl) {
          notice('location-poll', false);
        }
      }, 500);

      var observer = new MutationObserver(function () {
        if (Date.now() > watchUntil) {
          return;
        }
        if (!preparing) {
          prepare();
        }
        scheduleSettle('dom-settled');
      });
      observer.observe(document.documentElement || document, {
        childList: true, subtree: true, attributes: true,
        attributeFilter: ['class', 'style', 'hidden', 'aria-hidden']
      });

      document.addEventListener('DOMContentLoaded', function () {
        scheduleSettle('domcontentloaded');
      }, { once: true });
      window.addEventListener('load', function () {
        scheduleSettle('load');
      }, { once: true });

      report('bridge-installed', true);
    } catch (error) {
    }
  }
})();
