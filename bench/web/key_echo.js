// The least a page can do with a key: show it in a <pre>.
"use strict";
const out = document.getElementById("out");
const keys = document.getElementById("keys");
keys.addEventListener("keydown", (event) => {
  event.preventDefault();
  if (event.key.length === 1) out.textContent += event.key;
  else if (event.key === "Backspace") out.textContent = out.textContent.slice(0, -1);
});
keys.focus();
