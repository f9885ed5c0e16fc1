// Keeps the page working without a server: at installation every file the page loads goes into a
// cache named after their contents, and from then on each request for one of them is answered
// from that cache, the network only for what is not in it. A new build has another name, so the
// browser installs it beside the old cache and drops the old one once the new one is in use.
"use strict";

const cacheName = "varnosk-@VERSION@";
const files = [@FILES@];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
                        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
                        .then((names) => Promise.all(names.filter((name) => name !== cacheName)
                                                         .map((name) => caches.delete(name))))
                        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") {
        return;
    }
    event.respondWith(caches.open(cacheName)
                          .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                          .then((cached) => cached || fetch(event.request)));
});
