// Answers the page clock; an answer at all shows that the page still runs scripts.
(function () {
  try {
    return String(Date.now());
  } catch (error) {
    return '';
  }
})();
