// The kit's one entry point: run(argv) runs a command line of LUMIVANT's subcommands (the words
// after the program's name) in the page, by the program's own code, and resolves to
// {status, stdout, stderr} as the program run with those words in a UTF-8 locale gives them.
// The kit's module (lumivant_kit.js, beside this script) is loaded at the first run, not
// before: the console starts without it. It is an instance of its own, apart from the
// console's, so a run never calls into the console's program while it waits for a key.
"use strict";

(() => {
  const kit = (window.lumivantKit = window.lumivantKit || {});
  // Where this script came from: the module lies beside it.
  const moduleUrl = new URL("lumivant_kit.js", document.currentScript.src).href;
  let loading = null;

  function loadScript(url) {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = url;
      script.addEventListener("load", resolve);
      script.addEventListener("error", () => reject(new Error("cannot load " + url)));
      document.head.append(script);
    });
  }

  // The module, loaded and started once; a failed load is tried again at the next run.
  function load() {
    if (loading === null) {
      loading = (async () => {
        if (typeof window.createLumivantKit !== "function") await loadScript(moduleUrl);
        const create = window.createLumivantKit;
        return create({ wasmBinary: create.wasmBinary() });
      })();
      loading.catch(() => {
        loading = null;
      });
    }
    return loading;
  }

  const encoder = new TextEncoder();
  const decoder = new TextDecoder("utf-8");

  function output(module, stream) {
    const start = module._lumivant_kit_output(stream);
    const size = module._lumivant_kit_output_size(stream);
    return decoder.decode(module.HEAPU8.subarray(start, start + size));
  }

  // A command line holds words, and no word a NUL (which ends a word of the program's).
  function checkedWords(argv) {
    if (!Array.isArray(argv)) throw new TypeError("run(argv): argv must be an array of words");
    for (const word of argv) {
      if (typeof word !== "string") throw new TypeError("run(argv): every word must be a string");
      if (word.includes("\0")) throw new TypeError("run(argv): a word cannot hold a NUL character");
    }
    return argv;
  }

  // The words, each ended by a NUL, written into the module's memory in one encoding (a
  // character of UTF-16 is at most 3 bytes of UTF-8).
  function runIn(module, argv) {
    const text = argv.map((word) => word + "\0").join("");
    const room = text.length * 3;
    const buffer = module._malloc(Math.max(room, 1));
    try {
      const size = encoder.encodeInto(text, module.HEAPU8.subarray(buffer, buffer + room)).written;
      const status = module._lumivant_kit_run(buffer, size);
      return { status, stdout: output(module, 1), stderr: output(module, 2) };
    } finally {
      module._free(buffer);
    }
  }

  kit.run = async (argv) => {
    const words = checkedWords(argv);
    return runIn(await load(), words);
  };
  // Loads the module ahead of the first run, for a page that knows the kit is about to be used.
  kit.load = () => load().then(() => undefined);
})();
