// One field of a separated text line (edge lists, CSV, TSV, csv-tables).
#ifndef VEKRA_FORMATS_CSVFIELD_H
#define VEKRA_FORMATS_CSVFIELD_H

#include <string>
#include <string_view>

namespace vkr {
class OutputBuffer;
}

namespace vkfmt {

// Whether text can stand as one field with that separator (',' '\t' or ' '
// for white space) as it is: not empty, no line break, no separator, no
// quote in CSV, no blank at either end (it would be trimmed away), no
// leading # or % (the line would be a comment).
bool plainCsvField(std::string_view text, char sep);

// Appends text as one field: as it is when plain, else for ',' quoted with
// "" for each quote (RFC 4180); other separators cannot quote (the caller
// warns).
void appendCsvField(std::string& out, const std::string& text, char sep);
// The same into out's buffer.
void putCsvField(vkr::OutputBuffer& out, std::string_view text, char sep);

}  // namespace vkfmt

#endif
