// The site offline: every file of this build is kept in a cache named
// after the build, so that a page opened once plays with the network off.
// The page comes from the network while it answers (a new build is seen at
// once) and from the cache when it does not. Its code is asked for under
// the build's version (index.js?v=VERSION), which no other build's is: it
// comes from the cache straight away, without waking this worker, and from
// the network when the cache has none. A new build is a new worker: it
// keeps its own files and drops those of the builds before it.
const build = '{{{ BUILD }}}';
const version = '{{{ VERSION }}}';
const files = /* FILES */ []; // the build writes in the site's files

self.addEventListener('install', (event) => {
  // (Where the browser takes routes: the page itself races the network
  // against this worker, which answers from the cache only when the
  // network fails.)
  const routed = event.addRoutes ? event.addRoutes([
    { condition: { urlPattern: new URLPattern({ search: 'v=' + version }) }, source: 'cache' },
    { condition: { requestMode: 'navigate' }, source: 'race-network-and-fetch-handler' },
  ]).catch(() => {}) : null;
  event.waitUntil(Promise.all([routed, caches.open(build)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))])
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
  return caches.open(build).then((cache) => request.mode === 'navigate' ? cache.match('./', { ignoreSearch: true }) : cache.match(request))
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
