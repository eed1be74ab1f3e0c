// Makes one classic script of emscripten's loader and its WebAssembly: the loader, then the
// WebAssembly as a string of one character per byte (U+0000 to U+00FF, written in UTF-8),
// which gzip packs to about 4 per cent over the bytes themselves where base64 costs about 30.
// A page opened from disk loads it like any script of its folder; nothing is fetched. The
// bytes are read back by FACTORY.wasmBinary(), FACTORY being the loader's EXPORT_NAME, and
// handed to the factory as its wasmBinary.
//
//   node embed_wasm.mjs FACTORY LOADER.js MODULE.wasm OUT.js

import fs from "node:fs";
import path from "node:path";

const [factory, loaderFile, wasmFile, outFile] = process.argv.slice(2);
if (!/^[A-Za-z_$][A-Za-z0-9_$]*$/.test(factory || "") || !outFile) {
  console.error("usage: node embed_wasm.mjs FACTORY LOADER.js MODULE.wasm OUT.js");
  process.exit(2);
}
const loader = fs.readFileSync(loaderFile, "utf8");
const bytes = fs.readFileSync(wasmFile);

// Only what a string literal cannot hold as itself is escaped: the quote, the backslash and the
// line ends. NUL stays as it is (a string literal may hold it), since escaping WebAssembly's
// many zero bytes would cost 5 per cent more after gzip.
let text = "";
for (const byte of bytes) {
  if (byte === 0x22 || byte === 0x5c) text += "\\" + String.fromCharCode(byte);
  else if (byte === 0x0a || byte === 0x0d) {
    text += "\\x" + byte.toString(16).padStart(2, "0");
  } else text += String.fromCharCode(byte);
}

// The byte count is checked when the string is read back: a script read in another character
// set than UTF-8 gives other characters, and the page then says so instead of failing later.
const name = path.basename(outFile);
const reader = `
${factory}.wasmBinary = () => {
  const text = "${text}";
  if (text.length !== ${bytes.length}) {
    throw new Error(${JSON.stringify(name + " was not read as UTF-8")});
  }
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
};
`;
fs.writeFileSync(outFile, loader + reader);
