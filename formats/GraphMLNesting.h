// How a graph's subgraph hierarchy is laid out as GraphML's nested graphs.
//
// GraphML nests a graph inside a node of its parent graph, and declares every
// node and edge once, in one graph element: the nesting is a tree. Subgraphs
// may share elements with their siblings; each element is written in the
// deepest subgraph holding it, the first one met when siblings share it, and
// the memberships this leaves out are reported, per subgraph, as a warning
// (a shared node an edge of the subgraph ends at is not lost: readers put an
// edge's ends in the graph of the edge).
//
// The node a subgraph is nested in (its holder) is, in this order:
//  - the node named by the subgraph's string attribute "node" (what the reader
//    keeps of a file's holder), when that is a node of the parent outside the
//    subgraph: written as it was read;
//  - else a node of the subgraph itself that no child subgraph holds: the
//    holder is then marked as a member (vekra.group="member"), so that a
//    reader flattening the nesting sees every node once and ours puts the
//    holder back into the subgraph;
//  - else (an empty subgraph, or one whose nodes all lie in its children) a
//    new node, marked vekra.group="container": our reader creates no node for
//    it, other readers see one more node, and a warning names it.
// Every holder also carries the group marker NetworkX's reader needs to read
// the nodes and edges of the nested graph. Cost: a few words per element.
#ifndef VEKRA_FORMATS_GRAPHMLNESTING_H
#define VEKRA_FORMATS_GRAPHMLNESTING_H

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vkr {
class Graph;
}

namespace vkfmt {

class GraphSource;

class GraphMLNesting {
 public:
  enum HolderKind { OUTSIDE, MEMBER, CONTAINER };
  struct Holder {
    const vkr::Graph* graph;  // the subgraph nested in it
    HolderKind kind;
    unsigned int node;        // OUTSIDE, MEMBER: the node of the graph
    std::string id;           // CONTAINER: the new node's identifier
  };

  // Plans the nesting of source's graph; adds what it cannot nest to the
  // source's warnings. Without nested, every element is written in the root
  // graph and the subgraphs are not nested (a warning says so when
  // warnUnnested: they are then left out).
  GraphMLNesting(const GraphSource& source, bool nested, bool warnUnnested);

  // The nodes written directly in graph element g (holders included), and its
  // edges, ascending.
  const std::vector<unsigned int>& nodesIn(const vkr::Graph* g) const { return lists(g).nodes; }
  const std::vector<unsigned int>& edgesIn(const vkr::Graph* g) const { return lists(g).edges; }
  // The new container nodes written in graph element g.
  const std::vector<const Holder*>& containersIn(const vkr::Graph* g) const { return lists(g).containers; }
  // Whether subgraph sg is nested in the node its attribute "node" names
  // (the attribute is then not written as data).
  bool heldByNamedNode(const vkr::Graph* sg) const { return namedHolders.count(sg) != 0; }
  // The subgraph nested in node n, or null.
  const Holder* heldBy(unsigned int n) const {
    const auto it = holderOfNode.find(n);
    return it == holderOfNode.end() ? nullptr : it->second;
  }

 private:
  struct Lists {
    std::vector<unsigned int> nodes, edges;
    std::vector<const Holder*> containers;
  };
  struct Lost {
    const vkr::Graph* graph;
    std::vector<unsigned int> nodes;
    unsigned int edges;
  };
  void place(const vkr::Graph* parent, std::vector<Lost>& lost);
  void keepEdgeEnds(Lost& l) const;
  void chooseHolders(const vkr::Graph* parent);
  void chooseHolder(const vkr::Graph* parent, const vkr::Graph* sg);
  unsigned int namedNode(const std::string& name);
  std::string newContainerId(const vkr::Graph* sg);
  const Lists& lists(const vkr::Graph* g) const;

  const GraphSource& source;
  std::vector<const vkr::Graph*> nodeOwner, edgeOwner;
  std::vector<std::unique_ptr<Holder>> holders;
  std::unordered_map<unsigned int, const Holder*> holderOfNode;
  std::unordered_set<const vkr::Graph*> namedHolders;
  std::unordered_map<std::string, unsigned int> nodeById;  // filled when a holder is looked up by name
  std::unordered_map<const vkr::Graph*, Lists> byGraph;
};

}  // namespace vkfmt

#endif
