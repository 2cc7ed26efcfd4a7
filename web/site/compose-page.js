// The composing page: the intro's song source (song/*.fcs, one tab a file) in an editor
// (CodeMirror, which lays out only the lines in view, so that a key costs the same in a file of
// any length). After a short pause in typing the files that changed go to the page's worker
// (compile-worker.js), which compiles them off this thread: this thread draws the page and
// refills the sound, and does no work per key that grows with the file. Errors are listed as the
// compiler gives them ("file:line: message") and marked at their lines, and the song that was
// playing goes on; a module without errors goes to the page's program (compose_page.cpp) and is
// heard from the same entry and tick on; the page says how long after the last key press it was
// heard. "Save module" downloads the compiled module, "Save source" the open file.
'use strict';
(function () {
  const element = (id) => document.getElementById(id);
  const fileNames = ['song.fcs', 'instruments.fcs', 'patterns.fcs'];
  const pauseMs = 300;  // the pause in typing that compiles
  const docs = {};      // the editor's document of each file
  const changed = new Set();  // files edited since they last went to the worker
  let editor = null;
  let composer = null;
  let worker = null;
  let open = fileNames[0];
  let marked = [];      // [{doc, handle}]: the lines the last compile's errors mark
  let timer = 0;
  let playing = false;
  let lastKey = 0;      // when the text last changed
  let asked = 0;        // compiles asked of the worker
  let answered = 0;     // and answered
  const askedAt = new Map();  // compile -> when the last key before it was pressed
  const waiting = [];   // [{compile, done}]: callers waiting for a compile's answer
  let starting = false; // Play waits for what is written to be compiled
  let waitingSwap = -1; // swaps seen when a compile during playback succeeded
  let editAt = 0;

  function say(text) {
    element('message').textContent = text;
    element('message').hidden = !text;
  }

  function showTab(name) {
    open = name;
    editor.swapDoc(docs[name]);
    document.querySelectorAll('#tabs button').forEach((b) => {
      b.setAttribute('aria-selected', String(b.dataset.file === name));
    });
  }

  function goTo(file, line) {
    if (file !== open && docs[file]) showTab(file);
    const doc = docs[open];
    const at = Math.min(line, doc.lineCount()) - 1;
    doc.setSelection({line: at, ch: 0}, {line: at, ch: doc.getLine(at).length});
    editor.scrollIntoView({line: at, ch: 0}, editor.defaultTextHeight() * 4);
    editor.focus();
  }

  // The files edited since, then a compile: resolves once the worker has answered it.
  function compile() {
    clearTimeout(timer);
    timer = 0;
    for (const name of changed) worker.postMessage({file: name, text: docs[name].getValue()});
    changed.clear();
    const compile = ++asked;
    worker.postMessage({compile});
    askedAt.set(compile, lastKey);
    return new Promise((done) => waiting.push({compile, done}));
  }

  // Waits for what is written to be compiled: a compile asked now if an edit waits for one.
  function compiled() {
    if (timer || changed.size) return compile();
    if (answered === asked) return Promise.resolve();
    return new Promise((done) => waiting.push({compile: asked, done}));
  }

  function mark(errors) {
    for (const {doc, handle} of marked) doc.removeLineClass(handle, 'wrap', 'bad');
    marked = [];
    for (const {file, line} of errors) {
      const doc = docs[file];
      if (!doc || line < 1 || line > doc.lineCount()) continue;
      marked.push({doc, handle: doc.addLineClass(line - 1, 'wrap', 'bad')});
    }
  }

  // The worker's answer: its errors listed and marked, or its module taken as the song.
  function answer({compile, errors, unlisted, image}) {
    answered = compile;
    let count = errors.length - (unlisted ? 1 : 0);  // the last line may count the rest
    if (count === 0) {
      const bytes = new Uint8Array(image);
      composer.HEAPU8.set(bytes, composer._compose_module_buffer(bytes.length));
      const refusals = composer._compose_take();
      errors = [];
      for (let i = 0; i < refusals; ++i) errors.push(composer.UTF8ToString(composer._compose_error(i)));
      count = errors.length;
    }
    const located = [];
    const list = element('errors');
    list.replaceChildren();
    errors.forEach((text, i) => {
      const item = document.createElement('li');
      item.textContent = text;
      const m = /^([^:]+):(\d+): /.exec(text);
      if (m) {
        located.push({file: m[1], line: Number(m[2])});
        item.addEventListener('click', () => goTo(m[1], Number(m[2])));
      } else if (i === count) {
        item.className = 'more';
      }
      list.append(item);
    });
    mark(located);
    const total = count + unlisted;
    element('state').textContent = total
      ? `${total === 1 ? 'an error' : total + ' errors'}: the song plays on as it was`
      : `compiled: ${composer._compose_module_bytes()} bytes`;
    element('save-module').disabled = composer._compose_module_bytes() === 0;
    element('play').disabled = composer._compose_module_bytes() === 0;
    if (!total && playing) {
      waitingSwap = composer._compose_swaps();
      editAt = askedAt.get(compile);
    }
    askedAt.delete(compile);
    while (waiting.length && waiting[0].compile <= compile) waiting.shift().done();
  }

  function edited(doc) {
    for (const name of fileNames) if (docs[name] === doc) changed.add(name);
    lastKey = performance.now();
    clearTimeout(timer);
    timer = setTimeout(compile, pauseMs);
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
    worker = new Worker('compile-worker.js');
    worker.onmessage = (event) => {
      if (event.data.failed) say('The page could not be loaded: ' + event.data.failed);
      else answer(event.data);
    };
    worker.onerror = (event) => say('The page could not be loaded: ' + event.message);
    editor = CodeMirror(element('editor'), {lineNumbers: true, indentUnit: 2, tabSize: 8,
                                            viewportMargin: 20, readOnly: true});
    for (const name of fileNames) {
      const response = await fetch(`song/${name}`);
      if (!response.ok) throw new Error(`song/${name}: ${response.status}`);
      docs[name] = CodeMirror.Doc(await response.text());
      docs[name].on('change', edited);
      changed.add(name);
      const tab = document.createElement('button');
      tab.type = 'button';
      tab.textContent = name;
      tab.dataset.file = name;
      tab.setAttribute('role', 'tab');
      tab.addEventListener('click', () => showTab(name));
      element('tabs').append(tab);
    }
    showTab(open);
    editor.setOption('readOnly', false);
    element('save-source').disabled = false;
    compile();
    setInterval(tick, 100);
  }

  element('play').addEventListener('click', async () => {
    if (playing) {
      composer._compose_stop();
      playing = false;
      element('play').textContent = 'Play';
      return;
    }
    if (starting) return;
    starting = true;
    await compiled();  // what is written plays
    starting = false;
    if (composer._compose_module_bytes() === 0) return;
    const entry = Math.max(0, Math.floor(Number(element('entry').value) || 0));
    if (!composer._compose_play_from(entry)) {
      say('This browser gives the page no sound.');
      return;
    }
    playing = true;
    element('play').textContent = 'Stop';
  });
  element('save-module').addEventListener('click', async () => {
    await compiled();
    const at = composer._compose_module();
    const bytes = composer.HEAPU8.slice(at, at + composer._compose_module_bytes());
    download(new Blob([bytes], {type: 'application/octet-stream'}), 'song.fc14');
  });
  element('save-source').addEventListener('click', () => {
    download(new Blob([docs[open].getValue()], {type: 'text/plain'}), open);
  });

  if (window.pageFromDisk) {
    element('state').hidden = true;  // nothing is loading: the line at the top says why
    return;
  }
  createComposeModule().then(start).catch((error) => say('The page could not be loaded: ' + error));
})();
