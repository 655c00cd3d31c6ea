// Tells the browser about every new text selection of the page and its same-origin frames, and
// colours the selection highlight when the browser asks for its own colours. Listeners are
// installed once per page; running the script again only updates or removes the highlight style.
(function () {
  var prefix = 'QZO_SELECTION_PREFIX';
  var useCustomColors = QZO_USE_CUSTOM_SELECTION;
  var styleId = 'qzo-selection-style';
  var styleText = '::selection { background: QZO_SELECTION_BACKGROUND !important; color: QZO_SELECTION_FOREGROUND !important; }';
  var maxLength = 200000;
  var debounceMs = 50;
  var textInputTypes = { text: true, search: true, url: true, tel: true, email: true };

  try {
    if (!window.__qzoSelection || typeof window.__qzoSelection !== 'object') {
      window.__qzoSelection = { last: '' };
    }
  } catch (error) {
  }

  var state = function () {
    try {
      return window.__qzoSelection || { last: '' };
    } catch (error) {
      return { last: '' };
    }
  };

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

  var isReadableField = function (element) {
    var tag = String(element.tagName || '').toUpperCase();
    if (tag === 'TEXTAREA') {
      return true;
    }
    if (tag !== 'INPUT') {
      return false;
    }
    var type = String(element.getAttribute('type') || 'text').toLowerCase();
    return textInputTypes[type] === true;
  };

  var isPasswordField = function (element) {
    return !!element && String(element.tagName || '').toUpperCase() === 'INPUT'
      && String(element.type || '').toLowerCase() === 'password';
  };

  var selText = function (win) {
    var focused = null;
    try {
      focused = win.document.activeElement;
    } catch (error) {
    }
    try {
      // The window's selection can stand for the selected part of the focused field; a password
      // field's text is never read.
      if (!isPasswordField(focused)) {
        var selection = win.getSelection ? win.getSelection() : null;
        var text = selection ? String(selection.toString() || '') : '';
        if (text) {
          return text;
        }
      }
    } catch (error) {
    }
    try {
      if (focused && isReadableField(focused)) {
        var start = focused.selectionStart;
        var end = focused.selectionEnd;
        if (typeof start === 'number' && typeof end === 'number' && start !== end) {
          return String(focused.value || '').substring(Math.min(start, end), Math.max(start, end));
        }
      }
    } catch (error) {
    }
    return '';
  };

  var frameWindows = function (doc) {
    var windows = [];
    try {
      var frames = doc.getElementsByTagName('iframe');
      for (var i = 0; i < frames.length; i++) {
        try {
          var inner = frames[i].contentWindow;
          if (inner && inner.document) {
            windows.push(inner);
          }
        } catch (error) {
        }
      }
    } catch (error) {
    }
    return windows;
  };

  var findSelection = function () {
    var text = selText(window);
    if (text) {
      return text;
    }
    var windows = frameWindows(document);
    for (var i = 0; i < windows.length; i++) {
      text = selText(windows[i]);
      if (text) {
        return text;
      }
    }
    return '';
  };

  var sendSelection = function () {
    try {
      var current = state();
      var text = findSelection();
      if (text.length > maxLength) {
        text = text.substring(0, maxLength);
      }
      if (text === current.last) {
        return;
      }
      current.last = text;
      sendMessage(prefix + b64(text));
    } catch (error) {
    }
  };

  var schedule = function () {
    try {
      var current = state();
      if (current.timer) {
        clearTimeout(current.timer);
      }
      current.timer = setTimeout(function () {
        current.timer = 0;
        sendSelection();
      }, debounceMs);
    } catch (error) {
    }
  };

  var bind = function (doc) {
    try {
      if (!doc || doc.__qzoSelectionBound) {
        return;
      }
      doc.__qzoSelectionBound = true;
      doc.addEventListener('selectionchange', schedule, true);
      doc.addEventListener('mouseup', schedule, true);
      doc.addEventListener('keyup', schedule, true);
    } catch (error) {
    }
  };

  var hookFrames = function (doc) {
    try {
      var frames = doc.getElementsByTagName('iframe');
      for (var i = 0; i < frames.length; i++) {
        var frame = frames[i];
        try {
          if (frame.__qzoSelectionFrameHooked) {
            continue;
          }
          frame.__qzoSelectionFrameHooked = true;
          frame.addEventListener('load', function (event) {
            try {
              bind(event.target.contentDocument);
            } catch (error) {
            }
          }, true);
          var inner = null;
          try {
            inner = frame.contentDocument;
          } catch (error) {
            inner = null;
          }
          if (inner) {
            bind(inner);
          }
        } catch (error) {
        }
      }
    } catch (error) {
    }
  };

  var applySelectionStyle = function (doc) {
    try {
      var style = doc.getElementById(styleId);
      if (useCustomColors) {
        if (!style) {
          if (!doc.head) {
            return;
          }
          style = doc.createElement('style');
          style.id = styleId;
          doc.head.appendChild(style);
        }
        style.textContent = styleText;
      } else if (style && style.parentNode) {
        style.parentNode.removeChild(style);
      }
    } catch (error) {
    }
  };

  try {
    if (!window.__qzoSelectionHooked) {
      window.__qzoSelectionHooked = true;
      bind(document);
      hookFrames(document);
    }
  } catch (error) {
  }
  applySelectionStyle(document);
  var windows = frameWindows(document);
  for (var i = 0; i < windows.length; i++) {
    try {
      applySelectionStyle(windows[i].document);
    } catch (error) {
    }
  }
})();
