// The intro's page. It shows "click to start" and runs the intro from the click, one frame per
// display refresh (requestAnimationFrame), until Escape or the left button ends it; the page then
// says so. The canvas is shown at the largest whole multiple of 640x480 that the window has room
// for beside the page's lines, or shrunk to fit where not even 1:1 does (kept as the window
// changes). index.html?still=N draws frame N alone, with no sound and no input, and sets the
// title to "frame N" once it is drawn.
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const maxStillFrame = 100000000;  // as intro_capture
  const stillSliceMs = 50;          // the page stays responsive while a far frame is computed

  function say(text) {
    status.textContent = text;
    status.hidden = false;
  }

  // The scale that fits the canvas into what the window leaves beside the page's other lines.
  function fitCanvas() {
    let used = 0;
    for (const child of document.body.children) {
      if (child === canvas || child.hidden || child.tagName === 'SCRIPT') continue;
      const style = getComputedStyle(child);
      used += child.offsetHeight + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
    }
    const room = Math.min(window.innerWidth / canvas.width,
                          (window.innerHeight - used) / canvas.height);
    const scale = room >= 1 ? Math.floor(room) : Math.max(room, 0.1);
    document.documentElement.style.setProperty('--scale', String(scale));
    // Drawn smaller than 1:1, whole pixels would drop the font's thin strokes: blend them there.
    canvas.style.imageRendering = scale < 1 ? 'auto' : '';
  }

  function runIntro(intro) {
    intro._web_start_line();
    document.addEventListener('click', function () {
      intro._web_intro_start();
      const frame = function () {
        if (intro._web_intro_frame()) {
          say('The intro and its music have ended. Reload the page to start it again.');
          return;
        }
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    }, {once: true});
  }

  function runStill(intro, text) {
    document.body.classList.add('still');
    const n = /^[0-9]{1,9}$/.test(text) ? Number(text) : 0;
    if (n < 1 || n > maxStillFrame) {
      canvas.hidden = true;
      say('still=' + text + ': frames run from 1 to ' + maxStillFrame);
      return;
    }
    intro._web_still_start();
    let done = 0;
    const slice = function () {
      const until = performance.now() + stillSliceMs;
      while (done < n && performance.now() < until) {
        const count = Math.min(n - done, 60);
        intro._web_still_frames(count);
        done += count;
      }
      if (done < n) {
        setTimeout(slice, 0);
        return;
      }
      intro._web_still_show();
      document.title = 'frame ' + n;
    };
    slice();
  }

  if (window.pageFromDisk) {
    canvas.hidden = true;
    return;
  }
  fitCanvas();
  window.addEventListener('resize', fitCanvas);
  const still = new URLSearchParams(location.search).get('still');
  createIntroModule({canvas: canvas}).then(function (intro) {
    if (still !== null) runStill(intro, still); else runIntro(intro);
  }, function (error) {
    canvas.hidden = true;
    say('The intro could not be loaded: ' + error);
  });
})();
