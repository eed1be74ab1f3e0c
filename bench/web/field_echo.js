// The least a page can do with a key typed in a text field: the browser edits the field, and
// the page shows its value in a <pre>.
"use strict";
const out = document.getElementById("out");
const keys = document.getElementById("keys");
keys.addEventListener("input", () => {
  out.textContent = keys.value;
});
keys.focus();
