// Finding nodes by label or node id, case-insensitively.

// find(query): up to max node indices, exact matches (label or id) first,
// then labels that start with the query, then labels that contain it. The
// lowered labels are made on the first search.
export function nodeFinder(n, labelOf, nodeId, max) {
  let lowered = null;
  return (query) => {
    const q = query.trim().toLowerCase();
    if (!q) return [];
    if (!lowered) lowered = Array.from({ length: n }, (_, i) => labelOf(i).toLowerCase());
    const exact = [], starts = [], contains = [];
    for (let i = 0; i < n && exact.length < max; i++) {
      const l = lowered[i], id = String(nodeId[i]);
      if (l === q || id === q) exact.push(i);
      else if (l.startsWith(q)) starts.length < max && starts.push(i);
      else if (l.includes(q)) contains.length < max && contains.push(i);
    }
    return [...exact, ...starts, ...contains].slice(0, max);
  };
}
