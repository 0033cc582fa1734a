// What the browser tests and the page benchmark share: a seeded graph as an
// edge list, the browser, and a page opened offline with its problems recorded.
import { writeFileSync } from "node:fs";

// n nodes, m edges, each from a random node to one of the 40 after it (nine in
// ten) or to any node; the same file for the same arguments. Returns path.
export function writeEdgeList(path, n, m) {
  let seed = 12345;
  const random = () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 4294967296;
  const lines = new Array(m);
  for (let k = 0; k < m; k++) {
    const s = Math.floor(random() * n);
    const t = random() < 0.9 ? (s + 1 + Math.floor(random() * 40)) % n : Math.floor(random() * n);
    lines[k] = `${s} ${t}`;
  }
  writeFileSync(path, lines.join("\n") + "\n");
  return path;
}

// Headless Chromium at chromium (software WebGL allowed: there is no GPU here).
export function launch(puppeteer, chromium) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--no-first-run", "--no-default-browser-check"],
  });
}

// Opens path from file:// (or a URL) and waits until the page is ready or has failed.
// Every request outside file:, data: and blob: is refused and recorded in
// problems, as are console errors and exceptions. wall: milliseconds from the
// start of the navigation to the page's ready flag; error: the page's own.
// A URL (http://...) is opened as it is, and requests to its own origin are allowed.
export async function openPage(browser, path, viewport) {
  const url = /^https?:/.test(path) ? path : "file://" + path;
  const own = /^https?:/.test(path) ? new URL(path).origin : null;
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (/^(file|data|blob):/.test(r.url()) || (own && r.url().startsWith(own + "/"))) return r.continue();
    problems.push("request " + r.url());
    r.abort();
  });
  page.on("console", (m) => m.type() === "error" && problems.push("console " + m.text()));
  page.on("pageerror", (e) => problems.push("exception " + e.message));
  const started = Date.now();
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction("window.vkrb && (window.vkrb.ready || window.vkrb.error)", { timeout: 120000, polling: 20 });
  const wall = Date.now() - started;
  return { page, problems, wall, error: await page.evaluate("window.vkrb.error") };
}
