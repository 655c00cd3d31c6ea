// Keeps the page's context menu closed while suppressed; safe to run any number of times.
(function () {
  var suppressed = __QZO_CONTEXT_MENU_SUPPRESSED__;
  try {
    if (typeof window.__qzoContextMenuSuppressionHandler !== 'function') {
      window.__qzoContextMenuSuppressionHandler = function (event) {
        event.preventDefault();
      };
    }
    window.removeEventListener('contextmenu', window.__qzoContextMenuSuppressionHandler, true);
    if (suppressed) {
      window.addEventListener('contextmenu', window.__qzoContextMenuSuppressionHandler, true);
    }
  } catch (error) {
  }
})();
