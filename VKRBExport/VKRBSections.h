// The section readers of a VKRB file after its edge records, and the field
// reads they share. Each reader consumes its section from the stream the
// import opened and reports success; on failure the stream position is
// unspecified and whatever was created so far stays in the graph.
#ifndef VKRB_SECTIONS_H
#define VKRB_SECTIONS_H

#include <istream>

namespace vkr {
class Graph;
}

namespace vkrb {

class ReadMeter;

// One little-endian u32, in one read of exactly 4 bytes; false when the stream
// could not deliver them.
inline bool readU32(std::istream& in, unsigned int& value) {
  in.read(reinterpret_cast<char*>(&value), sizeof(value));
  return !in.fail();
}

// The graph a file id names: 0 is root (the import's target graph), any other
// id a graph below it; null when there is none.
vkr::Graph* resolveGraph(vkr::Graph* root, unsigned int id);

// Subgraph section: creates each subgraph below its parent with the stored id
// and fills it from id ranges. count receives the number of records. meter,
// when given, is told the position every few thousand records.
bool readSubGraphSection(std::istream& in, vkr::Graph* root, unsigned int& count, ReadMeter* meter = nullptr);

// Property section: finds or creates each property in its graph (root or a
// graph below it) with the class its type name selects, then reads its
// defaults and values. False on the first record that cannot be read, names
// no graph or class, or meets an own property of another class; a bad value
// in the last variable-length list shows only at the next read of in.
// meter, when given, is told the position after each record and each block
// of fixed-size values.
bool readPropertySection(std::istream& in, vkr::Graph* root, ReadMeter* meter = nullptr);

// Attribute section: subGraphCount + 1 records (u32 arithmetic), each a graph
// id, that graph's attribute set and a closing ')'.
bool readAttributeSection(std::istream& in, vkr::Graph* root, unsigned int subGraphCount);

}  // namespace vkrb

#endif
