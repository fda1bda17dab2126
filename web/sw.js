// The page's service worker: the game plays with the network off. scripts/web-app.py writes
// the build's version and its files with their SHA-256 into this file (build/web/sw.js).
//
// Installing fetches the whole set of the build (revalidated, never an old copy from the
// browser's cache), checks every file against its hash and keeps them in the cache named by
// the version; a file that does not match (a server halfway through an update) fails the
// install, and the worker before keeps serving its own set. A new worker waits until the
// page asks it to take over (the page does when it opens and finds one waiting, before the
// game starts, and then loads again), so that a page never mixes files of two builds. Once
// it has taken over, the caches of the other versions are deleted.
'use strict';
const BUILD = "__XIYOU_BUILD__";
const FILES = __XIYOU_FILES__;
const CACHE = 'xiyou-' + BUILD;

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(cache, file, sha256) {
    const response = await fetch(new Request(file, {cache: 'no-cache'}));
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    const got = hex(await crypto.subtle.digest('SHA-256', body));
    if (got !== sha256) throw new Error(`${file} is not the file of build ${BUILD}`);
    const headers = new Headers();
    const type = response.headers.get('Content-Type');
    if (type) headers.set('Content-Type', type);
    await cache.put(file, new Response(body, {status: 200, headers}));
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const cache = await caches.open(CACHE);
        try {
            await Promise.all(Object.entries(FILES).map(([f, h]) => fetchChecked(cache, f, h)));
        } catch (e) {
            await caches.delete(CACHE);
            throw e;
        }
        // The first worker of this page has nothing to mix with: it serves at once.
        if (!self.registration.active) await self.skipWaiting();
    })());
});

self.addEventListener('message', (event) => {
    if (event.data === 'xiyou-take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
    event.waitUntil((async () => {
        for (const key of await caches.keys()) {
            if (key.startsWith('xiyou-') && key !== CACHE) await caches.delete(key);
        }
        await self.clients.claim();
    })());
});

// The build's own files come from its cache (a visit with the network off plays); the page
// itself at any address of its folder (?server=..., ?still=...) is index.html. Everything
// else (the game server) goes to the network as it would without the worker.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    let file = url.pathname.slice(scope.pathname.length);
    if (request.mode === 'navigate' || file === '') file = 'index.html';
    if (!(file in FILES)) return;
    event.respondWith((async () => {
        const cache = await caches.open(CACHE);
        const hit = await cache.match(file);
        return hit || fetch(request);
    })());
});
