// The page of `vkrb draw FILE OUT.html` in a real browser: Debian's Chromium,
// headless, driven over the DevTools protocol (puppeteer-core), offline.
// Environment: VKRB (the command), WEB_DIR (the folder whose node_modules has
// puppeteer-core and pngjs), SOURCE_DIR (the repository), OUT_DIR (scratch),
// CHROMIUM (default /usr/bin/chromium). Exits 77, with one line, when Chromium
// or the driver is missing.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";

import { launch, openPage, writeEdgeList } from "./support.mjs";

const env = (name, fallback) => process.env[name] || fallback;
const CHROMIUM = env("CHROMIUM", "/usr/bin/chromium");
const VKRB = env("VKRB"), WEB_DIR = env("WEB_DIR"), SOURCE_DIR = env("SOURCE_DIR"), OUT_DIR = env("OUT_DIR");
if (!VKRB || !WEB_DIR || !SOURCE_DIR || !OUT_DIR) {
  console.error("page.test.mjs: set VKRB, WEB_DIR, SOURCE_DIR and OUT_DIR");
  process.exit(2);
}
const skip = (why) => {
  console.log(`web_page: skipped, ${why}`);
  process.exit(77);
};
if (!existsSync(CHROMIUM)) skip(`no Chromium at ${CHROMIUM} (scripts/setup-deps.sh web)`);
const require = createRequire(join(WEB_DIR, "package.json"));
let puppeteer, PNG;
try {
  puppeteer = require("puppeteer-core");
  ({ PNG } = require("pngjs"));
} catch {
  skip(`no puppeteer-core in ${WEB_DIR}/node_modules (the build's npm ci)`);
}
mkdirSync(OUT_DIR, { recursive: true });

const VIEW = { width: 1100, height: 700 };
const FADED = "#e4e4e4";

function draw(input, out, ...options) {
  execFileSync(VKRB, ["-q", "draw", input, out, ...options], { stdio: ["ignore", "ignore", "inherit"] });
  return out;
}

// Pixels of a PNG screenshot close to a colour (each channel within tol).
function countColor(png, hex, tol = 8) {
  const v = parseInt(hex.slice(1), 16), r = v >> 16, g = (v >> 8) & 255, b = v & 255;
  let count = 0;
  for (let i = 0; i < png.data.length; i += 4)
    if (Math.abs(png.data[i] - r) <= tol && Math.abs(png.data[i + 1] - g) <= tol && Math.abs(png.data[i + 2] - b) <= tol) count++;
  return count;
}

function overlapping(labels) {
  for (let a = 0; a < labels.length; a++)
    for (let b = a + 1; b < labels.length; b++) {
      const p = labels[a].box, q = labels[b].box;
      if (p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) return [labels[a], labels[b]];
    }
  return null;
}

let browser;
before(async () => (browser = await launch(puppeteer, CHROMIUM)));
after(async () => browser && (await browser.close()));

async function open(path) {
  const opened = await openPage(browser, path, VIEW);
  assert.equal(opened.error, null, "the page failed: " + opened.error);
  return opened;
}

// The graph's part of the window (without the panel) as a PNG; also saved at path.
async function screenshot(page, path) {
  const clip = await page.$eval("#graph", (e) => e.getBoundingClientRect().toJSON());
  const png = PNG.sync.read(await page.screenshot({ clip: { x: clip.x, y: clip.y, width: clip.width, height: clip.height } }));
  if (path) await page.screenshot({ path });
  return png;
}

// Node key -> its centre in viewport pixels.
const nodeAt = (page, key) =>
  page.evaluate((k) => {
    const r = window.vkrb.renderer;
    return r.framedGraphToViewport(r.getNodeDisplayData(k));
  }, key);

const settle = (page) => page.evaluate(() => new Promise((r) => setTimeout(() => requestAnimationFrame(() => r()), 450)));

describe("karate club page", () => {
  const karate = JSON.parse(readFileSync(join(SOURCE_DIR, "data/karate.json"), "utf8"));
  const property = (name) => karate.graph.properties.find((p) => p.name === name);
  const valueOf = (name, id) => (property(name).nodeValues.find(([n]) => n === id) || [id, property(name).nodeDefault])[1];
  let page, problems;
  before(async () => {
    const path = draw(join(SOURCE_DIR, "data/karate.json"), join(OUT_DIR, "karate.html"), "--subgraphs");
    ({ page, problems } = await open(path));
  });
  after(() => page.close());

  test("shows the graph: both factions' colours and the outlines, nothing fetched, no error", async () => {
    const shot = await screenshot(page, join(OUT_DIR, "karate.png"));
    const colors = await page.evaluate(() => {
      const seen = new Map();
      window.vkrb.graph.forEachNode((k, a) => seen.set(a.color, (seen.get(a.color) || 0) + 1));
      return [...seen.keys()];
    });
    assert.equal(colors.length, 2, "two faction colours: " + colors);
    for (const c of colors) assert.ok(countColor(shot, c) > 2000, `pixels of ${c}: ${countColor(shot, c)}`);
    const outlines = await page.evaluate(() => window.vkrb.head.subgraphs.map((s) => s.color));
    for (const c of outlines) assert.ok(countColor(shot, c, 3) > 200, `outline ${c}: ${countColor(shot, c, 3)}`);
    assert.deepEqual(problems, []);
  });

  test("labels are drawn by importance without overlapping", async () => {
    const before = await page.evaluate(() => window.vkrb.state.labelsShown);
    assert.ok(before.length >= 10, `labels shown: ${before.length}`);
    assert.equal(overlapping(before), null);
  });

  test("hovering a node shows its values", async () => {
    const id = 33; // the club's officer: the largest betweenness but one
    const at = await nodeAt(page, String(id));
    await page.mouse.move(at.x, at.y);
    await page.waitForSelector("#tooltip:not([hidden])", { timeout: 3000 });
    const text = await page.$eval("#tooltip", (e) => e.textContent);
    const label = property("viewLabel").nodeValues.find(([n]) => n === id)[1];
    assert.ok(text.startsWith(label), text);
    assert.ok(text.includes("betweenness" + String(valueOf("betweenness", id))), text);
    assert.ok(text.includes("degree" + String(valueOf("degree", id))), text);
    await page.screenshot({ path: join(OUT_DIR, "karate-hover.png") }); // docs/web-page.png
    await page.mouse.move(2, VIEW.height - 2);
    await page.waitForSelector("#tooltip[hidden]", { timeout: 3000 });
  });

  test("hovering an edge away from any node shows its ends and values", async () => {
    // The edge whose middle is farthest from every node's disc.
    const found = await page.evaluate(() => {
      const { renderer, graph } = window.vkrb;
      const at = (k) => renderer.framedGraphToViewport(renderer.getNodeDisplayData(k));
      let best = null;
      graph.forEachEdge((e, attrs, s, t) => {
        const a = at(s), b = at(t), m = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
        let clear = Infinity;
        graph.forEachNode((k) => {
          const p = at(k), r = renderer.scaleSize(renderer.getNodeDisplayData(k).size);
          clear = Math.min(clear, Math.hypot(p.x - m.x, p.y - m.y) - r);
        });
        if (!best || clear > best.clear) best = { e, s, t, m, clear };
      });
      return best;
    });
    assert.ok(found.clear > 10, JSON.stringify(found));
    await page.mouse.move(found.m.x, found.m.y);
    await page.waitForSelector("#tooltip:not([hidden])", { timeout: 3000 });
    const text = await page.$eval("#tooltip", (e) => e.textContent);
    const label = (id) => property("viewLabel").nodeValues.find(([n]) => n === id)[1];
    assert.ok(text.startsWith(`${label(Number(found.s))} — ${label(Number(found.t))}`), text);
    assert.ok(text.includes("id" + found.e), text);
    await page.mouse.move(2, VIEW.height - 2);
  });

  test("clicking a node pins it and fades every node but its neighbours", async () => {
    const at = await nodeAt(page, "0");
    await page.mouse.click(at.x, at.y);
    await settle(page);
    const result = await page.evaluate(() => {
      const { renderer, graph } = window.vkrb;
      const near = new Set(["0", ...graph.neighbors("0")]);
      const faded = [], kept = [];
      graph.forEachNode((k) => (near.has(k) ? kept : faded).push(renderer.getNodeDisplayData(k).color));
      return { faded, kept, tip: !document.getElementById("tooltip").hidden };
    });
    assert.ok(result.faded.length > 0 && result.faded.every((c) => c === "#e4e4e4"), String(result.faded));
    assert.ok(result.kept.every((c) => c !== FADED));
    assert.ok(result.tip, "the pinned node keeps its tooltip");
    // Let go by a click on nothing, then by Escape.
    const far = await page.evaluate(() => window.vkrb.graph.filterNodes((k) => k !== "0" && !window.vkrb.graph.areNeighbors("0", k))[0]);
    const faded = () => page.evaluate((k) => window.vkrb.renderer.getNodeDisplayData(k).color === "#e4e4e4", far);
    assert.equal(await faded(), true);
    await page.mouse.click(5, VIEW.height - 5);
    await settle(page);
    assert.equal(await faded(), false);
    await page.mouse.click(at.x, at.y);
    await settle(page);
    assert.equal(await faded(), true);
    await page.keyboard.press("Escape");
    await settle(page);
    assert.equal(await faded(), false);
  });

  test("the search finds a node by label and by id and centres the view on it", async () => {
    for (const [query, key] of [["17", "16"], ["id 26", null], ["25", "24"]]) {
      await page.evaluate(() => window.vkrb.renderer.getCamera().setState({ x: 0.5, y: 0.5, ratio: 1 }));
      await page.$eval("#search", (e) => (e.value = ""));
      await page.type("#search", query);
      await page.keyboard.press("Enter");
      await settle(page);
      if (key === null) {
        assert.equal(await page.$eval("#results", (e) => e.textContent), "no node found");
        continue;
      }
      const at = await nodeAt(page, key);
      const box = await page.$eval("#graph", (e) => e.getBoundingClientRect().toJSON());
      assert.ok(Math.abs(at.x - box.width / 2) < 3 && Math.abs(at.y - box.height / 2) < 3, `${query}: ${JSON.stringify(at)}`);
      assert.ok((await page.evaluate(() => window.vkrb.renderer.getCamera().ratio)) <= 0.25);
    }
    const byId = await page.evaluate(() => window.vkrb.find("33"));
    assert.ok(byId.includes(32) && byId.includes(33), "label 33 is node 32, id 33 is node 33: " + byId);
  });

  test("the wheel zooms in, and the labels shown then do not overlap either", async () => {
    await page.evaluate(() => window.vkrb.pin(null));
    await page.evaluate(() => window.vkrb.renderer.getCamera().setState({ x: 0.5, y: 0.5, ratio: 1 }));
    await settle(page);
    const shownBefore = await page.evaluate(() => window.vkrb.state.labelsShown.length);
    await page.mouse.move(400, 350);
    for (let k = 0; k < 3; k++) await page.mouse.wheel({ deltaY: -200 });
    await settle(page);
    const ratio = await page.evaluate(() => window.vkrb.renderer.getCamera().ratio);
    assert.ok(ratio < 0.8, "camera ratio after zooming in: " + ratio);
    const after = await page.evaluate(() => window.vkrb.state.labelsShown);
    assert.equal(overlapping(after), null);
    assert.ok(after.length > 0 && after.length <= shownBefore + 34);
  });

  test("a touch drag pans the view", async () => {
    await page.evaluate(() => window.vkrb.renderer.getCamera().setState({ x: 0.5, y: 0.5, ratio: 1 }));
    await page.touchscreen.touchStart(300, 550);
    for (let k = 1; k <= 5; k++) await page.touchscreen.touchMove(300 + 30 * k, 550);
    await page.touchscreen.touchEnd();
    await settle(page);
    const camera = await page.evaluate(() => window.vkrb.renderer.getCamera().getState());
    assert.ok(camera.x < 0.45, "the view follows the finger to the right: " + JSON.stringify(camera));
  });

  test("two fingers spreading apart zoom in", async () => {
    await page.evaluate(() => window.vkrb.renderer.getCamera().setState({ x: 0.5, y: 0.5, ratio: 1 }));
    const cdp = await page.createCDPSession();
    const touch = (type, spread) =>
      cdp.send("Input.dispatchTouchEvent", {
        type,
        touchPoints: type === "touchEnd" ? [] : [{ x: 400 - spread, y: 350, id: 0 }, { x: 400 + spread, y: 350, id: 1 }],
      });
    await touch("touchStart", 40);
    for (let spread = 60; spread <= 200; spread += 20) await touch("touchMove", spread);
    await touch("touchEnd", 0);
    await cdp.detach();
    await settle(page);
    const ratio = await page.evaluate(() => window.vkrb.renderer.getCamera().ratio);
    assert.ok(ratio < 0.5, "camera ratio after the pinch: " + ratio);
  });

  test("the colour switch recolours the nodes through the colour map and updates the legend", async () => {
    await page.evaluate(() => window.vkrb.renderer.getCamera().setState({ x: 0.5, y: 0.5, ratio: 1 }));
    const old = await page.evaluate(() => window.vkrb.graph.getNodeAttribute("0", "color"));
    await page.select("#color-by", await page.$$eval("#color-by option", (o) => o.find((x) => x.text === "betweenness").value));
    await settle(page);
    const colors = await page.evaluate(() => ({
      max: window.vkrb.graph.getNodeAttribute("0", "color"), // the largest betweenness
      min: window.vkrb.graph.getNodeAttribute("11", "color"), // none: 0
    }));
    assert.deepEqual(colors, { max: "#fde725", min: "#440154" }); // viridis' two ends
    const shot = await screenshot(page);
    assert.ok(countColor(shot, "#440154") > 1000, "dark nodes");
    assert.ok(countColor(shot, old) < 50, "no node left in its old colour");
    assert.match(await page.$eval("#color-legend", (e) => e.textContent), /^0.*0\.4376/);
    await page.select("#color-by", "");
    await settle(page);
    assert.equal(await page.evaluate(() => window.vkrb.graph.getNodeAttribute("0", "color")), old);
  });

  test("a subgraph's outline toggles off and on", async () => {
    const color = await page.evaluate(() => window.vkrb.head.subgraphs[0].color);
    const boxes = await page.$$("#subgraphs input");
    assert.equal(boxes.length, 2);
    await boxes[0].click();
    await settle(page);
    assert.ok(countColor(await screenshot(page), color, 3) < 20);
    await boxes[0].click();
    await settle(page);
    assert.ok(countColor(await screenshot(page), color, 3) > 200);
    assert.deepEqual(problems, []);
  });
});

describe("a page of hostile text", () => {
  test("labels and values that look like markup stay text", async () => {
    const dot = join(OUT_DIR, "markup.dot");
    writeFileSync(dot, 'digraph { a [label="</script><b id=x>bold</b>", note="<img src=x onerror=alert(1)>"]; ' +
                       'b [label="Zoë ✓"]; a -> b }\n');
    const { page, problems } = await open(draw(dot, join(OUT_DIR, "markup.html")));
    const at = await nodeAt(page, "0");
    await page.mouse.move(at.x, at.y);
    await page.waitForSelector("#tooltip:not([hidden])", { timeout: 3000 });
    const text = await page.$eval("#tooltip", (e) => e.textContent);
    assert.ok(text.startsWith("</script><b id=x>bold</b>"), text);
    assert.ok(text.includes("<img src=x onerror=alert(1)>"), text);
    assert.equal(await page.evaluate(() => document.querySelectorAll("b#x, img").length), 0);
    assert.deepEqual(await page.evaluate(() => window.vkrb.find("zoë")), [1]);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe("a page served over HTTP", () => {
  test("works from a static web server as from the disk", async () => {
    const path = draw(join(SOURCE_DIR, "data/karate.json"), join(OUT_DIR, "served.html"));
    const served = [];
    const server = createServer((req, res) => {
      served.push(req.url);
      if (req.url !== "/served.html") return res.writeHead(404).end();
      res.writeHead(200, { "Content-Type": "text/html" }).end(readFileSync(path));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    try {
      const opened = await openPage(browser, `http://127.0.0.1:${server.address().port}/served.html`, VIEW);
      assert.equal(opened.error, null);
      assert.equal(await opened.page.evaluate(() => window.vkrb.head.nodes), 34);
      assert.deepEqual(opened.problems, []);
      assert.deepEqual(served, ["/served.html"], "nothing but the page is fetched");
      await opened.page.close();
    } finally {
      server.close();
    }
  });
});

describe("legend", () => {
  test("numbers behind edge colours and node sizes get their ranges", async () => {
    const file = join(OUT_DIR, "weights.dot");
    writeFileSync(file, "graph { a [n=2]; b [n=8]; c [n=4]; a -- b [w=1]; b -- c [w=5] }\n");
    const html = draw(file, join(OUT_DIR, "weights.html"), "--edge-color", "w", "--size", "n", "--edge-width", "w");
    const opened = await openPage(browser, html, VIEW);
    assert.equal(opened.error, null);
    const legend = await opened.page.evaluate(() => ({
      size: document.getElementById("size-legend").textContent,
      edges: document.getElementById("edge-legend").textContent,
      ramps: document.querySelectorAll("#edge-legend .ramp").length,
    }));
    assert.equal(legend.size, "size: n: 2 to 8");
    assert.match(legend.edges, /^edge colour: w; edge width: w: 1 to 5/);
    assert.match(legend.edges, /15$/, "the colour bar's ends: " + legend.edges);
    assert.equal(legend.ramps, 1);
    assert.deepEqual(opened.problems, []);
    await opened.page.close();
  });
});

describe("tiny graphs", () => {
  // Each: DOT text, the nodes and edges the page must hold.
  const cases = [
    ["empty", "graph { }", 0, 0],
    ["one node", "graph { a }", 1, 0],
    ["one self-loop", "digraph { a -> a }", 1, 1],
    ["two nodes in one place", 'graph { a [pos="1,1"]; b [pos="1,1"]; a -- b }', 2, 1],
  ];
  for (const [name, dot, nodes, edges] of cases)
    test(`${name}: the page opens without an error`, async () => {
      const file = join(OUT_DIR, "tiny.dot");
      writeFileSync(file, dot + "\n");
      const opened = await openPage(browser, draw(file, join(OUT_DIR, "tiny.html")), VIEW);
      assert.equal(opened.error, null);
      assert.deepEqual(await opened.page.evaluate(() => [window.vkrb.head.nodes, window.vkrb.head.edges]), [nodes, edges]);
      await opened.page.mouse.move(300, 300);
      assert.deepEqual(opened.problems, []);
      await opened.page.close();
    });
});

describe("a damaged page", () => {
  // Each case: the page's data element changed, and what the page must say.
  const cases = [
    ["payload cut short", (b64) => b64.slice(0, Math.floor(b64.length / 2))],
    ["not base64", (b64) => b64.slice(0, 100) + "*" + b64.slice(101)],
    ["bytes changed", (b64) => b64.slice(0, 200) + (b64[200] === "A" ? "B" : "A") + b64.slice(201)],
  ];
  for (const [name, damage] of cases)
    test(`${name}: one line on the page, no graph`, async () => {
      const good = readFileSync(draw(join(SOURCE_DIR, "data/karate.json"), join(OUT_DIR, "karate-good.html")), "utf8");
      const html = good.replace(/(<script id="vkrb-data" type="application\/octet-stream">)([^<]*)/, (_, tag, b64) => tag + damage(b64));
      assert.notEqual(html, good);
      const path = join(OUT_DIR, "damaged.html");
      writeFileSync(path, html);
      const opened = await openPage(browser, path, VIEW);
      assert.notEqual(opened.error, null);
      const shown = await opened.page.$eval("#error", (e) => (e.hidden ? "" : e.textContent));
      assert.match(shown, /^This page cannot show its graph: /);
      await opened.page.close();
    });
});

describe("a page of 100,000 nodes and 300,000 edges", () => {
  // Its times are printed here and measured in bench/web/page_bench.mjs.
  test("opens, answers a hover and keeps its labels apart", async () => {
    const n = 100000;
    const edges = writeEdgeList(join(OUT_DIR, "large.edges"), n, 3 * n);
    const html = draw(edges, join(OUT_DIR, "large.html"));
    const { page, problems, wall } = await open(html);
    const timings = await page.evaluate(() => window.vkrb.timings);
    const head = await page.evaluate(() => ({ nodes: window.vkrb.head.nodes, edges: window.vkrb.head.edges }));
    assert.equal(head.edges, 3 * n);
    const key = await page.evaluate(() => String(window.vkrb.state.labelsShown[0].node));
    const at = await nodeAt(page, key);
    const hoverStart = Date.now();
    await page.mouse.move(at.x, at.y);
    await page.waitForSelector("#tooltip:not([hidden])", { timeout: 5000 });
    const hover = Date.now() - hoverStart;
    console.log(`large page: ${(statSync(html).size / 1e6).toFixed(1)} MB, ${head.nodes} nodes, ready after ` +
                `${wall} ms (${JSON.stringify(timings)}), hover answered in ${hover} ms`);
    assert.equal(overlapping(await page.evaluate(() => window.vkrb.state.labelsShown)), null);
    assert.deepEqual(problems.filter((p) => !p.startsWith("console ")), []);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
