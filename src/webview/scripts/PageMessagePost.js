// The page's side of the web view's message channel: window.chrome.webview.postMessage hands each
// text, as a document event, to the channel in the browser's own script world. Whatever the page
// itself sends this way arrives as a page message too, never as a key press.
(function () {
  var pageEvent = __QZO_PAGE_MESSAGE_EVENT__;
  try {
    if (window.__qzoWebChannelInstalled) {
      return;
    }
    window.__qzoWebChannelInstalled = true;
    var target = document;
    var dispatch = EventTarget.prototype.dispatchEvent;
    var PageEvent = CustomEvent;
    var postMessage = function (message) {
      var text = message === undefined || message === null ? '' : String(message);
      try {
        dispatch.call(target, new PageEvent(pageEvent, { detail: text }));
      } catch (error) {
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
