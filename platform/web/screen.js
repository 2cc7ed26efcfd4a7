// The screen half of the web platform, an emscripten library: the page's canvas (given as
// Module.canvas) drawn 1:1 from the module's memory, and the browser's full screen. In full
// screen, Escape is kept for the page where the browser allows it (keyboard lock), so it still
// ends the intro instead of only leaving full screen.
mergeInto(LibraryManager.library, {
  $webScreen: {context: null},

  web_screen_present__deps: ['$webScreen'],
  web_screen_present: function (rgba, width, height) {
    if (!webScreen.context) webScreen.context = Module['canvas'].getContext('2d');
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    webScreen.context.putImageData(new ImageData(bytes, width, height), 0, 0);
  },

  web_screen_fullscreen: function (on) {
    const canvas = Module['canvas'];
    if (on) {
      if (!canvas.requestFullscreen) return;
      canvas.requestFullscreen({navigationUI: 'hide'}).then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) return navigator.keyboard.lock(['Escape']);
      }).catch(function () {});
    } else if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    }
  },

  web_screen_release: function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    Module['canvas'].hidden = true;
  },
});
