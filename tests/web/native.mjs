// The desktop build's headless runner, which the browser's runs are held to.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { repo } from './browser.mjs';

export const nativeBinary = process.env.PARKING_BINARY || path.join(repo, 'build/release/app/parking');
export const kSolutionDt = 0.015625;  // the solutions' 1/64 s frames
export const kSolutionSeed = 7;

// Plays `level`'s solution headless: whether it wins, the time the win recorded, frames run.
export function nativeSolutionRun(level) {
  const out = execFileSync(nativeBinary, ['--headless', '--no-ads', '--fresh-store', '--scene', level,
    '--dt', String(kSolutionDt), '--seed', String(kSolutionSeed), '--frames', '20000',
    '--input', path.join(repo, 'assets/solutions', level + '.txt'),
    '--trace', '/game:gameBehaviour.currentStateID,/game:statsBehaviour._result'],
  { maxBuffer: 256 << 20 }).toString();
  let won = false, time = 0, frames = 0;
  for (const line of out.split('\n')) {
    if (!line.startsWith('{')) continue;
    const row = JSON.parse(line);
    frames++;
    const state = row['/game:gameBehaviour.currentStateID'];
    if (!won && (state === 'win' || state === 9)) {
      won = true;
      time = row['/game:statsBehaviour._result'];
    }
  }
  return { won, time, frames };
}
