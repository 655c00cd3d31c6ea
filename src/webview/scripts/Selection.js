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

  __QZO_PAGE_POST__

  __QZO_SELECTION_READ__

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
