// DataSet: typed entries, deep copies, walking, and the serialized form
// (round trips of every entry type, malformed input, the ")" left unread,
// replacement of existing keys, the nesting limit).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "vekra/Color.h"
#include "vekra/DataSet.h"
#include "vekra/Vector.h"

using vkr::Color;
using vkr::Coord;
using vkr::DataSet;

namespace {

// Checks a DataSet as a container and as text. The first tests cover typed access, replacement,
// deep copies and the order of walking. The form tests then send sets through written() and
// readText(): one table gives every entry type its exact text and a check of the value read back,
// another lists inputs that must fail. Reading stops in front of the set's closing parenthesis, so
// readText() can also return what is left in the stream.
std::string written(const DataSet& ds) {
  std::ostringstream os;
  DataSet::write(os, ds);
  return os.str();
}

// Reads text into ds; rest receives what read left in the stream.
bool readText(const std::string& text, DataSet& ds, std::string* rest = nullptr) {
  std::istringstream is(text);
  const bool ok = DataSet::read(is, ds);
  if (rest != nullptr) {
    // A failed read or the end of the input leaves state flags set, and get() would then return
    // nothing; clearing them makes the remaining characters readable.
    is.clear();
    rest->clear();
    char c;
    while (is.get(c)) rest->push_back(c);
  }
  return ok;
}

// --- entries ---

TEST(DataSetEntries, GetCopiesOnlyAValueOfTheRightType) {
  DataSet ds;
  EXPECT_TRUE(ds.empty());
  ds.set("n", 5);
  // A string literal is stored as a std::string, which is how it is read back below.
  ds.set("name", "vekra");
  EXPECT_TRUE(ds.exist("n"));
  EXPECT_FALSE(ds.exist("m"));
  EXPECT_EQ(2u, ds.size());

  int n = 0;
  EXPECT_TRUE(ds.get("n", n));
  EXPECT_EQ(5, n);
  std::string s;
  EXPECT_TRUE(ds.get("name", s));
  EXPECT_EQ("vekra", s);

  // The types must match exactly: an int is not widened to long, and a failed get leaves the
  // caller's variable as it was.
  long wrongType = 77;
  EXPECT_FALSE(ds.get("n", wrongType));
  EXPECT_EQ(77, wrongType);
  int missing = 88;
  EXPECT_FALSE(ds.get("missing", missing));
  EXPECT_EQ(88, missing);
}

TEST(DataSetEntries, SetReplacesValueAndType) {
  DataSet ds;
  ds.set("k", 1);
  ds.set("k", std::string("one"));
  EXPECT_EQ(1u, ds.size());
  int i = 0;
  EXPECT_FALSE(ds.get("k", i));
  std::string s;
  EXPECT_TRUE(ds.get("k", s));
  EXPECT_EQ("one", s);
  // The entry takes the type of the new value, so the old int can no longer be read.
  EXPECT_EQ("string", ds.find("k")->typeName());
}

TEST(DataSetEntries, RemoveAndClear) {
  DataSet ds;
  ds.set("a", true);
  ds.set("b", 2.0);
  EXPECT_TRUE(ds.remove("a"));
  EXPECT_FALSE(ds.remove("a"));
  EXPECT_FALSE(ds.exist("a"));
  EXPECT_EQ(1u, ds.size());
  ds.clear();
  EXPECT_TRUE(ds.empty());
}

TEST(DataSetEntries, CopiesAreDeep) {
  DataSet inner;
  inner.set("x", 1);
  DataSet outer;
  outer.set("inner", inner);
  outer.set("v", std::vector<int>{1, 2});

  DataSet copy(outer);
  DataSet assigned;
  // Assignment must replace the whole content; this entry would survive if the sets were merged.
  assigned.set("old", 0);
  assigned = outer;
  // The originals change only after both copies were made, so a copy that shared a nested set or a
  // vector would show the new values.
  inner.set("x", 2);
  outer.set("v", std::vector<int>{3});
  outer.set("inner", inner);

  for (const DataSet* ds : {&copy, &assigned}) {
    EXPECT_FALSE(ds->exist("old"));
    DataSet got;
    ASSERT_TRUE(ds->get("inner", got));
    int x = 0;
    EXPECT_TRUE(got.get("x", x));
    EXPECT_EQ(1, x);
    std::vector<int> v;
    EXPECT_TRUE(ds->get("v", v));
    EXPECT_EQ((std::vector<int>{1, 2}), v);
  }
}

TEST(DataSetEntries, SizeEntriesHoldCoordsUnderTheirOwnType) {
  DataSet ds;
  ds.set("p", Coord(1, 2, 3));
  ds.setSize("s", Coord(4, 5, 6));
  Coord c;
  // Read as a Coord like any other; kind and type name alone tell a size from a coord.
  EXPECT_TRUE(ds.get("s", c));
  EXPECT_EQ(Coord(4, 5, 6), c);
  EXPECT_EQ(DataSet::COORD, ds.find("p")->kind());
  EXPECT_EQ(DataSet::SIZE, ds.find("s")->kind());
  EXPECT_EQ("size", ds.find("s")->typeName());
}

TEST(DataSetEntries, WalkGoesByUnsignedKeyBytesWithTypedAccess) {
  DataSet ds;
  ds.set("b", 2);
  ds.set("\xc3\xa9", 3.5);  // a byte above 0x7F sorts after ASCII
  ds.set("B", std::string("x"));
  ds.set("a", Color(1, 2, 3, 4));
  // A type the DataSet has no name for: it can be stored and read back, but its kind is OTHER and
  // its type name is empty.
  struct Opaque {
    int x;
  };
  ds.set("z", Opaque{7});

  std::vector<std::string> keys, types;
  for (const DataSet::Entry& e : ds) {
    keys.push_back(e.key());
    types.push_back(e.typeName());
  }
  // By byte value: B is 0x42, a 0x61, b 0x62, z 0x7A, and the last key begins with 0xC3. Compared
  // as signed chars, that key would come first.
  EXPECT_EQ((std::vector<std::string>{"B", "a", "b", "z", "\xc3\xa9"}), keys);
  EXPECT_EQ((std::vector<std::string>{"string", "color", "int", "", "double"}), types);

  const DataSet::Entry& e = *ds.find("b");
  ASSERT_NE(nullptr, e.value<int>());
  EXPECT_EQ(2, *e.value<int>());
  // Asking for another type gives null, even one as close as unsigned int.
  EXPECT_EQ(nullptr, e.value<unsigned int>());
  EXPECT_EQ(DataSet::OTHER, ds.find("z")->kind());
  EXPECT_EQ(7, ds.find("z")->value<Opaque>()->x);
  EXPECT_TRUE(ds.find("missing") == ds.end());
}

// --- serialized form: every entry type ---

struct TypeCase {
  // The type name, both as written in the text and as returned by typeName().
  const char* type;
  // Takes the key as an argument so that one test can put each case under "k" and another can put
  // all of them into one set.
  std::function<void(DataSet&, const std::string& key)> set;
  const char* value;  // the VALUE as written
  // Looks under "k" and is true if the value has the expected type and content.
  std::function<bool(const DataSet&)> readBack;
};

template <typename T>
std::function<bool(const DataSet&)> holds(const T& expected) {
  // Captures a copy, because the argument is often a temporary and the function lives on in the
  // static table. The comparison uses ==, so NaN needs a test of its own.
  return [expected](const DataSet& ds) {
    T v;
    return ds.get("k", v) && v == expected;
  };
}

template <typename T>
std::function<void(DataSet&, const std::string&)> setter(const T& value) {
  return [value](DataSet& ds, const std::string& key) { ds.set(key, value); };
}

// A set in a set: stored under "k", it makes three levels with the outer one.
DataSet nestedSample() {
  DataSet inner;
  inner.set("deep", std::string("x"));
  DataSet mid;
  mid.set("inner", inner);
  mid.set("i", -1);
  return mid;
}

// The sizes are compared too, so an extra entry that reading might add would be noticed.
bool sameNested(const DataSet& ds) {
  DataSet mid, inner;
  int i = 0;
  std::string deep;
  return ds.get("k", mid) && mid.size() == 2 && mid.get("i", i) && i == -1 && mid.get("inner", inner) &&
         inner.size() == 1 && inner.get("deep", deep) && deep == "x";
}

const std::vector<TypeCase>& typeCases() {
  // Extreme values and awkward texts for each type. The smallest int is written as -2147483647 - 1
  // because 2147483648 does not fit an int. A float has 24 bits of precision, so 16777217.f is
  // already 16777216 before it is stored. In strings the quote and the backslash are escaped,
  // while a line break is written as it is.
  static const std::vector<TypeCase> cases = {
      {"bool", setter(true), "true", holds(true)},
      {"int", setter(-2147483647 - 1), "-2147483648", holds(-2147483647 - 1)},
      {"uint", setter(4294967295u), "4294967295", holds(4294967295u)},
      {"long", setter(-9223372036854775807L - 1), "-9223372036854775808", holds(-9223372036854775807L - 1)},
      {"double", setter(0.1), "0.1", holds(0.1)},
      {"double", setter(3.141592653589793), "3.141592653589793", holds(3.141592653589793)},
      {"double", setter(-std::numeric_limits<double>::infinity()), "-inf",
       holds(-std::numeric_limits<double>::infinity())},
      {"float", setter(0.1f), "0.1", holds(0.1f)},
      {"float", setter(16777217.f), "16777216", holds(16777216.f)},
      {"string", setter(std::string("a \"q\" \\ (x)\n")), "\"a \\\"q\\\" \\\\ (x)\n\"",
       holds(std::string("a \"q\" \\ (x)\n"))},
      {"string", setter(std::string()), "\"\"", holds(std::string())},
      {"color", setter(Color(1, 2, 3, 4)), "(1,2,3,4)", holds(Color(1, 2, 3, 4))},
      {"coord", setter(Coord(1, 0.1f, -3)), "(1,0.1,-3)", holds(Coord(1, 0.1f, -3))},
      {"size", [](DataSet& ds, const std::string& key) { ds.setSize(key, Coord(2, 3, 4)); }, "(2,3,4)", holds(Coord(2, 3, 4))},
      {"DataSet", setter(DataSet()), "()", [](const DataSet& ds) {
         DataSet v;
         return ds.get("k", v) && v.empty();
       }},
      {"DataSet", setter(nestedSample()), "((int \"i\" -1)(DataSet \"inner\" ((string \"deep\" \"x\"))))",
       sameNested},
      {"vector<int>", setter(std::vector<int>{1, -2}), "(1, -2)", holds(std::vector<int>{1, -2})},
      {"vector<int>", setter(std::vector<int>()), "()", holds(std::vector<int>())},
      {"vector<double>", setter(std::vector<double>{3.14159265, 1e-300}), "(3.14159265, 1e-300)",
       holds(std::vector<double>{3.14159265, 1e-300})},
      {"vector<string>", setter(std::vector<std::string>{"a", "b\"c", ""}), "(\"a\", \"b\\\"c\", \"\")",
       holds(std::vector<std::string>{"a", "b\"c", ""})},
      {"vector<bool>", setter(std::vector<bool>{true, false}), "(true, false)",
       holds(std::vector<bool>{true, false})},
      {"vector<color>", setter(std::vector<Color>{Color(1, 2, 3, 4), Color()}), "((1,2,3,4), (0,0,0,255))",
       holds(std::vector<Color>{Color(1, 2, 3, 4), Color()})},
      {"vector<coord>", setter(std::vector<Coord>{Coord(1, 2, 3), Coord(0.1f, 0, 0)}), "((1,2,3), (0.1,0,0))",
       holds(std::vector<Coord>{Coord(1, 2, 3), Coord(0.1f, 0, 0)})},
  };
  return cases;
}

TEST(DataSetForm, EveryEntryTypeWritesItsFormAndReadsBack) {
  for (const TypeCase& c : typeCases()) {
    DataSet ds;
    c.set(ds, "k");
    const std::string text = written(ds);
    // The entry's TYPE, KEY and VALUE in one pair of parentheses, inside those of the set: ((bool
    // "k" true)).
    EXPECT_EQ(std::string("((") + c.type + " \"k\" " + c.value + "))", text);
    DataSet back;
    std::string rest;
    ASSERT_TRUE(readText(text, back, &rest)) << text;
    // The set's own closing parenthesis stays in the stream for the caller to consume.
    EXPECT_EQ(")", rest) << text;
    EXPECT_TRUE(c.readBack(back)) << text;
    EXPECT_EQ(c.type, back.find("k")->typeName()) << text;
  }
}

TEST(DataSetForm, NanSurvivesTheRoundTrip) {
  DataSet ds;
  ds.set("d", std::numeric_limits<double>::quiet_NaN());
  ds.set("f", std::numeric_limits<float>::quiet_NaN());
  DataSet back;
  ASSERT_TRUE(readText(written(ds), back));
  double d = 0;
  float f = 0;
  ASSERT_TRUE(back.get("d", d));
  ASSERT_TRUE(back.get("f", f));
  // NaN is not equal to itself, so isnan takes the place of a comparison.
  EXPECT_TRUE(std::isnan(d));
  EXPECT_TRUE(std::isnan(f));
}

// All entry types in one set, nested three deep, keys needing escapes: the
// text read back writes the same text again.
TEST(DataSetForm, WholeSetsWithNestingAndEscapedKeysAreAFixedPoint) {
  DataSet all;
  int i = 0;
  // The quote, backslash and parenthesis in the key test its escaping; the number keeps the keys
  // apart.
  for (const TypeCase& c : typeCases()) c.set(all, std::string("k\"\\(") + std::to_string(i++));
  DataSet mid;
  mid.set("all", all);
  DataSet top;
  top.set("mid", mid);
  top.set("all", all);

  const std::string text = written(top);
  DataSet back;
  std::string rest;
  // The added text shows that reading stops at the end of the set and not at the end of the input.
  ASSERT_TRUE(readText(text + "after", back, &rest));
  EXPECT_EQ(")after", rest);
  // Comparing the texts covers all values at once, without a comparison for each type.
  EXPECT_EQ(text, written(back));
  // Makes sure that no key replaced another, which would have dropped a case unnoticed.
  EXPECT_EQ(typeCases().size(), all.size());
}

TEST(DataSetForm, EntriesWithoutATextFormAreLeftOut) {
  struct Opaque {};
  DataSet ds;
  ds.set("a", Opaque());
  ds.set("b", 1);
  // The unnamed type is skipped without a trace, and the entries around it are still written.
  EXPECT_EQ("((int \"b\" 1))", written(ds));
}

TEST(DataSetForm, WhiteSpaceInsideEntries) {
  DataSet ds;
  // White space is allowed after an entry's opening parenthesis, between its parts, before its
  // closing one and around the items of a vector, but not between entries, as the malformed inputs
  // show.
  ASSERT_TRUE(readText("((  int\t\"a\"\n 5 \r)(vector<int> \"v\"  ( 1 , 2 ) )(DataSet \"d\" () ))", ds));
  int a = 0;
  EXPECT_TRUE(ds.get("a", a));
  EXPECT_EQ(5, a);
  std::vector<int> v;
  EXPECT_TRUE(ds.get("v", v));
  EXPECT_EQ((std::vector<int>{1, 2}), v);
  EXPECT_TRUE(ds.exist("d"));
}

TEST(DataSetForm, ReadStopsInFrontOfTheClosingParenthesis) {
  // An empty, a plain and a nested set: the inner set's parenthesis must be consumed, while the
  // outermost one stays.
  for (const char* text : {"()", "((int \"a\" 1))", "((DataSet \"a\" ((int \"b\" 1))))"}) {
    DataSet ds;
    std::string rest;
    ASSERT_TRUE(readText(std::string(text) + "X", ds, &rest)) << text;
    EXPECT_EQ(")X", rest) << text;
  }
}

TEST(DataSetForm, AnEntryReadReplacesTheKeysValueAndType) {
  DataSet ds;
  ds.set("a", 1);
  ds.set("keep", 2);
  // "new" occurs twice in the input, first as a bool and then as an int; the later entry wins with
  // its type.
  ASSERT_TRUE(readText("((string \"a\" \"x\")(bool \"new\" false)(int \"new\" 4))", ds));
  std::string a;
  EXPECT_TRUE(ds.get("a", a));
  EXPECT_EQ("x", a);
  int n = 0;
  EXPECT_TRUE(ds.get("new", n));
  EXPECT_EQ(4, n);
  EXPECT_TRUE(ds.get("keep", n));
  // Reading adds to the set it is given, so a key that the text does not mention keeps its value.
  EXPECT_EQ(2, n);
  // The keys are a, keep and new.
  EXPECT_EQ(3u, ds.size());
}

// One malformed input per line; the first entry of each is valid and stays
// in the set, nothing of the broken one does.
const char* const MALFORMED[] = {
    "",
    "x",
    " ()",                                     // white space before the set
    "((int \"a\" 1) )",                        // white space before the closing ")"
    "((int \"a\" 1) (int \"b\" 2))",           // white space between entries
    "((int \"a\" 1)x)",                        // junk where an entry may begin
    "((int \"a\" 1)(integer \"b\" 2))",        // unknown TYPE
    "((int \"a\" 1)(Int \"b\" 2))",            // TYPE is case-sensitive
    "((int \"a\" 1)(vector<float> \"b\" ()))", // unknown TYPE
    "((int \"a\" 1)(int\"b\" 2))",             // no white space before KEY
    "((int \"a\" 1)(int \"b\"2))",             // no white space before VALUE
    "((int \"a\" 1)(int b 2))",                // unquoted KEY
    "((int \"a\" 1)(int \"b\" ))",             // missing VALUE
    "((int \"a\" 1)(int \"b\" 2 3))",          // two VALUEs
    "((int \"a\" 1)(int \"b\" 2x))",
    "((int \"a\" 1)(int \"b\" 2147483648))",
    "((int \"a\" 1)(uint \"b\" -1))",
    "((int \"a\" 1)(uint \"b\" 4294967296))",
    "((int \"a\" 1)(long \"b\" 9223372036854775808))",
    "((int \"a\" 1)(bool \"b\" yes))",
    "((int \"a\" 1)(double \"b\" 1e400))",
    "((int \"a\" 1)(float \"b\" 1e39))",
    "((int \"a\" 1)(string \"b\" \"open))",
    "((int \"a\" 1)(string \"b\" \"bad \\n escape\"))",
    "((int \"a\" 1)(string \"b\" unquoted))",
    "((int \"a\" 1)(color \"b\" (1,2,3)))",
    "((int \"a\" 1)(coord \"b\" (1,2)))",
    "((int \"a\" 1)(size \"b\" 1,2,3))",
    "((int \"a\" 1)(DataSet \"b\" 5))",
    "((int \"a\" 1)(DataSet \"b\" ((int \"c\" 1) )))",  // space inside the nested set
    "((int \"a\" 1)(DataSet \"b\" ((int \"c\" x))))",
    "((int \"a\" 1)(vector<int> \"b\" (1,,2)))",
    "((int \"a\" 1)(vector<double> \"b\" (1 2)))",
    "((int \"a\" 1)(vector<string> \"b\" (a)))",
    "((int \"a\" 1)(vector<bool> \"b\" (1)))",
    "((int \"a\" 1)(vector<color> \"b\" (1,2,3,4)))",
    "((int \"a\" 1)(vector<coord> \"b\" (1,2,3)))",
    "((int \"a\" 1)",                          // the input ends before the set's ")"
    "((int \"a\" 1)(int \"b\" 2",              // ... and before the entry's
    "((int \"a\" 1)(int",
    "((int \"a\" 1)(",
};

// Failing does not undo what was read before: the entries in front of the broken one stay in the
// set, the broken one leaves nothing behind. Numbers out of range, such as 2147483648 for an int,
// fail instead of wrapping or being clipped.
TEST(DataSetForm, MalformedInputFails) {
  for (const char* text : MALFORMED) {
    DataSet ds;
    EXPECT_FALSE(readText(text, ds)) << '"' << text << '"';
    EXPECT_FALSE(ds.exist("b")) << '"' << text << '"';
    // Inputs such as "x" that do not begin with the valid entry have no "a" to look for.
    if (std::string(text).rfind("((int \"a\" 1)", 0) == 0) {
      EXPECT_TRUE(ds.exist("a")) << '"' << text << '"';
    }
  }
}

// d nested sets: the outermost one holding one under "k", and so on.
std::string nested(int d) {
  // This innermost set counts as the first, so nested(1) is "()" and nested(2) is ((DataSet "k"
  // ())).
  std::string text = "()";
  for (int i = 1; i < d; ++i) text = "((DataSet \"k\" " + text + "))";
  return text;
}

TEST(DataSetForm, NestingIsLimitedTo64Sets) {
  DataSet ds;
  std::string rest;
  ASSERT_TRUE(readText(nested(64), ds, &rest));
  EXPECT_EQ(")", rest);
  // Starts at 1 for ds itself; the loop then goes down 63 times and ends at the empty innermost
  // set.
  int depth = 1;
  DataSet cur = ds;
  while (cur.exist("k")) {
    // The nested set is copied out into a separate variable first, since cur is still being read
    // and is replaced afterwards.
    DataSet next;
    ASSERT_TRUE(cur.get("k", next));
    cur = next;
    ++depth;
  }
  EXPECT_EQ(64, depth);

  DataSet tooDeep;
  // One level above the limit makes the whole read fail; the text itself is well formed.
  EXPECT_FALSE(readText(nested(65), tooDeep));
}

TEST(DataSetForm, VeryDeepInputFailsWithoutExhaustingTheStack) {
  std::string text;
  // Opens 200000 sets and closes none. Reading must give up at the nesting limit, since one level
  // of recursion for each opening could overflow the stack.
  for (int i = 0; i < 200000; ++i) text += "((DataSet \"k\" ";
  DataSet ds;
  EXPECT_FALSE(readText(text, ds));
}

}  // namespace
