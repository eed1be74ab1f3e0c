// Makes the kit's one classic script: emscripten's loader, then its WebAssembly as a string of
// one character per byte (U+0000 to U+00FF, written in UTF-8), which gzip packs to about 4 per
// cent over the bytes themselves where base64 costs about 30. A page opened from disk loads it
// like any script of its folder; nothing is fetched.
//
//   node embed_wasm.mjs LOADER.js MODULE.wasm OUT.js

import fs from "node:fs";

const [loaderFile, wasmFile, outFile] = process.argv.slice(2);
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
const reader = `
createLumivantKit.wasmBinary = () => {
  const text = "${text}";
  if (text.length !== ${bytes.length}) {
    throw new Error("the kit's script was not read as UTF-8");
  }
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
};
`;
fs.writeFileSync(outFile, loader + reader);
