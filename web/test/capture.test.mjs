// The README's screenshot script run as the README says, on the built site,
// so that the command that remakes capture.png keeps working: it ends well
// and writes a PNG of its window's size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { VUE } from './capture.mjs';

const SIGNATURE_PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

test('the screenshot script writes the page as a PNG of its window\'s size', async () => {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'uens-capture-'));
  const fichier = path.join(dossier, 'capture.png');
  try {
    const script = fileURLToPath(new URL('capture.mjs', import.meta.url));
    await promisify(execFile)(process.execPath, [script, process.env.UENS_SITE, fichier], { timeout: 120_000 });
    const png = fs.readFileSync(fichier);
    assert.deepEqual(png.subarray(0, 8), SIGNATURE_PNG);
    assert.equal(png.toString('latin1', 12, 16), 'IHDR');
    assert.deepEqual({ width: png.readUInt32BE(16), height: png.readUInt32BE(20) }, VUE);
  } finally {
    fs.rmSync(dossier, { recursive: true, force: true });
  }
});
