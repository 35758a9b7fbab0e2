// Drives the modern page in headless Chromium through playwright-core, for the end-to-end tests:
// opens a page at a width, performs the actions given, and after each prints one line of JSON
// telling what a person would see: the drawn add-ons' titles, authors, paths and links as the
// browser resolved them, the count, the fragment, and any element that reaches past the view.
// Usage: node page_driver.cjs CHROMIUM WIDTH URL [ACTION...]
//   WIDTH: pixels, followed by "-noscript" for a browser with script turned off
//   ACTION: type:TEXT | clear | click:SELECTOR | select:ID=VALUE | hash:FRAGMENT | report
'use strict';
const { chromium } = require('playwright-core');

async function report(page, dialogs) {
  const seen = await page.evaluate(() => {
    const scripted = document.documentElement.classList.contains('scripted');
    // Without script the articles are the page's own list inside <noscript>.
    const articles = Array.from(document.querySelectorAll(scripted ? '#list article' : 'main article'));
    const text = (a, selector) => {
      const e = a.querySelector(selector);
      return e ? e.textContent : null;
    };
    const width = document.documentElement.clientWidth;
    const wider = [];
    for (const e of document.querySelectorAll('body *')) {
      const box = e.getBoundingClientRect();
      if (box.width > 0 && (box.right > width + 0.5 || box.left < -0.5)) {
        wider.push(e.tagName.toLowerCase() + (e.className ? '.' + e.className : '') +
                   ' ' + Math.round(box.left) + '..' + Math.round(box.right));
      }
    }
    return {
      hash: location.hash,
      scripted,
      count: document.getElementById('count').textContent,
      searchHidden: document.getElementById('find').hidden,
      titles: articles.map(a => text(a, 'h2')),
      authors: articles.map(a => text(a, '.by bdi')),
      paths: articles.map(a => text(a, '.links bdi')),
      links: articles.map(a => a.querySelector('.links a').href),
      descriptions: articles.map(a => text(a, '.desc')),
      // Every heading's text inside one isolating element.
      isolated: articles.every(a => {
        const h = a.querySelector('h2');
        return h.childNodes.length === 1 && h.firstChild.nodeName === 'BDI';
      }),
      viewport: width,
      scrollWidth: document.documentElement.scrollWidth,
      wider: wider.slice(0, 10),
      sortPressed: Array.from(document.querySelectorAll('.sort button[aria-pressed=true]'))
        .map(b => b.getAttribute('data-sort')),
    };
  });
  seen.dialogs = dialogs.length;
  return seen;
}

(async () => {
  const [binary, width, url, ...actions] = process.argv.slice(2);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: binary, headless: true, args });
  try {
    const page = await browser.newPage({ viewport: { width: parseInt(width, 10), height: 800 },
                                         javaScriptEnabled: !width.endsWith('-noscript') });
    const dialogs = [];
    page.on('dialog', d => { dialogs.push(d.message()); d.dismiss(); });
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(url, { waitUntil: 'load' });
    for (const action of actions) {
      const colon = action.indexOf(':');
      const verb = colon < 0 ? action : action.slice(0, colon);
      const arg = colon < 0 ? '' : action.slice(colon + 1);
      if (verb === 'type') {
        await page.click('#q');
        await page.keyboard.type(arg);
      } else if (verb === 'clear') {
        await page.fill('#q', '');
      } else if (verb === 'click') {
        await page.click(arg);
      } else if (verb === 'select') {
        const [id, value] = arg.split('=');
        await page.selectOption('#' + id, value);
      } else if (verb === 'hash') {
        await page.evaluate(h => { location.hash = h; }, arg);
        await page.waitForTimeout(50);
      }
      const seen = await report(page, dialogs);
      seen.errors = errors;
      console.log(JSON.stringify(seen));
    }
  } finally {
    await browser.close();
  }
})().catch(e => { console.error(String(e && e.stack || e)); process.exit(1); });
