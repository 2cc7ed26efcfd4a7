// Shared by the pages that load a program (index, player and compose), run at the end of their
// body: opened straight from the disk (file:), a browser refuses to fetch the program and the
// song, so the page says so in one line at its top, with how to serve it, and sets
// window.pageFromDisk for the page's own script, which then loads nothing.
'use strict';
window.pageFromDisk = location.protocol === 'file:';
if (window.pageFromDisk) {
  const line = document.createElement('p');
  line.id = 'served';
  line.setAttribute('role', 'alert');
  line.textContent = 'This page must be served: run "python3 -m http.server" in its folder, ' +
    'then open http://localhost:8000/';
  document.body.prepend(line);
}
