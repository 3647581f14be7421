// SPDX-License-Identifier: MIT
// A plain static server on 127.0.0.1, as any web host would serve the folder (no special headers).
// extra maps path prefixes to other folders (the tests' replays), or an exact path to an empty file;
// delays holds back the answer to an exact path by so many milliseconds (a slow network).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
};

export function serve(folder, extra = {}, delays = {}) {
  const server = createServer(async (request, answer) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (delays[path]) await new Promise((done) => setTimeout(done, delays[path]));
    let file = null;
    if (path in extra && extra[path] === null) {
      answer.writeHead(200, { 'Content-Type': 'text/plain' });
      answer.end('');
      return;
    }
    for (const [prefix, base] of Object.entries(extra)) {
      if (base !== null && path.startsWith(prefix)) file = join(base, normalize('/' + path.slice(prefix.length)));
    }
    if (file === null) file = join(folder, normalize('/' + path), path.endsWith('/') ? 'index.html' : '');
    try {
      const body = await readFile(file);
      answer.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
      answer.end(body);
    } catch {
      answer.writeHead(404);
      answer.end('not found');
    }
  });
  return new Promise((ready) => {
    server.listen(0, '127.0.0.1', () => ready({ port: server.address().port, close: () => server.close() }));
  });
}
