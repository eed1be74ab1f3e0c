// The service worker of a built site: the worker's source with the build's name (a digest of
// every file it keeps, so that a new build replaces the old cache) and the list of those files.
//
//   node finish_site.mjs SITE_FOLDER WORKER_SOURCE FILE...

import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [folder, source, ...files] = process.argv.slice(2);
const digest = crypto.createHash("sha256");
for (const file of [...files].sort()) {
  digest.update(file + "\0");
  digest.update(fs.readFileSync(path.join(folder, file)));
}
const build = digest.digest("hex").slice(0, 16);
const worker = fs.readFileSync(source, "utf8")
                   .replace("BUILD;", JSON.stringify(build) + ";")
                   .replace("FILES;", JSON.stringify(["./", ...files]) + ";");
fs.writeFileSync(path.join(folder, "service-worker.js"), worker);
