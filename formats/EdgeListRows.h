// EdgeListRows: the rows of an edge list parsed from a piece of its text, with
// no builder at hand, so that pieces of one file can be parsed on several
// threads at once and then handed to the builder in file order. A piece is a
// run of whole lines; parsing it reads only the piece and the column map.
#ifndef VEKRA_FORMATS_EDGELISTROWS_H
#define VEKRA_FORMATS_EDGELISTROWS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>


namespace vkfmt {

// How the columns of the file map to the graph: which field is the source,
// which the target, and the names of the header row, when there is one.
struct ColumnMap {
  std::size_t source = 0, target = 1;
  std::vector<std::string> names;
};

// What one piece holds, in file order. Numbered edges (both ends canonical
// decimal numbers) are two entries of numbers each; every other row, and a
// numbered edge with further fields, is a Row. The views in names and values
// point into the piece's text or into scratch: the text must outlive them.
struct ParsedPiece {
  struct Row {
    enum Kind : std::uint8_t { VALUES, NODE, EDGE };
    Kind kind;
    std::uint32_t numbersAt;  // numbers.size() when the row was read
    std::uint32_t name;       // NODE: names[name]; EDGE: names[name], names[name + 1]
    std::uint32_t value, valueCount;  // values[value..) with their columns
  };
  std::vector<std::uint32_t> numbers;
  std::vector<Row> rows;
  std::vector<std::string_view> names;
  std::vector<std::string_view> values;  // texts, like names
  std::vector<std::uint32_t> valueColumns;
  std::deque<std::string> scratch;  // the unquoted text of quoted fields
  // Bytes of the text read and lines in them: all of it, or up to the row
  // that failed or that runs past the end (incomplete).
  std::size_t used = 0;
  unsigned long lines = 0;
  // A quoted field runs past the end of a text that is not the file's end:
  // the row from used on must be parsed again with the text after it.
  bool incomplete = false;
  // A row that cannot be read: its line (from 1 in the piece), the column
  // (from 0) and what is wrong.
  bool failed = false;
  unsigned long errorLine = 0;
  std::size_t errorColumn = 0;
  std::string errorText;

  // Empties the piece, keeping its memory for the next one.
  void clear();
  // A rough count of the bytes held, for the read budget.
  std::size_t bytesHeld() const;
};

// Parses text, whole lines (the last one ends with '\n' unless atEnd: the end
// of the file), with the columns of map and separator sep, into out (empty or cleared).
void parsePiece(std::string_view text, bool atEnd, char sep, const ColumnMap& map, ParsedPiece& out);

// Looks for the first row of a file in text (as for parsePiece): lines
// skipped before it are counted in lines. The outcome:
//  FOUND_HEADER: the row names the columns (map filled); dataStart after it;
//  FOUND_DATA: the row is data; dataStart at it;
//  NOT_YET: no row in text (only blank and comment lines); dataStart at the end;
//  INCOMPLETE: the row's quoted field runs past the end of text; dataStart at it.
enum class FirstRow { FOUND_HEADER, FOUND_DATA, NOT_YET, INCOMPLETE };
FirstRow findFirstRow(std::string_view text, bool atEnd, char sep, ColumnMap& map, std::size_t& dataStart,
                      unsigned long& lines);

}  // namespace vkfmt

#endif
