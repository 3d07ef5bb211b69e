// The line discipline in Node, without a browser: what typed keys and
// loaded scripts send to the program, read by read, and what is echoed.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { ligne } from '../../discipline.js';

const latin1 = (octets) => Buffer.from(octets).toString('latin1');
const octetsDe = (t) => new Uint8Array(Buffer.from(t, 'latin1'));

// A discipline writing to a terminal that keeps each write.
function discipline() {
  const ecrits = [];
  return { entree: new ligne({ write: (t) => ecrits.push(t) }), ecrits };
}

// The program's side: memory that reads go to, at an offset so that a read
// put at the wrong place shows.
function programme(taille) {
  const module = { HEAPU8: new Uint8Array(taille + 16) };
  return async (entree) => {
    module.HEAPU8.fill(0);
    const n = await entree.lire(module, 16, taille);
    assert.ok(module.HEAPU8.subarray(0, 16).every((o) => o === 0), 'nothing written before the address');
    assert.ok(module.HEAPU8.subarray(16 + n).every((o) => o === 0), 'nothing written past the bytes read');
    return latin1(module.HEAPU8.subarray(16, 16 + n));
  };
}

// Every read until the end of input.
async function lireTout(entree, taille = 4096) {
  const lire = programme(taille);
  const lus = [];
  for (let lu = await lire(entree); lu !== ''; lu = await lire(entree)) lus.push(lu);
  return lus;
}

// Each case types its keys as xterm.js hands them over (Enter is CR,
// Backspace DEL, Ctrl-D EOT), in one or more blocks; lus: what each of the
// program's reads gets; echo: what the terminal shows.
const frappes = [
  { nom: 'Enter sends the line with its line end', blocs: ['b\r', '7\r', '\x04'],
    lus: ['b\n', '7\n'], echo: 'b\r\n7\r\n' },
  { nom: 'Backspace takes back the last character', blocs: ['12\x7f3\r\x04'],
    lus: ['13\n'], echo: '12\b \b3\r\n' },
  { nom: 'Ctrl-H is Backspace too', blocs: ['12\b3\r\x04'], lus: ['13\n'], echo: '12\b \b3\r\n' },
  { nom: 'Backspace over a control character erases its two cells', blocs: ['a\x01\x7f\r\x04'],
    lus: ['a\n'], echo: 'a^A\b\b  \b\b\r\n' },
  { nom: 'Backspace at the start of a line takes nothing and echoes nothing', blocs: ['\x7f\x7fa\r\x7f\x04'],
    lus: ['a\n'], echo: 'a\r\n' },
  { nom: 'Backspace cannot reach a line already sent', blocs: ['ab\r', '\x7f\x7fc\r\x04'],
    lus: ['ab\n', 'c\n'], echo: 'ab\r\nc\r\n' },
  { nom: 'Ctrl-D at the start of a line ends the input', blocs: ['\x04'], lus: [], echo: '' },
  { nom: 'Ctrl-D at the start of a line leaves what is typed after it unsent and unechoed',
    blocs: ['a\r\x04b\r', 'c\r'], lus: ['a\n'], echo: 'a\r\n' },
  { nom: 'Ctrl-D in mid-line sends the line as it stands, without line end', blocs: ['a 1 2\x04', '\x04'],
    lus: ['a 1 2'], echo: 'a 1 2' },
  { nom: 'Ctrl-D in mid-line, then the rest of the line', blocs: ['1 2\x04 3\r\x04'],
    lus: ['1 2', ' 3\n'], echo: '1 2 3\r\n' },
  { nom: 'a lone CR is a line end', blocs: ['a\rb\r\x04'], lus: ['a\n', 'b\n'], echo: 'a\r\nb\r\n' },
  { nom: 'a lone LF is a line end', blocs: ['a\nb\n\x04'], lus: ['a\n', 'b\n'], echo: 'a\r\nb\r\n' },
  { nom: 'CR LF is two line ends, as a terminal that maps CR to NL makes it', blocs: ['a\r\n\x04'],
    lus: ['a\n', '\n'], echo: 'a\r\n\r\n' },
  { nom: 'several lines in one block are read one line at a time', blocs: ['a\r1 2 -1\rk\r', '\x04'],
    lus: ['a\n', '1 2 -1\n', 'k\n'], echo: 'a\r\n1 2 -1\r\nk\r\n' },
  { nom: 'a long line is read in reads of the program\'s size, the last with its line end',
    blocs: [`${'x'.repeat(10000)}\r\x04`], lus: ['x'.repeat(4096), 'x'.repeat(4096), `${'x'.repeat(1808)}\n`],
    echo: `${'x'.repeat(10000)}\r\n` },
  { nom: 'control characters go as they are, echoed with a caret', blocs: ['\x00\x01\t\x1b\r\x04'],
    lus: ['\x00\x01\t\x1b\n'], echo: '^@^A^I^[\r\n' },
  { nom: 'ISO 8859-1 goes as one byte a character', blocs: ['é\x80ÿ\r\x04'],
    lus: ['\xe9\x80\xff\n'], echo: 'é\x80ÿ\r\n' },
  { nom: 'a character past ISO 8859-1 goes as its UTF-8 bytes, echoed as itself', blocs: ['é\u20acÿ\r\x04'],
    lus: ['\xe9\xe2\x82\xacÿ\n'], echo: 'é\u20acÿ\r\n' },
  { nom: 'the UTF-8 bytes of characters of two, three and four bytes', blocs: ['\u0101\u4e2d\u{1f600}\r\x04'],
    lus: ['\xc4\x81\xe4\xb8\xad\xf0\x9f\x98\x80\n'], echo: '\u0101\u4e2d\u{1f600}\r\n' },
  { nom: 'a lone surrogate goes as the replacement character\'s bytes', blocs: ['\ud83d5\r\x04'],
    lus: ['\xef\xbf\xbd5\n'], echo: '\ud83d5\r\n' },
  { nom: 'Backspace takes back all the bytes of a character past ISO 8859-1', blocs: ['é\u20ac\x7f\u{1f600}\x7f\x7f5\r\x04'],
    lus: ['5\n'], echo: 'é\u20ac\b \b\u{1f600}\b \b\b \b5\r\n' },
  { nom: 'Backspace past a character of several bytes takes the ISO 8859-1 bytes before it one by one',
    blocs: ['\xe2\u20ac\xac\x7f\x7f\x7f\r\x04'], lus: ['\n'], echo: '\xe2\u20ac\xac\b \b\b \b\b \b\r\n' },
];

for (const { nom, blocs, lus, echo } of frappes) {
  test(nom, async () => {
    const { entree, ecrits } = discipline();
    for (const bloc of blocs) entree.taper(bloc);
    assert.equal(ecrits.join(''), echo);
    assert.deepEqual(await lireTout(entree), lus);
  });
}

test('a paste of a hundred thousand characters, a few of them control ones, echoes in one write', async () => {
  const { entree, ecrits } = discipline();
  const ligneCollee = `${'x'.repeat(50000)}\x01\x7f${'\u20ac'.repeat(50000)}`;
  entree.taper(`${ligneCollee}\r\x04`);
  assert.deepEqual(ecrits, [`${'x'.repeat(50000)}^A\b\b  \b\b${'\u20ac'.repeat(50000)}\r\n`]);
  assert.equal((await lireTout(entree)).join(''), `${'x'.repeat(50000)}${'\xe2\x82\xac'.repeat(50000)}\n`);
});

test('each typed block is echoed in one write, before the program reads it', () => {
  const { entree, ecrits } = discipline();
  entree.taper('a\r1 2');
  entree.taper('\x7f');
  entree.taper('\x04');
  assert.deepEqual(ecrits, ['a\r\n1 2', '\b \b']);
});

test('a read waits for Enter, then gets the line', async () => {
  const { entree } = discipline();
  const lire = programme(4096);
  let lu = null;
  const enCours = lire(entree).then((t) => {
    lu = t;
  });
  entree.taper('ab');
  await new Promise((r) => setImmediate(r));
  assert.equal(lu, null);
  entree.taper('\r');
  await enCours;
  assert.equal(lu, 'ab\n');
});

// Each case loads a script and ends the input; lus: what each read gets;
// echo: the terminal's writes, one for each read.
const scripts = [
  { nom: 'a script is read one line at a time and echoed as each is read', script: 'a\n1 2 -1\nk\n',
    lus: ['a\n', '1 2 -1\n', 'k\n'], echo: ['a\r\n', '1 2 -1\r\n', 'k\r\n'] },
  { nom: 'a script\'s CR LF goes to the program as it is, its CR echoed with a caret', script: 'a\r\nk\r\n',
    lus: ['a\r\n', 'k\r\n'], echo: ['a^M\r\n', 'k^M\r\n'] },
  { nom: 'a script\'s lone CR does not end a read', script: 'a\rk\n', lus: ['a\rk\n'], echo: ['a^Mk\r\n'] },
  { nom: 'a script\'s last line without line end is read as it is', script: 'i\nk', lus: ['i\n', 'k'],
    echo: ['i\r\n', 'k'] },
  { nom: 'a script\'s control bytes and DEL are echoed with a caret', script: '\x00\x7f\x1b\n',
    lus: ['\x00\x7f\x1b\n'], echo: ['^@^?^[\r\n'] },
  { nom: 'a script\'s bytes past ASCII are echoed as ISO 8859-1', script: '\xe9\xff\n', lus: ['\xe9\xff\n'],
    echo: ['éÿ\r\n'] },
  { nom: 'a script\'s long line is echoed read by read', script: `${'7'.repeat(5000)}\n`,
    lus: ['7'.repeat(4096), `${'7'.repeat(904)}\n`], echo: ['7'.repeat(4096), `${'7'.repeat(904)}\r\n`] },
];

for (const { nom, script, lus, echo } of scripts) {
  test(nom, async () => {
    const { entree, ecrits } = discipline();
    entree.charger(octetsDe(script));
    entree.taper('\x04');
    assert.deepEqual(ecrits, [], 'nothing echoed before the program reads');
    const lire = programme(4096);
    for (let k = 0; k < lus.length; ++k) {
      assert.equal(await lire(entree), lus[k]);
      assert.deepEqual(ecrits, echo.slice(0, k + 1));
    }
    assert.equal(await lire(entree), '');
  });
}

// A block that counts the bytes searched in it for a line end, and in its views.
class fouille extends Uint8Array {
  static vus = 0;
  indexOf(octet, depuis = 0) {
    const k = super.indexOf(octet, depuis);
    fouille.vus += (k === -1 ? this.length : k + 1) - depuis;
    return k;
  }
}

// Each case: a script, read to its end; each of its bytes is searched once at most.
const fouilles = [
  { nom: 'one line of a mebibyte', script: `${'7 '.repeat(512 * 1024)}\n` },
  { nom: 'a long line, then short ones', script: `${'x'.repeat(300000)}\n${'k\n'.repeat(20000)}` },
  { nom: 'a long last line without line end', script: `k\n${'x'.repeat(300000)}` },
];

for (const { nom, script } of fouilles) {
  test(`a read looks for the line end only in bytes not yet searched: ${nom}`, async () => {
    const { entree } = discipline();
    entree.charger(fouille.from(octetsDe(script)));
    entree.taper('\x04');
    fouille.vus = 0;
    assert.equal((await lireTout(entree)).join(''), script);
    assert.ok(fouille.vus <= script.length, `${fouille.vus} bytes searched for ${script.length}`);
  });
}

test('typed lines and a script are read in the order they were sent', async () => {
  const { entree } = discipline();
  entree.taper('i\r');
  entree.charger(octetsDe('b\n7\n'));
  entree.taper('k\r\x04');
  assert.deepEqual(await lireTout(entree), ['i\n', 'b\n', '7\n', 'k\n']);
});

test('everything sent is kept, typed and loaded, as the program gets it', () => {
  const { entree } = discipline();
  entree.taper('a\r1 2\x7f3\x04');
  entree.charger(octetsDe('\r\nk\n'));
  entree.taper(' -1\r');
  assert.equal(latin1(entree.tout()), 'a\n1 3\r\nk\n -1\n');
});

test('past 64 MiB sent, the first bytes are no longer kept, and no address may replay what is left', () => {
  const { entree } = discipline();
  entree.charger(new Uint8Array(64 * 1024 * 1024).fill(0x61));
  const tout = entree.tout();
  assert.equal(tout.length, 64 * 1024 * 1024);
  assert.ok(tout.every((o) => o === 0x61));
  entree.taper('k\r');
  assert.equal(entree.tout(), null);
});

const collees = (debut, fin) => Array.from({ length: fin - debut }, (_, i) => `b ${debut + i}\r`).join('');

test('a paste of many lines waits in one buffer, which lines typed while it is read grow, and goes once read',
  async () => {
    const { entree } = discipline();
    entree.taper(collees(0, 10000));
    assert.equal(entree.attente.blocs.length, 1);
    const lire = programme(4096);
    const lus = [];
    for (let k = 0; k < 9990; ++k) lus.push(await lire(entree));
    entree.taper(collees(10000, 20000));
    assert.equal(entree.attente.blocs.length, 1);
    entree.taper('\x04');
    lus.push(...await lireTout(entree));
    assert.deepEqual(lus, Array.from({ length: 20000 }, (_, i) => `b ${i}\n`));
    assert.equal(entree.attente.blocs.length, 0);
    assert.equal(latin1(entree.tout()), collees(0, 20000).replaceAll('\r', '\n'));
  });

test('a line longer than 64 KiB is read whole, and the buffer that held it goes once it is sent', async () => {
  const { entree } = discipline();
  entree.taper(`${'7 '.repeat(100000)}\r`);
  assert.ok(entree.courante.octets.length <= 1 << 16, `${entree.courante.octets.length} bytes held`);
  entree.taper('k\r\x04');
  assert.deepEqual((await lireTout(entree, 1 << 20)), [`${'7 '.repeat(100000)}\n`, 'k\n']);
});

test('the echo of a paste of several MiB of short lines goes in writes of about 1 MiB, that join to it', () => {
  const { entree, ecrits } = discipline();
  const courte = `${'7 '.repeat(15)}7`;
  entree.taper(`${courte}\r`.repeat(100000));
  assert.equal(ecrits.join(''), `${courte}\r\n`.repeat(100000));
  assert.ok(ecrits.length >= 3, `${ecrits.length} writes`);
  assert.ok(ecrits.every((t) => t.length <= (1 << 20) + 64), 'a write past 1 MiB');
});

test('stopping drops what was not read, ends a waiting read and refuses scripts', async () => {
  const { entree } = discipline();
  entree.taper('a\rb\r');
  const lire = programme(4096);
  assert.equal(await lire(entree), 'a\n');
  entree.arreter();
  assert.equal(await lire(entree), '');
  entree.charger(octetsDe('k\n'));
  assert.equal(await lire(entree), '');

  const attend = discipline().entree;
  const enCours = lire(attend);
  attend.arreter();
  assert.equal(await enCours, '');
});

test('thousands of blocks, read while more come, are read in order', async () => {
  const { entree } = discipline();
  const lignes = Array.from({ length: 3000 }, (_, i) => `b\r${i}\r`);
  const lire = programme(4096);
  const lus = [];
  for (const l of lignes.slice(0, 1500)) entree.taper(l);
  for (let k = 0; k < 2200; ++k) lus.push(await lire(entree));
  for (const l of lignes.slice(1500)) entree.charger(octetsDe(l.replaceAll('\r', '\n')));
  entree.taper('\x04');
  lus.push(...await lireTout(entree));
  assert.deepEqual(lus, lignes.flatMap((l) => l.split('\r').slice(0, 2).map((x) => `${x}\n`)));
});

// Whether a read is still pending once the others have had their turn.
async function enSuspens(lecture) {
  const suspens = Symbol('pending');
  return (await Promise.race([lecture, new Promise((r) => {
    setTimeout(() => r(suspens), 50);
  })])) === suspens;
}

const interruptions = [
  { nom: 'at a waiting read', avant: [], echo: 'ab^C\r\n^C\r\n' },
  { nom: 'with a script not yet read', avant: ['script'], echo: 'ab^C\r\n^C\r\n' },
  // Once the input has ended, only the interrupt is taken.
  { nom: 'after Ctrl-D, while the program reads what came before it', avant: ['script', '\x04'],
    echo: '^C\r\n^C\r\n' },
];

for (const { nom, avant, echo } of interruptions) {
  test(`Ctrl-C ${nom}: echoed, said once, and the program never reads again`, async () => {
    const { entree, ecrits } = discipline();
    let dits = 0;
    entree.surInterruption = () => ++dits;
    for (const quoi of avant) {
      if (quoi === 'script') entree.charger(octetsDe('i\nk\n'));
      else entree.taper(quoi);
    }
    const lecture = programme(64)(entree);
    entree.taper('ab\x03cd');
    entree.taper('\x03');
    assert.equal(dits, 1);
    assert.equal(entree.enCours, false);
    assert.equal(ecrits.slice(-2).join(''), echo);
    if (avant.length === 0) assert.equal(await enSuspens(lecture), true);
    assert.equal(await enSuspens(programme(64)(entree)), true, 'a read after the interrupt returned');
  });
}

test('a script waiting is in course until the program has read it all', async () => {
  const { entree } = discipline();
  assert.equal(entree.enCours, false);
  entree.charger(octetsDe('i\nk\n'));
  assert.equal(entree.enCours, true);
  const lire = programme(64);
  assert.equal(await lire(entree), 'i\n');
  assert.equal(entree.enCours, true);
  assert.equal(await lire(entree), 'k\n');
  assert.equal(entree.enCours, false);
});
