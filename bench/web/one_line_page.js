// Starts the one-line program and shows what it writes, as LUMIVANT's page loads its program.
"use strict";
const script = document.createElement("script");
script.src = "one_line.js";
script.addEventListener("load", () => {
  const create = window.createOneLine;
  create({ wasmBinary: create.wasmBinary(),
           print: (line) => { document.getElementById("out").textContent += line + "\n"; } });
});
document.body.append(script);
