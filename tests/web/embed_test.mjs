// The page's programs are scripts with their WebAssembly inside as a string (embed_wasm.mjs):
// every byte must come back as it was, and a script read in another character set must say so.

import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import vm from "node:vm";

import { kRoot } from "./page_session.mjs";

const kEmbed = path.join(kRoot, "src/web/embed_wasm.mjs");
const kBuild = path.join(kRoot, "build-web");

// Runs the script `text` as a page would, and gives what `factory`.wasmBinary() reads back.
function ReadBack(text, factory) {
  const context = vm.createContext({});
  vm.runInContext(text, context);
  return Buffer.from(vm.runInContext(factory + ".wasmBinary()", context));
}

// The same bytes, or where the first difference is.
function AssertSameBytes(actual, expected, what) {
  const length = Math.min(actual.length, expected.length);
  let at = 0;
  while (at < length && actual[at] === expected[at]) ++at;
  assert.ok(at === length && actual.length === expected.length,
            `${what}: ${actual.length} bytes for ${expected.length}, first difference at ${at}`);
}

function Embedded(bytes, factory = "createTestModule") {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lumivant-embed-"));
  try {
    fs.writeFileSync(path.join(folder, "loader.js"), `var ${factory} = function() {};\n`);
    fs.writeFileSync(path.join(folder, "module.wasm"), bytes);
    const out = path.join(folder, "out.js");
    const ran = spawnSync(process.execPath, [kEmbed, factory, path.join(folder, "loader.js"),
                                             path.join(folder, "module.wasm"), out],
                          { encoding: "utf8" });
    assert.equal(ran.status, 0, ran.stderr);
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

test("every byte value comes back as it was, alone, in runs and beside the escaped ones", () => {
  const every = Array.from({ length: 256 }, (_, byte) => byte);
  const cases = [
    ["each byte once", every],
    ["each byte twice in a row", every.flatMap((byte) => [byte, byte])],
    ["each byte after a backslash", every.flatMap((byte) => [0x5c, byte])],
    ["line ends and quotes together", [0x0d, 0x0a, 0x22, 0x5c, 0x0a, 0x0d, 0x00, 0x5c, 0x5c]],
    ["nothing", []],
  ];
  for (const [name, values] of cases) {
    const bytes = Uint8Array.from(values);
    const script = Embedded(bytes).toString("utf8");
    AssertSameBytes(ReadBack(script, "createTestModule"), bytes, name);
  }
});

test("a script read in another character set than UTF-8 says so", () => {
  const script = Embedded(Uint8Array.from([0x00, 0x61, 0x80, 0xff])).toString("latin1");
  assert.throws(() => ReadBack(script, "createTestModule"), /out\.js was not read as UTF-8/);
});

test("the site's programs hold their WebAssembly byte for byte", () => {
  for (const [script, factory, wasm] of [
    ["site/lumivant.js", "createLumivant", "page/lumivant_loader.wasm"],
    ["site/kit/lumivant_kit.js", "createLumivantKit", "kit/lumivant_kit_loader.wasm"],
  ]) {
    const text = fs.readFileSync(path.join(kBuild, script), "utf8");
    AssertSameBytes(ReadBack(text, factory), fs.readFileSync(path.join(kBuild, wasm)), script);
  }
});
