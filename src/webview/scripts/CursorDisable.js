// Stops the cursor tracker of this page, if any.
(function () {
  try {
    var tracker = window.__qzoCursor;
    if (tracker && typeof tracker.cleanup === 'function') {
      tracker.cleanup();
    }
  } catch (error) {
  }
  window.__qzoCursor = null;
  window.__qzoCursorHooked = false;
})();
