// Inserted into the scripts that report to the host: posts a message through the first channel
// the page offers (a missing or failing one is passed over) and writes a text as base64 of its
// UTF-8 bytes ('' on failure).
  var sendMessage = function (text) {
    var channels = [
      function () { return [window.QzoBridge, window.QzoBridge && window.QzoBridge.PostMessage]; },
      function () { return [window.Accessibility, window.Accessibility && window.Accessibility.postMessage]; },
      function () { return [window.Accessibility, window.Accessibility && window.Accessibility.PostMessage]; },
      function () {
        var webview = window.chrome && window.chrome.webview;
        return [webview, webview && webview.postMessage];
      }
    ];
    for (var i = 0; i < channels.length; i++) {
      try {
        var pair = channels[i]();
        if (typeof pair[1] === 'function') {
          pair[1].call(pair[0], text);
          return;
        }
      } catch (error) {
      }
    }
  };

  var b64 = function (text) {
    try {
      var bytes = new TextEncoder().encode(String(text));
      var binary = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(binary);
    } catch (error) {
      return '';
    }
  };
