// The text selected now in the page or, when it has none, in its first same-origin frame with a
// selection; the selected part of a focused text field counts. Never fails: '' for nothing.
(function () {
  __QZO_SELECTION_READ__

  try {
    return findSelection();
  } catch (error) {
    return '';
  }
})();
