// The web view's own message channel, in the browser's script world that the page cannot reach.
// Texts that the page's world posts arrive as a document event and are handed on as page messages,
// each with the address of this document as this world reads it when the text arrives (the page's
// scripts cannot change what this world sees); the key relays of this world send theirs through
// window.__qzoRelayPost, a function that exists only here. Texts are queued until the channel is
// connected.
(function () {
  var objectName = __QZO_CHANNEL_OBJECT__;
  var pageEvent = __QZO_PAGE_MESSAGE_EVENT__;
  var location = window.location;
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
    var deliver = function (entry) {
      if (entry.relay) {
        receiver.postRelayMessage(entry.text);
      } else {
        receiver.postPageMessage(entry.text, entry.address);
      }
    };
    new QWebChannel(qt.webChannelTransport, function (channel) {
      receiver = channel.objects[objectName] || null;
      var queued = pending;
      pending = [];
      if (receiver) {
        queued.forEach(deliver);
      }
    });
    var send = function (message, relay) {
      var entry = {
        text: message === undefined || message === null ? '' : String(message),
        relay: relay,
        address: relay ? '' : String(location.href)
      };
      if (receiver) {
        deliver(entry);
      } else if (pending.length < 1000) {
        pending.push(entry);
      }
    };
    document.addEventListener(pageEvent, function (event) {
      try {
        send(typeof event.detail === 'string' ? event.detail : '', false);
      } catch (error) {
      }
    }, true);
    window.__qzoRelayPost = function (text) {
      send(text, true);
    };
  } catch (error) {
  }
})();
