// Puts the page back at the scroll position it had before a recovery navigation.
(function () {
  try {
    window.scrollTo(__QZO_SCROLL_X__, __QZO_SCROLL_Y__);
  } catch (error) {
  }
})();
