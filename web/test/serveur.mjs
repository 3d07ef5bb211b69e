// A static server for the built page on the loopback address, and the
// headless browser that the tests and the screenshot use.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
};

// absents: names of files to answer 404 for, as if they were missing.
export async function servir(site, absents = []) {
  const racine = path.resolve(site);
  const serveur = http.createServer((requete, reponse) => {
    const chemin = decodeURIComponent(new URL(requete.url, 'http://localhost').pathname);
    const fichier = path.join(racine, chemin === '/' ? 'index.html' : chemin);
    if (!fichier.startsWith(racine + path.sep) || absents.includes(path.basename(fichier))) {
      reponse.writeHead(404).end();
      return;
    }
    fs.readFile(fichier, (erreur, contenu) => {
      if (erreur) {
        reponse.writeHead(404).end();
        return;
      }
      reponse.writeHead(200, { 'Content-Type': types[path.extname(fichier)] ?? 'application/octet-stream' });
      reponse.end(contenu);
    });
  });
  await new Promise((r) => serveur.listen(0, '127.0.0.1', r));
  return { serveur, adresse: `http://127.0.0.1:${serveur.address().port}/` };
}

export function navigateur() {
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
}

// Serves the site and starts the browser before a file's tests, and stops
// both after them. Returns: the object that holds adresse and chrome then.
export function banc(site = process.env.UENS_SITE) {
  const b = {};
  before(async () => {
    Object.assign(b, await servir(site));
    b.chrome = await navigateur();
  });
  after(async () => {
    await b.chrome?.close();
    b.serveur?.close();
  });
  return b;
}
