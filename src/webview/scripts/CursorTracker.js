// Follows the pointer and reports what lies under it (link, text or anything else) and where.
(function () {
  var prefix = '__QZO_CURSOR_PREFIX__';
  var minimumIntervalMs = 33;
  var marginX = 6;
  var marginY = 4;
  var textInputTypes = ['text', 'search', 'url', 'tel', 'password', 'email', 'number'];

  try {
    if (window.__qzoCursor && typeof window.__qzoCursor.cleanup === 'function') {
      window.__qzoCursor.cleanup();
    }
  } catch (error) {
  }

  __QZO_PAGE_POST__

  var state = {
    last: '',
    rafId: 0,
    point: null,
    lastRun: 0,
    enabled: true
  };

  var viewportSize = function () {
    var root = document.documentElement;
    var width = window.innerWidth || (root && root.clientWidth) || 0;
    var height = window.innerHeight || (root && root.clientHeight) || 0;
    return [Math.max(1, Math.round(width)), Math.max(1, Math.round(height))];
  };

  var report = function (kind, x, y, inside) {
    if (!state.enabled) {
      return;
    }
    if (kind !== 'link' && kind !== 'text') {
      kind = 'default';
    }
    var size = viewportSize();
    var body = kind + '_' + Math.round(x) + '_' + Math.round(y) + '_' + size[0] + '_' + size[1] + '_'
      + (inside ? 'inside' : 'outside');
    if (body === state.last) {
      return;
    }
    state.last = body;
    sendMessage(prefix + body);
  };

  // The innermost element at a point, through open shadow roots and same-origin frames.
  var deepHit = function (x, y) {
    var doc = document;
    var element = doc.elementFromPoint(x, y);
    for (var depth = 0; element && depth < 64; depth++) {
      if (element.shadowRoot) {
        var inner = element.shadowRoot.elementFromPoint(x, y);
        if (inner && inner !== element) {
          element = inner;
          continue;
        }
      }
      if (element.tagName === 'IFRAME') {
        var frameDocument = null;
        try {
          frameDocument = element.contentWindow && element.contentWindow.document;
        } catch (error) {
          frameDocument = null;
        }
        if (!frameDocument) {
          return null;
        }
        var box = element.getBoundingClientRect();
        x -= box.left + (element.clientLeft || 0);
        y -= box.top + (element.clientTop || 0);
        doc = frameDocument;
        element = doc.elementFromPoint(x, y);
        continue;
      }
      break;
    }
    return element ? { element: element, document: doc, x: x, y: y } : null;
  };

  var isTextInput = function (element) {
    if (!element || !element.tagName) {
      return false;
    }
    var tag = element.tagName.toLowerCase();
    if (tag === 'textarea') {
      return true;
    }
    if (tag !== 'input') {
      return false;
    }
    var type = String(element.getAttribute('type') || element.type || 'text').toLowerCase();
    return textInputTypes.indexOf(type) >= 0;
  };

  var isEditable = function (element) {
    if (!element || !element.getAttribute) {
      return false;
    }
    if (element.isContentEditable) {
      return true;
    }
    var value = element.getAttribute('contenteditable');
    return value === '' || value === 'true' || value === 'plaintext-only';
  };

  var selectionAllowed = function (element, doc) {
    var view = doc.defaultView || window;
    for (var node = element; node && node.nodeType === 1; node = node.parentElement) {
      var style = view.getComputedStyle(node);
      if (style.userSelect === 'none' || style.webkitUserSelect === 'none') {
        return false;
      }
      if (node === doc.body || node === doc.documentElement) {
        break;
      }
    }
    return true;
  };

  var characterHit = function (textNode, offset, x, y, doc) {
    var text = textNode.nodeValue || '';
    if (offset < 0 || offset >= text.length || /\s/.test(text.charAt(offset))) {
      return false;
    }
    var range = doc.createRange();
    range.setStart(textNode, offset);
    range.setEnd(textNode, offset + 1);
    var boxes = range.getClientRects();
    for (var i = 0; i < boxes.length; i++) {
      var box = boxes[i];
      if (box.width <= 0 || box.height <= 0) {
        continue;
      }
      if (x >= box.left - marginX && x <= box.right + marginX && y >= box.top - marginY && y <= box.bottom + marginY) {
        return true;
      }
    }
    return false;
  };

  var characterUnderPoint = function (doc, x, y) {
    var node = null;
    var offset = 0;
    if (typeof doc.caretPositionFromPoint === 'function') {
      var position = doc.caretPositionFromPoint(x, y);
      if (position) {
        node = position.offsetNode;
        offset = position.offset;
      }
    } else if (typeof doc.caretRangeFromPoint === 'function') {
      var range = doc.caretRangeFromPoint(x, y);
      if (range) {
        node = range.startContainer;
        offset = range.startOffset;
      }
    }
    if (!node || node.nodeType !== 3 || !/\S/.test(node.nodeValue || '')) {
      return false;
    }
    var at = Math.min(offset, node.nodeValue.length - 1);
    return characterHit(node, at, x, y, doc) || characterHit(node, at - 1, x, y, doc)
      || characterHit(node, at + 1, x, y, doc);
  };

  var textTarget = function (x, y) {
    var hit = deepHit(x, y);
    if (!hit) {
      return null;
    }
    var element = hit.element;
    if (isTextInput(element) || isEditable(element)) {
      return element;
    }
    var field = element.closest('textarea,input,[contenteditable]');
    if (field && (isTextInput(field) || isEditable(field))) {
      return field;
    }
    if (element.closest('a[href],button,select,option,summary,[role=button],[role=link]')) {
      return null;
    }
    var input = element.closest('input');
    if (input && !isTextInput(input)) {
      return null;
    }
    var view = hit.document.defaultView || window;
    if (view.getComputedStyle(element).cursor === 'text') {
      return element;
    }
    if (selectionAllowed(element, hit.document) && characterUnderPoint(hit.document, hit.x, hit.y)) {
      return element;
    }
    return null;
  };

  var evaluate = function (point) {
    try {
      var hit = deepHit(point.x, point.y);
      if (hit && hit.element.closest('a[href],[role=link]')) {
        report('link', point.x, point.y, true);
        return;
      }
      report(textTarget(point.x, point.y) ? 'text' : 'default', point.x, point.y, true);
    } catch (error) {
    }
  };

  var schedule = function () {
    if (!state.enabled || state.rafId) {
      return;
    }
    state.rafId = window.requestAnimationFrame(function () {
      state.rafId = 0;
      if (!state.enabled || !state.point) {
        return;
      }
      var now = Date.now();
      if (now - state.lastRun < minimumIntervalMs) {
        schedule();
        return;
      }
      state.lastRun = now;
      evaluate(state.point);
    });
  };

  state.handlePointerMove = function (event) {
    if (!state.enabled) {
      return;
    }
    state.point = { x: event.clientX, y: event.clientY };
    schedule();
  };

  var leave = function () {
    if (!state.enabled) {
      return;
    }
    state.point = null;
    if (state.rafId) {
      window.cancelAnimationFrame(state.rafId);
      state.rafId = 0;
    }
    report('default', 0, 0, false);
  };

  state.handlePointerLeave = function (event) {
    // The document hears the leave event of every element the pointer crosses; only leaving the
    // page itself takes the pointer outside.
    if (event && event.type === 'mouseleave' && event.relatedTarget) {
      return;
    }
    leave();
  };

  state.handleSelectionChange = function () {
    if (state.enabled && state.point) {
      schedule();
    }
  };

  state.cleanup = function () {
    state.enabled = false;
    state.point = null;
    if (state.rafId) {
      window.cancelAnimationFrame(state.rafId);
      state.rafId = 0;
    }
    document.removeEventListener('mousemove', state.handlePointerMove, true);
    document.removeEventListener('mousedown', state.handlePointerMove, true);
    document.removeEventListener('mouseup', state.handlePointerMove, true);
    document.removeEventListener('mouseleave', state.handlePointerLeave, true);
    document.removeEventListener('selectionchange', state.handleSelectionChange, true);
    window.removeEventListener('blur', state.handlePointerLeave, true);
    window.__qzoCursorHooked = false;
  };

  window.__qzoCursor = state;
  window.__qzoCursorHooked = true;
  document.addEventListener('mousemove', state.handlePointerMove, true);
  document.addEventListener('mousedown', state.handlePointerMove, true);
  document.addEventListener('mouseup', state.handlePointerMove, true);
  document.addEventListener('mouseleave', state.handlePointerLeave, true);
  document.addEventListener('selectionchange', state.handleSelectionChange, true);
  window.addEventListener('blur', state.handlePointerLeave, true);
  leave();
})();
