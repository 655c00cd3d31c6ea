// Relays every key the reader presses in the page to the browser, from the browser's own script
// world. Only real key presses count: events that a script made up, and keys while the page does
// not have the keyboard focus, are not relayed. Nothing is ever cancelled here.
(function () {
  var keyboardPrefix = __QZO_KEYBOARD_PREFIX__;
  if (window.__qzoKeyboardBridgeInstalled) {
    return;
  }
  window.__qzoKeyboardBridgeInstalled = true;

  var relay = function (type) {
    return function (event) {
      try {
        if (event.isTrusted !== true || !document.hasFocus() || typeof window.__qzoRelayPost !== 'function') {
          return;
        }
        window.__qzoRelayPost(keyboardPrefix + JSON.stringify({
          type: type,
          key: event.key ? String(event.key) : '',
          code: event.code ? String(event.code) : '',
          alt: !!event.altKey,
          ctrl: !!event.ctrlKey,
          shift: !!event.shiftKey,
          repeat: !!event.repeat
        }));
      } catch (error) {
      }
    };
  };
  window.addEventListener('keydown', relay('down'), true);
  window.addEventListener('keyup', relay('up'), true);
})();
