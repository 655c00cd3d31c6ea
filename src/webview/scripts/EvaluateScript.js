// Evaluates the inserted code inside the page and answers its value as text.
(function () {
  try {
    var value = eval(__QZO_EVALUATE_SCRIPT__);
    if (value === null || value === undefined) {
      return '';
    }
    return String(value);
  } catch (error) {
    return '';
  }
})();
