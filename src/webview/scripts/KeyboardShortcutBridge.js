// Relays the browser's shortcut keys from the page, keeps the page from acting on them, and turns
// typing into address-bar messages while the address bar captures the keyboard. Runs in the
// browser's own script world; key events that a script made up are left alone.
(function () {
  var keyboardPrefix = __QZO_KEYBOARD_PREFIX__;
  var addressBarPrefix = __QZO_ADDRBAR_PREFIX__;
  if (window.__qzoKeyboardShortcutBridgeInstalled) {
    return;
  }
  window.__qzoKeyboardShortcutBridgeInstalled = true;

  // The relay function of the browser's own script world; the page cannot reach it.
  var send = function (text) {
    try {
      if (typeof window.__qzoRelayPost === 'function') {
        window.__qzoRelayPost(text);
      }
    } catch (error) {
    }
  };

  // Only the reader's own key presses, while the page has the keyboard focus.
  var isReal = function (event) {
    return event.isTrusted === true && document.hasFocus();
  };

  var altKeys = ['r', 'd', 'u', 't', 'c', 's', 'f', 'h'];
  var altNamedKeys = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Enter', '+', '-', '=', '[', ']'];
  var ctrlNamedKeys = [' ', 'ArrowLeft', 'ArrowRight', '+', '-', '='];
  var plainKeys = ['F5', 'F6', 'F11', 'Escape', 'Enter', ' ', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
    'PageUp', 'PageDown'];
  var lockedKeys = [' ', 'Enter', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'];
  var commands = {
    Backspace: 'backspace', Delete: 'delete', ArrowLeft: 'left', ArrowRight: 'right',
    Home: 'home', End: 'end', Enter: 'enter', Escape: 'escape'
  };

  var isShortcut = function (event) {
    var key = event.key ? String(event.key) : '';
    var lower = key.toLowerCase();
    if (event.altKey && (altKeys.indexOf(lower) >= 0 || altNamedKeys.indexOf(key) >= 0)) {
      return true;
    }
    if (event.ctrlKey && (lower === 'l' || ctrlNamedKeys.indexOf(key) >= 0)) {
      return true;
    }
    return plainKeys.indexOf(key) >= 0;
  };

  var take = function (event) {
    event.preventDefault();
    event.stopPropagation();
  };

  var captureForAddressBar = function (event) {
    try {
      if (window.__qzoAddressBarCapture !== true) {
        return false;
      }
      var key = event.key ? String(event.key) : '';
      if (key === 'Alt' || key === 'Control' || key === 'Shift' || key === 'Meta') {
        return false;
      }
      if (event.ctrlKey && !event.altKey && !event.metaKey && key.toLowerCase() === 'v') {
        if (navigator.clipboard && typeof navigator.clipboard.readText === 'function') {
          navigator.clipboard.readText().then(function (text) {
            send(addressBarPrefix + JSON.stringify({ type: 'paste', text: text ? String(text) : '' }));
          }, function () {
          });
        }
        take(event);
        return true;
      }
      if (event.altKey || event.metaKey) {
        return false;
      }
      if (Object.prototype.hasOwnProperty.call(commands, key)) {
        var command = commands[key];
        if (command === 'enter' || command === 'escape') {
          window.__qzoAddressBarCapture = false;
        }
        send(addressBarPrefix + JSON.stringify({
          type: 'command', command: command, key: key, code: event.code ? String(event.code) : '',
          shift: !!event.shiftKey, repeat: !!event.repeat
        }));
        take(event);
        return true;
      }
      if (Array.from(key).length === 1 && !event.ctrlKey) {
        send(addressBarPrefix + JSON.stringify({
          type: 'text', text: key, shift: !!event.shiftKey, repeat: !!event.repeat
        }));
        take(event);
        return true;
      }
      return false;
    } catch (error) {
      return false;
    }
  };

  var publish = function (event, type) {
    if (!isShortcut(event)) {
      return;
    }
    var key = event.key ? String(event.key) : '';
    var lower = key.toLowerCase();
    if (type === 'down'
      && ((event.altKey && (lower === 'd' || lower === 'u')) || key === 'F6' || (event.ctrlKey && lower === 'l'))) {
      window.__qzoAddressBarCapture = true;
    }
    send(keyboardPrefix + JSON.stringify({
      type: type,
      key: key,
      code: event.code ? String(event.code) : '',
      alt: !!event.altKey,
      ctrl: !!event.ctrlKey,
      shift: !!event.shiftKey,
      repeat: !!event.repeat
    }));
    var locked = window.__qzoControlModeLocked === true && !event.altKey && !event.ctrlKey
      && lockedKeys.indexOf(key) >= 0;
    if (event.altKey || event.ctrlKey || key === 'F5' || key === 'F6' || key === 'F11' || key === 'Escape' || locked) {
      take(event);
    }
  };

  document.addEventListener('keydown', function (event) {
    try {
      if (!isReal(event)) {
        return;
      }
      if (captureForAddressBar(event)) {
        return;
      }
      publish(event, 'down');
    } catch (error) {
    }
  }, true);
  document.addEventListener('keyup', function (event) {
    try {
      if (!isReal(event)) {
        return;
      }
      publish(event, 'up');
    } catch (error) {
    }
  }, true);
})();
