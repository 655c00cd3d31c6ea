// Scrolls the page by one line, one page or to either end, at once.
(function () {
  var kind = __QZO_SCROLL_KIND__;
  var direction = __QZO_SCROLL_DIRECTION__;
  try {
    window.__qzoRuntimeInputSequence = (Number(window.__qzoRuntimeInputSequence) || 0) + 1;
    var root = document.documentElement;
    var scroller = document.scrollingElement || root || document.body;
    if (!scroller) {
      return;
    }
    var firstNonZero = function (values) {
      for (var i = 0; i < values.length; i++) {
        if (values[i]) {
          return values[i];
        }
      }
      return 0;
    };
    var viewportHeight = Math.max(1, firstNonZero([window.innerHeight, root && root.clientHeight, scroller.clientHeight]));
    var viewportWidth = Math.max(1, firstNonZero([window.innerWidth, root && root.clientWidth, scroller.clientWidth]));
    var lineStep = Math.max(48, Math.floor(viewportHeight * 0.12));
    var horizontalStep = Math.max(48, Math.floor(viewportWidth * 0.12));
    var pageStep = Math.max(80, Math.floor(viewportHeight * 0.86));
    var left = scroller.scrollLeft;
    if (kind === 'home') {
      scroller.scrollTo({ left: left, top: 0, behavior: 'instant' });
    } else if (kind === 'end') {
      var bottom = Math.max(scroller.scrollHeight || 0,
        (document.body && document.body.scrollHeight) || 0,
        (root && root.scrollHeight) || 0);
      scroller.scrollTo({ left: left, top: bottom, behavior: 'instant' });
    } else if (kind === 'horizontalLine') {
      scroller.scrollBy({ left: direction * horizontalStep, top: 0, behavior: 'instant' });
    } else if (kind === 'page') {
      scroller.scrollBy({ left: 0, top: direction * pageStep, behavior: 'instant' });
    } else {
      scroller.scrollBy({ left: 0, top: direction * lineStep, behavior: 'instant' });
    }
  } catch (error) {
  }
})();
