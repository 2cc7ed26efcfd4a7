// Editing the composing page as a person would, for its check and its measuring script: the
// open file grown by comment lines, keys typed into a comment of its own, and a paste of comment
// lines through the clipboard (the page's context must grant clipboard-read and clipboard-write).
// Comments change no note: the song compiled after any of them is the one before.

// The open file grown to `lines` lines by comments appended to it, as one change of the editor
// (a paste would make the same); the cursor at the end of a line in the middle. Gives the count.
export function growSource(page, lines) {
  return page.locator('#editor .CodeMirror').evaluate((editor, n) => {
    const cm = editor.CodeMirror, doc = cm.getDoc();
    let text = '';
    for (let i = doc.lineCount(); i < n; ++i) text += `# line ${i}\n`;
    doc.replaceRange(text, {line: doc.lineCount(), ch: 0});
    const middle = Math.floor(doc.lineCount() / 2);
    doc.setCursor({line: middle, ch: doc.getLine(middle).length});
    cm.focus();
    return doc.lineCount();
  }, lines);
}

// `count` keys, a line of comment at a time: Enter, then "# x", more x, and a Backspace, with
// `gapMs` between keys (less than the page's pause before a compile).
export async function typeComment(page, count, gapMs = 40) {
  const line = ['Enter', '#', ' ', 'x', 'x', 'x', 'x', 'x', 'x', 'Backspace'];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press(line[i % line.length]);
    await page.waitForTimeout(gapMs);
  }
}

// About `bytes` bytes of comment lines pasted at the end of the open file with Control+V.
export async function pasteComments(page, bytes) {
  const line = (i) => `# pasted line ${String(i).padStart(6, '0')} of many\n`;
  const text = Array.from({length: Math.ceil(bytes / line(0).length)}, (_, i) => line(i)).join('');
  await page.locator('#editor .CodeMirror').evaluate((editor, pasted) => {
    const doc = editor.CodeMirror.getDoc();
    doc.setCursor({line: doc.lineCount(), ch: 0});
    editor.CodeMirror.focus();
    return navigator.clipboard.writeText(pasted);
  }, text);
  await page.keyboard.press('Control+V');
  return text.length;
}
