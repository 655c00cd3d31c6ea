// Gives the page its own mouse pointer back.
(function () {
  var styleId = __QZO_NATIVE_CURSOR_STYLE_ID__;
  try {
    window.__qzoNativeCursorSuppressedBoolean = false;
    if (window.__qzoNativeCursorObserver) {
      try {
        window.__qzoNativeCursorObserver.disconnect();
      } catch (error) {
      }
      window.__qzoNativeCursorObserver = null;
    }
    var byId = document.getElementById(styleId);
    if (byId && byId.parentNode) {
      byId.parentNode.removeChild(byId);
    }
    var removeMarked = function (root) {
      Array.prototype.forEach.call(root.querySelectorAll('style[data-qzo-native-cursor="true"]'), function (style) {
        if (style.parentNode) {
          style.parentNode.removeChild(style);
        }
      });
    };
    removeMarked(document);
    var stack = document.documentElement ? [document.documentElement] : [];
    while (stack.length > 0) {
      var current = stack.pop();
      if (current.shadowRoot) {
        removeMarked(current.shadowRoot);
        stack.push.apply(stack, Array.prototype.slice.call(current.shadowRoot.children));
      }
      stack.push.apply(stack, Array.prototype.slice.call(current.children));
    }
    if (document.documentElement) {
      document.documentElement.style.removeProperty('cursor');
    }
    if (document.body) {
      document.body.style.removeProperty('cursor');
    }
  } catch (error) {
  }
})();
