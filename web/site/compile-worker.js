// The composing page's worker: compiles the song with the song compiler (compile-module.js) off
// the page's thread, which draws the page and refills its sound. Messages from the page, answered
// in the order they came: {file, text} replaces a file of the song, {compile} compiles it and
// answers {compile, errors, unlisted, image}: the error lines (the last one "and N more errors"
// when `unlisted` N is not 0), and the module's bytes when there are none. The module loads once;
// messages that come before it are answered once it is there, and {failed} says why it could not.
'use strict';
importScripts('compile-module.js');

const compiler = createCompileModule();
compiler.catch((error) => postMessage({failed: String(error)}));

function handle(module, message) {
  if (message.file !== undefined) {
    const bytes = new TextEncoder().encode(`${message.file}\0${message.text}`);
    module.HEAPU8.set(bytes, module._compile_text_buffer(bytes.length));
    module._compile_put_file();
    return;
  }
  const count = module._compile_song();
  const errors = [];
  for (let i = 0; i < count; ++i) errors.push(module.UTF8ToString(module._compile_error(i)));
  const at = module._compile_image(), size = module._compile_image_bytes();
  const image = module.HEAPU8.slice(at, at + size).buffer;
  postMessage({compile: message.compile, errors, unlisted: module._compile_unlisted(), image},
              [image]);
}

onmessage = (event) => {
  compiler.then((module) => handle(module, event.data));
};
