#include "GraphvizLayout.h"

#include <atomic>
#include <mutex>

#ifdef VEKRA_HAVE_GVC
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#endif

#include "vekra/LibraryLocks.h"

namespace vkr::draw {
namespace {

const char* const ENGINES[] = {"dot", "neato", "fdp", "sfdp", "circo", "twopi"};
std::atomic<bool> used{false};

}  // namespace

bool haveGraphvizLayout() {
#ifdef VEKRA_HAVE_GVC
  return true;
#else
  return false;
#endif
}

bool graphvizLayoutUsed() { return used; }

bool checkEngine(const std::string& engine, std::string& error) {
  std::string names;
  for (const char* e : ENGINES) {
    if (engine == e) {
      if (haveGraphvizLayout()) return true;
      error = "this build has no Graphviz layouts (libgraphviz-dev): leave out the engine";
      return false;
    }
    names += std::string(names.empty() ? "" : ", ") + e;
  }
  error = "no layout engine '" + engine + "' (" + names + ")";
  return false;
}

#ifdef VEKRA_HAVE_GVC
bool graphvizLayout(const std::string& engine, std::uint32_t n,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                    const std::vector<std::pair<int, std::vector<std::uint32_t>>>& clusters,
                    std::vector<Point>& positions, std::string& error) {
  // Graphviz's state is the process's: shared with the DOT reader.
  const std::lock_guard<std::mutex> guard(vkr::graphvizLock());
  // Graphviz's warnings are not ours to print; the level is the process's
  // (a DOT reader relies on it too), so it is put back afterwards.
  const agerrlevel_t level = agseterr(AGMAX);
  used = true;
  // One context for the process: making one reads Graphviz's plugin
  // configuration (and keeps some of it for good).
  static GVC_t* const gvc = gvContext();
  Agraph_t* g = agopen(const_cast<char*>("g"), Agdirected, nullptr);
  // Nodes the size of our marks, without text: the places do not depend on fonts.
  agattr(g, AGNODE, const_cast<char*>("label"), const_cast<char*>(""));
  agattr(g, AGNODE, const_cast<char*>("shape"), const_cast<char*>("circle"));
  agattr(g, AGNODE, const_cast<char*>("fixedsize"), const_cast<char*>("true"));
  agattr(g, AGNODE, const_cast<char*>("width"), const_cast<char*>("0.3"));
  agattr(g, AGNODE, const_cast<char*>("height"), const_cast<char*>("0.3"));
  std::vector<Agnode_t*> nodes(n);
  for (std::uint32_t i = 0; i < n; ++i) nodes[i] = agnode(g, const_cast<char*>(std::to_string(i).c_str()), 1);
  for (const auto& [s, t] : edges)
    if (s < n && t < n) agedge(g, nodes[s], nodes[t], nullptr, 1);
  std::vector<Agraph_t*> subs;
  for (std::size_t c = 0; c < clusters.size(); ++c) {
    const int parent = clusters[c].first;
    Agraph_t* in = parent >= 0 && std::size_t(parent) < subs.size() ? subs[parent] : g;
    Agraph_t* sub = agsubg(in, const_cast<char*>(("cluster_" + std::to_string(c)).c_str()), 1);
    subs.push_back(sub);
    for (std::uint32_t i : clusters[c].second)
      if (i < n) agsubnode(sub, nodes[i], 1);
  }
  const bool ok = gvLayout(gvc, g, engine.c_str()) == 0;
  if (ok) {
    positions.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) positions[i] = {ND_coord(nodes[i]).x, ND_coord(nodes[i]).y};
    gvFreeLayout(gvc, g);
  } else {
    error = "Graphviz's " + engine + " layout failed";
  }
  agclose(g);
  agseterr(level);
  return ok;
}
#else
bool graphvizLayout(const std::string&, std::uint32_t,
                    const std::vector<std::pair<std::uint32_t, std::uint32_t>>&,
                    const std::vector<std::pair<int, std::vector<std::uint32_t>>>&, std::vector<Point>&,
                    std::string& error) {
  error = "this build has no Graphviz layouts (libgraphviz-dev)";
  return false;
}
#endif

}  // namespace vkr::draw
