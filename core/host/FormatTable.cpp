// The format table from the plugins' declarations, and the lookups over it.
#include "vekra/host/FormatTable.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"

namespace vkr {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char holds for bytes above 0x7f where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Both the import and the export side of a format come through here, so its list is the union of
// the two, in order of first declaration. Comparing in lower case makes "GML" and "gml" one entry.
void addExtensions(FileFormat& f, const std::vector<std::string>& extensions) {
  for (const std::string& e : extensions)
    if (std::find(f.extensions.begin(), f.extensions.end(), lower(e)) == f.extensions.end())
      f.extensions.push_back(lower(e));
}

// A short quote of text for a message: up to 24 printable ASCII bytes.
std::string quoteStart(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r' || out.size() >= 24) break;
    out += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  // The dots appear only when the 24-byte limit cut the text. A quote ended sooner by a line break
  // is closed plainly, though more text follows.
  return "\"" + out + (text.size() > out.size() && out.size() >= 24 ? "...\"" : "\"");
}

// One zero byte is enough; otherwise more than one byte in twenty must be an unusual control
// character. In 100 bytes, 5 of them still pass as text (5 * 20 is not above 100) and 6 do not.
// Bytes from 0x80 up are not counted, so UTF-8 text passes.
bool isBinary(std::string_view head) {
  std::size_t odd = 0;
  for (unsigned char c : head) {
    if (c == 0) return true;
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') ++odd;
  }
  return odd * 20 > head.size();
}

}  // namespace

void FileFormat::addParameters(const PluginParameters& parameters, DataSet& ds) {
  for (const auto& p : parameters) ds.set<std::string>(p.first, p.second);
}

// Joins the importer and the exporter of one format into a single record, keyed by the lower-case
// name. A format with only one side keeps the other plugin name empty, so callers must test the
// side they need. The table is built anew on each call.
std::vector<FileFormat> formatTable() {
  std::map<std::string, FileFormat> byName;
  PluginLister* lister = PluginLister::instance();
  for (const std::string& plugin : lister->availablePlugins()) {
    const Plugin* info = lister->pluginInformation(plugin);
    if (const ImportModule* import = dynamic_cast<const ImportModule*>(info)) {
      for (const FormatDeclaration& d : import->formats()) {
        FileFormat& f = byName[lower(d.name)];
        // The first importer listed for a name wins; a later one adds nothing, not even its
        // extensions. The export branch keeps the same rule separately.
        if (!f.importPlugin.empty()) continue;
        f.name = lower(d.name);
        f.importPlugin = plugin;
        f.importParameters = d.parameters;
        f.needsSeekableInput = d.needsSeekableInput;
        addExtensions(f, d.extensions);
      }
    } else if (const ExportModule* exporter = dynamic_cast<const ExportModule*>(info)) {
      for (const FormatDeclaration& d : exporter->formats()) {
        FileFormat& f = byName[lower(d.name)];
        if (!f.exportPlugin.empty()) continue;
        f.name = lower(d.name);
        f.exportPlugin = plugin;
        f.exportParameters = d.parameters;
        addExtensions(f, d.extensions);
      }
    }
  }
  std::vector<FileFormat> table;
  // The map's order leaves the table sorted by name. A declaration without a name was collected
  // under the empty key and is dropped here.
  for (auto& entry : byName)
    if (!entry.first.empty()) table.push_back(std::move(entry.second));
  return table;
}

std::vector<std::string> formatNames() {
  std::vector<std::string> names;
  for (const FileFormat& f : formatTable()) names.push_back(f.name);
  return names;
}

std::string formatList() {
  std::string list;
  for (const std::string& n : formatNames()) list += (list.empty() ? "" : ", ") + n;
  return list;
}

// Matches whatever the case of name. On false, out is left as it was.
bool formatNamed(const std::string& name, FileFormat& out) {
  const std::string wanted = lower(name);
  for (FileFormat& f : formatTable())
    if (f.name == wanted) {
      out = std::move(f);
      return true;
    }
  return false;
}

std::string fileExtension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The dot must lie inside the file name, after its first character and before its last.
  // "dir.d/graph", ".gml" and "graph." therefore have no extension, while "dir/g.GML" gives "gml"
  // and "g.gml.gz" gives "gz".
  if (dot == std::string::npos || dot <= nameStart || dot + 1 == path.size()) return std::string();
  return lower(path.substr(dot + 1));
}

// When several formats declare the extension, the first by name is taken, whether it can be read,
// written or both.
bool formatOfFile(const std::string& path, FileFormat& out) {
  const std::string extension = fileExtension(path);
  if (extension.empty()) return false;
  for (FileFormat& f : formatTable())
    if (std::find(f.extensions.begin(), f.extensions.end(), extension) != f.extensions.end()) {
      out = std::move(f);
      return true;
    }
  return false;
}

Recognition recogniseContent(std::string_view head) {
  Recognition best;
  PluginLister* lister = PluginLister::instance();
  for (const std::string& plugin : lister->availablePlugins()) {
    const ImportModule* import = dynamic_cast<const ImportModule*>(lister->pluginInformation(plugin));
    if (!import) continue;
    Recognition r = import->recognise(head.substr(0, RECOGNITION_HEAD_SIZE));
    // The comparison is strict, so on equal scores the plugin listed first stays. An answer
    // without a format name is ignored whatever its score.
    if (r.score > best.score && !r.format.empty()) best = std::move(r);
  }
  best.format = lower(best.format);
  return best;
}

std::string describeContent(std::string_view head) {
  if (head.empty()) return "an empty file";
  // This test comes before the text ones, which assume readable characters.
  if (isBinary(head)) return "binary data";
  std::string_view text = head;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "only white space";
  text.remove_prefix(first);
  if (text[0] == '<') {
    // The first element that is not a prolog, comment or declaration.
    std::size_t at = 0;
    // Tags opening with "<?" or "<!" are stepped over: a head of "<?xml version='1.0'?><graphml>"
    // gives "graphml". The name is cut after 39 characters.
    while ((at = text.find('<', at)) != std::string_view::npos) {
      if (at + 1 < text.size() && text[at + 1] != '?' && text[at + 1] != '!') {
        std::size_t end = at + 1;
        while (end < text.size() && end - at < 40 && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != '>' && text[end] != '/')
          ++end;
        return "XML whose root is <" + std::string(text.substr(at + 1, end - at - 1)) + ">";
      }
      ++at;
    }
    return "XML";
  }
  if (text[0] == '{' || text[0] == '[') return "a JSON document";
  return "text starting with " + quoteStart(text);
}

}  // namespace vkr
