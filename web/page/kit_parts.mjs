// The kit beside the console: a part of the page for each form of the kit (the subcommands
// dof, aperture, stack, card, blur, flash and chart), all in one section, and run(argv) for a
// command line. The kit's scripts, its style and its module are loaded when a form is first shown or
// run() first called, never at the console's start. The address names the part shown: no
// fragment (or "#console") is the console, "#dof?focal=50&..." a form and its values, which the
// kit writes as they change.

// The forms in the order of the navigation, with the titles the kit gives them.
export const kKitForms = [
  ["dof", "Depth of field"],
  ["aperture", "Required aperture"],
  ["stack", "Focus stack"],
  ["card", "Lens card"],
  ["blur", "Background blur"],
  ["flash", "Flash"],
  ["chart", "Guide-number chart"],
];
const kFormNames = new Set(kKitForms.map(([name]) => name));

// The form a fragment names ("#stack?near=0.5"), or null.
export function KitFormOf(hash) {
  const match = /^#([a-z]+)(?:\?|$)/.exec(hash || "");
  return match && kFormNames.has(match[1]) ? match[1] : null;
}

function LoadScript(url) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = url;
    script.addEventListener("load", resolve);
    script.addEventListener("error", () => reject(new Error("cannot load " + url)));
    document.head.append(script);
  });
}

function LoadStyle(url) {
  return new Promise((resolve, reject) => {
    const link = document.createElement("link");
    link.rel = "stylesheet";
    link.href = url;
    link.addEventListener("load", resolve);
    link.addEventListener("error", () => {
      link.remove();
      reject(new Error("cannot load " + url));
    });
    document.head.append(link);
  });
}

// Once: a load that failed (offline before the site was kept) is tried again next time.
function Once(load) {
  let loading = null;
  return () => {
    if (loading === null) {
      loading = load();
      loading.catch(() => {
        loading = null;
      });
    }
    return loading;
  };
}

export class KitParts {
  // `parts`: the page's Parts; `section`: the section the forms stand in.
  constructor(parts, section) {
    this.parts = parts;
    this.section = section;
    this.controller = null;
    // The fragment to open when its form is next shown (a link, or the address changed).
    this.pending = null;
    this.loadRun = Once(() => LoadScript("kit/kit_run.js"));
    const loadFormsScript = Once(() => this.loadRun().then(() => LoadScript("kit/kit_forms.js")));
    const loadStyle = Once(() => LoadStyle("kit/kit.css"));
    this.loadForms = Once(() => Promise.all([
      loadFormsScript(), loadStyle(),
      // The module itself, alongside the forms' own files.
      this.loadRun().then(() => window.lumivantKit.load()),
    ]).then(() => {
      this.controller = window.lumivantKit.mountKit(this.section, {});
      return this.controller;
    }));
    for (const [name, title] of kKitForms) parts.add(name, title, section);
    parts.area.addEventListener("part-shown", (event) => this.shown(event.detail));
    window.addEventListener("hashchange", () => this.follow(location.hash));
  }

  // What run(argv) of the page's hook gives: {status, stdout, stderr}, as the program gives.
  run(argv) {
    return this.loadRun().then(() => window.lumivantKit.run(argv));
  }

  // The part an address names: a form of the kit, or the console.
  follow(hash) {
    const form = KitFormOf(hash);
    if (form) {
      this.pending = hash;
      this.parts.show(form);
    } else if (hash === "" || hash === "#" || hash === "#console") {
      this.parts.show("console");
    }
  }

  shown(name) {
    if (!kFormNames.has(name)) {
      this.pending = null;
      if (this.controller) this.controller.hide();
      // The console's address is the page's own, without a fragment.
      if (location.hash !== "") history.replaceState(null, "", location.pathname + location.search);
      return;
    }
    const hash = KitFormOf(this.pending) === name ? this.pending : null;
    this.pending = null;
    this.section.querySelector(".kit-failure")?.remove();
    this.section.setAttribute("aria-busy", "true");
    this.loadForms().then((controller) => {
      this.section.removeAttribute("aria-busy");
      // Another part since: that one is shown, not this.
      if (this.parts.current !== name) return;
      if (hash) controller.open(hash);
      else controller.show(name);
    }, (error) => {
      this.section.removeAttribute("aria-busy");
      if (this.parts.current !== name) return;
      const failure = document.createElement("p");
      failure.className = "kit-failure";
      failure.setAttribute("role", "alert");
      failure.textContent = "The kit cannot be loaded here (" + error.message +
                            "): the page needs its own folder's files, as when first opened.";
      this.section.prepend(failure);
    });
  }
}
