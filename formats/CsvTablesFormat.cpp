// The csv-tables reader and writer, and their plugins.
#include "CsvTablesFormat.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CsvField.h"
#include "FormatPlugin.h"
#include "GraphBuilder.h"
#include "GraphSource.h"
#include "LongColumns.h"
#include "TextInput.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/JsonWriter.h"
#include "vekra/PropertyInterface.h"

namespace vkfmt {
namespace {

// Writes a graph as one of four tables (nodes, edges, subgraphs, metadata) per call, and reads a
// folder of such tables back into a graph. On export, writeCsvTablesOf picks the table from a
// parameter and hands a GraphSource to the matching writer. On import, readCsvTables takes
// metadata.json first, then passes the records of the node, edge and subgraph tables through
// readTable to callbacks that fill a GraphBuilder. That order matters: an edge row may refer only
// to nodes already read, and a subgraph row only to nodes and edges already read. Edges have no
// identifier in the tables, so subgraphs.csv names an edge by its row number in edges.csv, counted
// from 0.
const char TABLE_PARAMETER[] = "tables::table";
const char TABLE_HELP[] =
    "<p class=\"help\">Which table to write: nodes (the default), edges, subgraphs or metadata.</p>";
// metadata.json is read whole: bounded.
const std::size_t MAX_METADATA = 16u << 20;

// The names written to metadata.json, which kindNamed reads back, and those used in the error
// message for a field that does not fit its column.
const char* kindName(Kind k) {
  switch (k) {
    case Kind::BOOL: return "bool";
    case Kind::INT: return "int";
    case Kind::LONG: return "long";
    case Kind::DOUBLE: return "double";
    default: return "string";
  }
}

// False for an unknown name, with k unchanged; the caller then leaves the column undeclared and
// its fields are taken as text.
bool kindNamed(const std::string& s, Kind& k) {
  if (s == "bool")
    k = Kind::BOOL;
  else if (s == "int" || s == "long" || s == "int64")  // integers past 32 bits widen the column to LONG
    k = Kind::INT;
  else if (s == "double")
    k = Kind::DOUBLE;
  else if (s == "string")
    k = Kind::STRING;
  else
    return false;
  return true;
}

// --- writing ---

// Numbers and booleans bare, strings as CSV fields (quoted when needed).
void putTableField(vkr::OutputBuffer& out, std::string_view text, Kind kind) {
  if (kind == Kind::STRING)
    putCsvField(out, text, ',');
  else
    out.write(text.data(), text.size());
}

void appendTableField(std::string& out, const std::string& text, Kind kind) {
  if (kind == Kind::STRING)
    appendCsvField(out, text, ',');
  else
    out += text;
}

// A row's value of column a for element id (nodes or edges): numbers
// formatted straight into out, the others through text.
void putValue(vkr::OutputBuffer& out, const Attribute& a, unsigned int id, bool nodes, std::string& text) {
  if (a.numeric()) {
    // Room for the longest number text is reserved first, so that the number is written in place
    // without passing through a string.
    char* p = out.reserve(Attribute::NUMBER_TEXT_MAX);
    out.commit(nodes ? a.writeNodeNumber(id, p) : a.writeEdgeNumber(id, p));
    return;
  }
  // text is the caller's scratch string, reused from value to value; the append calls below add to
  // it, so what the previous value left must go first.
  text.clear();
  if (nodes)
    a.appendNodeText(id, text);
  else
    a.appendEdgeText(id, text);
  putTableField(out, text, a.kind);
}

// The columns of the node or edge table, after the fixed ones. The tables and writeMetadata both
// take their columns from here, so the declared types match the header in names and order. The
// pointers lead into source's own attributes: source must outlive the result.
std::vector<const Attribute*> side(const GraphSource& source, bool nodes) {
  std::vector<const Attribute*> out;
  for (const Attribute& a : source.attributes())
    if ((nodes ? a.onNodes : a.onEdges) && a.name != (nodes ? "id" : "src") && a.name != "dst")
      out.push_back(&a);
  return out;
}

// The header row: first, then each column's name.
void putHeader(vkr::OutputBuffer& out, const char* first, const std::vector<const Attribute*>& columns) {
  // Written as it stands, not as a CSV field, since it may hold several column names: "src,dst"
  // would otherwise be quoted into one.
  out.write(first, std::strlen(first));
  for (const Attribute* a : columns) {
    out.Put(',');
    putCsvField(out, a->name, ',');
  }
  out.Put('\n');
}

bool writeNodes(const GraphSource& source, std::ostream& os) {
  const std::vector<const Attribute*> columns = side(source, true);
  const auto buffer = std::make_unique<vkr::OutputBuffer>(os);
  vkr::OutputBuffer& out = *buffer;
  putHeader(out, "id", columns);
  std::string scratch, text;  // scratch: a generated id (ids are not stored: memory per node stays small)
  for (unsigned int n = 0; n < source.graph().numberOfNodes(); ++n) {
    putCsvField(out, source.nodeId(n, scratch), ',');
    for (const Attribute* a : columns) {
      out.Put(',');
      // An element without a written value leaves its field bare and empty, but the comma before
      // it is still there, so every row has as many fields as the header. An empty string value
      // comes out as a pair of quotes instead, because plainCsvField refuses empty text; the
      // reader relies on that difference to tell "no value" from "empty value".
      if (a->writtenOnNode(n)) putValue(out, *a, n, true, text);
    }
    out.Put('\n');
  }
  // Flushed before the state is asked, so that a failure to write the last buffered bytes is
  // reported too.
  out.Flush();
  return out.good();
}

// Takes the edges in blocks from edges rather than from the graph, so the same code serves edges
// that are streamed. The ends come from the block but the values are looked up by e, which counts
// rows across blocks: the blocks must deliver the edges in the order of their numbers.
bool writeEdges(const GraphSource& source, EdgeBlocks& edges, std::ostream& os) {
  const std::vector<const Attribute*> columns = side(source, false);
  const auto buffer = std::make_unique<vkr::OutputBuffer>(os);
  vkr::OutputBuffer& out = *buffer;
  putHeader(out, "src,dst", columns);
  std::vector<std::pair<vkr::node, vkr::node>> block(4096);
  std::string scratch, text;  // scratch: a generated id (ids are not stored: memory per node stays small)
  // Each id is checked once here rather than at every edge end: when all
  // are plain, the ends are copied as they are.
  bool allPlain = true;
  for (unsigned int n = 0; n < source.graph().numberOfNodes() && allPlain; ++n)
    allPlain = plainCsvField(source.nodeId(n, scratch), ',');
  // The id may live in scratch, which the next nodeId call overwrites, so one end has to be
  // written out before the other is asked for.
  const auto putId = [&](unsigned int n) {
    const std::string& id = source.nodeId(n, scratch);
    if (allPlain)
      out.write(id.data(), id.size());
    else
      putCsvField(out, id, ',');
  };
  unsigned int e = 0;
  // A block of 0 edges ends the loop, both at the end of the edges and on a failure;
  // edges.failed() below tells the two apart.
  for (unsigned int got; (got = edges.next(block.data(), static_cast<unsigned int>(block.size()))) != 0;) {
    for (unsigned int k = 0; k < got; ++k, ++e) {
      putId(block[k].first.id);
      out.Put(',');
      putId(block[k].second.id);
      for (const Attribute* a : columns) {
        out.Put(',');
        if (a->writtenOnEdge(e)) putValue(out, *a, e, false, text);
      }
      out.Put('\n');
    }
    // Checked once per block, not per row: on a full disk the loop stops within 4096 rows instead
    // of running through all the edges.
    if (!out.good()) return false;
  }
  if (edges.failed()) return false;
  out.Flush();
  return out.good();
}

// Each subgraph gives one row with its name, then one row per member node and one per member edge,
// then the rows of its own subgraphs. For subgraph 3 of graph 0, named Group, with node a and edge
// 7, the rows are 3,0,Group,, then 3,0,,a, and 3,0,,,7. A parent's rows come before its children's
// because the reader rejects a subgraph whose parent it has not met. Every subgraph scans all
// nodes and edges of the source, so the cost grows with their product.
void subgraphRows(const vkr::Graph& g, const GraphSource& source, std::string& out) {
  for (const vkr::Graph* sub : g.subGraphs()) {
    const std::string head = std::to_string(sub->getId()) + "," + std::to_string(g.getId()) + ",";
    out += head;
    appendTableField(out, subgraphName(*sub), Kind::STRING);
    out += ",,\n";
    for (unsigned int n = 0; n < source.graph().numberOfNodes(); ++n)
      if (sub->isElement(vkr::node(n))) {
        out += head + ",";
        appendTableField(out, source.nodeId(n), Kind::STRING);
        out += ",\n";
      }
    for (unsigned int e = 0; e < source.graph().numberOfEdges(); ++e)
      if (sub->isElement(vkr::edge(e))) out += head + ",," + std::to_string(e) + "\n";
    subgraphRows(*sub, source, out);
  }
}

// RapidJSON's writer refuses NaN and infinities by default; the flag lets attributes with such
// values be written.
typedef rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                          rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>
    JsonWriter;

// One attribute set as {KEY: {"type": T, "value": V}}; skip: a key left out.
void writeAttributes(JsonWriter& w, const vkr::DataSet& attributes, const char* skip, Warnings& warnings) {
  // skip is compared with a std::string, so it must not be null.
  w.StartObject();
  for (const vkr::DataSet::Entry& e : attributes) {
    if (e.key() == skip || isTypeMarker(e.key())) continue;  // the column types carry the markers
    const vkr::DataSet::Kind k = e.kind();
    // Tested before the key is written: once a key is out, JSON needs a value after it, so an
    // attribute of another kind must be dropped whole.
    if (k != vkr::DataSet::BOOL && k != vkr::DataSet::INT && k != vkr::DataSet::UINT &&
        k != vkr::DataSet::LONG && k != vkr::DataSet::DOUBLE && k != vkr::DataSet::FLOAT &&
        k != vkr::DataSet::STRING) {
      warnings.add("csv-tables holds scalar graph attributes only; \"" + e.key() + "\" is left out");
      continue;
    }
    w.Key(e.key().data(), static_cast<rapidjson::SizeType>(e.key().size()));
    w.StartObject();
    w.Key("type");
    switch (k) {
      case vkr::DataSet::BOOL:
        w.String("bool");
        w.Key("value");
        w.Bool(*e.value<bool>());
        break;
      case vkr::DataSet::INT:
        w.String("int");
        w.Key("value");
        w.Int(*e.value<int>());
        break;
      case vkr::DataSet::UINT:
        // An unsigned value can exceed the range of a signed int (4000000000, for example), so it
        // is declared long and written with 64 bits.
        w.String("long");
        w.Key("value");
        w.Int64(*e.value<unsigned int>());
        break;
      case vkr::DataSet::LONG:
        w.String("long");
        w.Key("value");
        w.Int64(*e.value<long>());
        break;
      case vkr::DataSet::DOUBLE:
        w.String("double");
        w.Key("value");
        w.Double(*e.value<double>());
        break;
      case vkr::DataSet::FLOAT:
        // Widened to double, the one real type of the format, so a float attribute comes back as a
        // double.
        w.String("double");
        w.Key("value");
        w.Double(*e.value<float>());
        break;
      // Only STRING reaches this case, as the test above lets no other kind through.
      default: {
        const std::string& s = *e.value<std::string>();
        w.String("string");
        w.Key("value");
        w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
      }
    }
    w.EndObject();
  }
  w.EndObject();
}

// The attributes of every subgraph below g (its "name" is in subgraphs.csv), by number.
void writeSubgraphAttributes(JsonWriter& w, const vkr::Graph& g, Warnings& warnings) {
  // The result is flat: subgraph 5 inside subgraph 3 gets its key "5" beside "3", not within it.
  // The reader looks a subgraph up by its number alone, without knowing its ancestors.
  for (const vkr::Graph* sub : g.subGraphs()) {
    const std::string id = std::to_string(sub->getId());
    w.Key(id.data(), static_cast<rapidjson::SizeType>(id.size()));
    writeAttributes(w, sub->attributes(), "name", warnings);
    writeSubgraphAttributes(w, *sub, warnings);
  }
}

bool writeMetadata(const GraphSource& source, std::ostream& os, Warnings& warnings) {
  const vkr::Graph& g = source.graph();
  rapidjson::StringBuffer sb;
  JsonWriter w(sb);
  w.StartObject();
  w.Key("format");
  w.String("csv-tables");
  w.Key("directed");
  w.Bool(source.directed());
  w.Key("attributes");
  // Directedness has its own member above, so the attribute of that name is not written a second
  // time.
  writeAttributes(w, g.attributes(), "directed", warnings);
  // Left out when there are no subgraphs; setAttributes treats a missing member as an empty one.
  if (!g.subGraphs().empty()) {
    w.Key("subgraphs");
    w.StartObject();
    writeSubgraphAttributes(w, g, warnings);
    w.EndObject();
  }
  // Two passes, nodes then edges, each an object from column name to type name, such as {"id":
  // "string", "weight": "double"}. The fixed columns come first, as in the tables' headers.
  for (int s = 0; s < 2; ++s) {
    w.Key(s ? "edges" : "nodes");
    w.StartObject();
    w.Key(s ? "src" : "id");
    w.String("string");
    if (s) {
      w.Key("dst");
      w.String("string");
    }
    for (const Attribute* a : side(source, s == 0)) {
      w.Key(a->name.data(), static_cast<rapidjson::SizeType>(a->name.size()));
      w.String(kindName(a->kind));
    }
    w.EndObject();
  }
  w.EndObject();
  sb.Put('\n');
  os.write(sb.GetString(), static_cast<std::streamsize>(sb.GetSize()));
  return static_cast<bool>(os);
}

// --- reading ---

// RFC 4180 records over a TextInput: quoted fields may hold line breaks.
class CsvRecords {
 public:
  explicit CsvRecords(TextInput& in) : in(in) {}
  // The next record; false at the end or on an error (then error is set).
  bool next(std::vector<std::string>& fields, std::vector<bool>& quoted, std::string& error) {
    // Splits one record into fields, with quoted[i] telling whether field i was in quotes. The
    // line "a""b",c gives the fields a"b (quoted) and c (not quoted).
    fields.clear();
    quoted.clear();
    std::string_view line;
    if (!in.nextLine(line)) {
      if (in.failed()) error = in.failure();
      return false;
    }
    std::string field;
    bool inQuotes = false, wasQuoted = false;
    for (;;) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
          // The doubled quote must be tested before the single one, or its first half would end
          // the field.
          if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
          } else if (c == '"') {
            inQuotes = false;
          } else {
            field += c;
          }
        } else if (c == '"' && field.empty() && !wasQuoted) {
          inQuotes = wasQuoted = true;
        } else if (c == ',') {
          fields.push_back(std::move(field));
          quoted.push_back(wasQuoted);
          // A moved-from string has no specified content, so it is emptied before the next field
          // is gathered.
          field.clear();
          wasQuoted = false;
        } else {
          field += c;
        }
      }
      if (!inQuotes) break;
      // A line break inside quotes belongs to the field.
      if (!in.nextLine(line)) {
        error =
            in.failed() ? in.failure() : in.where(0) + "expected a closing quote before the end of the file";
        return false;
      }
      field += '\n';
    }
    // The last field has no comma after it and is added here. An empty line therefore gives one
    // empty, unquoted field, which readTable recognises as blank.
    fields.push_back(std::move(field));
    quoted.push_back(wasQuoted);
    return true;
  }
  std::string where() const { return in.where(0); }

 private:
  TextInput& in;
};

// One entry per header column, in file order, so that field k of a row belongs to entry k.
struct TableColumn {
  int builderColumn = -1;  // -1: the id, src or dst column
  Kind kind = Kind::STRING;
  std::string name;
};

// False when the text does not parse as kind, with v unchanged; the caller words the error, since
// it knows the row and column.
bool typedValue(const std::string& text, bool quoted, Kind kind, Value& v) {
  long long i = 0;
  double d = 0;
  bool b = false;
  switch (kind) {
    case Kind::BOOL:
      if (!parseBoolean(text, b, true)) return false;
      v = Value::boolean(b);
      return true;
    case Kind::INT:
      if (!parseInteger(text, i)) return false;
      v = Value::integer(i);
      return true;
    case Kind::DOUBLE:
      if (!parseReal(text, d, true)) return false;
      v = Value::real(d);
      return true;
    default:
      v = quoted ? Value::string(text) : inferValue(text);
      if (v.kind != Kind::STRING) v = Value::string(text);
      return true;
  }
}

// Reads one table; row(fields, quoted) handles each record after the header.
template <class Row>
bool readTable(const std::string& path, GraphBuilder& builder, const std::vector<std::string>& required,
               Row row, std::vector<std::string>& header, std::string& error) {
  TextInput in;
  if (!in.open(path, error, &builder.readProgress())) return false;
  CsvRecords records(in);
  std::vector<std::string> fields;
  std::vector<bool> quoted;
  // An empty file is not an error to CsvRecords, so the message for a missing header has to be
  // made here.
  if (!records.next(header, quoted, error)) {
    if (error.empty()) error = path + ": expected a header row";
    return false;
  }
  // The required columns must come first and in this order; others may follow. For edges,
  // src,dst,weight passes while dst,src fails at position 1.
  for (std::size_t k = 0; k < required.size(); ++k)
    if (k >= header.size() || header[k] != required[k]) {
      error = path + ":1: expected the column \"" + required[k] + "\" at position " + std::to_string(k + 1);
      return false;
    }
  while (records.next(fields, quoted, error)) {
    // The quoted test keeps a lone pair of quotes from counting as blank: in a table of one column
    // it is a record with an empty value.
    if (fields.size() == 1 && fields[0].empty() && !quoted[0]) continue;  // a blank line
    // This check is what lets the row callbacks index their fields without testing the size.
    if (fields.size() != header.size()) {
      error = records.where() + "expected " + std::to_string(header.size()) + " fields, found " +
              std::to_string(fields.size());
      return false;
    }
    if (!row(fields, quoted, records, error)) return false;
  }
  // next returns false both at the end and on failure, and only error tells which. It must
  // therefore be empty when readTable is called.
  return error.empty();
}

// The attribute set meta[member] (meta[member][key] with a key) onto graph.
void setAttributes(const rapidjson::Value& meta, const char* member, const char* key, int graph,
                   GraphBuilder& builder) {
  // graph is the builder's handle, 0 for the root. A missing member or key means no attributes and
  // is not an error.
  if (!meta.HasMember(member) || !meta[member].IsObject()) return;
  const rapidjson::Value* set = &meta[member];
  if (key) {
    if (!set->HasMember(key) || !(*set)[key].IsObject()) return;
    set = &(*set)[key];
  }
  for (const auto& m : set->GetObject()) {
    if (!m.value.IsObject() || !m.value.HasMember("value")) continue;
    const rapidjson::Value& v = m.value["value"];
    const std::string name = m.name.GetString();
    const std::string type =
        m.value.HasMember("type") && m.value["type"].IsString() ? m.value["type"].GetString() : "";
    long long i = 0;
    double d = 0;
    // Booleans are recognised by their JSON form whatever type says. Values that are neither
    // boolean nor text, such as null or a nested object, are passed over.
    if (v.IsBool()) {
      builder.setGraphAttribute(graph, name, Value::boolean(v.GetBool()));
    } else if (v.IsString()) {  // numbers too: they are read as their text
      const std::string text(v.GetString(), v.GetStringLength());
      // The declared type decides how the text is converted: 12 becomes an integer under "int" but
      // stays the text 12 under "string". Text that does not parse as its declared type is kept as
      // a string rather than dropped.
      if ((type == "int" || type == "long") && parseInteger(text, i))
        builder.setGraphAttribute(graph, name, Value::integer(i));
      else if (type == "double" && parseReal(text, d, true))
        builder.setGraphAttribute(graph, name, Value::real(d));
      else
        builder.setGraphAttribute(graph, name, Value::string(text));
    }
  }
}

}  // namespace

bool writeCsvTablesOf(const vkr::Graph& g, EdgeBlocks& edges, std::ostream& os, const vkr::DataSet* params,
                      Warnings& warnings, std::string& why) {
  std::string table = "nodes";
  if (params) params->get<std::string>(TABLE_PARAMETER, table);
  // The host writes the four tables from one graph: what every table shares
  // (properties written in their text form) is told once, with the nodes.
  Warnings shared;
  GraphSource source(g, "csv-tables", table == "nodes" ? warnings : shared);
  // Edges that are streamed suit only some graphs; the reason for a refusal is found before
  // anything is written to os.
  if (edges.streamed()) {
    why = whyNotStreamed(source);
    if (!why.empty()) return false;
  }
  if (table == "nodes") return writeNodes(source, os);
  if (table == "edges") {
    if (source.edgeIds())
      warnings.add("csv-tables holds no edge identifier; the edges' \"id\" values are left out");
    return writeEdges(source, edges, os);
  }
  if (table == "metadata") return writeMetadata(source, os, warnings);
  if (table == "subgraphs") {
    std::string out = "graph,parent,name,node,edge\n";
    subgraphRows(g, source, out);
    os.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(os);
  }
  why = "unknown table \"" + table + "\" (nodes, edges, subgraphs, metadata)";
  return false;
}

bool writeCsvTables(const vkr::Graph& g, std::ostream& os, const vkr::DataSet* params, Warnings& warnings,
                    std::string& why) {
  EdgeBlocks edges(g);
  return writeCsvTablesOf(g, edges, os, params, warnings, why);
}

bool readCsvTables(const std::string& dir, const vkr::DataSet*, GraphBuilder& builder, std::string& error) {
  // An empty dir gets no slash, which would turn the paths into ones from the file system's root;
  // they stay relative to the current folder.
  const std::string base = dir + (dir.empty() || dir.back() == '/' ? "" : "/");
  // The metadata: types of the columns, directedness, attributes.
  rapidjson::Document meta;
  struct stat st;
  const std::string metaPath = base + "metadata.json";
  if (stat(metaPath.c_str(), &st) != 0) {
    // Tables written by other tools: types from the values, directed (as
    // the engines that load such tables take their edges).
    meta.Parse(R"({"format": "csv-tables", "directed": true})");
    builder.warn(dir + ": no metadata.json: the graph is read as directed, column types from the values");
  } else {
    TextInput in;
    const std::string& path = metaPath;
    if (!in.open(path, error)) return false;
    std::string text;
    char block[1 << 16];
    for (std::size_t n; (n = in.read(block, sizeof block)) > 0;) {
      text.append(block, n);
      // Checked after each 64 KiB block, so an oversized file is given up soon after the limit
      // instead of being read to its end.
      if (text.size() > MAX_METADATA) {
        error = path + ": larger than " + std::to_string(MAX_METADATA >> 20) + " MiB: not a metadata file";
        return false;
      }
    }
    if (in.failed()) {
      error = in.failure();
      return false;
    }
    // Numbers as their text, converted by their declared type (exactly).
    meta.Parse<rapidjson::kParseNanAndInfFlag | rapidjson::kParseNumbersAsStringsFlag>(text.data(),
                                                                                       text.size());
    // The order of the tests matters: RapidJSON allows HasMember only on an object and GetString
    // only on a string, so each test guards the next.
    if (meta.HasParseError() || !meta.IsObject() || !meta.HasMember("format") || !meta["format"].IsString() ||
        std::string(meta["format"].GetString()) != "csv-tables") {
      error = path + ": expected a csv-tables metadata object ({\"format\": \"csv-tables\", ...})";
      return false;
    }
  }
  // A type name that kindNamed does not know leaves the column out of types, as if metadata.json
  // had not mentioned it. Entries are added to types, not replaced as a whole: the caller clears
  // it between tables.
  const auto typesOf = [&](const char* tableName, std::map<std::string, Kind>& types) {
    if (!meta.HasMember(tableName) || !meta[tableName].IsObject()) return;
    for (const auto& m : meta[tableName].GetObject()) {
      Kind k = Kind::STRING;
      if (m.value.IsString() && kindNamed(m.value.GetString(), k)) types[m.name.GetString()] = k;
    }
  };
  builder.setDirected(meta.HasMember("directed") && meta["directed"].IsBool() && meta["directed"].GetBool());
  setAttributes(meta, "attributes", nullptr, 0, builder);

  std::vector<std::string> header;
  std::vector<TableColumn> columns;
  std::map<std::string, Kind> types;
  // Maps the header's columns after the first fixed ones to builder columns. It needs the header,
  // which readTable fills in, so the callbacks run it on their first row. A type is declared to
  // the builder only where the metadata gave one.
  const auto prepare = [&](GraphBuilder::Side s, std::size_t fixed) {
    columns.assign(header.size(), TableColumn());
    for (std::size_t k = fixed; k < header.size(); ++k) {
      columns[k].name = header[k];
      columns[k].builderColumn = builder.column(header[k]);
      const auto t = types.find(header[k]);
      columns[k].kind = t == types.end() ? Kind::STRING : t->second;
      if (t != types.end()) builder.declare(s, columns[k].builderColumn, t->second);
    }
  };
  const auto values = [&](GraphBuilder::Side s, unsigned int id, std::size_t fixed,
                          const std::vector<std::string>& f, const std::vector<bool>& q,
                          const CsvRecords& records, std::string& why) {
    for (std::size_t k = fixed; k < f.size(); ++k) {
      // A bare empty field means the element has no value of its own, so nothing is set; a quoted
      // one goes on and is set as an empty string in a text column.
      if (f[k].empty() && !q[k]) continue;
      Value v;
      if (!typedValue(f[k], q[k], columns[k].kind, v)) {
        why = records.where() + "expected a " + kindName(columns[k].kind) + " in \"" + columns[k].name +
              "\", found \"" + f[k] + "\"";
        return false;
      }
      builder.set(s, columns[k].builderColumn, id, v);
    }
    return true;
  };

  typesOf("nodes", types);
  bool prepared = false;
  if (!readTable(
          base + "nodes.csv", builder, {"id"},
          [&](const std::vector<std::string>& f, const std::vector<bool>& q, const CsvRecords& r,
              std::string& why) {
            if (!prepared) prepare(GraphBuilder::NODES, 1), prepared = true;
            // Asked before nodeFor, since afterwards the id would be found on every row.
            if (builder.findNode(f[0]) != GraphBuilder::NONE) {
              why = r.where() + "the node id \"" + f[0] + "\" is declared twice";
              return false;
            }
            return values(GraphBuilder::NODES, builder.nodeFor(f[0]), 1, f, q, r, why);
          },
          header, error))
    return false;
  // A node column and an edge column may share a name but not a type; without this, a node type
  // could be applied to an edge column that has none declared.
  types.clear();
  typesOf("edges", types);
  prepared = false;
  if (!readTable(
          base + "edges.csv", builder, {"src", "dst"},
          [&](const std::vector<std::string>& f, const std::vector<bool>& q, const CsvRecords& r,
              std::string& why) {
            if (!prepared) prepare(GraphBuilder::EDGES, 2), prepared = true;
            // Unlike a plain edge list, an edge row does not create its nodes. When both ends are
            // unknown, the message names the source.
            const unsigned int s = builder.findNode(f[0]), t = builder.findNode(f[1]);
            if (s == GraphBuilder::NONE || t == GraphBuilder::NONE) {
              why = r.where() + "the edge refers to a node not in nodes.csv (\"" +
                    (s == GraphBuilder::NONE ? f[0] : f[1]) + "\")";
              return false;
            }
            return values(GraphBuilder::EDGES, builder.addEdge(s, t), 2, f, q, r, why);
          },
          header, error))
    return false;
  // Only this table and the metadata may be absent; readTable fails when nodes.csv or edges.csv
  // cannot be opened.
  if (stat((base + "subgraphs.csv").c_str(), &st) != 0) return true;  // no subgraphs
  // From the numbers in the file to the builder's handles, with 0 as the root in both. The file's
  // numbers may have gaps: 7 under 0, then 9 under 7, is accepted.
  std::map<long long, int> handles = {{0, 0}};
  return readTable(
      base + "subgraphs.csv", builder, {"graph", "parent", "name", "node", "edge"},
      [&](const std::vector<std::string>& f, const std::vector<bool>&, const CsvRecords& r,
          std::string& why) {
        long long id = 0, parent = 0, edge = 0;
        // 0 stands for the root graph, so a subgraph's own number must be positive. The parent's
        // value is not checked here; an unknown one fails the lookup below.
        if (!parseInteger(f[0], id) || id <= 0 || !parseInteger(f[1], parent)) {
          why = r.where() + "expected a subgraph number and its parent's";
          return false;
        }
        auto h = handles.find(id);
        // The first row with a number creates the subgraph and fixes its parent and name. On later
        // rows these two fields are not used, which is why the writer can leave the name empty
        // there.
        if (h == handles.end()) {
          const auto p = handles.find(parent);
          if (p == handles.end()) {
            why = r.where() + "subgraph " + f[0] + " comes before its parent " + f[1];
            return false;
          }
          h = handles.emplace(id, builder.addSubgraph(p->second, f[2])).first;
          setAttributes(meta, "subgraphs", f[0].c_str(), h->second, builder);
        }
        // A row adds at most one member: the edge field is looked at only when the node field is
        // empty. With both empty, the row just declares the subgraph, as the writer's name rows
        // do.
        if (!f[3].empty()) {
          const unsigned int n = builder.findNode(f[3]);
          if (n == GraphBuilder::NONE) {
            why = r.where() + "the member \"" + f[3] + "\" is not in nodes.csv";
            return false;
          }
          builder.addToSubgraph(h->second, n);
        } else if (!f[4].empty()) {
          // The range is tested on the 64-bit number, before the cast below could wrap a negative
          // or too large one into a valid edge.
          if (!parseInteger(f[4], edge) || edge < 0 || edge >= builder.edgeCount()) {
            why = r.where() + "the edge " + f[4] + " is not a row of edges.csv";
            return false;
          }
          builder.addEdgeToSubgraph(h->second, static_cast<unsigned int>(edge));
        }
        return true;
      },
      header, error);
}

namespace {
// No file extension belongs to this format, as it is a folder of tables; the list holds just its
// closing null.
const char* const EXTENSIONS[] = {nullptr};
const FormatName FORMATS[] = {{"csv-tables", EXTENSIONS, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

// A const object at namespace scope is private to its file unless declared extern. The two empty
// strings stand where the export below has its parameter and help: readCsvTables takes no
// parameters and ignores the DataSet it is given.
extern const ImportFormat CSV_TABLES_IMPORT = {
    "CSV Tables Import",
    "Reads a graph from a folder of node, edge and subgraph tables",
    FORMATS,
    "",
    "",
    readCsvTables,
    nullptr};
extern const ExportFormat CSV_TABLES_EXPORT = {"CSV Tables Export",
                                               "Writes one table of a graph's node, edge and subgraph tables",
                                               FORMATS,
                                               TABLE_PARAMETER,
                                               TABLE_HELP,
                                               writeCsvTables};

namespace {
ImportFactory<CSV_TABLES_IMPORT> importFactory;
// Given writeCsvTablesOf as well, the variant that takes its edges from outside, so that streamed
// edges can be exported without going through writeCsvTables.
ExportFactory<CSV_TABLES_EXPORT, StreamingExport<writeCsvTablesOf>> exportFactory;
}  // namespace

}  // namespace vkfmt
