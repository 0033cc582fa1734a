// The two canvases over and under the WebGL renderer: node labels placed by
// importance that never overlap, and the subgraph outlines.

const LABEL_FONT = "12px sans-serif";
const LABEL_HEIGHT = 14;
// Per frame: at most this many labels shown, this many candidates tried.
const MAX_LABELS = 300;
const MAX_TRIES = 20000;
const CELL = 64;

function fitCanvas(canvas, width, height) {
  const ratio = window.devicePixelRatio || 1;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  }
  const ctx = canvas.getContext("2d");
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  ctx.clearRect(0, 0, width, height);
  return ctx;
}

// Rectangles placed so far, in a grid of CELL-pixel buckets.
class Placed {
  constructor() {
    this.cells = new Map();
  }
  *keys(r) {
    for (let cx = Math.floor(r.x0 / CELL); cx <= Math.floor(r.x1 / CELL); cx++)
      for (let cy = Math.floor(r.y0 / CELL); cy <= Math.floor(r.y1 / CELL); cy++) yield cx * 100003 + cy;
  }
  overlaps(r) {
    for (const k of this.keys(r)) {
      const list = this.cells.get(k);
      if (list) for (const o of list) if (r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1) return true;
    }
    return false;
  }
  add(r) {
    for (const k of this.keys(r)) {
      const list = this.cells.get(k);
      if (list) list.push(r);
      else this.cells.set(k, [r]);
    }
  }
}

// Draws the labels of the most important visible nodes (order: node indices,
// most important first) that fit without touching another label or a pinned
// node's, in textColor on a halo of haloColor. Returns [{node, box}] of the
// labels drawn (box in viewport pixels).
export function drawLabels(canvas, renderer, order, labelOf, hidden, textColor, haloColor) {
  const { width, height } = renderer.getDimensions();
  const ctx = fitCanvas(canvas, width, height);
  ctx.font = LABEL_FONT;
  ctx.textBaseline = "middle";
  const placed = new Placed();
  const shown = [];
  for (let k = 0, tries = 0; k < order.length && shown.length < MAX_LABELS && tries < MAX_TRIES; k++) {
    const i = order[k];
    if (hidden && hidden(i)) continue;
    const d = renderer.getNodeDisplayData(String(i));
    if (!d) continue;
    const p = renderer.framedGraphToViewport(d);
    if (p.x < -50 || p.y < -20 || p.x > width + 50 || p.y > height + 20) continue;
    tries++;
    const text = labelOf(i);
    if (!text) continue;
    const r = renderer.scaleSize(d.size);
    const w = ctx.measureText(text).width;
    const box = { x0: p.x + r + 3, y0: p.y - LABEL_HEIGHT / 2, x1: p.x + r + 5 + w, y1: p.y + LABEL_HEIGHT / 2 };
    if (placed.overlaps(box)) continue;
    placed.add(box);
    shown.push({ node: i, box });
    ctx.lineWidth = 3;
    ctx.lineJoin = "round";
    ctx.strokeStyle = haloColor;
    ctx.strokeText(text, box.x0 + 1, p.y);
    ctx.fillStyle = textColor;
    ctx.fillText(text, box.x0 + 1, p.y);
  }
  return shown;
}

// Draws each shown subgraph's outline (points in the page's graph coordinates).
export function drawOutlines(canvas, renderer, subgraphs, shown) {
  const { width, height } = renderer.getDimensions();
  const ctx = fitCanvas(canvas, width, height);
  subgraphs.forEach((s, k) => {
    if (!shown[k] || s.outline.length < 6) return;
    ctx.beginPath();
    for (let j = 0; j < s.outline.length; j += 2) {
      const p = renderer.graphToViewport({ x: s.outline[j], y: -s.outline[j + 1] });
      if (j === 0) ctx.moveTo(p.x, p.y);
      else ctx.lineTo(p.x, p.y);
    }
    ctx.closePath();
    ctx.fillStyle = s.color + "22";
    ctx.strokeStyle = s.color;
    ctx.lineWidth = 1.5;
    ctx.fill();
    ctx.stroke();
  });
}
