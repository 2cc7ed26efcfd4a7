// The intro's page. It shows "click to start" and runs the intro from the click, one frame per
// display refresh (requestAnimationFrame), until Escape or the left button ends it; the page then
// says so. index.html?still=N draws frame N alone, with no sound and no input, and sets the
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

  const still = new URLSearchParams(location.search).get('still');
  createIntroModule({canvas: canvas}).then(function (intro) {
    if (still !== null) runStill(intro, still); else runIntro(intro);
  }, function (error) {
    canvas.hidden = true;
    say('The intro could not be loaded: ' + error);
  });
})();
