// The site offline: every file of this build is kept in a cache named
// after the build, so that a page opened once plays with the network off.
// Files come from the network while it answers (a new build is seen at
// once) and from the cache when it does not. A new build is a new worker:
// it keeps its own files and drops those of the builds before it.
const build = '{{{ BUILD }}}';
const files = /* FILES */ []; // the build writes in the site's files

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(build)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== build).map((name) => caches.delete(name))))
    // The page's own request starts while the worker wakes up.
    .then(() => self.registration.navigationPreload?.enable())
    .then(() => self.clients.claim()));
});

// The kept copy of a request: the page under any query (?script=) is the page.
function kept(request) {
  return caches.open(build).then((cache) => cache.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true }))
    .then((response) => response ?? Promise.reject(new Error(`${request.url} is not kept offline`)));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin)
    return;
  event.respondWith((async () => {
    try {
      return (request.mode === 'navigate' && await event.preloadResponse) || await fetch(request);
    } catch {
      return kept(request);
    }
  })());
});
