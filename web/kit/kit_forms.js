// The kit's forms: one per subcommand, its arguments and options as labelled fields. A form
// only builds the words of a command line and shows what run() gives back for them: the table
// from the CSV, the picture from the SVG, the printout's text, downloads in every format, and
// the program's own message beside the field it refuses. It needs a container and run(), and
// nothing else of the page.
//
//   const kit = lumivantKit.mountKit(container, { run, storage, fragment, form, parameters });
"use strict";

(() => {
  const kit = (window.lumivantKit = window.lumivantKit || {});

  // --- The forms ------------------------------------------------------------------------------

  const kUnits = [["m", "Metres"], ["cm", "Centimetres"], ["mm", "Millimetres"], ["ft", "Feet"],
                  ["in", "Inches"]];
  const kStops = [["1", "Full stops"], ["2", "Half stops"], ["3", "Third stops"]];
  const kPapers = [["a4", "A4 landscape"], ["letter", "Letter landscape"]];
  // The program's own choice where no sensor and no circle are given.
  const kNoSensor = "";

  const number = (key, label, start, names) => ({ key, label, kind: "number", start, names });
  const unitField = { key: "unit", label: "Unit", kind: "select", start: "m", choices: kUnits,
                      names: ["--unit", "unknown unit"] };
  const sensorField = { key: "sensor", label: "Sensor", kind: "sensor", start: "full-frame",
                        names: ["--sensor", "unknown sensor"] };
  // A frame of its own size instead of a named sensor: --sensor WxH, its sides in fields that
  // are shown only when it is chosen.
  const kFrame = "frame";
  const isFrame = (values) => values.sensor === kFrame;
  const frameFields = [
    { ...number("frameWidth", "Frame width (mm)", "36", []), shownWhen: isFrame },
    { ...number("frameHeight", "Frame height (mm)", "24", []), shownWhen: isFrame },
  ];
  const circleField = { key: "coc", label: "Circle of confusion (mm)", kind: "number", start: "",
                        optional: true, names: ["--coc"],
                        hint: "instead of the sensor's; empty for the sensor's own" };
  const stopsField = { key: "stops", label: "Stops", kind: "select", start: "3", choices: kStops,
                       names: ["--stops"] };
  const markedField = { key: "marked", label: "Marked f-numbers", kind: "check", start: true,
                        names: [] };
  const thinField = { key: "thin", label: "Thin-lens model", kind: "check", start: false,
                      names: [] };
  const diffractionField = { key: "diffraction", label: "Diffraction", kind: "check",
                             start: false, names: [],
                             hint: "the Airy disc against the circle of confusion" };

  function unitWords(values) {
    return ["--unit", values.unit];
  }

  function circleWords(values) {
    const words = [];
    if (isFrame(values)) words.push("--sensor", values.frameWidth + "x" + values.frameHeight);
    else if (values.sensor !== kNoSensor) words.push("--sensor", values.sensor);
    if (values.coc !== "") words.push("--coc", values.coc);
    return words;
  }

  function chartWords(values) {
    const words = ["--stops", values.stops];
    if (values.marked) words.push("--marked");
    if (values.thin) words.push("--thin-lens");
    return words;
  }

  function flagWords(values, ...names) {
    const flags = { marked: "--marked", thin: "--thin-lens", diffraction: "--diffraction" };
    return names.filter((name) => values[name]).map((name) => flags[name]);
  }

  // Each form: its name (the subcommand's), its title, its fields with their starting values,
  // the words its values make, and whether the subcommand draws a picture.
  const kForms = [
    {
      name: "dof", title: "Depth of field", picture: true,
      fields: [number("focal", "Focal length (mm)", "50", ["FOCAL"]),
               number("widest", "Widest f-number", "1.8", ["WIDEST"]),
               number("smallest", "Smallest f-number", "22", ["SMALLEST"]),
               number("distance", "Distance", "3", ["DISTANCE"]),
               unitField, sensorField, ...frameFields, circleField, stopsField, markedField, thinField,
               diffractionField],
      words: (v) => ["dof", v.focal, v.widest, v.smallest, v.distance, ...unitWords(v),
                     ...circleWords(v), ...chartWords(v), ...flagWords(v, "diffraction")],
    },
    {
      name: "aperture", title: "Required aperture", picture: false,
      fields: [number("focal", "Focal length (mm)", "50", ["FOCAL"]),
               number("near", "Near limit", "1.5", ["NEAR"]),
               number("far", "Far limit", "3", ["FAR"]),
               unitField, sensorField, ...frameFields, circleField,
               { ...markedField, hint: "the marked third stop to set" }, thinField,
               diffractionField],
      words: (v) => ["aperture", v.focal, v.near, v.far, ...unitWords(v), ...circleWords(v),
                     ...flagWords(v, "marked", "thin", "diffraction")],
    },
    {
      name: "stack", title: "Focus stack", picture: true,
      fields: [number("focal", "Focal length (mm)", "100", ["FOCAL"]),
               number("fnumber", "F-number", "8", ["F-NUMBER"]),
               number("near", "Near limit", "0.5", ["NEAR"]),
               { ...number("far", "Far limit", "1", ["FAR"]), optional: true,
                 hint: "empty for infinity" },
               unitField, sensorField, ...frameFields, circleField,
               { key: "overlap", label: "Overlap (%)", kind: "number", start: "", optional: true,
                 names: ["--overlap"], hint: "of each zone's depth, 0 to 90; empty for none" },
               diffractionField],
      words: (v) => ["stack", v.focal, v.fnumber, v.near, ...(v.far === "" ? [] : [v.far]),
                     ...unitWords(v), ...circleWords(v),
                     ...(v.overlap === "" ? [] : ["--overlap", v.overlap]),
                     ...flagWords(v, "diffraction")],
    },
    {
      name: "card", title: "Lens card", picture: true, printable: true,
      fields: [number("focal", "Focal length (mm)", "50", ["FOCAL"]),
               number("widest", "Widest f-number", "1.8", ["WIDEST"]),
               number("smallest", "Smallest f-number", "22", ["SMALLEST"]),
               { key: "distances", label: "Distances", kind: "list", start: "1 2 3 5 10",
                 names: ["DISTANCE", "expects", "at most"], hint: "one to 20, apart by spaces" },
               unitField, sensorField, ...frameFields, circleField, stopsField, markedField, thinField,
               diffractionField,
               { key: "paper", label: "Paper", kind: "select", start: "a4", choices: kPapers,
                 names: ["--paper", "unknown paper"] }],
      words: (v) => ["card", v.focal, v.widest, v.smallest, ...listWords(v.distances),
                     ...unitWords(v), ...circleWords(v), ...chartWords(v),
                     ...flagWords(v, "diffraction")],
      // The paper is the picture's alone.
      pictureWords: (v) => ["--paper", v.paper],
    },
    {
      name: "blur", title: "Background blur", picture: false,
      fields: [number("focal", "Focal length (mm)", "85", ["FOCAL"]),
               number("fnumber", "F-number", "1.8", ["F-NUMBER"]),
               number("subject", "Subject distance", "2", ["SUBJECT"]),
               { ...number("background", "Background distance", "10", ["BACKGROUND"]),
                 optional: true, hint: "empty for infinity" },
               unitField, sensorField, ...frameFields, circleField],
      words: (v) => ["blur", v.focal, v.fnumber, v.subject,
                     ...(v.background === "" ? [] : [v.background]), ...unitWords(v),
                     ...circleWords(v)],
    },
    {
      name: "flash", title: "Flash", picture: false,
      fields: [number("speed", "Film speed (ASA) of the table", "400", ["--film-speed"]),
               { key: "units", label: "Flash units", kind: "units",
                 start: [{ description: "main", guide: "80", speed: "100" },
                         { description: "fill", guide: "40", speed: "25" }],
                 names: ["unit", "DESCRIPTION", "GUIDE", "ASA", "at most"] }],
      words: (v) => ["flash", "--film-speed", v.speed,
                     ...v.units.map((unit) => unit.description + ":" + unit.guide + ":" + unit.speed)],
    },
    {
      name: "chart", title: "Guide-number chart", picture: false,
      fields: [{ key: "description", label: "Flash unit's description", kind: "text",
                 start: "main", names: ["DESCRIPTION"] },
               number("guide", "Guide number", "80", ["GUIDE"]),
               number("speed", "Film speed (ASA) of the guide number", "100", ["ASA"])],
      words: (v) => ["chart", v.description, v.guide, v.speed],
    },
  ];
  const kMostUnits = 10;

  function listWords(text) {
    return text.split(/[\s,;]+/).filter((word) => word !== "");
  }

  kit.forms = kForms.map((form) => ({ name: form.name, title: form.title }));

  // --- Words as a shell takes them --------------------------------------------------------

  function shellWord(word) {
    if (/^[A-Za-z0-9_.,:\/=+@%-]+$/.test(word)) return word;
    return "'" + word.replaceAll("'", "'\\''") + "'";
  }

  kit.commandText = (words) => ["lumivant", ...words].map(shellWord).join(" ");

  // --- The address and the browser's storage -------------------------------------------------

  // "#dof?focal=50&widest=1.8...": the form shown and its values.
  function valuesToParameters(form, values) {
    const parameters = new URLSearchParams();
    for (const field of form.fields) {
      const value = values[field.key];
      if (field.shownWhen && !field.shownWhen(values)) continue;
      if (field.kind === "check") parameters.set(field.key, value ? "1" : "0");
      else if (field.kind === "units") {
        for (const unit of value) {
          parameters.append("unit", unit.description + ":" + unit.guide + ":" + unit.speed);
        }
      } else parameters.set(field.key, value);
    }
    return parameters;
  }

  function parametersToValues(form, parameters, base) {
    const values = { ...base };
    for (const field of form.fields) {
      if (field.kind === "units") {
        const units = parameters.getAll("unit").slice(0, kMostUnits).map((word) => {
          const parts = word.split(":");
          const speed = parts.length > 2 ? parts.pop() : "";
          const guide = parts.length > 1 ? parts.pop() : "";
          return { description: parts.join(":"), guide, speed };
        });
        if (units.length > 0) values.units = units;
      } else if (parameters.has(field.key)) {
        const value = parameters.get(field.key);
        values[field.key] = field.kind === "check" ? value === "1" : value;
      }
    }
    return values;
  }

  kit.parseFragment = (hash) => {
    const match = /^#?([a-z]+)(?:\?(.*))?$/.exec(hash || "");
    const form = match && kForms.find((known) => known.name === match[1]);
    if (!form) return null;
    return { form: form.name, parameters: new URLSearchParams(match[2] || "") };
  };

  function startValues(form) {
    const values = {};
    for (const field of form.fields) {
      values[field.key] = Array.isArray(field.start) ? field.start.map((unit) => ({ ...unit }))
                                                     : field.start;
    }
    return values;
  }

  // The last values of a form, kept as the user leaves them; storage that cannot be used
  // (private windows, a full quota) only means that nothing is remembered.
  const kStorageKey = "lumivant.kit.";

  function storedValues(storage, form) {
    try {
      const text = storage && storage.getItem(kStorageKey + form.name);
      if (!text) return null;
      return parametersToValues(form, new URLSearchParams(JSON.parse(text)), startValues(form));
    } catch (error) {
      return null;
    }
  }

  function storeValues(storage, form, values) {
    try {
      if (storage) {
        storage.setItem(kStorageKey + form.name,
                        JSON.stringify(valuesToParameters(form, values).toString()));
      }
    } catch (error) {
      // Nothing is remembered.
    }
  }

  // --- Elements -------------------------------------------------------------------------------

  function element(tag, properties = {}, children = []) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(properties)) {
      if (name === "className") made.className = value;
      else if (name === "text") made.textContent = value;
      else made.setAttribute(name, value);
    }
    made.append(...children);
    return made;
  }

  let nextId = 0;
  const newId = (name) => "kit-" + name + "-" + ++nextId;

  // The table's column heads in words; any other field's name with its underscores as blanks.
  const kColumnNames = {
    focus_distance: "Focus distance", unit: "Unit", aperture: "Aperture",
    near_limit: "Near limit", far_limit: "Far limit", hyperfocal_distance: "Hyperfocal distance",
    focal_length_mm: "Focal length (mm)", coc_mm: "Circle of confusion (mm)", frame: "Frame",
    focal_length_in: "Focal length (in)", required_aperture: "Required aperture",
    desired_near_limit: "Near limit", desired_far_limit: "Far limit",
    focal_length: "Focal length", guide_number: "Guide number", film_speed: "Film speed (ASA)",
    light_value: "Light value", correct_guide_number: "Guide number at the table's speed",
    table_film_speed: "Film speed (ASA) of the table", description: "Description", row: "Row",
    f_number: "F-number", overlap_percent: "Overlap (%)", step: "Step",
    airy_disc_mm: "Airy disc (mm)", diffraction_limited: "Diffraction-limited",
    set_f_number: "F-number to set", best_f_number: "F-number of least blur",
    best_blur_mm: "Least blur (mm)", subject_distance: "Subject distance",
    background_distance: "Background distance", blur_mm: "Blur disc (mm)",
    blur_in_cocs: "Blur in circles of confusion", frame_percent: "Share of the frame (%)",
  };

  // Where the CSV leaves a distance empty, it is infinity.
  const kInfiniteWhenEmpty = new Set(["far_limit", "background_distance"]);
  const shownValue = (name, value) =>
      (value === "" && kInfiniteWhenEmpty.has(name) ? "infinity" : value);

  function columnName(name) {
    if (kColumnNames[name]) return kColumnNames[name];
    const words = name.replaceAll("_", " ");
    return words.charAt(0).toUpperCase() + words.slice(1);
  }

  // RFC 4180, as the program writes it.
  function parseCsv(text) {
    const rows = [];
    let row = [];
    let field = "";
    let quoted = false;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (quoted) {
        if (c === '"' && text[i + 1] === '"') {
          field += '"';
          ++i;
        } else if (c === '"') quoted = false;
        else field += c;
      } else if (c === '"') quoted = true;
      else if (c === ",") {
        row.push(field);
        field = "";
      } else if (c === "\r" && text[i + 1] === "\n") {
        row.push(field);
        rows.push(row);
        row = [];
        field = "";
        ++i;
      } else field += c;
    }
    return rows;
  }

  // The CSV as a table. One line is shown as a table of its fields, a name and a value a row;
  // of more lines, a column with one value in every line is said once above the table, so
  // that the table keeps to what changes from line to line. The layout first: the table's
  // shape (its columns, which are constant, the count of lines) and its values in the order of
  // its cells, so that a table of the same shape as the one shown changes only what differs.
  function tableLayout(csv) {
    const [header, ...rows] = parseCsv(csv);
    if (!header) return { header: null, shape: "", values: [] };
    const values = [];
    if (rows.length === 1) {
      header.forEach((name, column) => values.push(shownValue(name, rows[0][column])));
      return { header, rows, constant: null, shape: header.join() + "|1", values };
    }
    const constant = header.map((_, column) => rows.length > 1 &&
                                rows.every((row) => row[column] === rows[0][column]));
    header.forEach((name, column) => {
      if (constant[column] && rows[0][column] !== "") values.push(rows[0][column]);
    });
    for (const row of rows) {
      row.forEach((value, column) => {
        if (!constant[column]) values.push(shownValue(header[column], value));
      });
    }
    const kinds = header.map((_, column) =>
        (constant[column] ? (rows[0][column] === "" ? "e" : "c") : "v")).join("");
    return { header, rows, constant, shape: header.join() + "|" + rows.length + "|" + kinds,
             values };
  }

  // The layout's elements, and its cells in the order of its values.
  function buildTable(layout, caption) {
    const fragment = document.createDocumentFragment();
    const cells = [];
    if (!layout.header) return { fragment, cells };
    const { header, rows, constant, values } = layout;
    const cell = (tag) => {
      const made = element(tag, { text: values[cells.length] });
      cells.push(made);
      return made;
    };
    const table = element("table", { className: "kit-table" });
    table.append(element("caption", { text: caption }));
    const body = element("tbody");
    if (constant === null) {
      header.forEach((name) => {
        body.append(element("tr", {}, [element("th", { scope: "row", text: columnName(name) }),
                                       cell("td")]));
      });
    } else {
      const summary = element("dl", { className: "kit-summary" });
      header.forEach((name, column) => {
        if (!constant[column] || rows[0][column] === "") return;
        summary.append(element("div", {}, [element("dt", { text: columnName(name) }),
                                           cell("dd")]));
      });
      if (summary.childElementCount > 0) fragment.append(summary);
      const head = element("tr");
      header.forEach((name, column) => {
        if (!constant[column]) head.append(element("th", { scope: "col", text: columnName(name) }));
      });
      table.append(element("thead", {}, [head]));
      for (const row of rows) {
        const line = element("tr");
        row.forEach((_, column) => {
          if (!constant[column]) line.append(cell("td"));
        });
        body.append(line);
      }
    }
    table.append(body);
    fragment.append(element("div", { className: "kit-table-scroll", tabindex: "0",
                                     role: "region", "aria-label": caption }, [table]));
    return { fragment, cells };
  }

  // Shows the CSV's table in `holder`: where the table shown has the same shape, only the
  // cells whose values differ are written (a field's change is then a few texts, not a new
  // table to build and lay out), each into the text the cell already holds where it holds one
  // (a change of characters, not a new node in place of the old).
  function showTable(holder, csv, caption) {
    const layout = tableLayout(csv);
    const shown = holder.shownTable;
    if (shown && shown.shape === layout.shape && holder.firstChild) {
      layout.values.forEach((value, index) => {
        if (shown.values[index] === value) return;
        const cell = shown.cells[index];
        const text = cell.firstChild;
        if (text !== null && text === cell.lastChild && text.nodeType === Node.TEXT_NODE &&
            value !== "") {
          text.data = value;
        } else cell.textContent = value;
      });
      shown.values = layout.values;
      return;
    }
    const built = buildTable(layout, caption);
    holder.replaceChildren(built.fragment);
    holder.shownTable = { shape: layout.shape, values: layout.values, cells: built.cells };
  }

  // Once the page has drawn its next frame; at once where it draws none (a page in the
  // background), which leaves nothing to wait for.
  function afterPaint() {
    return new Promise((resolve) => {
      if (document.visibilityState !== "visible") {
        resolve();
        return;
      }
      requestAnimationFrame(() => setTimeout(resolve, 0));
    });
  }

  function pictureOf(svg) {
    const parsed = new DOMParser().parseFromString(svg, "image/svg+xml");
    const picture = document.importNode(parsed.documentElement, true);
    picture.setAttribute("role", "img");
    return picture;
  }

  function download(name, text, type) {
    const url = URL.createObjectURL(new Blob([text], { type }));
    const link = element("a", { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }

  const kDownloads = [
    { label: "Text", format: null, extension: "txt", type: "text/plain;charset=utf-8" },
    { label: "CSV", format: "csv", extension: "csv", type: "text/csv;charset=utf-8" },
    { label: "JSON", format: "json", extension: "json", type: "application/json" },
    { label: "SVG", format: "svg", extension: "svg", type: "image/svg+xml", picture: true },
  ];

  // The message of a refusal without the usage the program adds after it.
  function messageOf(stderr) {
    return stderr.split("\nusage:")[0].trimEnd();
  }

  // --- One form ------------------------------------------------------------------------------

  class KitForm {
    constructor(form, options, onValues) {
      this.form = form;
      this.options = options;
      this.onValues = onValues;
      this.generation = 0;
      this.inputs = new Map();  // field key -> { field, row, message, read(), write(value) }
      this.values = startValues(form);
      this.element = this.build();
    }

    build() {
      const form = this.form;
      const headingId = newId(form.name);
      const section = element("section", { className: "kit-form", "data-form": form.name,
                                            "aria-labelledby": headingId });
      const heading = element("h2", { id: headingId, text: form.title });
      const fields = element("form", { className: "kit-fields", novalidate: "" });
      fields.addEventListener("submit", (event) => event.preventDefault());
      for (const field of form.fields) fields.append(this.buildField(field));
      fields.addEventListener("input", () => this.changed());
      fields.addEventListener("change", () => this.changed());

      this.refusal = element("p", { className: "kit-refusal", role: "alert", hidden: "" });
      this.command = element("code", { className: "kit-command" });
      const copy = element("button", { type: "button", text: "Copy" });
      copy.addEventListener("click", () => this.copyCommand());
      const commandLine = element("div", { className: "kit-command-line" }, [
        element("span", { className: "kit-label", text: "Command line" }), this.command, copy]);
      this.table = element("div", { className: "kit-result-table", "aria-live": "polite" });
      this.picture = element("div", { className: "kit-picture" });
      this.printoutText = element("pre", { className: "kit-printout" });
      this.printout = element("details", { className: "kit-printout-box" }, [
        element("summary", { text: "The printout's text" }), this.printoutText]);
      this.printout.addEventListener("toggle", () => this.refreshPrintout());
      this.actions = element("div", { className: "kit-actions" });
      for (const kind of kDownloads) {
        if (kind.picture && !form.picture) continue;
        const button = element("button", { type: "button", text: "Download " + kind.label });
        button.addEventListener("click", () => this.download(kind));
        this.actions.append(button);
      }
      if (form.printable) {
        const print = element("button", { type: "button", text: "Print the card" });
        print.addEventListener("click", () => this.print());
        this.actions.append(print);
      }
      this.result = element("div", { className: "kit-result" }, [
        this.table, this.picture, this.printout, this.actions]);
      const kept = element("p", { className: "kit-kept", text: this.options.storage
          ? "The last values of each form are kept in this browser's storage, as the " +
            "printouts are; the address holds them too, to be copied."
          : "This browser keeps nothing for the page: the values go when it closes; the " +
            "address holds them, to be copied." });
      section.append(heading, fields, commandLine, this.refusal, this.result, kept);
      return section;
    }

    buildField(field) {
      const id = newId(field.key);
      const message = element("p", { className: "kit-field-message", id: id + "-message",
                                     role: "alert", hidden: "" });
      const entry = { field, message };
      let row;
      if (field.kind === "check") {
        const box = element("input", { type: "checkbox", id });
        entry.read = () => box.checked;
        entry.write = (value) => {
          box.checked = value;
        };
        entry.control = box;
        const parts = [box, element("label", { for: id, text: field.label })];
        if (field.hint) parts.push(element("span", { className: "kit-hint", text: field.hint }));
        row = element("div", { className: "kit-field kit-check" }, [...parts, message]);
      } else if (field.kind === "units") {
        row = this.buildUnits(field, entry, message);
      } else {
        let control;
        if (field.kind === "select" || field.kind === "sensor") {
          control = element("select", { id });
          for (const [value, label] of field.choices || []) {
            control.append(element("option", { value, text: label }));
          }
          if (field.kind === "sensor") this.sensorSelect = control;
        } else {
          control = element("input", { id, type: "text", autocomplete: "off",
                                       spellcheck: "false" });
          if (field.kind === "number") control.setAttribute("inputmode", "decimal");
        }
        control.setAttribute("aria-describedby", id + "-message");
        entry.read = () => control.value;
        entry.write = (value) => {
          if (control.tagName === "SELECT" && ![...control.options].some((o) => o.value === value)) {
            // A sensor not yet listed (the list comes from the program): kept until it is.
            control.append(element("option", { value, text: value }));
          }
          control.value = value;
        };
        entry.control = control;
        const label = element("label", { for: id, text: field.label });
        const parts = [label, control];
        if (field.hint) parts.push(element("span", { className: "kit-hint", text: field.hint }));
        row = element("div", { className: "kit-field" }, [...parts, message]);
      }
      entry.row = row;
      this.inputs.set(field.key, entry);
      return row;
    }

    // The flash units: a description, a guide number and its film speed each, one to ten.
    buildUnits(field, entry, message) {
      const list = element("div", { className: "kit-units" });
      const add = element("button", { type: "button", text: "Add a unit" });
      const fieldset = element("fieldset", { className: "kit-field kit-unit-list" }, [
        element("legend", { text: field.label }), list, add, message]);
      const rows = [];
      const unitRow = (unit) => {
        const parts = [["description", "Description", "text"], ["guide", "Guide number", "number"],
                       ["speed", "Film speed (ASA)", "number"]];
        const controls = {};
        const row = element("div", { className: "kit-unit" });
        for (const [key, label, kind] of parts) {
          const id = newId("unit-" + key);
          const control = element("input", { id, type: "text", autocomplete: "off",
                                             spellcheck: "false" });
          if (kind === "number") control.setAttribute("inputmode", "decimal");
          control.value = unit[key];
          controls[key] = control;
          row.append(element("div", { className: "kit-field" }, [
            element("label", { for: id, text: label }), control]));
        }
        const remove = element("button", { type: "button", text: "Remove",
                                            "aria-label": "Remove this unit" });
        remove.addEventListener("click", () => {
          if (rows.length === 1) return;
          rows.splice(rows.indexOf(record), 1);
          row.remove();
          this.changed();
        });
        row.append(remove);
        const record = { row, controls };
        return record;
      };
      entry.write = (units) => {
        rows.length = 0;
        list.replaceChildren();
        for (const unit of units) {
          const record = unitRow(unit);
          rows.push(record);
          list.append(record.row);
        }
        add.disabled = rows.length >= kMostUnits;
      };
      entry.read = () => rows.map(({ controls }) => ({
        description: controls.description.value, guide: controls.guide.value,
        speed: controls.speed.value }));
      entry.rows = rows;
      add.addEventListener("click", () => {
        if (rows.length >= kMostUnits) return;
        const record = unitRow({ description: "unit " + (rows.length + 1), guide: "40",
                                 speed: "100" });
        rows.push(record);
        list.append(record.row);
        add.disabled = rows.length >= kMostUnits;
        this.changed();
        record.controls.description.focus();
      });
      return fieldset;
    }

    setValues(values) {
      this.values = values;
      for (const [key, entry] of this.inputs) entry.write(values[key]);
      this.showFields();
    }

    // The fields that belong to the values now chosen (a frame's sides with a frame).
    showFields() {
      for (const entry of this.inputs.values()) {
        if (entry.field.shownWhen) entry.row.hidden = !entry.field.shownWhen(this.values);
      }
    }

    readValues() {
      const values = {};
      for (const [key, entry] of this.inputs) values[key] = entry.read();
      return values;
    }

    // The sensors as the program lists them (lumivant help sensors), and the program's own
    // circle of 2 minutes of arc where none is chosen.
    listSensors(text) {
      if (!this.sensorSelect) return;
      const chosen = this.sensorSelect.value;
      this.sensorSelect.replaceChildren(element("option", {
        value: kNoSensor, text: "None: 2 minutes of arc, or the circle below" }));
      for (const line of text.split("\n")) {
        const match = /^  ([a-z0-9-]+) +(\d[\d.]* x [\d.]+) +([\d.]+)$/.exec(line);
        if (!match) continue;
        this.sensorSelect.append(element("option", {
          value: match[1], text: match[1] + " (" + match[2] + " mm, circle " + match[3] + " mm)" }));
      }
      this.sensorSelect.append(element("option", { value: kFrame, text: "Frame (mm)" }));
      this.inputs.get("sensor").write(chosen);
    }

    words() {
      return this.form.words(this.values);
    }

    // The words of the picture: the result's, the picture's own options and --format svg.
    pictureWords() {
      const own = this.form.pictureWords ? this.form.pictureWords(this.values) : [];
      return [...this.words(), ...own, "--format", "svg"];
    }

    changed() {
      this.values = this.readValues();
      this.showFields();
      this.compute();
    }

    // The result for the values now in the fields. A run that ends after a later one began is
    // never shown: only the newest answer is.
    // The section's data-state says where it is: "computing", "table" (the new table shown,
    // the picture still to come), "shown", "refused" or "failed" (the kit's module could not
    // be loaded). The table comes first, as soon as the program has given it; the values are
    // kept (storage, address) once the result is on the page.
    async compute() {
      const generation = ++this.generation;
      const words = this.words();
      this.command.textContent = kit.commandText(words);
      this.element.dataset.state = "computing";
      try {
        const run = this.options.run;
        const csv = await run([...words, "--format", "csv"]);
        if (generation !== this.generation) return;
        if (csv.status !== 0) {
          this.refuse(csv.stderr);
          this.element.dataset.state = "refused";
          this.onValues(this);
          return;
        }
        this.clearRefusal();
        showTable(this.table, csv.stdout, this.form.title);
        this.result.hidden = false;
        this.element.dataset.state = "table";
        // The picture, the printout and the values kept wait until the table is on the
        // screen: a frame is not held back by what is not yet to be seen. Until then the
        // picture shown is the last one, and says that a new one is coming.
        if (this.form.picture) this.picture.setAttribute("aria-busy", "true");
        await afterPaint();
        if (generation !== this.generation) return;
        if (this.form.picture) {
          const svg = await run(this.pictureWords());
          if (generation !== this.generation) return;
          if (svg.status !== 0) {
            this.refuse(svg.stderr);
            this.element.dataset.state = "refused";
            this.onValues(this);
            return;
          }
          this.picture.replaceChildren(pictureOf(svg.stdout), element("code", {
            className: "kit-command", text: kit.commandText(this.pictureWords()) }));
          this.picture.removeAttribute("aria-busy");
        }
        this.picture.hidden = !this.form.picture;
        await this.refreshPrintout(generation);
        if (generation !== this.generation) return;
        this.element.dataset.state = "shown";
        this.onValues(this);
      } catch (error) {
        if (generation !== this.generation) return;
        this.refuse("The kit cannot work here: " + error.message);
        this.element.dataset.state = "failed";
      }
    }

    async refreshPrintout(generation = this.generation) {
      if (!this.printout.open || this.result.hidden) return;
      const text = await this.options.run(this.words());
      if (generation === this.generation) this.printoutText.textContent = text.stdout;
    }

    // The program's message beside the field it names, and no result left as if it were
    // current.
    refuse(stderr) {
      this.clearRefusal();
      this.result.hidden = true;
      this.table.replaceChildren();
      this.table.shownTable = null;
      this.picture.replaceChildren();
      this.picture.removeAttribute("aria-busy");
      this.printoutText.textContent = "";
      const message = messageOf(stderr);
      const entry = this.fieldOf(message);
      const shown = entry ? entry.message : this.refusal;
      shown.textContent = message;
      shown.hidden = false;
      if (entry) {
        entry.row.classList.add("kit-refused");
        if (entry.control) entry.control.setAttribute("aria-invalid", "true");
      }
    }

    clearRefusal() {
      this.refusal.hidden = true;
      this.refusal.textContent = "";
      for (const entry of this.inputs.values()) {
        entry.message.hidden = true;
        entry.message.textContent = "";
        entry.row.classList.remove("kit-refused");
        if (entry.control) entry.control.removeAttribute("aria-invalid");
      }
    }

    // The field a message is about: the one whose argument or option the message begins with
    // ("lumivant dof: FOCAL \"x\": ...", "lumivant dof: --coc \"0\": ...").
    fieldOf(message) {
      const about = message.replace(/^lumivant [a-z]+: /, "");
      for (const entry of this.inputs.values()) {
        if (entry.field.names.some((name) => about.startsWith(name + " ") ||
                                             about.startsWith(name + "\""))) {
          return entry;
        }
      }
      return null;
    }

    copyCommand() {
      const text = this.command.textContent;
      const select = () => {
        const range = document.createRange();
        range.selectNodeContents(this.command);
        const selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
      };
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(select);
      } else select();
    }

    async download(kind) {
      const words = this.words();
      let argv = words;
      if (kind.format === "svg") argv = this.pictureWords();
      else if (kind.format) argv = [...words, "--format", kind.format];
      const result = await this.options.run(argv);
      if (result.status !== 0) {
        this.refuse(result.stderr);
        return;
      }
      download("lumivant-" + this.form.name + "." + kind.extension, result.stdout, kind.type);
    }

    // The card alone on paper of its size: its picture in a sheet of its own, which the style
    // sheet prints on a page of the card's paper, landscape, without margins.
    async print() {
      const result = await this.options.run(this.pictureWords());
      if (result.status !== 0) {
        this.refuse(result.stderr);
        return;
      }
      const sheet = kit.cardSheet(result.stdout, this.values.paper);
      const done = () => {
        sheet.remove();
        document.documentElement.classList.remove("kit-printing");
        window.removeEventListener("afterprint", done);
      };
      window.addEventListener("afterprint", done);
      window.print();
    }
  }

  // Puts `svg` in the sheet that alone is printed, on `paper` ("a4" or "letter").
  kit.cardSheet = (svg, paper) => {
    for (const old of document.querySelectorAll(".kit-print-sheet")) old.remove();
    const sheet = element("div", { className: "kit-print-sheet kit-paper-" + paper });
    sheet.append(pictureOf(svg));
    document.body.append(sheet);
    document.documentElement.classList.add("kit-printing");
    return sheet;
  };

  // --- The kit --------------------------------------------------------------------------------

  kit.mountKit = (container, options = {}) => {
    const settings = {
      run: options.run || kit.run,
      storage: options.storage === undefined ? safeLocalStorage() : options.storage,
      fragment: options.fragment !== false,
    };
    const root = element("div", { className: "kit" });
    const forms = new Map();
    let shown = null;

    const remember = (form) => {
      storeValues(settings.storage, form.form, form.values);
      if (settings.fragment && form === shown) writeFragment(form);
    };
    for (const form of kForms) {
      const made = new KitForm(form, settings, remember);
      made.setValues(storedValues(settings.storage, form) || startValues(form));
      made.element.hidden = true;
      forms.set(form.name, made);
      root.append(made.element);
    }
    container.append(root);

    function writeFragment(form) {
      const hash = "#" + form.form.name + "?" + valuesToParameters(form.form, form.values);
      if (location.hash !== hash) history.replaceState(null, "", hash);
    }

    let sensorsListed = null;
    function listSensors() {
      if (sensorsListed === null) {
        sensorsListed = settings.run(["help", "sensors"]).then((result) => {
          for (const form of forms.values()) form.listSensors(result.stdout);
        });
      }
      return sensorsListed;
    }

    const controller = {
      forms: kit.forms,
      // Shows the form `name` ("dof", "aperture", "stack", "card", "blur", "flash", "chart"),
      // with the values of `parameters` (as in the address) where given, and computes its
      // result; gives a Promise of the result shown.
      async show(name, parameters = null) {
        const form = forms.get(name);
        if (!form) throw new Error("no form " + name);
        if (parameters) form.setValues(parametersToValues(form.form, parameters, form.values));
        shown = form;
        for (const other of forms.values()) other.element.hidden = other !== form;
        if (settings.fragment) writeFragment(form);
        try {
          await listSensors();
        } catch (error) {
          // The form says why when it computes.
          sensorsListed = null;
        }
        await form.compute();
      },
      // No form shown (the page shows another of its parts): the address is no longer the
      // kit's to write.
      hide() {
        shown = null;
        for (const form of forms.values()) form.element.hidden = true;
      },
      shown: () => (shown ? shown.form.name : null),
      // The words of the form shown, after "lumivant".
      words: () => (shown ? shown.words() : null),
      // The address's fragment for the form shown.
      fragment: () => (shown ? "#" + shown.form.name + "?" +
                               valuesToParameters(shown.form, shown.values) : ""),
      // Opens what a fragment names ("#stack?focal=100..."); false when it names no form.
      open(hash) {
        const parsed = kit.parseFragment(hash);
        if (!parsed) return false;
        controller.show(parsed.form, parsed.parameters);
        return true;
      },
      unmount() {
        root.remove();
      },
    };

    if (options.form) controller.show(options.form, options.parameters || null);
    return controller;
  };

  function safeLocalStorage() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;
    }
  }
})();
