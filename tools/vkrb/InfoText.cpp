// The summary of `vkrb info` and the list of `vkrb plugins`.
#include "InfoText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <list>
#include <utility>

#include "vekra/DataSet.h"
#include "vekra/DecimalText.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"
#include "vekra/PropertyInterface.h"
#include "vekra/Utf8.h"

namespace vkrb {
namespace {

// Deeper subgraphs are not indented further; their level is shown instead.
const unsigned int MAX_INDENT_LEVEL = 32;
// A vector attribute shows this many elements, then how many more there are.
const std::size_t MAX_VECTOR_ELEMENTS_SHOWN = 16;

// Columns a valid UTF-8 text takes, counting one per code point.
std::size_t displayWidth(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted. For C3 A9, C3 & C0 is C0
  // and counts, A9 & C0 is 80 and does not, so the two bytes take one column.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::string indent(unsigned int level) { return std::string(2 * level, ' '); }

// Only 1 takes the singular, so 0 gives "0 nodes". The word passed must form its plural with a
// plain s.
std::string counted(unsigned long n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::string floatText(float f) { return vkr::formatFloat(f); }

std::string quoted(const std::string& s) {
  std::string text = "\"";
  for (char c : s) {
    // Quotes and backslashes are escaped before printable() adds its own escapes. A newline thus
    // ends up as \n, while a backslash followed by the letter n ends up as \\n, and the two stay
    // distinct.
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return printable(text + "\"");
}

// vectorText() and heldText() choose among these overloads by the exact element type. A new
// element type needs its own overload here, or it may silently convert to one of the others.
std::string elementText(int v) { return std::to_string(v); }
std::string elementText(double v) { return vkr::formatDouble(v); }
std::string elementText(bool v) { return v ? "true" : "false"; }
std::string elementText(const std::string& v) { return quoted(v); }
std::string elementText(const vkr::Color& c) {
  return "(" + std::to_string(c.getR()) + "," + std::to_string(c.getG()) + "," +
         std::to_string(c.getB()) + "," + std::to_string(c.getA()) + ")";
}
std::string elementText(const vkr::Coord& p) {
  return "(" + floatText(p.x()) + "," + floatText(p.y()) + "," + floatText(p.z()) + ")";
}

template <typename T>
std::string vectorText(const std::vector<T>& values) {
  std::string text = "(";
  // With 20 elements, 16 are written and the text ends in ", ... 4 more"; with 16 or fewer nothing
  // is appended. An empty vector gives "()".
  const std::size_t shown = std::min(values.size(), MAX_VECTOR_ELEMENTS_SHOWN);
  // A std::vector<bool> does not hand out references to stored bools, so the cast gives
  // elementText() a plain bool; for other types it just binds to the element.
  for (std::size_t i = 0; i < shown; ++i)
    text += (i ? ", " : "") + elementText(static_cast<const T&>(values[i]));
  if (shown < values.size()) text += ", ... " + std::to_string(values.size() - shown) + " more";
  return text + ")";
}

template <typename T>
std::string heldText(const vkr::DataSet::Entry& e) {
  // A null pointer means the entry does not hold a T; the summary then shows "?" and goes on.
  const T* v = e.value<T>();
  return v ? elementText(*v) : std::string("?");
}

template <typename T>
std::string heldVectorText(const vkr::DataSet::Entry& e) {
  const std::vector<T>* v = e.value<std::vector<T>>();
  return v ? vectorText(*v) : std::string("?");
}

// The text form of an entry's value (a nested set is shown on its own lines).
std::string valueText(const vkr::DataSet::Entry& e) {
  typedef vkr::DataSet D;
  switch (e.kind()) {
    case D::BOOL: return heldText<bool>(e);
    case D::INT: return heldText<int>(e);
    // Unsigned int and long have no elementText() overload, and a call would be ambiguous between
    // int, double and bool, so both are converted here.
    case D::UINT: {
      const unsigned int* v = e.value<unsigned int>();
      return v ? std::to_string(*v) : "?";
    }
    case D::LONG: {
      const long* v = e.value<long>();
      return v ? std::to_string(*v) : "?";
    }
    case D::DOUBLE: return heldText<double>(e);
    // Through heldText() a float would be promoted to double and shown with the digits of the
    // double, so it goes to the float formatter directly.
    case D::FLOAT: {
      const float* v = e.value<float>();
      return v ? floatText(*v) : "?";
    }
    case D::STRING: return heldText<std::string>(e);
    case D::COLOR: return heldText<vkr::Color>(e);
    case D::COORD:
    case D::SIZE: return heldText<vkr::Coord>(e);
    case D::INT_VECTOR: return heldVectorText<int>(e);
    case D::DOUBLE_VECTOR: return heldVectorText<double>(e);
    case D::STRING_VECTOR: return heldVectorText<std::string>(e);
    case D::BOOL_VECTOR: return heldVectorText<bool>(e);
    case D::COLOR_VECTOR: return heldVectorText<vkr::Color>(e);
    case D::COORD_VECTOR: return heldVectorText<vkr::Coord>(e);
    // writeEntries() deals with both of these kinds before it would call this function, so the
    // empty text below does not reach the output.
    case D::DATASET:
    case D::OTHER: break;
  }
  return std::string();
}

// One line per entry, key and type in aligned columns; nested sets below their entry.
void writeEntries(std::ostream& os, const vkr::DataSet& set, unsigned int level) {
  // The first pass finds the column widths, the second writes. With the keys "a" and "color" the
  // key width is 5, so "a" is followed by 5 - 1 + 2 = 6 spaces and "color" by 2.
  std::size_t keyWidth = 0, typeWidth = 0;
  for (const vkr::DataSet::Entry& e : set) {
    // Measured on the printable form, because that is what gets written and padded below.
    // Measuring the raw key could make the padding's unsigned subtraction wrap when escapes
    // lengthen the text.
    keyWidth = std::max(keyWidth, displayWidth(printable(e.key())));
    typeWidth = std::max(typeWidth, e.typeName().size());
  }
  for (const vkr::DataSet::Entry& e : set) {
    if (e.kind() == vkr::DataSet::OTHER) continue;
    const std::string key = printable(e.key());
    os << indent(level) << key << std::string(keyWidth - displayWidth(key) + 2, ' ');
    if (e.kind() == vkr::DataSet::DATASET) {
      const vkr::DataSet* nested = e.value<vkr::DataSet>();
      os << e.typeName() << (nested && nested->empty() ? " (empty)" : "") << "\n";
      // Each nested set aligns its own columns, independent of the set around it. The recursion
      // goes as deep as the sets are nested.
      if (nested) writeEntries(os, *nested, level + 1);
      continue;
    }
    os << e.typeName() << std::string(typeWidth - e.typeName().size() + 2, ' ') << valueText(e) << "\n";
  }
}

void writeProperties(std::ostream& os, const vkr::Graph& g) {
  const std::vector<std::string> names = g.getLocalPropertyNames();
  if (names.empty()) {
    os << "  properties: none\n";
    return;
  }
  os << "  properties:\n";
  for (const std::string& name : names) {
    const vkr::PropertyInterface* p = g.findProperty(name);
    os << "    " << printable(name);
    // Without a property object the line ends after the name.
    if (p)
      os << "  " << p->getTypename() << "  "
         << counted(p->numberOfNonDefaultValuatedNodes(), "node value") << ", "
         << counted(p->numberOfNonDefaultValuatedEdges(), "edge value");
    os << "\n";
  }
}

std::string joinedExtensions(const vkr::Plugin& p) {
  std::string text;
  // A plugin that is neither an importer nor an exporter falls through both casts and shows
  // "none", as does one that names no extension.
  if (const vkr::ImportModule* import = dynamic_cast<const vkr::ImportModule*>(&p)) {
    for (const std::string& ext : import->fileExtensions()) text += (text.empty() ? "" : ", ") + ext;
  } else if (const vkr::ExportModule* exp = dynamic_cast<const vkr::ExportModule*>(&p)) {
    text = exp->fileExtension();
  }
  return text.empty() ? "none" : text;
}

}  // namespace

GraphList graphsInOrder(const vkr::Graph& root) {
  GraphList list;
  std::vector<std::pair<const vkr::Graph*, unsigned int>> pending{{&root, 0}};
  while (!pending.empty()) {
    // Copied, not referenced: pop_back() destroys the element, and the pushes below may move the
    // stack's storage.
    const std::pair<const vkr::Graph*, unsigned int> g = pending.back();
    pending.pop_back();
    list.push_back(g);
    std::vector<const vkr::Graph*> children(g.first->subGraphs().begin(), g.first->subGraphs().end());
    // Sorted descending because the stack gives back the last one pushed first. Children 1 and 3
    // are pushed as 3, 1; then 1 is popped, and its whole subtree is listed before 3.
    std::sort(children.begin(), children.end(),
              [](const vkr::Graph* a, const vkr::Graph* b) { return a->getId() > b->getId(); });
    for (const vkr::Graph* c : children) pending.emplace_back(c, g.second + 1);
  }
  return list;
}

std::string printable(const std::string& bytes) {
  std::string valid;
  // Made valid first, so that the loop below can recognise whole sequences by their lead byte and
  // step over them without landing inside a character.
  vkr::appendSanitizedUtf8(valid, bytes);
  std::string text;
  text.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(valid[i]);
    // C1 controls (U+0080-U+009F, C2 80-C2 9F) and the bidirectional
    // overrides and isolates (U+202A-U+202E E2 80 AA-AE, U+2066-U+2069
    // E2 81 A6-A9) would change what the terminal shows: escaped as \u.
    const unsigned char n1 = i + 1 < valid.size() ? static_cast<unsigned char>(valid[i + 1]) : 0;
    // Past the end the lookahead bytes are 0, which lies outside the ranges tested below, so a
    // short tail never matches.
    const unsigned char n2 = i + 2 < valid.size() ? static_cast<unsigned char>(valid[i + 2]) : 0;
    unsigned codePoint = 0;
    std::size_t length = 0;
    // After the lead byte C2 the second byte equals the code point: C2 85 is U+0085.
    if (u == 0xC2 && n1 >= 0x80 && n1 <= 0x9F) codePoint = n1, length = 2;
    // The last byte carries the low six bits: E2 80 AE gives 0x2000 + 0x2E = U+202E, and in the
    // next case E2 81 A6 gives 0x2040 + 0x26 = U+2066.
    if (u == 0xE2 && n1 == 0x80 && n2 >= 0xAA && n2 <= 0xAE) codePoint = 0x2000 + (n2 - 0x80), length = 3;
    if (u == 0xE2 && n1 == 0x81 && n2 >= 0xA6 && n2 <= 0xA9) codePoint = 0x2040 + (n2 - 0x80), length = 3;
    if (length != 0) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\u%04X", codePoint);
      text += hex;
      // The loop's own ++i steps over the last byte of the sequence.
      i += length - 1;
    } else if (u >= 0x20 && u != 0x7F) {
      // Bytes from 0x80 up pass here one at a time, so other multibyte characters are copied
      // whole. A backslash passes unchanged too; quoted() doubles it beforehand where that
      // matters.
      text += valid[i];
    } else if (u == '\n') {
      text += "\\n";
    } else if (u == '\t') {
      text += "\\t";
    } else if (u == '\r') {
      text += "\\r";
    } else {
      // Exactly \xHH and the terminating zero; only the remaining bytes below 0x20 and 0x7F get
      // here.
      char hex[5];
      std::snprintf(hex, sizeof(hex), "\\x%02X", u);
      text += hex;
    }
  }
  return text;
}

void writeInfo(std::ostream& os, const std::string& file, const vkr::Graph& root) {
  const GraphList graphs = graphsInOrder(root);
  os << printable(file) << ": " << counted(root.numberOfNodes(), "node") << ", "
     << counted(root.numberOfEdges(), "edge") << ", " << counted(graphs.size() - 1, "subgraph") << "\n";

  os << "\nsubgraph tree:\n";
  for (const auto& [g, depth] : graphs) {
    // The root is indented by two spaces and each level by two more, up to 66 at level 32. A graph
    // at depth 40 keeps those 66 and gets "[level 40] " in front.
    os << indent(1 + std::min(depth, MAX_INDENT_LEVEL));
    if (depth > MAX_INDENT_LEVEL) os << "[level " << depth << "] ";
    os << "graph " << g->getId() << ": " << counted(g->numberOfNodes(), "node") << ", "
       << counted(g->numberOfEdges(), "edge") << "\n";
  }

  for (const auto& entry : graphs) {
    const vkr::Graph& g = *entry.first;
    os << "\ngraph " << g.getId() << ":\n";
    writeProperties(os, g);
    if (g.attributes().empty()) {
      os << "  attributes: none\n";
    } else {
      os << "  attributes:\n";
      // Level 2 is four spaces, the indentation writeProperties() gives its names.
      writeEntries(os, g.attributes(), 2);
    }
  }
}

void writePluginList(std::ostream& os, const std::vector<std::string>& folders) {
  // What is listed comes from the process-wide lister alone; folders serves only the message for
  // an empty list.
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  const std::vector<std::string> names = lister->availablePlugins();
  if (names.empty()) {
    os << "no plugins found in:";
    for (const std::string& f : folders) os << " " << printable(f);
    os << "\n";
    return;
  }
  // A flag and not the loop position, because a name without plugin information is skipped: the
  // blank line must separate only the blocks really written.
  bool first = true;
  for (const std::string& name : names) {
    const vkr::Plugin* p = lister->pluginInformation(name);
    if (!p) continue;
    // An empty library path marks a plugin that was not loaded from a library file, shown as built
    // in.
    const std::string library = lister->pluginLibrary(name);
    os << (first ? "" : "\n") << printable(name) << "\n"
       << "  group:          " << printable(p->group()) << "\n"
       << "  category:       " << printable(p->category()) << "\n"
       << "  release:        " << printable(p->release()) << "\n"
       << "  vekra release:  " << printable(p->vekraRelease()) << "\n"
       << "  date:           " << printable(p->date()) << "\n"
       << "  author:         " << printable(p->author()) << "\n"
       << "  info:           " << printable(p->info()) << "\n"
       << "  icon:           " << printable(p->icon()) << "\n"
       << "  extensions:     " << printable(joinedExtensions(*p)) << "\n"
       << "  library:        " << (library.empty() ? std::string("(built in)") : printable(library))
       << "\n";
    first = false;
  }
}

}  // namespace vkrb
