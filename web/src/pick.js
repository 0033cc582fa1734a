// Finding the node under the pointer: a uniform grid over the nodes' graph
// coordinates, so that even nodes smaller than a pixel can be hovered and
// clicked. Built once, O(n); a query looks at the cells within reach.

export class NodeGrid {
  // xs, ys: graph coordinates; radii in the same unit.
  constructor(xs, ys, radii) {
    const n = xs.length;
    this.xs = xs, this.ys = ys, this.radii = radii;
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    this.maxRadius = 0;
    for (let i = 0; i < n; i++) {
      x0 = Math.min(x0, xs[i]), x1 = Math.max(x1, xs[i]), y0 = Math.min(y0, ys[i]), y1 = Math.max(y1, ys[i]);
      this.maxRadius = Math.max(this.maxRadius, radii[i]);
    }
    if (!n) x0 = y0 = x1 = y1 = 0;
    const side = Math.max(1, Math.ceil(Math.sqrt(n / 2)));
    this.x0 = x0, this.y0 = y0;
    this.cell = Math.max((x1 - x0) / side, (y1 - y0) / side, 1e-9);
    this.cols = Math.floor((x1 - x0) / this.cell) + 1;
    this.rows = Math.floor((y1 - y0) / this.cell) + 1;
    // Counting sort of the nodes by cell: start[c] .. start[c + 1] in items.
    const cellOf = new Uint32Array(n), start = new Uint32Array(this.cols * this.rows + 1);
    for (let i = 0; i < n; i++) {
      cellOf[i] = this.cellAt(xs[i], ys[i]);
      start[cellOf[i] + 1]++;
    }
    for (let c = 0; c < this.cols * this.rows; c++) start[c + 1] += start[c];
    const fillAt = start.slice(0, -1), items = new Uint32Array(n);
    for (let i = 0; i < n; i++) items[fillAt[cellOf[i]]++] = i;
    this.start = start, this.items = items;
  }

  cellAt(x, y) {
    const cx = Math.min(this.cols - 1, Math.max(0, Math.floor((x - this.x0) / this.cell)));
    const cy = Math.min(this.rows - 1, Math.max(0, Math.floor((y - this.y0) / this.cell)));
    return cy * this.cols + cx;
  }

  // The node whose disc (its radius times scale) is nearest to (x, y), at
  // most slack away from its edge (all in graph units); -1 for none. A point
  // inside several discs picks the one whose centre is nearest relative to
  // its radius.
  nearest(x, y, slack, scale = 1) {
    const reach = slack + this.maxRadius * scale;
    const cx0 = Math.max(0, Math.floor((x - reach - this.x0) / this.cell));
    const cx1 = Math.min(this.cols - 1, Math.floor((x + reach - this.x0) / this.cell));
    const cy0 = Math.max(0, Math.floor((y - reach - this.y0) / this.cell));
    const cy1 = Math.min(this.rows - 1, Math.floor((y + reach - this.y0) / this.cell));
    let best = -1, bestScore = Infinity;
    for (let cy = cy0; cy <= cy1; cy++)
      for (let cx = cx0; cx <= cx1; cx++) {
        const c = cy * this.cols + cx;
        for (let k = this.start[c]; k < this.start[c + 1]; k++) {
          const i = this.items[k];
          const d = Math.hypot(this.xs[i] - x, this.ys[i] - y), r = this.radii[i] * scale;
          if (d > r + slack) continue;
          const score = d <= r ? d / r - 1 : d - r; // inside: below 0
          if (score < bestScore) (best = i), (bestScore = score);
        }
      }
    return best;
  }
}

// The edge (index into source/target) whose segment passes nearest to
// (x, y), at most slack away (graph units); -1 for none. O(m): for pages
// whose edges can be hovered (a few ten thousands at most).
export function nearestEdge(xs, ys, source, target, x, y, slack) {
  let best = -1, bestDistance = slack;
  for (let e = 0; e < source.length; e++) {
    const ax = xs[source[e]], ay = ys[source[e]], bx = xs[target[e]], by = ys[target[e]];
    const dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const t = length2 > 0 ? Math.max(0, Math.min(1, ((x - ax) * dx + (y - ay) * dy) / length2)) : 0;
    const d = Math.hypot(ax + t * dx - x, ay + t * dy - y);
    if (d < bestDistance) (best = e), (bestDistance = d);
  }
  return best;
}
