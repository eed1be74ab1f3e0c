// The page's icons, drawn at build time in the title picture's colours: its two ellipses round
// a dark lens, its orange boxes inside, on the blue of its pattern. Writes PNG files into the
// folder given: the favicon, the home-screen icon of iOS, the web app's icons of 192 and 512
// pixels, and a maskable one whose picture keeps to the middle 80 % that every mask shows.
//
//   node make_icons.mjs SITE_FOLDER

import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

// The title picture's colours 0 to 3 (src/modules/picture/picture_palette.h).
const kBlack = [0x00, 0x00, 0x00];
const kBlue = [0x2e, 0x6d, 0xb4];
const kOrange = [0xf0, 0xa0, 0x30];
const kCream = [0xf4, 0xf1, 0xe6];

// The colour at (x, y), both from -1 to 1 across the picture, for a picture scaled by `scale`.
function ColourAt(x, y, scale) {
  x /= scale;
  y /= scale;
  const ellipse = (rx, ry) => (x / rx) ** 2 + (y / ry) ** 2;
  const outer = ellipse(0.92, 0.66);
  const inner = ellipse(0.84, 0.58);
  if (outer > 1) return kBlue;
  if (inner > 1) return kCream;
  const box = (w, h) => Math.abs(x) <= w && Math.abs(y) <= h;
  if (box(0.5, 0.32) && !box(0.44, 0.26)) return kOrange;
  if (box(0.4, 0.22) && !box(0.37, 0.19)) return kOrange;
  return kBlack;
}

// Four by four samples a pixel, for smooth edges.
function Draw(size, scale) {
  const kSamples = 4;
  const pixels = Buffer.alloc(size * (1 + 3 * size));
  for (let py = 0; py < size; ++py) {
    const row = py * (1 + 3 * size);
    pixels[row] = 0;  // no filter
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < kSamples; ++sy) {
        for (let sx = 0; sx < kSamples; ++sx) {
          const x = ((px + (sx + 0.5) / kSamples) / size) * 2 - 1;
          const y = ((py + (sy + 0.5) / kSamples) / size) * 2 - 1;
          const colour = ColourAt(x, y, scale);
          for (let c = 0; c < 3; ++c) sum[c] += colour[c];
        }
      }
      for (let c = 0; c < 3; ++c) pixels[row + 1 + 3 * px + c] = Math.round(sum[c] / kSamples ** 2);
    }
  }
  return pixels;
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function Crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = kCrcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function Chunk(type, data) {
  const head = Buffer.alloc(4);
  head.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(Crc32(body));
  return Buffer.concat([head, body, crc]);
}

function Png(size, scale) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    Chunk("IHDR", header),
    Chunk("IDAT", zlib.deflateSync(Draw(size, scale), { level: 9 })),
    Chunk("IEND", Buffer.alloc(0)),
  ]);
}

const folder = process.argv[2];
// clang-format off
const kIcons = [
  { name: "icon-32.png",           size: 32,  scale: 1 },
  { name: "apple-touch-icon.png",  size: 180, scale: 0.9 },
  { name: "icon-192.png",          size: 192, scale: 1 },
  { name: "icon-512.png",          size: 512, scale: 1 },
  { name: "icon-maskable-512.png", size: 512, scale: 0.72 },
];
// clang-format on
for (const icon of kIcons) fs.writeFileSync(path.join(folder, icon.name), Png(icon.size, icon.scale));
