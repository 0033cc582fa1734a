// GML: "key value" lists, values being integers, reals, "strings" and
// [ lists ]. A graph [ ... ] holds directed, node [ id ... ] and
// edge [ source target ... ] entries; everything else in it is a graph
// attribute, and nested lists in nodes and edges become attributes named
// "outer.inner" (graphics [ x 1 ] is "graphics.x"). Strings are read with
// "&#N;", "&#xN;" and the five XML entity names decoded, and written as
// ASCII with "&#N;" for every other character (and for " and &).
#ifndef VEKRA_FORMATS_GMLFORMAT_H
#define VEKRA_FORMATS_GMLFORMAT_H

#include <string>
#include <string_view>

#include "FormatFunctions.h"

namespace vkfmt {

ReadSignature readGml;
WriteSignature writeGml;

// The GML string forms (without the quotes).
std::string decodeGmlString(std::string_view text);
std::string encodeGmlString(std::string_view text);

// The characters of a GML key: a letter or '_' first, then also digits.
inline bool isGmlKeyStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool isGmlKeyChar(char c) { return isGmlKeyStart(c) || (c >= '0' && c <= '9'); }

// A test hook: the reader's parameter (unsigned int, bytes) for the size of
// the pieces it parses in parallel; tiny pieces make every file cross their
// borders. Results never depend on it.
constexpr const char* GML_PIECE_SIZE_PARAMETER = "gml::piece size";

}  // namespace vkfmt

#endif
