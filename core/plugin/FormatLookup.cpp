// The table behind formatOfFile and formatNamed.
#include "vekra/FormatLookup.h"

#include <cctype>

#include "vekra/DataSet.h"

namespace vkr {
namespace {

struct Row {
  const char* name;
  // Three extensions at most: the lookup walks on to the null, so the last place must stay free
  // for it.
  const char* extensions[4];  // without the dot, null-terminated
  const char* importPlugin;
  const char* exportPlugin;
  const char* separator;  // the edge-list separator, or null
};

const char SEPARATOR_PARAMETER[] = "text::separator";

// Names and extensions must be in lower case, since only the text looked up is lowered. If an
// extension stood in two rows, the first would win. csv, tsv and edgelist share their plugins and
// differ in the separator; rows with no extension are found by name only.
const Row FORMATS[] = {
    {"vkrb", {"vkrb", nullptr}, "VKRB Import", "VKRB Export", nullptr},
    {"json", {"json", nullptr}, "JSON Import", "JSON Export", nullptr},
    {"graphml", {"graphml", nullptr}, "GraphML Import", "GraphML Export", nullptr},
    {"gml", {"gml", nullptr}, "GML Import", "GML Export", nullptr},
    {"dot", {"dot", "gv", nullptr}, "DOT Import", "DOT Export", nullptr},
    {"csv", {"csv", nullptr}, "Edge List Import", "Edge List Export", ","},
    {"tsv", {"tsv", nullptr}, "Edge List Import", "Edge List Export", "\t"},
    {"edgelist", {"edgelist", "edges", "txt", nullptr}, "Edge List Import", "Edge List Export", " "},
    {"mtx", {"mtx", nullptr}, "Matrix Market Import", "Matrix Market Export", nullptr},
    {"graph6", {"g6", nullptr}, "graph6 Import", "graph6 Export", nullptr},
    {"sparse6", {"s6", nullptr}, "sparse6 Import", "sparse6 Export", nullptr},
    {"pajek", {"net", "pajek", nullptr}, "Pajek Import", "Pajek Export", nullptr},
    {"gexf", {"gexf", nullptr}, "GEXF Import", "GEXF Export", nullptr},
    {"node-link", {nullptr}, "Node-Link Import", "Node-Link Export", nullptr},
    {"csv-tables", {nullptr}, "CSV Tables Import", "CSV Tables Export", nullptr},
};

// tolower is undefined for negative values other than EOF, so each char passes through unsigned
// char first.
std::string lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void fill(const Row& row, FileFormat& out) {
  out.name = row.name;
  out.importPlugin = row.importPlugin;
  out.exportPlugin = row.exportPlugin;
  // out may come from an earlier lookup: without the clear, a csv result reused for json would
  // keep its comma.
  out.parameters.clear();
  if (row.separator) out.parameters.emplace_back(SEPARATOR_PARAMETER, row.separator);
}

}  // namespace

void FileFormat::addParameters(DataSet& ds) const {
  for (const auto& p : parameters) ds.set<std::string>(p.first, p.second);
}

bool formatOfFile(const std::string& path, FileFormat& out) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot in a folder name is no extension: in out.d/graph the dot at 3 lies before the slash at
  // 5. On false, out is left as it was.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = lower(path.substr(dot + 1));
  for (const Row& row : FORMATS)
    for (const char* const* e = row.extensions; *e; ++e)
      if (extension == *e) {
        fill(row, out);
        return true;
      }
  return false;
}

// Takes a format's name, not an extension: graph6 is found, g6 is not.
bool formatNamed(const std::string& name, FileFormat& out) {
  const std::string n = lower(name);
  for (const Row& row : FORMATS)
    if (n == row.name) {
      fill(row, out);
      return true;
    }
  return false;
}

std::vector<std::string> formatNames() {
  std::vector<std::string> names;
  for (const Row& row : FORMATS) names.push_back(row.name);
  return names;
}

}  // namespace vkr
