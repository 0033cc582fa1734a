// The layout of subgraphs as GraphML nested graphs: owners, holders, losses.
#include "GraphMLNesting.h"

#include <algorithm>

#include "GraphSource.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"

namespace vkfmt {
namespace {

// A graph counts as its own ancestor here, which the callers rely on. The walk climbs the super
// graphs and ends at a null one.
bool isAncestor(const vkr::Graph* a, const vkr::Graph* sg) {
  for (const vkr::Graph* p = sg; p; p = p->getSuperGraph())
    if (p == a) return true;
  return false;
}

// The subgraphs below root, parents before children, siblings in order,
// each subtree whole before the next sibling; walked with a stack.
std::vector<const vkr::Graph*> preorder(const vkr::Graph* root) {
  std::vector<const vkr::Graph*> order, todo(root->subGraphs().rbegin(), root->subGraphs().rend());
  while (!todo.empty()) {
    const vkr::Graph* sg = todo.back();
    todo.pop_back();
    order.push_back(sg);
    todo.insert(todo.end(), sg->subGraphs().rbegin(), sg->subGraphs().rend());
  }
  return order;
}

// At most this many subgraphs are named in the warning about shared elements.
const std::size_t NAMED_LOSSES = 5;

}  // namespace

GraphMLNesting::GraphMLNesting(const GraphSource& source, bool nested, bool warnUnnested) : source(source) {
  const vkr::Graph& g = source.graph();
  nodeOwner.assign(g.numberOfNodes(), &g);
  edgeOwner.assign(g.numberOfEdges(), &g);
  std::vector<Lost> lost;
  if (nested) {
    place(&g, lost);
    chooseHolders(&g);
  } else if (warnUnnested && !g.subGraphs().empty()) {
    source.warnings().add("subgraphs are not nested (graphml::subgraphs is \"none\"): " +
                          std::to_string(g.subGraphs().size()) + " subgraph(s) of the root left out");
  }
  for (Lost& l : lost) keepEdgeEnds(l);
  lost.erase(std::remove_if(lost.begin(), lost.end(), [](const Lost& l) { return l.nodes.empty() && !l.edges; }),
             lost.end());
  // Runs of elements share their graph: one map look-up a run.
  const vkr::Graph* last = nullptr;
  Lists* lists = nullptr;
  const auto listsOf = [&](const vkr::Graph* owner) -> Lists& {
    if (owner != last) lists = &byGraph[last = owner];
    return *lists;
  };
  for (unsigned int n = 0; n < nodeOwner.size(); ++n) listsOf(nodeOwner[n]).nodes.push_back(n);
  for (unsigned int e = 0; e < edgeOwner.size(); ++e) listsOf(edgeOwner[e]).edges.push_back(e);
  if (!lost.empty()) {
    std::string text;
    for (std::size_t i = 0; i < lost.size() && i < NAMED_LOSSES; ++i)
      text += std::string(i ? ", " : "") + "\"" + subgraphName(*lost[i].graph) + "\" (" +
              std::to_string(lost[i].nodes.size()) + " node(s), " + std::to_string(lost[i].edges) + " edge(s))";
    if (lost.size() > NAMED_LOSSES) text += " and " + std::to_string(lost.size() - NAMED_LOSSES) + " more";
    source.warnings().add("GraphML nests each element in one graph: elements shared with a sibling subgraph are "
                          "written in the first one only, so these subgraphs lose them: " + text);
  }
  for (const auto& h : holders)
    if (h->kind == CONTAINER)
      source.warnings().add("subgraph \"" + subgraphName(*h->graph) + "\" is written inside a new node \"" + h->id +
                            "\" (it has no node of its own outside its subgraphs)");
}

// Owners: the deepest subgraph holding each element, the first of siblings.
void GraphMLNesting::place(const vkr::Graph* root, std::vector<Lost>& lost) {
  for (const vkr::Graph* sg : preorder(root)) {
    const vkr::Graph* parent = sg->getSuperGraph();
    Lost l{sg, {}, 0};
    std::unique_ptr<vkr::Iterator<vkr::node>> nodes(sg->getNodes());
    while (nodes->hasNext()) {
      const unsigned int n = nodes->next().id;
      if (nodeOwner[n] == parent) nodeOwner[n] = sg;
      else if (!isAncestor(nodeOwner[n], sg)) l.nodes.push_back(n);
    }
    std::unique_ptr<vkr::Iterator<vkr::edge>> edges(sg->getEdges());
    while (edges->hasNext()) {
      const unsigned int e = edges->next().id;
      if (edgeOwner[e] == parent) edgeOwner[e] = sg;
      else if (!isAncestor(edgeOwner[e], sg)) ++l.edges;
    }
    if (!l.nodes.empty() || l.edges) lost.push_back(std::move(l));
  }
}

// Drops from l the nodes that an edge written in l's subgraph (or deeper)
// ends at.
void GraphMLNesting::keepEdgeEnds(Lost& l) const {
  std::unordered_set<unsigned int> kept;
  std::unique_ptr<vkr::Iterator<vkr::edge>> edges(l.graph->getEdges());
  while (edges->hasNext()) {
    const vkr::edge e = edges->next();
    // An edge written in a sibling's branch does not bring its ends into this subgraph.
    if (!isAncestor(l.graph, edgeOwner[e.id])) continue;
    kept.insert(l.graph->ends(e).first.id);
    kept.insert(l.graph->ends(e).second.id);
  }
  l.nodes.erase(std::remove_if(l.nodes.begin(), l.nodes.end(), [&](unsigned int n) { return kept.count(n) != 0; }),
                l.nodes.end());
}

// Parents before children: a member holder is taken out of its subgraph's
// own nodes, so a child never picks one its parent already holds.
void GraphMLNesting::chooseHolders(const vkr::Graph* root) {
  for (const vkr::Graph* sg : preorder(root)) chooseHolder(sg->getSuperGraph(), sg);
}

void GraphMLNesting::chooseHolder(const vkr::Graph* parent, const vkr::Graph* sg) {
  std::unique_ptr<Holder> h(new Holder{sg, CONTAINER, 0, std::string()});
  std::string name;
  unsigned int n = ~0u;
  if (sg->attributes().get<std::string>("node", name)) n = namedNode(name);
  // A named node must be written directly in parent, lie outside sg and hold no other subgraph,
  // since holderOfNode keeps one holder per node. The last test also refuses a sibling's member
  // holder, which parent owns by now.
  if (n != ~0u && nodeOwner[n] == parent && !sg->isElement(vkr::node(n)) && !holderOfNode.count(n)) {
    h->kind = OUTSIDE;
    namedHolders.insert(sg);
  } else {
    n = ~0u;
    std::unique_ptr<vkr::Iterator<vkr::node>> nodes(sg->getNodes());
    while (nodes->hasNext() && n == ~0u) {
      const unsigned int m = nodes->next().id;
      // Nodes owned by a child of sg, or by a sibling that claimed them first, are passed over.
      if (nodeOwner[m] == sg && !holderOfNode.count(m)) n = m;
    }
    if (n != ~0u) {
      h->kind = MEMBER;
      nodeOwner[n] = parent;  // written in the parent, around the nested graph
    }
  }
  if (h->kind == CONTAINER) {
    h->id = newContainerId(sg);
    // The raw pointer outlives the move into holders below: the Holder is on the heap and only its
    // unique_ptr moves.
    byGraph[parent].containers.push_back(h.get());
  } else {
    h->node = n;
    holderOfNode[n] = h.get();
  }
  holders.push_back(std::move(h));
}

unsigned int GraphMLNesting::namedNode(const std::string& name) {
  // The table is built on the first look-up; emplace keeps the lowest node number when identifiers
  // repeat.
  if (nodeById.empty())
    for (unsigned int n = 0; n < nodeOwner.size(); ++n) nodeById.emplace(source.nodeId(n), n);
  const auto it = nodeById.find(name);
  return it == nodeById.end() ? ~0u : it->second;
}

// "sg<id>", made distinct from every node identifier and earlier container.
std::string GraphMLNesting::newContainerId(const vkr::Graph* sg) {
  namedNode("");  // fills nodeById
  // For subgraph 4 this gives "sg4", or "sg4_" if a node is already called "sg4".
  std::string id = "sg" + std::to_string(sg->getId());
  while (nodeById.count(id)) id += "_";
  // Storing ~0u reserves the name while namedNode() still reports it as no node, so a container is
  // never taken for a named holder.
  nodeById.emplace(id, ~0u);
  return id;
}

const GraphMLNesting::Lists& GraphMLNesting::lists(const vkr::Graph* g) const {
  // A graph that owns nothing has no entry; it gets this shared empty value, which lives on after
  // the call, and the map is left unchanged.
  static const Lists none;
  const auto it = byGraph.find(g);
  return it == byGraph.end() ? none : it->second;
}

}  // namespace vkfmt
