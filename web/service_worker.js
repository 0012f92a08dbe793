// The site offline: every file of this build is kept in a cache named
// after the build, so that a page opened once plays with the network off.
// Files come from the network while it answers (a new build is seen at
// once) and from the cache when it does not. A new build is a new worker:
// it keeps its own files and drops those of the builds before it.
const build = '{{{ BUILD }}}';
const files = ['./', 'index.js', 'index.wasm', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(build)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== build).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin)
    return;
  event.respondWith(fetch(request).catch(() => caches.open(build).then((cache) =>
    // The page under any query (?script=) is the page.
    cache.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true }).then((kept) => kept
      ?? Promise.reject(new Error(`${request.url} is not kept offline`))))));
});
