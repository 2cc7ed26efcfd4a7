// The composing page: the intro's song source (song/*.fcs, one tab a file) in an editor. After a
// short pause in typing the files go to the page's program (compose_page.cpp), which compiles
// them; errors are listed as the compiler gives them ("file:line: message") and marked at their
// lines, and the song that was playing goes on. A song without errors is heard from the same
// entry and tick on; the page says how long after the last key press it was heard. "Save module"
// downloads the compiled module, "Save source" the open file.
'use strict';
(function () {
  const element = (id) => document.getElementById(id);
  const fileNames = ['song.fcs', 'instruments.fcs', 'patterns.fcs'];
  const pauseMs = 300;  // the pause in typing that compiles
  const texts = {};
  let composer = null;
  let open = fileNames[0];
  let errorLines = [];  // [{file, line, text}] of the last compile
  let timer = 0;
  let playing = false;
  let lastKey = 0;      // when the text last changed
  let waitingSwap = -1; // swaps seen when a compile during playback succeeded
  let editAt = 0;

  function say(text) {
    element('message').textContent = text;
    element('message').hidden = !text;
  }

  // The file's name, a zero byte and its text, in the program's buffer.
  function putFile(name) {
    const bytes = new TextEncoder().encode(`${name}\0${texts[name]}`);
    composer.HEAPU8.set(bytes, composer._compose_text_buffer(bytes.length));
    composer._compose_put_file();
  }

  function drawGutter() {
    const count = texts[open].split('\n').length;
    const bad = new Set(errorLines.filter((e) => e.file === open).map((e) => e.line));
    const gutter = element('gutter');
    gutter.replaceChildren();
    for (let line = 1; line <= count; ++line) {
      const span = document.createElement('span');
      span.textContent = String(line);
      if (bad.has(line)) span.className = 'bad';
      gutter.append(span, '\n');
    }
    gutter.scrollTop = element('text').scrollTop;
  }

  function showTab(name) {
    open = name;
    element('text').value = texts[name];
    document.querySelectorAll('#tabs button').forEach((b) => {
      b.setAttribute('aria-selected', String(b.dataset.file === name));
    });
    drawGutter();
  }

  function goTo(file, line) {
    if (file !== open && texts[file] !== undefined) showTab(file);
    const area = element('text');
    const lines = texts[open].split('\n');
    const start = lines.slice(0, line - 1).reduce((n, l) => n + l.length + 1, 0);
    area.focus();
    area.setSelectionRange(start, start + (lines[line - 1] || '').length);
    area.scrollTop = Math.max(0, (line - 5) * parseFloat(getComputedStyle(area).lineHeight));
    drawGutter();
  }

  function compile() {
    timer = 0;
    const count = composer._compose_compile();
    errorLines = [];
    const list = element('errors');
    list.replaceChildren();
    for (let i = 0; i < count; ++i) {
      const text = composer.UTF8ToString(composer._compose_error(i));
      const m = /^([^:]+):(\d+): /.exec(text);
      const item = document.createElement('li');
      item.textContent = text;
      if (m) {
        errorLines.push({file: m[1], line: Number(m[2]), text});
        item.addEventListener('click', () => goTo(m[1], Number(m[2])));
      }
      list.append(item);
    }
    drawGutter();
    element('state').textContent = count
      ? `${count === 1 ? 'an error' : count + ' errors'}: the song plays on as it was`
      : `compiled: ${composer._compose_module_bytes()} bytes`;
    element('save-module').disabled = composer._compose_module_bytes() === 0;
    element('play').disabled = composer._compose_module_bytes() === 0;
    if (!count && playing) {
      waitingSwap = composer._compose_swaps();
      editAt = lastKey;
    }
    return count;
  }

  function edited() {
    texts[open] = element('text').value;
    lastKey = performance.now();
    putFile(open);
    clearTimeout(timer);
    timer = setTimeout(compile, pauseMs);
    drawGutter();
  }

  // Ten times a second: the status line, and whether a compiled edit has been heard yet.
  function tick() {
    const line = composer.UTF8ToString(composer._compose_status_line());
    element('status').textContent = playing ? line : '';
    if (waitingSwap >= 0 && composer._compose_swaps() > waitingSwap &&
        composer._compose_heard_ticks() >= composer._compose_swap_tick()) {
      const ms = Math.round(performance.now() - editAt);
      element('loop').textContent = `The last edit was heard ${ms} ms after its last key press.`;
      element('loop').dataset.ms = String(ms);
      waitingSwap = -1;
    }
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  async function start(module) {
    composer = module;
    composer._compose_prepare();
    for (const name of fileNames) {
      const response = await fetch(`song/${name}`);
      if (!response.ok) throw new Error(`song/${name}: ${response.status}`);
      texts[name] = await response.text();
      putFile(name);
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.textContent = name;
      tab.dataset.file = name;
      tab.setAttribute('role', 'tab');
      tab.addEventListener('click', () => showTab(name));
      element('tabs').append(tab);
    }
    element('text').disabled = false;
    element('save-source').disabled = false;
    showTab(open);
    compile();
    setInterval(tick, 100);
  }

  element('text').addEventListener('input', edited);
  element('text').addEventListener('scroll', () => {
    element('gutter').scrollTop = element('text').scrollTop;
  });
  element('play').addEventListener('click', () => {
    if (playing) {
      composer._compose_stop();
      playing = false;
      element('play').textContent = 'Play';
      return;
    }
    if (timer) compile();
    const entry = Math.max(0, Math.floor(Number(element('entry').value) || 0));
    if (!composer._compose_play_from(entry)) {
      say('This browser gives the page no sound.');
      return;
    }
    playing = true;
    element('play').textContent = 'Stop';
  });
  element('save-module').addEventListener('click', () => {
    const at = composer._compose_module();
    const bytes = composer.HEAPU8.slice(at, at + composer._compose_module_bytes());
    download(new Blob([bytes], {type: 'application/octet-stream'}), 'song.fc14');
  });
  element('save-source').addEventListener('click', () => {
    download(new Blob([texts[open]], {type: 'text/plain'}), open);
  });

  if (window.pageFromDisk) return;
  createComposeModule().then(start).catch((error) => say('The page could not be loaded: ' + error));
})();
