// Subgraph section: the hierarchy of subgraphs with their nodes and edges,
// stored as ranges of ids.
#include <algorithm>
#include <memory>

#include <string>

#include "vekra/RangeIterator.h"
#include "VKRBExportImport.h"
#include "VKRBFaults.h"
#include "VKRBReadMeter.h"
#include "VKRBSections.h"
#include "vekra/Graph.h"

namespace vkrb {

namespace {

// Subgraph records between two progress reports: a report asks the stream
// for its position, a system call.
constexpr unsigned int SUBGRAPHS_PER_REPORT = 4096;

// One range record as it is on disk: first id, last id.
struct IdRange {
  unsigned int first;
  unsigned int last;
};
static_assert(sizeof(IdRange) == 8, "a range record is two u32");

void addRange(vkr::Graph* sub, const IdRange& range, vkr::node) {
  vkr::RangeIterator<vkr::node> it{vkr::node(range.first), vkr::node(range.last)};
  sub->addNodes(&it);
}

void addRange(vkr::Graph* sub, const IdRange& range, vkr::edge) {
  vkr::RangeIterator<vkr::edge> it{vkr::edge(range.first), vkr::edge(range.last)};
  sub->addEdges(&it);
}

// Reads one range list (count, then the ranges) into sub, a block of at most
// VKRB_BLOCK_RECORDS ranges per read; each range reaches the host as one
// iterator, never expanded here.
template <typename Element>
bool readRanges(std::istream& in, IdRange* block, vkr::Graph* sub) {
  unsigned int remaining = 0;
  if (!readU32(in, remaining)) return false;
  while (remaining != 0) {
    const unsigned int n = std::min(remaining, VKRB_BLOCK_RECORDS);
    in.read(reinterpret_cast<char*>(block), static_cast<std::streamsize>(n * sizeof(IdRange)));
    if (in.fail()) return false;
    for (unsigned int k = 0; k < n; ++k) addRange(sub, block[k], Element());
    remaining -= n;
  }
  return true;
}

// The subgraph of a record just read (id, then parentId), created below its
// parent, which an earlier record must have created; FileFault when there is
// no such parent or the id cannot be given.
vkr::Graph* createSubGraph(std::istream& in, vkr::Graph* root, unsigned int id, unsigned int parentId) {
  // Where the record starts is asked of the stream only for a fault.
  const auto fault = [&](const std::string& what) {
    return FileFault("subgraph " + std::to_string(id) + atByte(in, 8) + what);
  };
  if (id == 0) throw fault(": id 0 is the root graph's");
  if (id == parentId) throw fault(" names itself as its parent");
  vkr::Graph* parent = resolveGraph(root, parentId);
  if (parent == nullptr)
    throw fault(": its parent graph " + std::to_string(parentId) +
                " does not exist (a parent's record comes before its subgraphs')");
  vkr::Graph* sub = parent->addSubGraph(id, "");
  if (sub == nullptr) throw fault(": the id is already used by another subgraph");
  return sub;
}

}  // namespace

vkr::Graph* resolveGraph(vkr::Graph* root, unsigned int id) {
  return id == 0 ? root : root->findDescendantGraph(id);
}

bool readSubGraphSection(std::istream& in, vkr::Graph* root, unsigned int& count, ReadMeter* meter) {
  if (!readU32(in, count)) return false;
  if (count == 0) return true;
  // One block for every range list of the section; its size is fixed,
  // whatever the counts of the file say.
  std::unique_ptr<IdRange[]> block(new IdRange[VKRB_BLOCK_RECORDS]);
  for (unsigned int i = 0; i < count; ++i) {
    unsigned int ids[2];  // subgraph id, parent id
    in.read(reinterpret_cast<char*>(ids), sizeof(ids));
    if (in.fail()) return false;
    vkr::Graph* sub = createSubGraph(in, root, ids[0], ids[1]);
    if (!readRanges<vkr::node>(in, block.get(), sub)) return false;
    if (!readRanges<vkr::edge>(in, block.get(), sub)) return false;
    if (meter != nullptr && i % SUBGRAPHS_PER_REPORT == SUBGRAPHS_PER_REPORT - 1) meter->at(in);
  }
  return true;
}

}  // namespace vkrb
