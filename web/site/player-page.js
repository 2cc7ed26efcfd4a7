// The module player's page: a module file opened from the file chooser or dropped on the page, or
// the intro's song (song.fc14 beside the page) with one click, is read whole and handed to the player's program (player_page.cpp), which checks and plays it; a
// refused file gets its one line ("NAME: reason") and nothing plays. While a module plays the
// status shows, ten times a second, what is heard as fcplay's status line shows it (sequence entry
// of the count, row, speed, time heard and the pass length, a meter per voice), the four voices'
// rows around the one heard (fcplay's pattern view) and under each voice's column its scope (its
// own sound in the 20 ms before the moment heard, flat while idle) and a bar of its volume. The
// interpolation may be chosen at any time: exact (the intro's sound) plays at 44,100 Hz, linear
// and smooth at the rate of the browser's own device.
'use strict';
(function () {
  const element = (id) => document.getElementById(id);
  const statusFields = {state: 0, levels: 1};  // of player_status; its line is fcplay's
  const wavSliceMs = 50;     // the page stays responsive while a file is rendered
  const wavPieceFrames = 44100;  // frames asked for at a time (a second at 44,100 Hz)
  const scopeFullScale = 12800;  // a voice's largest value: 128 x its gain at volume 63
  let player = null;
  let moduleName = '';
  let held = false;

  function say(text) {
    element('message').textContent = text;
    element('message').hidden = !text;
  }

  function words(pointer, count) {
    return Array.from(player.HEAPU32.subarray(pointer >> 2, (pointer >> 2) + count));
  }

  // One voice's points as a line across its canvas; a voice at full volume and full swing spans
  // about the canvas's height. Without points, a flat line.
  function drawScope(canvas, points) {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const context = canvas.getContext('2d');
    context.clearRect(0, 0, width, height);
    context.strokeStyle = '#ccccaa';
    context.lineWidth = ratio;
    context.beginPath();
    const middle = height / 2;
    const n = points ? points.length : 0;
    if (n < 2) {
      context.moveTo(0, middle);
      context.lineTo(width, middle);
    } else {
      for (let i = 0; i < n; ++i) {
        const x = (i * (width - 1)) / (n - 1);
        const y = middle - (points[i] / scopeFullScale) * (middle - ratio);
        if (i === 0) context.moveTo(x, y);
        else context.lineTo(x, y);
      }
    }
    context.stroke();
  }

  function showScopes(playing) {
    const canvases = document.querySelectorAll('#scopes canvas');
    const n = playing ? player._player_scope_points() : 0;
    const at = playing ? player._player_scopes() : 0;
    canvases.forEach((canvas, voice) => {
      drawScope(canvas, n ? new Int16Array(player.HEAPU8.buffer, at + voice * n * 2, n) : null);
    });
  }

  function showStatus() {
    if (!player) return;
    const s = words(player._player_status(), statusFields.levels + 4);
    if (s[statusFields.state] === 0) {
      element('status').textContent = 'stopped';
      element('held').textContent = '';
      element('pattern').textContent = '';
      showScopes(false);
      return;
    }
    showScopes(true);
    element('pattern').textContent = player.UTF8ToString(player._player_pattern_view());
    element('status').textContent = player.UTF8ToString(player._player_status_line());
    element('held').textContent = held ? 'paused' : '';
    document.querySelectorAll('#scopes meter').forEach((meter, voice) => {
      meter.value = s[statusFields.levels + voice];
    });
  }

  function refuse(name, result) {
    element('module').hidden = true;
    say(`${name}: ${player.UTF8ToString(player._player_error_text(result))}`);
  }

  function play(entry) {
    held = false;
    element('pause').textContent = 'Pause';
    if (!player._player_play_from(entry)) say('This browser gives the page no sound.');
  }

  async function open(file) {
    if (!player || !file) return;
    say('');
    const refusal = player._player_size_refusal(file.size);
    if (refusal) {
      player._player_open();  // stops what plays; an empty buffer is refused
      refuse(file.name, refusal);
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    player.HEAPU8.set(bytes, player._player_file_buffer(bytes.length));
    const result = player._player_open();
    if (result) {
      refuse(file.name, result);
      return;
    }
    moduleName = file.name;
    const f = words(player._player_facts(), 7);
    element('name').textContent = file.name;
    element('facts').textContent =
      `${f[0]} bytes, ${f[1]} sequence entries, ${f[2]} patterns, ${f[3]} volume and ` +
      `${f[4]} frequency sequences, ${f[5]} bytes of samples, speed ${f[6]}`;
    element('entry').max = f[1] - 1;
    element('entry').value = 0;
    element('module').hidden = false;
    play(0);
  }

  async function saveWav() {
    const button = element('save');
    const total = player._player_wav_begin();
    if (total < 0) {
      if (total === -1) say('The render is longer than one WAV file can hold.');
      return;
    }
    button.disabled = true;
    const header = player._player_wav_header();
    const parts = [player.HEAPU8.slice(header, header + player._player_wav_header_bytes())];
    let done = parts[0].length;
    while (done < total) {
      const until = performance.now() + wavSliceMs;
      while (done < total && performance.now() < until) {
        const at = player._player_wav_next(wavPieceFrames);
        const n = player._player_wav_piece_bytes();
        parts.push(player.HEAPU8.slice(at, at + n));
        done += n;
      }
      button.textContent = `Saving ${Math.floor(done * 100 / total)}%`;
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    player._player_wav_end();
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(parts, {type: 'audio/wav'}));
    link.download = moduleName.replace(/\.[^.]*$/, '') + '.wav';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    button.textContent = 'Save as WAV';
    button.disabled = false;
  }

  async function openSong() {
    const response = await fetch('song.fc14');
    if (!response.ok) {
      say(`song.fc14: ${response.status} ${response.statusText}`);
      return;
    }
    open(new File([await response.blob()], 'song.fc14'));
  }

  element('file').addEventListener('change', (event) => open(event.target.files[0]));
  element('song').addEventListener('click', openSong);
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    open(event.dataTransfer.files[0]);
  });
  element('pause').addEventListener('click', () => {
    held = !held;
    player._player_hold(held ? 1 : 0);
    element('pause').textContent = held ? 'Continue' : 'Pause';
  });
  element('from').addEventListener('click', () => {
    const entry = Math.max(0, Math.min(Number(element('entry').max), Math.floor(element('entry').value)));
    element('entry').value = entry;
    play(entry);
  });
  element('stereo').addEventListener('input', () => {
    const percent = Number(element('stereo').value);
    player._player_set_stereo(percent);
    element('stereo-value').textContent = `${percent}%`;
  });
  element('save').addEventListener('click', saveWav);
  element('quality').addEventListener('change', () => {
    held = false;
    element('pause').textContent = 'Pause';
    showRate(player._player_set_quality(Number(element('quality').value)));
  });

  function showRate(rate) {
    element('rate').textContent = rate ? `${rate} Hz` : '';
  }

  if (window.pageFromDisk) return;
  createPlayerModule().then((module) => {
    player = module;
    showRate(player._player_prepare());
    element('file').disabled = false;
    element('song').disabled = false;
    element('quality').disabled = false;
    setInterval(showStatus, 100);
  }, (error) => say('The player could not be loaded: ' + error));
})();
