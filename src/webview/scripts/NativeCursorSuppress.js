// Hides the page's own mouse pointer everywhere, shadow trees included, and keeps it hidden.
(function () {
  var styleId = __QZO_NATIVE_CURSOR_STYLE_ID__;
  var ruleText = 'html, body, *, *::before, *::after { cursor: none !important; }';
  try {
    window.__qzoNativeCursorSuppressedBoolean = true;
    if (window.__qzoNativeCursorObserver) {
      try {
        window.__qzoNativeCursorObserver.disconnect();
      } catch (error) {
      }
      window.__qzoNativeCursorObserver = null;
    }

    var ensureStyle = function (root) {
      if (!root) {
        return;
      }
      var isShadow = typeof ShadowRoot !== 'undefined' && root instanceof ShadowRoot;
      var host = root.head || root.documentElement || root;
      var style = null;
      if (typeof root.getElementById === 'function') {
        style = root.getElementById(styleId);
      }
      if (!style && typeof root.querySelector === 'function') {
        style = root.querySelector('style[data-qzo-native-cursor="true"]');
      }
      if (!style) {
        var ownerDocument = root.ownerDocument || root;
        style = ownerDocument.createElement('style');
        style.id = styleId;
        style.setAttribute('data-qzo-native-cursor', 'true');
        host.appendChild(style);
      } else if (style.parentNode !== host && !isShadow) {
        host.appendChild(style);
      }
      if (style.textContent !== ruleText) {
        style.textContent = ruleText;
      }
    };

    var forceInline = function (element) {
      if (!element || !element.style) {
        return;
      }
      if (element.style.getPropertyValue('cursor') === 'none'
        && element.style.getPropertyPriority('cursor') === 'important') {
        return;
      }
      element.style.setProperty('cursor', 'none', 'important');
    };

    var walk = function (node) {
      var stack = [node];
      while (stack.length > 0) {
        var current = stack.pop();
        if (!current) {
          continue;
        }
        if (current.shadowRoot) {
          ensureStyle(current.shadowRoot);
          stack.push.apply(stack, Array.prototype.slice.call(current.shadowRoot.children));
        }
        if (current.children) {
          stack.push.apply(stack, Array.prototype.slice.call(current.children));
        }
      }
    };

    var apply = function () {
      ensureStyle(document);
      forceInline(document.documentElement);
      forceInline(document.body);
      walk(document.documentElement);
    };

    apply();

    var observer = new MutationObserver(function (records) {
      for (var i = 0; i < records.length; i++) {
        var record = records[i];
        if (record.type === 'childList'
          || (record.type === 'attributes' && (record.attributeName === 'style' || record.attributeName === 'class'))) {
          apply();
          return;
        }
      }
    });
    observer.observe(document.documentElement || document, {
      childList: true, subtree: true, attributes: true, attributeFilter: ['style', 'class']
    });
    window.__qzoNativeCursorObserver = observer;

    if (!window.__qzoNativeCursorAttachShadowPatched) {
      window.__qzoNativeCursorAttachShadowPatched = true;
      try {
        var original = Element.prototype.attachShadow;
        if (typeof original === 'function' && !original.__qzoNativeCursorPatched) {
          var patched = function () {
            var shadow = original.apply(this, arguments);
            if (window.__qzoNativeCursorSuppressedBoolean === true) {
              try {
                ensureStyle(shadow);
              } catch (error) {
              }
            }
            return shadow;
          };
          patched.__qzoNativeCursorPatched = true;
          Element.prototype.attachShadow = patched;
        }
      } catch (error) {
      }
    }
  } catch (error) {
  }
})();
