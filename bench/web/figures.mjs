// What the page's benchmarks share: the mean they report, the size of files after gzip -9,
// the site's files, and the table they print.

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// The mean of the middle 80 %: the browser's clocks step by 0.1 ms, which a mean of many keys
// resolves and a median does not; the slowest and quickest tenth (a collection, a late frame)
// are left out.
export function TrimmedMean(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const kept = sorted.slice(Math.floor(sorted.length / 10), Math.ceil(sorted.length * 9 / 10));
  return kept.reduce((sum, value) => sum + value, 0) / kept.length;
}

// The bytes of `files` (paths inside `folder`), each compressed with gzip -9 on its own.
export function GzipSize(folder, files) {
  let total = 0;
  for (const file of files) {
    total += zlib.gzipSync(fs.readFileSync(path.join(folder, file)), { level: 9 }).length;
  }
  return total;
}

// Every file below `folder`, its subfolders' too (the kit's), as paths inside it, sorted.
export function SiteFiles(folder) {
  return fs.readdirSync(folder, { recursive: true })
           .filter((file) => fs.statSync(path.join(folder, file)).isFile()).sort();
}

// The figures as a Markdown table: figure, measured, beside.
export function PrintFigures(rows) {
  console.log("| figure | measured | beside |");
  console.log("|---|---|---|");
  for (const [figure, measured, beside] of rows) console.log(`| ${figure} | ${measured} | ${beside} |`);
}
