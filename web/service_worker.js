// The page's service worker: it keeps the site's files in a cache named by the build, serves
// them from there (so that the page opens with the network gone), and removes the caches of
// other builds once it takes over. It does nothing else.
"use strict";

// Filled in when the site is built: the build's name and the site's files.
const kCache = "lumivant-" + BUILD;
const kFiles = FILES;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
      names.filter((name) => name.startsWith("lumivant-") && name !== kCache)
           .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(kCache).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    if (kept) return kept;
    // The folder's address is its page.
    if (event.request.mode === "navigate") {
      const page = await cache.match("index.html");
      if (page) return page;
    }
    return fetch(event.request);
  }));
});
