// Inserted into the selection scripts: the text selected in a window, or the selected part of its
// focused text field (never of a password field), and the first selection of the page or its
// same-origin frames.
  var textInputTypes = { text: true, search: true, url: true, tel: true, email: true };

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
