// The web view's own message channel: window.chrome.webview.postMessage hands texts to the browser
// through the page's web channel, queuing them until the channel is connected.
(function () {
  var objectName = __QZO_CHANNEL_OBJECT__;
  try {
    if (window.__qzoWebChannelInstalled) {
      return;
    }
    if (typeof QWebChannel !== 'function' || typeof qt === 'undefined' || !qt.webChannelTransport) {
      return;
    }
    window.__qzoWebChannelInstalled = true;
    var pending = [];
    var receiver = null;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      receiver = channel.objects[objectName] || null;
      var queued = pending;
      pending = [];
      if (receiver) {
        queued.forEach(function (text) {
          receiver.postMessage(text);
        });
      }
    });
    var postMessage = function (message) {
      var text = message === undefined || message === null ? '' : String(message);
      if (receiver) {
        receiver.postMessage(text);
      } else if (pending.length < 1000) {
        pending.push(text);
      }
    };
    if (!window.chrome || typeof window.chrome !== 'object') {
      window.chrome = {};
    }
    if (!window.chrome.webview || typeof window.chrome.webview !== 'object') {
      window.chrome.webview = {};
    }
    window.chrome.webview.postMessage = postMessage;
  } catch (error) {
  }
})();
