// FormatLookup: which plugins read and write a graph file format, found by a
// file name's extension (letters compared without case) or by the format's
// short name. Every host uses it the same way: look the format up, then
// create its import or export plugin through the registry with the
// parameters given here.
#ifndef VEKRA_FORMATLOOKUP_H
#define VEKRA_FORMATLOOKUP_H

#include <string>
#include <utility>
#include <vector>

#include "vekra/Export.h"

namespace vkr {

class DataSet;

struct VEKRA_API FileFormat {
  std::string name;          // vkrb, json, graphml, gml, dot, csv, tsv, edgelist
  std::string importPlugin;  // e.g. "GraphML Import"; "" for json
  std::string exportPlugin;  // e.g. "GraphML Export"; "" for json
  // Plugin parameters beyond "file::filename" (the edge-list separator).
  std::vector<std::pair<std::string, std::string>> parameters;

  // Sets each of parameters in ds as a string parameter.
  void addParameters(DataSet& ds) const;
};

// The format of a file by its extension: .vkrb, .json, .graphml, .gml, .dot
// and .gv, .csv (comma), .tsv (tab), .edges/.edgelist/.txt (white space).
// False, out untouched, for any other name.
VEKRA_API bool formatOfFile(const std::string& path, FileFormat& out);
// The format of that short name (letters compared without case); false for
// an unknown one.
VEKRA_API bool formatNamed(const std::string& name, FileFormat& out);
// The short names, in the order a host lists them.
VEKRA_API std::vector<std::string> formatNames();

}  // namespace vkr

#endif
