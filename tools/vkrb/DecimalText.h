// The shortest decimal text of finite doubles and floats, written straight at
// a pointer: the bytes std::to_chars(first, last, value) writes (the plain
// form: fixed or scientific, whichever is shorter, fixed on a tie; integers in
// fixed form exactly), in about a third of its time. The number outputs of the
// vkrb command (millions of values in a dump) go through it.
#ifndef VKRB_DECIMALTEXT_H
#define VKRB_DECIMALTEXT_H

namespace vkrb {

// Longest text writeShortest writes ("-2.2250738585072014e-308", and fixed
// forms of integers up to 23 digits with a sign).
constexpr int SHORTEST_TEXT_MAX = 24;

// Writes the shortest text that reads back to exactly d (a finite value) at p
// and returns its end; at most SHORTEST_TEXT_MAX bytes, no terminator.
char* writeShortest(char* p, double d);

// The same for a binary32 value: the shortest text that reads back, as a
// float, to exactly f (finite).
char* writeShortest(char* p, float f);

}  // namespace vkrb

#endif
