// Out-of-line bodies of AbstractProperty, AbstractVectorProperty and
// GraphEltIterator. The property classes of the framework are instantiated once,
// in the core library; their headers declare those instantiations extern.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "vekra/BlockInput.h"
#include "vekra/Messages.h"
#include "vekra/SerializableType.h"
#include "vekra/UINTIterator.h"

namespace vkr {

// ---------------------------------------------------------------- GraphEltIterator

template <class ELT_TYPE>
GraphEltIterator<ELT_TYPE>::GraphEltIterator(const Graph* g, Iterator<ELT_TYPE>* itN)
    : it(itN), graph(g), curElt(ELT_TYPE()), _hasnext(false) {
  // The value this call returns is the placeholder put in curElt by the initializer list, and it
  // is dropped. From here on curElt is one element ahead of the caller.
  next();  // makes the first accepted element ready
}

// The wrapped iterator belongs to this object from construction on, so whoever passed it in must
// not delete it as well.
template <class ELT_TYPE>
GraphEltIterator<ELT_TYPE>::~GraphEltIterator() {
  delete it;
}

// Hands out the element found by the previous call and looks ahead for the one after it. With an
// underlying sequence 3, 5, 8 and a graph holding 3 and 8, the constructor stores 3; the first
// call returns 3, skips 5 and stores 8; the second returns 8 and leaves _hasnext false.
template <class ELT_TYPE>
ELT_TYPE GraphEltIterator<ELT_TYPE>::next() {
  const ELT_TYPE result = curElt;
  _hasnext = it->hasNext();
  if (!_hasnext) return result;
  // The loop is entered only when the underlying iterator has an element, so the first it->next()
  // is valid. If every remaining element is rejected, curElt ends up holding a rejected one and
  // only _hasnext tells; callers must therefore ask hasNext() before each next().
  for (;;) {
    curElt = it->next();
    // A null graph accepts everything, which turns the filter into a plain pass-through.
    if (graph == nullptr || graph->isElement(curElt)) {
      _hasnext = true;
      break;
    }
    _hasnext = false;
    if (!it->hasNext()) break;
  }
  return result;
}

template <class ELT_TYPE>
bool GraphEltIterator<ELT_TYPE>::hasNext() {
  return _hasnext;
}

// ---------------------------------------------------------------- construction

template <class Tnode, class Tedge, class Tprop>
AbstractProperty<Tnode, Tedge, Tprop>::AbstractProperty(Graph* sg, std::string n)
    : Tprop(), nodeProperties(), edgeProperties(), nodeDefaultValue(), edgeDefaultValue() {
  this->graph = sg;
  this->name = n;
  // The default is held twice, in this field and inside the container through setAll. The two must
  // stay equal: erase and the default getters use the field, and the enumeration of non-default
  // values searches the container with it.
  nodeDefaultValue = Tnode::defaultValue();
  edgeDefaultValue = Tedge::defaultValue();
  nodeProperties.setAll(Tnode::defaultValue());
  edgeProperties.setAll(Tedge::defaultValue());
  // Without a calculator both computeMetaValue functions do nothing, so a new property leaves meta
  // elements alone until setMetaValueCalculator is called.
  this->metaValueCalculator = nullptr;
}

template <class Tnode, class Tedge, class Tprop>
AbstractProperty<Tnode, Tedge, Tprop>::~AbstractProperty() {}

// ---------------------------------------------------------------- typed values

template <class Tnode, class Tedge, class Tprop>
typename Tnode::RealType AbstractProperty<Tnode, Tedge, Tprop>::getNodeDefaultValue() const {
  return nodeDefaultValue;
}

template <class Tnode, class Tedge, class Tprop>
typename Tedge::RealType AbstractProperty<Tnode, Tedge, Tprop>::getEdgeDefaultValue() const {
  return edgeDefaultValue;
}

template <class Tnode, class Tedge, class Tprop>
typename AbstractProperty<Tnode, Tedge, Tprop>::NodeConstValue
AbstractProperty<Tnode, Tedge, Tprop>::getNodeValue(const node n) const {
  return nodeProperties.get(n.id);
}

template <class Tnode, class Tedge, class Tprop>
typename AbstractProperty<Tnode, Tedge, Tprop>::EdgeConstValue
AbstractProperty<Tnode, Tedge, Tprop>::getEdgeValue(const edge e) const {
  return edgeProperties.get(e.id);
}

// The store sits between two notifications: the first runs while the old value can still be read,
// the second once the new one is in place. The string, DataMem and copy functions for single
// elements all go through here and so notify too, whereas the binary readers write to the
// container directly.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setNodeValue(const node n, const NodeValue& v) {
  this->notifyBeforeSetNodeValue(n);
  nodeProperties.set(n.id, v);
  this->notifyAfterSetNodeValue(n);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setEdgeValue(const edge e, const EdgeValue& v) {
  this->notifyBeforeSetEdgeValue(e);
  edgeProperties.set(e.id, v);
  this->notifyAfterSetEdgeValue(e);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setNodeValueMoved(const node n, NodeValue&& v) {
  // typeid looks at the dynamic type, so a class derived outside the framework takes the
  // setNodeValue route. There v is an lvalue bound to a const reference, so it is copied and the
  // caller's object stays intact; on the other route it may be left moved-from.
  if (!isFrameworkPropertyClass(typeid(*this))) return setNodeValue(n, v);
  this->notifyBeforeSetNodeValue(n);
  nodeProperties.setMoved(n.id, std::move(v));
  this->notifyAfterSetNodeValue(n);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setEdgeValueMoved(const edge e, EdgeValue&& v) {
  if (!isFrameworkPropertyClass(typeid(*this))) return setEdgeValue(e, v);
  this->notifyBeforeSetEdgeValue(e);
  edgeProperties.setMoved(e.id, std::move(v));
  this->notifyAfterSetEdgeValue(e);
}

// Besides overwriting every node's value this changes the default itself, so later calls to erase
// and later enumerations of non-default values refer to v. Field and container are updated between
// the same pair of notifications, so an observer of the second one sees them agree.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setAllNodeValue(const NodeValue& v) {
  this->notifyBeforeSetAllNodeValue();
  nodeDefaultValue = v;
  nodeProperties.setAll(v);
  this->notifyAfterSetAllNodeValue();
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setAllEdgeValue(const EdgeValue& v) {
  this->notifyBeforeSetAllEdgeValue();
  edgeDefaultValue = v;
  edgeProperties.setAll(v);
  this->notifyAfterSetAllEdgeValue();
}

// Resets the value only; the node is not removed from any graph. As it goes through setNodeValue,
// observers are notified as for any other change.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::erase(const node n) {
  setNodeValue(n, nodeDefaultValue);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::erase(const edge e) {
  setEdgeValue(e, edgeDefaultValue);
}

// The count comes straight from the container with no graph check, while
// getNonDefaultValuatedNodes may filter by a graph. The two can therefore differ, for instance
// when the enumeration is asked for a subgraph.
template <class Tnode, class Tedge, class Tprop>
unsigned int AbstractProperty<Tnode, Tedge, Tprop>::numberOfNonDefaultValuatedNodes() const {
  return nodeProperties.numberOfNonDefaultValues();
}

template <class Tnode, class Tedge, class Tprop>
unsigned int AbstractProperty<Tnode, Tedge, Tprop>::numberOfNonDefaultValuatedEdges() const {
  return edgeProperties.numberOfNonDefaultValues();
}

// ---------------------------------------------------------------- copy

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::copy(const node destination, const node source,
                                                 PropertyInterface* property, bool ifNotDefault) {
  if (property == nullptr) return false;
  // Only a property of the same template instantiation can be a source. A null pointer or another
  // kind of property gives false and leaves the destination untouched.
  AbstractProperty* tp = dynamic_cast<AbstractProperty*>(property);
  if (tp == nullptr) return false;
  bool notDefault = false;
  const NodeValue& value = tp->nodeProperties.get(source.id, notDefault);
  // get has set notDefault to tell whether the source has a value of its own. With ifNotDefault
  // set, a default-valued source gives false and writes nothing; without it, the source's default
  // is stored in the destination like any other value.
  if (ifNotDefault && !notDefault) return false;
  setNodeValue(destination, value);
  return true;
}

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::copy(const edge destination, const edge source,
                                                 PropertyInterface* property, bool ifNotDefault) {
  if (property == nullptr) return false;
  AbstractProperty* tp = dynamic_cast<AbstractProperty*>(property);
  if (tp == nullptr) return false;
  bool notDefault = false;
  const EdgeValue& value = tp->edgeProperties.get(source.id, notDefault);
  if (ifNotDefault && !notDefault) return false;
  setEdgeValue(destination, value);
  return true;
}

// A property of another type, or null, is silently ignored: dynamic_cast gives null in both cases.
// Callers that need to know whether anything was copied get no sign of it here.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::copy(PropertyInterface* property) {
  AbstractProperty* tp = dynamic_cast<AbstractProperty*>(property);
  if (tp != nullptr) *this = *tp;
}

template <class Tnode, class Tedge, class Tprop>
AbstractProperty<Tnode, Tedge, Tprop>& AbstractProperty<Tnode, Tedge, Tprop>::operator=(
    AbstractProperty& prop) {
  // Needed for more than speed: the same-graph branch starts by resetting every value to the
  // default, which on self-assignment would wipe out the very values it is about to read.
  if (this == &prop) return *this;
  // A property without a graph adopts the source's, which then leads into the same-graph branch.
  // One that already has a graph keeps it.
  if (this->graph == nullptr) this->graph = prop.graph;

  if (this->graph == prop.graph) {
    // The defaults must come first, because setAll overwrites every element; the values that
    // differ are then put on top. With 1000 nodes of which 3 differ from the default, this takes
    // one setAllNodeValue and three setNodeValue calls instead of 1000.
    setAllNodeValue(prop.getNodeDefaultValue());
    setAllEdgeValue(prop.getEdgeDefaultValue());
    Iterator<node>* itN = prop.getNonDefaultValuatedNodes(nullptr);
    while (itN->hasNext()) {
      const node n = itN->next();
      setNodeValue(n, prop.getNodeValue(n));
    }
    // The enumeration functions return heap objects that the caller owns, so each one is deleted
    // here once it is exhausted.
    delete itN;
    Iterator<edge>* itE = prop.getNonDefaultValuatedEdges(nullptr);
    while (itE->hasNext()) {
      const edge e = itE->next();
      setEdgeValue(e, prop.getEdgeValue(e));
    }
    delete itE;
  } else if (prop.graph != nullptr) {
    // A source without a graph shares no element with this one.
    Iterator<node>* itN = this->graph->getNodes();
    while (itN->hasNext()) {
      const node n = itN->next();
      // Only elements present in both graphs are written, and the defaults are not taken over in
      // this branch. If this graph has nodes 1, 2, 3 and the source's has 2, 3, 4, nodes 2 and 3
      // receive values and node 1 keeps its own.
      if (prop.graph->isElement(n)) setNodeValue(n, prop.getNodeValue(n));
    }
    delete itN;
    Iterator<edge>* itE = this->graph->getEdges();
    while (itE->hasNext()) {
      const edge e = itE->next();
      if (prop.graph->isElement(e)) setEdgeValue(e, prop.getEdgeValue(e));
    }
    delete itE;
  }
  // Runs last, when the values are in place, and also when the source has no graph and no value
  // was copied. Self-assignment is the one case that skips it.
  clone_handler(prop);
  return *this;
}

// Called by operator= with the source property; at this level there is nothing more to copy.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::clone_handler(AbstractProperty&) {}

// ---------------------------------------------------------------- text forms

template <class Tnode, class Tedge, class Tprop>
std::string AbstractProperty<Tnode, Tedge, Tprop>::getNodeStringValue(const node n) const {
  const NodeValue& v = getNodeValue(n);
  return Tnode::toString(v);
}

template <class Tnode, class Tedge, class Tprop>
std::string AbstractProperty<Tnode, Tedge, Tprop>::getEdgeStringValue(const edge e) const {
  const EdgeValue& v = getEdgeValue(e);
  return Tedge::toString(v);
}

template <class Tnode, class Tedge, class Tprop>
std::string AbstractProperty<Tnode, Tedge, Tprop>::getNodeDefaultStringValue() const {
  return Tnode::toString(getNodeDefaultValue());
}

template <class Tnode, class Tedge, class Tprop>
std::string AbstractProperty<Tnode, Tedge, Tprop>::getEdgeDefaultStringValue() const {
  return Tedge::toString(getEdgeDefaultValue());
}

// The text is parsed into a temporary, so text that fromString rejects leaves the stored value as
// it was and triggers no notification.
template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::setNodeStringValue(const node n, const std::string& s) {
  NodeValue v = NodeValue();
  if (!Tnode::fromString(v, s)) return false;
  setNodeValue(n, v);
  return true;
}

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::setEdgeStringValue(const edge e, const std::string& s) {
  EdgeValue v = EdgeValue();
  if (!Tedge::fromString(v, s)) return false;
  setEdgeValue(e, v);
  return true;
}

// On success this also replaces the default, as setAllNodeValue does. On failure neither the
// default nor any node's value changes.
template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::setAllNodeStringValue(const std::string& s) {
  NodeValue v = NodeValue();
  if (!Tnode::fromString(v, s)) return false;
  setAllNodeValue(v);
  return true;
}

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::setAllEdgeStringValue(const std::string& s) {
  EdgeValue v = EdgeValue();
  if (!Tedge::fromString(v, s)) return false;
  setAllEdgeValue(v);
  return true;
}

// ---------------------------------------------------------------- type-erased holders

template <class Tnode, class Tedge, class Tprop>
DataMem* AbstractProperty<Tnode, Tedge, Tprop>::getNodeDefaultDataMemValue() const {
  // The holder is a fresh heap object with which this property keeps no link, so releasing it
  // falls to the caller. The same goes for the other DataMem getters below.
  return new TypedValueContainer<NodeValue>(getNodeDefaultValue());
}

template <class Tnode, class Tedge, class Tprop>
DataMem* AbstractProperty<Tnode, Tedge, Tprop>::getEdgeDefaultDataMemValue() const {
  return new TypedValueContainer<EdgeValue>(getEdgeDefaultValue());
}

template <class Tnode, class Tedge, class Tprop>
DataMem* AbstractProperty<Tnode, Tedge, Tprop>::getNodeDataMemValue(const node n) const {
  return new TypedValueContainer<NodeValue>(getNodeValue(n));
}

template <class Tnode, class Tedge, class Tprop>
DataMem* AbstractProperty<Tnode, Tedge, Tprop>::getEdgeDataMemValue(const edge e) const {
  return new TypedValueContainer<EdgeValue>(getEdgeValue(e));
}

// Null here means that the node has the default value, not that something failed. This lets a
// caller tell default from own values without comparing them, and no holder is allocated for the
// default.
template <class Tnode, class Tedge, class Tprop>
DataMem* AbstractProperty<Tnode, Tedge, Tprop>::getNonDefaultDataMemValue(const node n) const {
  bool notDefault = false;
  const NodeValue& v = nodeProperties.get(n.id, notDefault);
  return notDefault ? new TypedValueContainer<NodeValue>(v) : nullptr;
}

template <class Tnode, class Tedge, class Tprop>
DataMem* AbstractProperty<Tnode, Tedge, Tprop>::getNonDefaultDataMemValue(const edge e) const {
  bool notDefault = false;
  const EdgeValue& v = edgeProperties.get(e.id, notDefault);
  return notDefault ? new TypedValueContainer<EdgeValue>(v) : nullptr;
}

// The setters below ignore a holder of another value type (or null) rather
// than reinterpret it.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setNodeDataMemValue(const node n, const DataMem* v) {
  const TypedValueContainer<NodeValue>* tv = dynamic_cast<const TypedValueContainer<NodeValue>*>(v);
  // The match is on the exact container type, with no numeric conversion: a holder of int is
  // ignored by a property whose value type is double. The holder is only read, and it stays the
  // caller's to delete.
  if (tv != nullptr) setNodeValue(n, tv->value);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setEdgeDataMemValue(const edge e, const DataMem* v) {
  const TypedValueContainer<EdgeValue>* tv = dynamic_cast<const TypedValueContainer<EdgeValue>*>(v);
  if (tv != nullptr) setEdgeValue(e, tv->value);
}

// A holder of the right type changes the default along with every value, through setAllNodeValue.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setAllNodeDataMemValue(const DataMem* v) {
  const TypedValueContainer<NodeValue>* tv = dynamic_cast<const TypedValueContainer<NodeValue>*>(v);
  if (tv != nullptr) setAllNodeValue(tv->value);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setAllEdgeDataMemValue(const DataMem* v) {
  const TypedValueContainer<EdgeValue>* tv = dynamic_cast<const TypedValueContainer<EdgeValue>*>(v);
  if (tv != nullptr) setAllEdgeValue(tv->value);
}

// ---------------------------------------------------------------- enumeration

template <class Tnode, class Tedge, class Tprop>
Iterator<node>* AbstractProperty<Tnode, Tedge, Tprop>::getNonDefaultValuatedNodes(
    const Graph* g) const {
  Iterator<node>* it = new UINTIterator<node>(nodeProperties.findAll(nodeDefaultValue, false));
  // An unregistered property is not cleaned up when elements are deleted, so
  // its enumeration is always checked against a graph.
  if (this->name.empty()) return new GraphEltIterator<node>(g == nullptr ? this->graph : g, it);
  // A registered property enumerated for its own graph, or for null, needs no filter and returns
  // the bare iterator. For another graph, such as a subgraph, the filter drops foreign elements.
  // The filter owns the inner iterator, so the caller deletes just the object returned.
  return (g == nullptr || g == this->graph) ? it : new GraphEltIterator<node>(g, it);
}

template <class Tnode, class Tedge, class Tprop>
Iterator<edge>* AbstractProperty<Tnode, Tedge, Tprop>::getNonDefaultValuatedEdges(
    const Graph* g) const {
  Iterator<edge>* it = new UINTIterator<edge>(edgeProperties.findAll(edgeDefaultValue, false));
  // If the property has no graph either, the filter gets null and lets every edge through.
  if (this->name.empty()) return new GraphEltIterator<edge>(g == nullptr ? this->graph : g, it);
  return (g == nullptr || g == this->graph) ? it : new GraphEltIterator<edge>(g, it);
}

// ---------------------------------------------------------------- binary forms

template <class Tnode, class Tedge, class Tprop>
unsigned int AbstractProperty<Tnode, Tedge, Tprop>::nodeValueSize() const {
  return Tnode::valueSize();
}

template <class Tnode, class Tedge, class Tprop>
unsigned int AbstractProperty<Tnode, Tedge, Tprop>::edgeValueSize() const {
  return Tedge::valueSize();
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::writeNodeDefaultValue(std::ostream& os) const {
  Tnode::writeb(os, nodeDefaultValue);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::writeEdgeDefaultValue(std::ostream& os) const {
  Tedge::writeb(os, edgeDefaultValue);
}

// Writes the value alone. The u32 id that readRecords expects in front of each value is not
// written here, so the caller has to put it out first.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::writeNodeValue(std::ostream& os, node n) const {
  Tnode::writeb(os, nodeProperties.get(n.id));
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::writeEdgeValue(std::ostream& os, edge e) const {
  Tedge::writeb(os, edgeProperties.get(e.id));
}

// Default reads go through a temporary, so a failed read leaves the default and
// the own values exactly as they were.
template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::readNodeDefaultValue(std::istream& is) {
  NodeValue v = NodeValue();
  if (!Tnode::readb(is, v)) return false;
  nodeDefaultValue = std::move(v);
  // setAll drops every value the nodes had, so the default must be read before the individual
  // values, never after them. No observer is told, unlike in setAllNodeValue.
  nodeProperties.setAll(nodeDefaultValue);
  return true;
}

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::readEdgeDefaultValue(std::istream& is) {
  EdgeValue v = EdgeValue();
  if (!Tedge::readb(is, v)) return false;
  edgeDefaultValue = std::move(v);
  edgeProperties.setAll(edgeDefaultValue);
  return true;
}

// The reader's hot path: one temporary, one decode, one store moving the
// temporary in; no notification.
template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::readNodeValue(std::istream& is, node n) {
  NodeValue v = NodeValue();
  if (!Tnode::readb(is, v)) return false;
  // The id is stored as given, without asking the graph whether such a node exists; that check,
  // where wanted, is up to the caller.
  nodeProperties.setMoved(n.id, std::move(v));
  return true;
}

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::readEdgeValue(std::istream& is, edge e) {
  EdgeValue v = EdgeValue();
  if (!Tedge::readb(is, v)) return false;
  edgeProperties.setMoved(e.id, std::move(v));
  return true;
}

namespace propertyio {

// Whether a value type decodes its fixed-size binary form from bytes in
// memory: a static fromBytes(const char*, RealType&).
template <class VT, class = void>
struct DecodesFromBytes : std::false_type {};
// Chosen when VT::fromBytes can be called with a const char* and a RealType&; otherwise the
// expression is ill-formed and the primary template gives false. The expression is never
// evaluated, so the null pointer in it is harmless, and the return type of fromBytes does not
// matter.
template <class VT>
struct DecodesFromBytes<VT, std::void_t<decltype(VT::fromBytes(
                                static_cast<const char*>(nullptr),
                                std::declval<typename VT::RealType&>()))>> : std::true_type {};

// count records (u32 id, then one VT value) into container; readOne(is, id)
// reads one record's value the slow way, the only way when `own` (the reading
// property is one of the framework's classes) is false. See readNodeValues.
template <class VT, class Container, class ReadOne>
bool readRecords(std::istream& is, unsigned int count, Container& container, bool own,
                 ReadOne readOne) {
  // This must be if constexpr: for a value type without fromBytes the block below would not
  // compile, and such types go straight to the loop at the end.
  if constexpr (DecodesFromBytes<VT>::value) {
    // The fast way needs both a framework class and a stream whose buffer is a BlockInput. With
    // anything else block is null and the records are read one at a time.
    BlockInput* block = own ? dynamic_cast<BlockInput*>(is.rdbuf()) : nullptr;
    if (block != nullptr) {
      // A record is a 4-byte id followed by the fixed-size value: an 8-byte value makes 12 bytes.
      // The arithmetic is in size_t so that the offsets computed from it below do not wrap at 32
      // bits on a 64-bit platform.
      const std::size_t record = 4 + std::size_t(VT::valueSize());
      // The block is read behind the stream's back, so the stream state has to be tested by hand.
      // A count of 0 succeeds even on a failed stream, just as the loop at the end would.
      if (count != 0 && !is.good()) {
        is.setstate(std::ios::failbit);
        return false;
      }
      // The whole records the block holds, stored in one call; a list cut
      // short keeps those and fails at the first missing byte.
      const std::size_t whole = std::min<std::size_t>(count, block->available() / record);
      const char* bytes = block->position();
      // setRecords asks for record k through the callback, which finds it by offset from bytes and
      // not by a moving cursor. The values reach the container without notifications, as in
      // readNodeValue.
      container.setRecords(static_cast<unsigned int>(whole),
                           [bytes, record](unsigned int k, unsigned int& id, typename VT::RealType& v) {
                             const char* at = bytes + std::size_t(k) * record;
                             // memcpy because a record need not be aligned: with a 1-byte value
                             // records are 5 bytes long and the second id starts at offset 5.
                             std::memcpy(&id, at, sizeof(id));
                             VT::fromBytes(at + 4, v);
                           });
      // The block moves on only after all records have been decoded from the pointer taken above.
      block->advance(whole * record);
      // Example: count 5, 12-byte records and 30 bytes left. whole is min(5, 30 / 12) = 2, so 24
      // bytes are decoded, the 6 left over are skipped, and the stream is marked as ended and
      // failed. The two stored records stay although the result is false.
      if (whole < count) {
        block->advance(block->available());
        is.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
      }
      return true;
    }
  }
  // Stops at the first record that cannot be read; the ones before it stay stored, so false does
  // not mean that nothing changed.
  for (unsigned int k = 0; k < count; ++k) {
    unsigned int id = 0;
    if (!binio::readU32(is, id) || !readOne(is, id)) return false;
  }
  return true;
}

}  // namespace propertyio

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::readNodeValues(std::istream& is, unsigned int count) {
  // Captures this and is used only during the call below. It goes unused when readRecords can
  // decode the whole list from memory.
  auto readOne = [this](std::istream& in, unsigned int id) {
    return this->readNodeValue(in, node(id));
  };
  return propertyio::readRecords<Tnode>(is, count, nodeProperties,
                                       isFrameworkPropertyClass(typeid(*this)), readOne);
}

template <class Tnode, class Tedge, class Tprop>
bool AbstractProperty<Tnode, Tedge, Tprop>::readEdgeValues(std::istream& is, unsigned int count) {
  auto readOne = [this](std::istream& in, unsigned int id) {
    return this->readEdgeValue(in, edge(id));
  };
  return propertyio::readRecords<Tedge>(is, count, edgeProperties,
                                       isFrameworkPropertyClass(typeid(*this)), readOne);
}

// ---------------------------------------------------------------- meta values

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::computeMetaValue(node n, Graph* sg, Graph* mg) {
  // setMetaValueCalculator admits only our own calculator class.
  if (this->metaValueCalculator != nullptr)
    static_cast<MetaValueCalculator*>(this->metaValueCalculator)
        ->computeNodeMetaValue(this, n, sg, mg);
}

// itE is handed to the calculator untouched; this function neither advances nor deletes it, and
// with no calculator set it is not used at all.
template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::computeMetaValue(edge e, Iterator<edge>* itE,
                                                             Graph* mg) {
  if (this->metaValueCalculator != nullptr)
    static_cast<MetaValueCalculator*>(this->metaValueCalculator)
        ->computeEdgeMetaValue(this, e, itE, mg);
}

template <class Tnode, class Tedge, class Tprop>
void AbstractProperty<Tnode, Tedge, Tprop>::setMetaValueCalculator(
    PropertyInterface::MetaValueCalculator* mvCalc) {
  // Null is accepted and switches meta values off. Any other class must be stopped here, because
  // computeMetaValue uses an unchecked static_cast, which would be undefined behaviour on a
  // foreign calculator. A calculator replaced by this call is not deleted.
  if (mvCalc != nullptr && dynamic_cast<MetaValueCalculator*>(mvCalc) == nullptr) {
    warning() << "Warning : " << __PRETTY_FUNCTION__ << " ... invalid conversion of "
              << typeid(PropertyInterface::MetaValueCalculator*).name() << "into "
              << typeid(MetaValueCalculator*).name() << std::endl;
    std::abort();
  }
  this->metaValueCalculator = mvCalc;
}

// ---------------------------------------------------------------- comparison

template <class Tnode, class Tedge, class Tprop>
int AbstractProperty<Tnode, Tedge, Tprop>::compare(const node n1, const node n2) const {
  // Elements are ordered by their values in this property, not by id. The order itself comes from
  // PropertyValueOrder, so value types can differ in how they compare.
  const NodeValue& n1Value = getNodeValue(n1);
  const NodeValue& n2Value = getNodeValue(n2);
  return PropertyValueOrder<Tnode>::compare(n1Value, n2Value);
}

template <class Tnode, class Tedge, class Tprop>
int AbstractProperty<Tnode, Tedge, Tprop>::compare(const edge e1, const edge e2) const {
  const EdgeValue& e1Value = getEdgeValue(e1);
  const EdgeValue& e2Value = getEdgeValue(e2);
  return PropertyValueOrder<Tedge>::compare(e1Value, e2Value);
}

// ---------------------------------------------------------------- vector properties

template <class vectType, class eltType, class propType>
AbstractVectorProperty<vectType, eltType, propType>::AbstractVectorProperty(Graph* g,
                                                                            std::string name)
    : AbstractProperty<vectType, vectType, propType>(g, name) {}

// Changes one entry by copying the whole vector, editing the copy and storing it with
// setNodeValue. Editing in place would bypass the notifications, and observers could no longer
// read the old value beforehand. An index past the end is ignored and notifies nobody.
template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::setNodeEltValue(const node n,
                                                                          unsigned int i,
                                                                          ElementValue value) {
  const typename vectType::RealType& current = this->getNodeValue(n);
  if (i >= current.size()) return;
  typename vectType::RealType v(current);
  v[i] = value;
  this->setNodeValue(n, v);
}

template <class vectType, class eltType, class propType>
typename eltType::RealType AbstractVectorProperty<vectType, eltType, propType>::getNodeEltValue(
    const node n, unsigned int i) const {
  const typename vectType::RealType& current = this->getNodeValue(n);
  // An index past the end gives the element type's default instead of reading outside the vector,
  // so a caller cannot tell a missing entry from one holding that default.
  return i < current.size() ? ElementValue(current[i]) : eltType::defaultValue();
}

// A node still on the default starts from a copy of it, so the default and the other nodes are
// unaffected. Each call copies the whole vector; to append many entries, building the vector once
// and calling setNodeValue is cheaper.
template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::pushBackNodeEltValue(const node n,
                                                                               ElementValue value) {
  typename vectType::RealType v(this->getNodeValue(n));
  v.push_back(value);
  this->setNodeValue(n, v);
}

template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::popBackNodeEltValue(const node n) {
  const typename vectType::RealType& current = this->getNodeValue(n);
  // Popping an empty vector would be undefined behaviour, so it is a no-op here, without
  // notification.
  if (current.empty()) return;
  typename vectType::RealType v(current);
  v.pop_back();
  this->setNodeValue(n, v);
}

// value fills only the entries that are added. From {1, 2, 3}, size 5 with value 0 gives {1, 2, 3,
// 0, 0}, and size 2 gives {1, 2}. The result is stored and notified even when the size does not
// change.
template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::resizeNodeValue(const node n,
                                                                          unsigned int size,
                                                                          ElementValue value) {
  typename vectType::RealType v(this->getNodeValue(n));
  v.resize(size, value);
  this->setNodeValue(n, v);
}

template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::setEdgeEltValue(const edge e,
                                                                          unsigned int i,
                                                                          ElementValue value) {
  const typename vectType::RealType& current = this->getEdgeValue(e);
  if (i >= current.size()) return;
  // The copy is needed because current is a const reference to the stored value; it becomes the
  // edge's value only through setEdgeValue below.
  typename vectType::RealType v(current);
  v[i] = value;
  this->setEdgeValue(e, v);
}

template <class vectType, class eltType, class propType>
typename eltType::RealType AbstractVectorProperty<vectType, eltType, propType>::getEdgeEltValue(
    const edge e, unsigned int i) const {
  const typename vectType::RealType& current = this->getEdgeValue(e);
  return i < current.size() ? ElementValue(current[i]) : eltType::defaultValue();
}

template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::pushBackEdgeEltValue(const edge e,
                                                                               ElementValue value) {
  typename vectType::RealType v(this->getEdgeValue(e));
  v.push_back(value);
  this->setEdgeValue(e, v);
}

// An edge whose vector is already empty is left alone; otherwise the shortened copy is stored as
// the edge's own value, even if it was on the default before.
template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::popBackEdgeEltValue(const edge e) {
  const typename vectType::RealType& current = this->getEdgeValue(e);
  if (current.empty()) return;
  typename vectType::RealType v(current);
  v.pop_back();
  this->setEdgeValue(e, v);
}

template <class vectType, class eltType, class propType>
void AbstractVectorProperty<vectType, eltType, propType>::resizeEdgeValue(const edge e,
                                                                          unsigned int size,
                                                                          ElementValue value) {
  typename vectType::RealType v(this->getEdgeValue(e));
  // Entries below both the old and the new size keep their values. A size of 0 leaves an empty
  // vector as the edge's value, which is not a return to the default unless the default is empty
  // too; erase does that.
  v.resize(size, value);
  this->setEdgeValue(e, v);
}

}  // namespace vkr
