// The page of `vkrb draw OUT.html` at 10k, 100k and 1M edges (three times
// fewer nodes; tests/web/support.mjs's seeded graphs): its size against the
// gzipped VKRB file of the same graph, and the time headless Chromium takes
// from navigation to the ready page and then to a hover's tooltip. Not run by
// ctest; prints a Markdown table.
//   VKRB=build/bin/vkrb WEB_DIR=build/web OUT_DIR=/tmp/page-bench node bench/web/page_bench.mjs [EDGES...]
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { launch, openPage, writeEdgeList } from "../../tests/web/support.mjs";

const { VKRB, WEB_DIR, OUT_DIR } = process.env;
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
if (!VKRB || !WEB_DIR || !OUT_DIR) {
  console.error("page_bench.mjs: set VKRB, WEB_DIR and OUT_DIR");
  process.exit(2);
}
const puppeteer = createRequire(join(WEB_DIR, "package.json"))("puppeteer-core");
mkdirSync(OUT_DIR, { recursive: true });
const sizes = process.argv.slice(2).map(Number);
const MB = (bytes) => (bytes / 1e6).toFixed(2);

const browser = await launch(puppeteer, CHROMIUM);
console.log("| edges | nodes | page MB | gzipped VKRB MB | page / gzipped VKRB | page gzipped MB | ready ms | hover ms |");
console.log("|---:|---:|---:|---:|---:|---:|---:|---:|");
for (const m of sizes.length ? sizes : [10000, 100000, 1000000]) {
  const n = Math.round(m / 3);
  const edges = writeEdgeList(join(OUT_DIR, `g${m}.edges`), n, m);
  const vkrb = join(OUT_DIR, `g${m}.vkrb`), html = join(OUT_DIR, `g${m}.html`);
  execFileSync(VKRB, ["-q", "convert", edges, vkrb]);
  execFileSync(VKRB, ["-q", "draw", vkrb, html]);
  const page = statSync(html).size, packed = gzipSync(readFileSync(vkrb)).length;
  const opened = await openPage(browser, html, { width: 1100, height: 700 });
  if (opened.error) throw new Error(opened.error);
  const key = await opened.page.evaluate(() => String(window.vkrb.state.labelsShown[0].node));
  const at = await opened.page.evaluate((k) => {
    const r = window.vkrb.renderer;
    return r.framedGraphToViewport(r.getNodeDisplayData(k));
  }, key);
  const start = Date.now();
  await opened.page.mouse.move(at.x, at.y);
  await opened.page.waitForSelector("#tooltip:not([hidden])", { timeout: 30000 });
  const hover = Date.now() - start;
  const nodes = await opened.page.evaluate(() => window.vkrb.head.nodes);
  console.log(`| ${m} | ${nodes} | ${MB(page)} | ${MB(packed)} | ${(page / packed).toFixed(2)} | ` +
              `${MB(gzipSync(readFileSync(html)).length)} | ${opened.wall} | ${hover} |`);
  await opened.page.close();
}
await browser.close();
