// The two functions every format provides, as function types: a format's
// header declares them with these ("ReadSignature readGml;").
#ifndef VEKRA_FORMATS_FORMATFUNCTIONS_H
#define VEKRA_FORMATS_FORMATFUNCTIONS_H

#include <ostream>
#include <string>

namespace vkr {
class DataSet;
class Graph;
}  // namespace vkr

namespace vkfmt {

class GraphBuilder;
class Warnings;

// Reads the file at path ("-": standard input) into builder; false with a
// one-line reason in error ("path:line:column: expected ..."). params may be
// null.
typedef bool ReadSignature(const std::string& path, const vkr::DataSet* params, GraphBuilder& builder,
                           std::string& error);
// Writes root (a root graph) to os; false with a one-line reason in why.
// What the format cannot hold goes to warnings.
typedef bool WriteSignature(const vkr::Graph& root, std::ostream& os, const vkr::DataSet* params,
                            Warnings& warnings, std::string& why);

}  // namespace vkfmt

#endif
