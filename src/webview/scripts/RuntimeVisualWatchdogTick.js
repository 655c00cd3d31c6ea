// Flips a one-pixel marker between two colours so that the host can see the page surface repaint.
(function () {
  try {
    var marker = document.getElementById('__qzo_visual_watchdog_marker');
    if (!marker) {
      marker = document.createElement('div');
      marker.id = '__qzo_visual_watchdog_marker';
      (document.body || document.documentElement).appendChild(marker);
    }
    var position = Number(window.__qzoRuntimeVisualPosition) === 1 ? 0 : 1;
    window.__qzoRuntimeVisualPosition = position;
    window.__qzoRuntimeVisualSequence = (Number(window.__qzoRuntimeVisualSequence) || 0) + 1;
    marker.setAttribute('aria-hidden', 'true');
    marker.setAttribute('data-qzo-internal', 'visual-watchdog');
    ['data-qzo-color', 'data-qzo-color-text', 'data-qzo-color-surface',
      'data-qzo-color-transparent', 'data-qzo-color-control'].forEach(function (name) {
      marker.removeAttribute(name);
    });
    var colour = position === 1 ? '#ff00ff' : '#00ff00';
    var properties = [
      ['position', 'fixed'], ['left', '0'], ['top', '0'],
      ['width', '1px'], ['height', '1px'], ['min-width', '1px'], ['min-height', '1px'],
      ['max-width', '1px'], ['max-height', '1px'],
      ['margin', '0'], ['padding', '0'], ['border', '0'], ['outline', '0'],
      ['box-shadow', 'none'], ['background', colour], ['background-color', colour],
      ['background-image', 'none'], ['opacity', '1'], ['visibility', 'visible'], ['display', 'block'],
      ['pointer-events', 'none'], ['z-index', '2147483647'], ['contain', 'strict'], ['filter', 'none'],
      ['mix-blend-mode', 'normal'], ['transform', 'none'], ['forced-color-adjust', 'none']
    ];
    properties.forEach(function (entry) {
      marker.style.setProperty(entry[0], entry[1], 'important');
    });
    return String(position);
  } catch (error) {
    return '';
  }
})();
