// The input half of the web platform, an emscripten library: keyboard and mouse listeners on the
// page that forward each event to the C++ side (web_input_key with the key's set-1 scan code,
// web_input_button with 1 left, 2 right, 3 middle), and the page's focus. When the page loses
// the focus, every key and button still held is reported up.
mergeInto(LibraryManager.library, {
  $webInput: {
    listeners: null,
    held: null,
    // KeyboardEvent.code to set-1 scan code; extended keys are 128 plus their code after 0xE0.
    scanCodes: (function () {
      const table = {};
      const main = ['', 'Escape', 'Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6',
        'Digit7', 'Digit8', 'Digit9', 'Digit0', 'Minus', 'Equal', 'Backspace', 'Tab', 'KeyQ',
        'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO', 'KeyP', 'BracketLeft',
        'BracketRight', 'Enter', 'ControlLeft', 'KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH',
        'KeyJ', 'KeyK', 'KeyL', 'Semicolon', 'Quote', 'Backquote', 'ShiftLeft', 'Backslash',
        'KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma', 'Period', 'Slash',
        'ShiftRight', 'NumpadMultiply', 'AltLeft', 'Space', 'CapsLock', 'F1', 'F2', 'F3', 'F4',
        'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'NumLock', 'ScrollLock', 'Numpad7', 'Numpad8',
        'Numpad9', 'NumpadSubtract', 'Numpad4', 'Numpad5', 'Numpad6', 'NumpadAdd', 'Numpad1',
        'Numpad2', 'Numpad3', 'Numpad0', 'NumpadDecimal', '', '', 'IntlBackslash', 'F11', 'F12'];
      main.forEach(function (code, scan) { if (code) table[code] = scan; });
      const extended = {NumpadEnter: 156, ControlRight: 157, NumpadDivide: 181, PrintScreen: 183,
        AltRight: 184, Home: 199, ArrowUp: 200, PageUp: 201, ArrowLeft: 203, ArrowRight: 205,
        End: 207, ArrowDown: 208, PageDown: 209, Insert: 210, Delete: 211, MetaLeft: 219,
        MetaRight: 220, ContextMenu: 221};
      return Object.assign(table, extended);
    })(),
    buttons: {0: 1, 1: 3, 2: 2},  // MouseEvent.button to ours
  },

  web_input_listen__deps: ['$webInput', 'web_input_key', 'web_input_button'],
  web_input_listen: function (on) {
    const input = webInput;
    if (input.listeners) {
      input.listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2]); });
      input.listeners = null;
    }
    if (!on) return;
    input.held = {keys: new Set(), buttons: new Set()};
    const key = function (down) {
      return function (event) {
        const scan = input.scanCodes[event.code] || 0;
        // Space would scroll or press a focused button; Escape is the intro's.
        if (scan === 57 || scan === 1) event.preventDefault();
        if (!scan || (down && event.repeat)) return;
        if (down) input.held.keys.add(scan); else input.held.keys.delete(scan);
        _web_input_key(scan, down ? 1 : 0);
      };
    };
    const button = function (down) {
      return function (event) {
        const ours = input.buttons[event.button];
        if (!ours) return;
        if (down) input.held.buttons.add(ours); else input.held.buttons.delete(ours);
        _web_input_button(ours, down ? 1 : 0);
      };
    };
    const blur = function () {
      input.held.keys.forEach(function (scan) { _web_input_key(scan, 0); });
      input.held.buttons.forEach(function (b) { _web_input_button(b, 0); });
      input.held = {keys: new Set(), buttons: new Set()};
    };
    input.listeners = [
      [window, 'keydown', key(true)], [window, 'keyup', key(false)],
      [window, 'mousedown', button(true)], [window, 'mouseup', button(false)],
      [window, 'contextmenu', function (event) { event.preventDefault(); }],
      [window, 'blur', blur],
    ];
    input.listeners.forEach(function (l) { l[0].addEventListener(l[1], l[2]); });
  },

  web_input_focused: function () {
    return document.hasFocus() && !document.hidden ? 1 : 0;
  },
});
