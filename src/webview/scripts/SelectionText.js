// The text selected now in the page or, when it has none, in its first same-origin frame with a
// selection; the selected part of a focused text field counts. Never fails: '' for nothing.
(function () {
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

  var selectionOf = function (win) {
    var focused = null;
    try {
      focused = win.document.activeElement;
    } catch (error) {
    }
    try {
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

  try {
    var result = selectionOf(window);
    if (result) {
      return result;
    }
    var frames = document.getElementsByTagName('iframe');
    for (var i = 0; i < frames.length; i++) {
      try {
        var inner = frames[i].contentWindow;
        if (inner && inner.document) {
          result = selectionOf(inner);
          if (result) {
            return result;
          }
        }
      } catch (error) {
      }
    }
  } catch (error) {
  }
  return '';
})();
