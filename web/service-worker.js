// Keeps the page usable offline after the first visit: every file of the
// page is cached when the worker installs and answered from the cache
// afterwards. A new build changes the version, so the next visit installs
// a new worker, which caches the new files and drops the old ones.
//
// Each file is known by the SHA-256 digest of this build, and the worker
// installs only once it holds every file with its digest: a copy left from
// an older build, in the browser's HTTP cache or on a server that is being
// updated, never enters the cache, so a visit never mixes two builds. What
// the page itself has just downloaded is taken as it is (the page keeps its
// responses in the cache PAGE_CACHE on the first visit), then the browser's
// HTTP cache, and only then the server, past the HTTP cache.
const CACHE = 'orvane-@VERSION@';
const PAGE_CACHE = 'orvane-page';
const FILES = {@FILES@};
// The files the page fetches only when it needs them (the Gothic face
// whole, for a name the cut lacks glyphs of): kept once they have come
// with the digest of this build.
const LATER = {@LATER@};

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The response for the file with its digest, or null.
function verified(response, digest) {
  if (!response || !response.ok) return Promise.resolve(null);
  return response.arrayBuffer().then((body) => crypto.subtle.digest('SHA-256', body).then((sum) => {
    if (hex(sum) !== digest) return null;
    return new Response(body, { status: 200, statusText: 'OK', headers: response.headers });
  }));
}

function fetched(file, mode) {
  return fetch(new Request(file, { cache: mode })).catch(() => null);
}

function obtain(file, page) {
  const digest = FILES[file];
  return page.match(file, { ignoreSearch: true })
    .then((response) => verified(response, digest))
    .then((response) => response || fetched(file, 'force-cache').then((r) => verified(r, digest)))
    .then((response) => response || fetched(file, 'reload').then((r) => verified(r, digest)))
    .then((response) => {
      if (!response) throw new Error(file + ': not the file of this build');
      return response;
    });
}

// The files by their digests: the page itself is both ./ and index.html,
// and is fetched once.
function names() {
  const byDigest = new Map();
  for (const [file, digest] of Object.entries(FILES)) byDigest.set(digest, [...(byDigest.get(digest) || []), file]);
  return [...byDigest.values()];
}

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(CACHE), caches.open(PAGE_CACHE)]).then(([cache, page]) =>
    Promise.all(names().map((files) => obtain(files[0], page).then((response) =>
      Promise.all(files.map((file) => cache.put(file, response.clone())))))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('orvane-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function later(cache, request) {
  const file = request.url.startsWith(self.registration.scope)
    ? request.url.slice(self.registration.scope.length).split('?')[0] : '';
  if (!Object.prototype.hasOwnProperty.call(LATER, file)) return fetch(request);
  return fetch(request).then((response) => verified(response, LATER[file])).then((response) => {
    if (!response) throw new Error(file + ': not the file of this build');
    return cache.put(file, response.clone()).then(() => response);
  });
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request, { ignoreSearch: true })
    .then((cached) => cached || later(cache, event.request))));
});
