// Times the modern page in headless Chromium by the browser's own clock (performance.now(),
// whose origin is the start of the navigation): how long until the first frame is painted after
// the page's script has drawn it, and for each keystroke in the search box, from the input
// event's time stamp to the frame that shows its result (a message posted from the
// requestAnimationFrame callback runs after that frame's style, layout and paint). Also the
// Event Timing API's duration of each keystroke, the cost of showing every add-on again and
// of sorting by title, and the renderer's JavaScript heap.
// Usage: node page_timing.cjs CHROMIUM URL WORD RUNS
'use strict';
const { chromium } = require('playwright-core');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

async function untilPainted(page, act) {
  await page.evaluate(() => {
    window.__painted = new Promise(resolve => {
      const done = start => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now() - start);
        channel.port2.postMessage(0);
      });
      document.getElementById('q').addEventListener('input', e => done(e.timeStamp), { once: true });
      window.__clickStart = e => done(e.timeStamp);
      document.addEventListener('click', window.__clickStart, { once: true, capture: true });
      document.addEventListener('change', window.__clickStart, { once: true, capture: true });
    });
  });
  await act();
  return page.evaluate(() => window.__painted);
}

(async () => {
  const [binary, url, word, runsText] = process.argv.slice(2);
  const runs = Number(runsText || 5);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--enable-precise-memory-info'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: binary, headless: true, args });
  const opens = [];
  const keys = [];
  const eventTimings = [];
  const showAll = [];
  const sorts = [];
  let heap = 0;
  let count = '';
  try {
    for (let run = 0; run < runs; run++) {
      const page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
      await page.goto(url, { waitUntil: 'load' });
      opens.push(await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve(performance.now());
        channel.port2.postMessage(0);
      }))));
      await page.evaluate(() => {
        window.__events = [];
        new PerformanceObserver(list => {
          for (const e of list.getEntries()) if (e.name === 'keydown' || e.name === 'input' || e.name === 'keyup') window.__events.push(e.duration);
        }).observe({ type: 'event', durationThreshold: 16, buffered: false });
      });
      await page.click('#q');
      for (const c of word) {
        keys.push(await untilPainted(page, () => page.keyboard.press(c === ' ' ? 'Space' : c)));
      }
      count = await page.evaluate(() => document.getElementById('count').textContent);
      await page.keyboard.press('Control+A');
      showAll.push(await untilPainted(page, () => page.keyboard.press('Backspace')));
      sorts.push(await untilPainted(page, () => page.selectOption('#sort', 'title')));
      await page.waitForTimeout(100);
      eventTimings.push(...await page.evaluate(() => window.__events));
      heap = Math.max(heap, await page.evaluate(() => performance.memory ? performance.memory.usedJSHeapSize : 0));
      await page.close();
    }
  } finally {
    await browser.close();
  }
  const ms = v => v.toFixed(1);
  console.log(`open to first painted frame: median ${ms(median(opens))} ms, max ${ms(Math.max(...opens))} ms (${runs} runs)`);
  console.log(`keystroke to painted result ("${word}", ${keys.length} keys): median ${ms(median(keys))} ms, max ${ms(Math.max(...keys))} ms; after the last key: ${count}`);
  console.log(`Event Timing entries over 16 ms: ${eventTimings.length}${eventTimings.length ? ', longest ' + Math.max(...eventTimings) + ' ms' : ''}`);
  console.log(`showing every add-on again: median ${ms(median(showAll))} ms; sort by title (first click): median ${ms(median(sorts))} ms`);
  console.log(`JavaScript heap in use: ${(heap / 1048576).toFixed(1)} MiB`);
})().catch(e => { console.error(String(e && e.stack || e)); process.exit(1); });
