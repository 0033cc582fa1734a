// Subgraph membership as data of a flat GraphML file, written and restored.
#include "GraphMLMembership.h"

#include <charconv>
#include <memory>
#include <sstream>

#include "GraphBuilder.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"

namespace vkfmt {

extern const char MEMBERSHIP_KEY[] = "vekra.subgraphs";

SubgraphMembership::SubgraphMembership(const vkr::Graph& root) {
  // Element ids index these lists directly, so the root's ids must lie below its element counts.
  nodeLists.resize(root.numberOfNodes());
  edgeLists.resize(root.numberOfEdges());
  // Preorder with an explicit stack; each element's list keeps only the
  // deepest subgraphs: a child replaces its parent at the list's end (in
  // preorder the parent, when present, is the last entry a child meets).
  std::vector<std::pair<const vkr::Graph*, unsigned int>> stack;
  // Siblings are pushed last to first, so the first is popped, and numbered, first.
  for (auto it = root.subGraphs().rbegin(); it != root.subGraphs().rend(); ++it) stack.emplace_back(*it, 0u);
  while (!stack.empty()) {
    const vkr::Graph* sg = stack.back().first;
    const unsigned int parent = stack.back().second;
    stack.pop_back();
    graphs.push_back(sg);
    parents.push_back(parent);
    // The size after the push is the number, so numbering starts at 1 and 0 stays free for the
    // root.
    const unsigned int number = static_cast<unsigned int>(graphs.size());
    const auto enter = [&](std::vector<unsigned int>& list) {
      // With subgraphs 2 and 3 both inside 1, an element of all three goes from "1" to "2", then
      // gets 3 appended, since the last entry is no longer the parent: "2 3".
      if (parent != 0 && !list.empty() && list.back() == parent) list.back() = number;
      else list.push_back(number);
    };
    std::unique_ptr<vkr::Iterator<vkr::node>> nodes(sg->getNodes());
    while (nodes->hasNext()) enter(nodeLists[nodes->next().id]);
    std::unique_ptr<vkr::Iterator<vkr::edge>> edges(sg->getEdges());
    while (edges->hasNext()) enter(edgeLists[edges->next().id]);
    // Children go on top of the waiting siblings, which keeps the order preorder and gives a
    // parent a smaller number than its children, as readTable demands.
    for (auto it = sg->subGraphs().rbegin(); it != sg->subGraphs().rend(); ++it) stack.emplace_back(*it, number);
  }
}

std::string SubgraphMembership::table() const {
  std::ostringstream os;
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    os << parents[i] << ' ';
    vkr::DataSet::write(os, graphs[i]->attributes());
    os << '\n';
  }
  return os.str();
}

std::string SubgraphMembership::listText(const std::vector<std::vector<unsigned int>>& lists, unsigned int i) {
  std::string s;
  for (unsigned int number : lists[i]) {
    if (!s.empty()) s += ' ';
    s += std::to_string(number);
  }
  return s;
}

namespace {

// The next number of text at i (after blanks), advancing i; false at the end
// or on anything else.
bool nextNumber(std::string_view text, std::size_t& i, unsigned long& out) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\r')) ++i;
  // Here i equals the text's size, while on anything unreadable it stays short of it; finish tells
  // the two apart by that.
  if (i == text.size()) return false;
  const std::from_chars_result r = std::from_chars(text.data() + i, text.data() + text.size(), out);
  // A number too large for unsigned long fails here too, with i left at its first digit.
  if (r.ec != std::errc()) return false;
  i = static_cast<std::size_t>(r.ptr - text.data());
  return true;
}

}  // namespace

bool SubgraphRestorer::readTable(std::string_view text, GraphBuilder& b, std::string& why) {
  std::istringstream is{std::string(text)};
  for (;;) {
    unsigned long parent = 0;
    // After the last record the extraction meets the end of the text, which ends the table
    // normally.
    if (!(is >> parent)) {
      if (is.eof()) return true;
      why = "expected a subgraph's parent number in \"" + std::string(MEMBERSHIP_KEY) + "\"";
      return false;
    }
    // The third record may name 0, 1 or 2 only; this also keeps the index handles[parent - 1] in
    // range.
    if (parent > handles.size()) {
      why = "\"" + std::string(MEMBERSHIP_KEY) + "\": subgraph " + std::to_string(handles.size() + 1) +
            " names parent " + std::to_string(parent) + ", which does not come before it";
      return false;
    }
    is >> std::ws;
    vkr::DataSet attributes;
    // The closing parenthesis is consumed here, so that the next extraction starts at the
    // following record's parent number.
    if (!vkr::DataSet::read(is, attributes) || is.get() != ')') {
      why = "expected the attributes of subgraph " + std::to_string(handles.size() + 1) + " in \"" + MEMBERSHIP_KEY + "\"";
      return false;
    }
    // Parent 0 maps to builder handle 0, the root. Subgraphs added before a later record fails
    // stay in the builder.
    const int handle = b.addSubgraph(parent == 0 ? 0 : handles[parent - 1], std::string());
    b.setGraphAttributes(handle, attributes);
    handles.push_back(handle);
  }
}

bool SubgraphRestorer::finish(GraphBuilder& b, std::string& why) {
  for (const Pending& p : pending) {
    std::size_t i = 0;
    unsigned long number = 0;
    while (nextNumber(p.text, i, number)) {
      // Unlike in the table, 0 is refused here. Without a table handles is empty, so any listed
      // number fails.
      if (number == 0 || number > handles.size()) {
        why = std::string(p.node ? "a node" : "an edge") + " names subgraph " + std::to_string(number) + " in \"" +
              MEMBERSHIP_KEY + "\", which the graph's table does not hold";
        return false;
      }
      if (p.node) b.addToSubgraph(handles[number - 1], p.element);
      else b.addEdgeToSubgraph(handles[number - 1], p.element);
    }
    if (i != p.text.size()) {
      why = "expected subgraph numbers in \"" + std::string(MEMBERSHIP_KEY) + "\", found \"" + p.text + "\"";
      return false;
    }
  }
  // Swapping with an empty vector frees the memory, which clear() would keep as capacity.
  std::vector<Pending>().swap(pending);
  return true;
}

}  // namespace vkfmt
