// Subgraphs in a flat GraphML file, the writer's default: every node and
// edge is written once, in the root graph, so that every reader sees each
// exactly once and no node is added (readers that skip nested graphs lose
// nothing, readers that read them add no node for their containers). The
// hierarchy rides in data that other readers keep as plain attributes:
//  - the root graph's data "vekra.subgraphs" (a string) describes the
//    subgraphs in preorder, numbered from 1: for each, the number of its
//    parent (0: the root) and its attribute set in the DataSet's serialized
//    form, "1 ((string "name" "cluster_0"))";
//  - a node's or an edge's data "vekra.subgraphs" lists the numbers of the
//    deepest subgraphs holding it ("2 5"); it belongs to their ancestors too.
// Cost: the elements' memberships once, iteratively (any depth).
#ifndef VEKRA_FORMATS_GRAPHMLMEMBERSHIP_H
#define VEKRA_FORMATS_GRAPHMLMEMBERSHIP_H

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vkr {
class Graph;
}

namespace vkfmt {

class GraphBuilder;

extern const char MEMBERSHIP_KEY[];

// The writing side.
class SubgraphMembership {
 public:
  explicit SubgraphMembership(const vkr::Graph& root);
  bool empty() const { return graphs.empty(); }
  // The root's "vekra.subgraphs" text.
  std::string table() const;
  // The text of node n's (edge e's) data, empty when it is in no subgraph.
  std::string nodeText(unsigned int n) const { return listText(nodeLists, n); }
  std::string edgeText(unsigned int e) const { return listText(edgeLists, e); }

 private:
  static std::string listText(const std::vector<std::vector<unsigned int>>& lists, unsigned int i);
  std::vector<const vkr::Graph*> graphs;  // preorder; number i + 1
  std::vector<unsigned int> parents;      // their parents' numbers
  std::vector<std::vector<unsigned int>> nodeLists, edgeLists;
};

// The reading side: the table creates the subgraphs in the builder, the
// elements' lists are kept and handed to them at the end.
class SubgraphRestorer {
 public:
  // False with the reason in why when the text is not such a table.
  bool readTable(std::string_view text, GraphBuilder& b, std::string& why);
  // The list of node n (edge e), checked by finish against the table (read
  // before or after it).
  void addNode(unsigned int n, std::string_view text) { pending.push_back({true, n, std::string(text)}); }
  void addEdge(unsigned int e, std::string_view text) { pending.push_back({false, e, std::string(text)}); }
  // Hands the listed elements to their subgraphs; false with the reason when
  // a list is not numbers or names one the table does not hold.
  bool finish(GraphBuilder& b, std::string& why);

 private:
  struct Pending {
    bool node;
    unsigned int element;
    std::string text;
  };
  std::vector<int> handles;  // builder handle of subgraph number i + 1
  std::vector<Pending> pending;
};

}  // namespace vkfmt

#endif
