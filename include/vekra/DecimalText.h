// The shortest decimal text of doubles and floats: the one home of the
// framework's number-to-text rule. writeShortest writes straight at a
// pointer the bytes std::to_chars(first, last, value) writes (the plain form:
// fixed or scientific, whichever is shorter, fixed on a tie; integers in
// fixed form exactly), in about a third of its time; formatDouble and
// formatFloat add the texts of the non-finite values. Millions of values in
// a dump go through it.
#ifndef VEKRA_DECIMALTEXT_H
#define VEKRA_DECIMALTEXT_H

#include <cstddef>
#include <string>

#include "vekra/Export.h"

namespace vkr {

// Longest text writeShortest writes ("-2.2250738585072014e-308", and fixed
// forms of integers up to 23 digits with a sign).
constexpr int SHORTEST_TEXT_MAX = 24;

// Writes the shortest text that reads back to exactly d (a finite value) at p
// and returns its end; at most SHORTEST_TEXT_MAX bytes, no terminator.
VEKRA_API char* writeShortest(char* p, double d);

// The same for a binary32 value: the shortest text that reads back, as a
// float, to exactly f (finite).
VEKRA_API char* writeShortest(char* p, float f);

// Room for the longest text formatDouble writes ("-2.2250738585072014e-308").
constexpr std::size_t DOUBLE_TEXT_SIZE = 32;

// Writes the shortest decimal text that reads back to exactly d into buf and
// returns its length; "nan", "inf" or "-inf" for the non-finite values (every
// NaN is "nan"). Never writes more than DOUBLE_TEXT_SIZE bytes.
VEKRA_API std::size_t formatDouble(double d, char (&buf)[DOUBLE_TEXT_SIZE]);
VEKRA_API std::string formatDouble(double d);

// The same for a binary32 value: the shortest text that reads back (as a
// float) to exactly f, so 0.55f gives "0.55".
VEKRA_API std::size_t formatFloat(float f, char (&buf)[DOUBLE_TEXT_SIZE]);
VEKRA_API std::string formatFloat(float f);

}  // namespace vkr

#endif
