// vkrb-sample: writes a small valid VKRB file for the demo: 10 nodes on a
// ring with two chords (12 edges), a subgraph with a nested subgraph of its
// own, an attribute set on every graph and no properties.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "VKRBExportImport.h"
#include "vekra/Color.h"
#include "vekra/DataSet.h"
#include "vekra/Vector.h"

namespace {

const std::uint32_t NODES = 10;

typedef std::pair<std::uint32_t, std::uint32_t> Range;  // first id, last id

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putRanges(std::string& out, const std::vector<Range>& ranges) {
  putU32(out, static_cast<std::uint32_t>(ranges.size()));
  for (const Range& r : ranges) {
    putU32(out, r.first);
    putU32(out, r.second);
  }
}

void putAttributes(std::string& out, std::uint32_t graphId, const vkr::DataSet& set) {
  putU32(out, graphId);
  std::ostringstream text;
  vkr::DataSet::write(text, set);  // closing ")" included
  out += text.str();
}

std::string sampleFile() {
  std::string out;
  // Edges 0..9 form the ring i -> i+1, edge 10 is 0 -> 5, edge 11 is 2 -> 7.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::uint32_t i = 0; i < NODES; ++i) edges.emplace_back(i, (i + 1) % NODES);
  edges.emplace_back(0, 5);
  edges.emplace_back(2, 7);

  putU32(out, VKRB_MAGIC_NUMBER);
  out += static_cast<char>(VKRB_MAJOR);
  out += static_cast<char>(VKRB_MINOR);
  out += std::string(2, '\0');
  putU32(out, NODES);
  putU32(out, static_cast<std::uint32_t>(edges.size()));
  for (const auto& e : edges) {
    putU32(out, e.first);
    putU32(out, e.second);
  }

  // Subgraph 1 below the root: nodes 0..5 with the ring edges among them and
  // the chord 0 -> 5; subgraph 2 below it: nodes 0..2 and edges 0..1.
  putU32(out, 2);
  putU32(out, 1);
  putU32(out, 0);
  putRanges(out, {{0, 5}});
  putRanges(out, {{0, 4}, {10, 10}});
  putU32(out, 2);
  putU32(out, 1);
  putRanges(out, {{0, 2}});
  putRanges(out, {{0, 1}});

  putU32(out, 0);  // no properties

  vkr::DataSet view;
  view.set("width", 640);
  view.set("scale", 0.5f);
  view.set("origin", vkr::Coord(0.f, 0.f, 0.f));
  vkr::DataSet root;
  root.set("name", "sample \"ring\" graph");
  root.set("version", 1.5);
  root.set("color", vkr::Color(255, 128, 0, 255));
  root.set("view", view);
  putAttributes(out, 0, root);

  vkr::DataSet first;
  first.set("name", "first half");
  first.set("weight", 0.25);
  putAttributes(out, 1, first);

  vkr::DataSet corner;
  corner.set("name", "corner");
  corner.set("tags", std::vector<std::string>{"small", "nested"});
  putAttributes(out, 2, corner);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "Usage: vkrb-sample FILE\nWrites a small sample VKRB file to FILE.\n";
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << usage;
    return 0;
  }
  if (argc != 2) {
    std::cerr << usage;
    return 2;
  }
  const std::string data = sampleFile();
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  file.close();
  if (!file) {
    std::cerr << "vkrb-sample: cannot write " << argv[1] << "\n";
    return 1;
  }
  std::cout << "wrote " << argv[1] << " (" << data.size() << " bytes)\n";
  return 0;
}
