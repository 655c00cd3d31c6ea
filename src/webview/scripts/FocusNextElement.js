// Moves the focus to the next (or previous) visible focusable element; answers whether it moved.
(function () {
  var reverse = __QZO_FOCUS_REVERSE__;
  try {
    var selector = 'a[href], area[href], button, input, select, textarea, summary, iframe, '
      + 'audio[controls], video[controls], [contenteditable="true"], [tabindex]';
    var isVisible = function (element) {
      if (element.disabled || element.hidden) {
        return false;
      }
      if (element.getAttribute('aria-hidden') === 'true') {
        return false;
      }
      if (element.tabIndex < 0) {
        return false;
      }
      var style = window.getComputedStyle(element);
      if (style.display === 'none' || style.visibility === 'hidden' || Number(style.opacity) <= 0.01) {
        return false;
      }
      var box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0;
    };
    var candidates = Array.prototype.filter.call(document.querySelectorAll(selector), isVisible);
    if (candidates.length === 0) {
      return false;
    }
    var index = candidates.indexOf(document.activeElement);
    var target;
    if (index < 0) {
      target = reverse ? candidates[candidates.length - 1] : candidates[0];
    } else if (reverse) {
      target = candidates[(index - 1 + candidates.length) % candidates.length];
    } else {
      target = candidates[(index + 1) % candidates.length];
    }
    if (!target || typeof target.focus !== 'function') {
      return false;
    }
    target.focus({ preventScroll: true });
    if (typeof target.scrollIntoView === 'function') {
      target.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
    return document.activeElement === target;
  } catch (error) {
    return false;
  }
})();
