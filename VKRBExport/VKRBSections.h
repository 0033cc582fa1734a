// The section readers of a VKRB file after its edge records, and the field
// reads they share. Each reader consumes its section from the stream the
// import opened and reports success; on failure the stream position is
// unspecified and whatever was created so far stays in the graph.
#ifndef VKRB_SECTIONS_H
#define VKRB_SECTIONS_H

#include <istream>

namespace vkr {
class Graph;
class PropertyInterface;
}  // namespace vkr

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

// Where the property section may hand over its value lists instead of
// reading them in place (to decode them elsewhere, later).
class ValueListSink {
 public:
  virtual ~ValueListSink() {}
  // prop's record is about to read its defaults: whatever the sink still
  // holds of prop must be stored first.
  virtual void beforeRecord(vkr::PropertyInterface* prop) = 0;
  // Every list of count node values (edge values when edges) of prop, those
  // of the bitmap-path strings too, is about to be read or offered. May
  // throw to stop the section.
  virtual void listStarts(vkr::PropertyInterface* prop, bool edges, unsigned int count) {
    (void)prop, (void)edges, (void)count;
  }
  // The list of count records of node values (edge values when edges) of
  // prop starts at in's position. True when the sink took it, in then
  // positioned past it; false, in where it was, and the list is read in
  // place.
  virtual bool take(std::istream& in, vkr::PropertyInterface* prop, bool edges, unsigned int count) = 0;
};

// Property section: finds or creates each property in its graph (root or a
// graph below it) with the class its type name selects, then reads its
// defaults and values. False on the first record that cannot be read, names
// no graph or class, or meets an own property of another class; a bad value
// in the last variable-length list shows only at the next read of in.
// meter, when given, is told the position after each record and each block
// of fixed-size values. sink, when given, is offered every value list but
// those of the bitmap-path strings.
bool readPropertySection(std::istream& in, vkr::Graph* root, ReadMeter* meter = nullptr,
                         ValueListSink* sink = nullptr);

// Attribute section: subGraphCount + 1 records (u32 arithmetic), each a graph
// id, that graph's attribute set and a closing ')'.
bool readAttributeSection(std::istream& in, vkr::Graph* root, unsigned int subGraphCount);

}  // namespace vkrb

#endif
