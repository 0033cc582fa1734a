// Parsing the rows of an edge list piece by piece.
#include "EdgeListRows.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "GraphBuilder.h"
#include "TextInput.h"

namespace vkfmt {
namespace {

// The fields of one row, in order. Comma fields may be quoted, "" standing
// for one quote; the unquoted text of a quoted field lives in scratch (a
// deque, so the views into it stay valid as it grows; kept for the piece).
struct Fields {
  explicit Fields(std::deque<std::string>& scratch) : scratch(scratch) {}
  std::vector<std::string_view> f;
  std::vector<std::size_t> column;
  std::deque<std::string>& scratch;
  void clear() {
    f.clear();
    column.clear();
  }
  void add(std::string_view text, std::size_t at) {
    f.push_back(text);
    column.push_back(at);
  }
};

void splitWhite(std::string_view line, Fields& out) {
  std::size_t i = 0;
  const std::size_t size = line.size();
  const char* s = line.data();
  while (true) {
    while (i < size && CHAR_CLASS[static_cast<unsigned char>(s[i])] == C_SPACE) ++i;
    if (i == size) return;
    const std::size_t start = i;
    while (i < size && CHAR_CLASS[static_cast<unsigned char>(s[i])] != C_SPACE) ++i;
    out.add(std::string_view(s + start, i - start), start);
  }
}

std::string_view trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}

// False with the column of the opening quote in bad when a quoted field
// runs past the end of line (it may go on in the next line).
bool splitSeparated(std::string_view line, char sep, Fields& out, std::size_t& bad) {
  std::size_t i = 0;
  while (true) {
    std::size_t start = i;
    while (start < line.size() && (line[start] == ' ' || (sep != '\t' && line[start] == '\t'))) ++start;
    if (sep == ',' && start < line.size() && line[start] == '"') {
      out.scratch.emplace_back();
      std::string& text = out.scratch.back();
      std::size_t j = start + 1;
      for (;; ++j) {
        if (j >= line.size()) {
          bad = start;
          out.scratch.pop_back();
          return false;
        }
        if (line[j] == '"') {
          if (j + 1 < line.size() && line[j + 1] == '"') {
            text += '"';
            ++j;
          } else {
            break;
          }
        } else {
          text += line[j];
        }
      }
      out.add(text, start);
      const std::size_t next = line.find(sep, j + 1);
      if (next == std::string_view::npos) return true;
      i = next + 1;
      continue;
    }
    const std::size_t next = line.find(sep, i);
    out.add(trim(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i)), start);
    if (next == std::string_view::npos) return true;
    i = next + 1;
  }
}

// The names a header row gives its source and target columns, any case.
const char* const HEADER_PAIRS[][2] = {{"source", "target"}, {"src", "dst"}, {"from", "to"}, {"node1", "node2"}};

bool equalsNoCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return i == a.size() && !b[i];
}

// Whether fields are a header row: two of them, in any order, name a source
// and a target column as one of HEADER_PAIRS does.
bool headerColumns(const Fields& fields, ColumnMap& map) {
  for (const auto& pair : HEADER_PAIRS) {
    std::size_t s = fields.f.size(), t = fields.f.size();
    for (std::size_t k = 0; k < fields.f.size(); ++k) {
      if (s == fields.f.size() && equalsNoCase(fields.f[k], pair[0])) s = k;
      else if (t == fields.f.size() && equalsNoCase(fields.f[k], pair[1])) t = k;
    }
    if (s == fields.f.size() || t == fields.f.size()) continue;
    map.source = s;
    map.target = t;
    map.names.assign(fields.f.begin(), fields.f.end());
    return true;
  }
  return false;
}

// A canonical decimal number (no sign, no leading zero, at most 9 digits)
// at line[i], ending at a blank or the end of the line; i moves past it.
bool numberAt(std::string_view line, std::size_t& i, std::uint32_t& v) {
  const std::size_t start = i;
  std::uint32_t n = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i] - '0') < 10 && i - start < 9)
    n = n * 10 + static_cast<std::uint32_t>(line[i++] - '0');
  if (i == start || (line[start] == '0' && i - start > 1)) return false;
  if (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] != C_SPACE) return false;
  v = n;
  return true;
}

// The common line of a white-space edge list, in one pass: two canonical
// numbers and an optional third field (the weight, in weight; empty when
// absent). False for any other line, which then takes the general path.
bool numberedLine(std::string_view line, std::uint32_t& s, std::uint32_t& t, std::string_view& weight) {
  std::size_t i = 0;
  const auto blanks = [&] {
    while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] == C_SPACE) ++i;
  };
  blanks();
  if (!numberAt(line, i, s)) return false;
  blanks();
  if (!numberAt(line, i, t)) return false;
  blanks();
  const std::size_t start = i;
  while (i < line.size() && CHAR_CLASS[static_cast<unsigned char>(line[i])] != C_SPACE) ++i;
  weight = line.substr(start, i - start);
  blanks();
  return i == line.size() && (weight.empty() || (weight[0] != '#' && weight[0] != '%'));
}

bool skipped(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i == line.size() || line[i] == '#' || line[i] == '%';
}

// The lines of a text one by one, without their end of line (and the \r
// before it; the file's last line, without an end of line, keeps a \r). A
// text that is not the file's end ends with '\n'.
class LineCursor {
 public:
  LineCursor(std::string_view text, bool atEnd) : text(text), atEnd(atEnd) {}

  bool nextLine(std::string_view& line) {
    rowStart = pos;
    rowLines = lines;
    return take(line);
  }
  // The row begun by the last nextLine with one more line joined to it, the
  // ends of line between them kept; false when the text has no more lines.
  bool extendRow(std::string_view& row) {
    std::string_view last;
    if (!take(last)) return false;
    row = text.substr(rowStart, static_cast<std::size_t>(last.data() + last.size() - (text.data() + rowStart)));
    return true;
  }

  const std::string_view text;
  const bool atEnd;
  std::size_t pos = 0, rowStart = 0;
  unsigned long lines = 0, rowLines = 0;  // read so far; before the row

 private:
  bool take(std::string_view& line) {
    if (pos == text.size()) return false;
    const char* start = text.data() + pos;
    const void* nl = std::memchr(start, '\n', text.size() - pos);
    std::size_t length = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : text.size() - pos;
    pos += nl ? length + 1 : length;
    if (nl && length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    ++lines;
    return true;
  }
};

enum class Split { OK, INCOMPLETE, UNCLOSED };

// The fields of the row that begins with line; a quoted field holding line
// breaks takes the lines it spans. UNCLOSED (the file ends inside the quoted
// field) leaves its column in bad.
Split splitRow(LineCursor& lines, std::string_view line, char sep, Fields& fields, std::size_t& bad) {
  fields.clear();
  if (sep == ' ') {
    splitWhite(line, fields);
    return Split::OK;
  }
  if (splitSeparated(line, sep, fields, bad)) return Split::OK;
  std::string_view row;
  do {
    if (!lines.extendRow(row)) return lines.atEnd ? Split::UNCLOSED : Split::INCOMPLETE;
    fields.clear();
  } while (!splitSeparated(row, sep, fields, bad));
  return Split::OK;
}

}  // namespace

void ParsedPiece::clear() {
  numbers.clear();
  rows.clear();
  names.clear();
  values.clear();
  valueColumns.clear();
  scratch.clear();
  used = 0;
  lines = 0;
  incomplete = failed = false;
  errorLine = 0;
  errorColumn = 0;
  errorText.clear();
}

std::size_t ParsedPiece::bytesHeld() const {
  std::size_t bytes = numbers.capacity() * sizeof(std::uint32_t) + rows.capacity() * sizeof(Row) +
                      names.capacity() * sizeof(std::string_view) + values.capacity() * sizeof(std::string_view) +
                      valueColumns.capacity() * sizeof(std::uint32_t);
  for (const std::string& s : scratch) bytes += sizeof(std::string) + s.capacity();
  return bytes;
}

void parsePiece(std::string_view text, bool atEnd, char sep, const ColumnMap& map, ParsedPiece& out) {
  LineCursor lines(text, atEnd);
  Fields fields(out.scratch);
  const bool numberedFast = sep == ' ' && map.names.empty();
  const auto fail = [&](unsigned long line, std::size_t column, std::string why) {
    out.failed = true;
    out.errorLine = line;
    out.errorColumn = column;
    out.errorText = std::move(why);
    out.used = lines.rowStart;
    out.lines = lines.rowLines;
  };
  // The fields that become edge values: all but the ends and empty ones.
  const auto addValues = [&](ParsedPiece::Row& row) {
    row.value = static_cast<std::uint32_t>(out.values.size());
    for (std::size_t k = 0; k < fields.f.size(); ++k) {
      if (k == map.source || k == map.target || fields.f[k].empty()) continue;
      out.values.push_back(fields.f[k]);
      out.valueColumns.push_back(static_cast<std::uint32_t>(k));
    }
    row.valueCount = static_cast<std::uint32_t>(out.values.size()) - row.value;
  };
  const auto newRow = [&](ParsedPiece::Row::Kind kind) -> ParsedPiece::Row& {
    out.rows.push_back({kind, static_cast<std::uint32_t>(out.numbers.size()), static_cast<std::uint32_t>(out.names.size()), 0, 0});
    return out.rows.back();
  };
  std::string_view line;
  while (lines.nextLine(line)) {
    std::uint32_t s = 0, t = 0;
    std::string_view w;
    if (numberedFast && numberedLine(line, s, t, w)) {
      if (!w.empty()) {
        ParsedPiece::Row& row = newRow(ParsedPiece::Row::VALUES);
        row.value = static_cast<std::uint32_t>(out.values.size());
        row.valueCount = 1;
        out.values.push_back(w);
        out.valueColumns.push_back(2);
      }
      out.numbers.push_back(s);
      out.numbers.push_back(t);
      continue;
    }
    if (skipped(line)) continue;
    std::size_t bad = 0;
    const Split split = splitRow(lines, line, sep, fields, bad);
    if (split == Split::INCOMPLETE) {
      out.incomplete = true;
      out.used = lines.rowStart;
      out.lines = lines.rowLines;
      return;
    }
    if (split == Split::UNCLOSED) {
      fail(lines.rowLines + 1, bad, "expected a closing quote");
      return;
    }
    const std::size_t n = fields.f.size();
    if (n == 0) continue;  // nothing but separators and blanks (a lone carriage return)
    const std::size_t needed = std::max(map.source, map.target) + 1;
    if (n >= 2 && n < needed) {
      fail(lines.lines, fields.column[n - 1], "expected " + std::to_string(needed) + " fields, as the header row names");
      return;
    }
    for (std::size_t k : {map.source, map.target})
      if (k < n && fields.f[k].empty()) {
        fail(lines.lines, fields.column[k], "expected a node identifier");
        return;
      }
    std::size_t a = 0, b = 0;
    if (n >= 2 && GraphBuilder::canonicalNumber(fields.f[map.source], a) &&
        GraphBuilder::canonicalNumber(fields.f[map.target], b)) {
      ParsedPiece::Row row{ParsedPiece::Row::VALUES, static_cast<std::uint32_t>(out.numbers.size()), 0, 0, 0};
      addValues(row);
      if (row.valueCount) out.rows.push_back(row);
      out.numbers.push_back(static_cast<std::uint32_t>(a));
      out.numbers.push_back(static_cast<std::uint32_t>(b));
      continue;
    }
    if (n == 1) {
      newRow(ParsedPiece::Row::NODE);
      out.names.push_back(fields.f[0]);
      continue;
    }
    ParsedPiece::Row& row = newRow(ParsedPiece::Row::EDGE);
    out.names.push_back(fields.f[map.source]);
    out.names.push_back(fields.f[map.target]);
    addValues(row);
  }
  out.used = text.size();
  out.lines = lines.lines;
}

FirstRow findFirstRow(std::string_view text, bool atEnd, char sep, ColumnMap& map, std::size_t& dataStart,
                      unsigned long& lines) {
  LineCursor cursor(text, atEnd);
  std::deque<std::string> scratch;
  Fields fields(scratch);
  std::string_view line;
  while (cursor.nextLine(line)) {
    if (skipped(line)) continue;
    std::size_t bad = 0;
    const Split split = splitRow(cursor, line, sep, fields, bad);
    if (split == Split::OK && headerColumns(fields, map)) {
      dataStart = cursor.pos;
      lines = cursor.lines;
      return FirstRow::FOUND_HEADER;
    }
    dataStart = cursor.rowStart;
    lines = cursor.rowLines;
    // A row that does not close at the file's end is data, and fails as such.
    return split == Split::INCOMPLETE ? FirstRow::INCOMPLETE : FirstRow::FOUND_DATA;
  }
  dataStart = text.size();
  lines = cursor.lines;
  return FirstRow::NOT_YET;
}

}  // namespace vkfmt
