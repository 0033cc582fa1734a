// AbstractProperty: the class template behind every typed property. It attaches
// a Tnode::RealType value to every node and a Tedge::RealType value to every
// edge, keeps one default per kind and stores only values that differ from it
// (two MutableContainers). Typed changes are bracketed by before/after
// notifications; binary reads are not. Not thread-safe.
//
// AbstractVectorProperty adds element-wise access to vector-valued properties;
// GraphEltIterator filters an element iterator by graph membership.
#ifndef VEKRA_ABSTRACTPROPERTY_H
#define VEKRA_ABSTRACTPROPERTY_H

#include <iosfwd>
#include <string>
#include <typeinfo>

#include "vekra/DataMem.h"
#include "vekra/Edge.h"
#include "vekra/Export.h"
#include "vekra/Graph.h"
#include "vekra/Iterator.h"
#include "vekra/MutableContainer.h"
#include "vekra/Node.h"
#include "vekra/PropertyInterface.h"
#include "vekra/StoredType.h"

namespace vkr {

// Delivers the elements of `it` that belong to `graph` (all of them when graph
// is null), in it's order, looking one element ahead. Owns and deletes `it`;
// valid only while the graph and what `it` walks are unchanged.
template <class ELT_TYPE>
class VEKRA_API GraphEltIterator : public Iterator<ELT_TYPE> {
 public:
  GraphEltIterator(const Graph* g, Iterator<ELT_TYPE>* itN);
  ~GraphEltIterator() override;
  ELT_TYPE next() override;
  bool hasNext() override;

 private:
  GraphEltIterator(const GraphEltIterator&);
  GraphEltIterator& operator=(const GraphEltIterator&);

  Iterator<ELT_TYPE>* it;
  const Graph* graph;
  ELT_TYPE curElt;
  bool _hasnext;
};

// Whether t is exactly one of the framework's own property classes (the list
// of PropertyClasses.h), not a class derived from one: their value readers are
// the ones the block reading of AbstractProperty reproduces. At most fifteen
// type comparisons.
VEKRA_API bool isFrameworkPropertyClass(const std::type_info& t);

// Instantiated once, in the core library.
extern template class VEKRA_API GraphEltIterator<node>;
extern template class VEKRA_API GraphEltIterator<edge>;

// The order compare() applies to the values of a value type: the value's own
// < and ==. Value types whose order differs (tolerant points, graph handles)
// specialise it before any property of theirs is instantiated.
template <class ValueType>
struct PropertyValueOrder {
  static int compare(const typename ValueType::RealType& a, const typename ValueType::RealType& b) {
    if (a < b) return -1;
    return a == b ? 0 : 1;
  }
};

template <class Tnode, class Tedge, class Tprop = PropertyInterface>
class VEKRA_API AbstractProperty : public Tprop {
 public:
  typedef typename Tnode::RealType NodeValue;
  typedef typename Tedge::RealType EdgeValue;
  typedef typename StoredType<NodeValue>::ReturnedConstValue NodeConstValue;
  typedef typename StoredType<EdgeValue>::ReturnedConstValue EdgeConstValue;

  // The only calculator class a property of this instantiation accepts. The
  // property calls it but never owns it.
  class VEKRA_API MetaValueCalculator : public PropertyInterface::MetaValueCalculator {
   public:
    ~MetaValueCalculator() override {}
    virtual void computeNodeMetaValue(AbstractProperty* prop, node n, Graph* sg, Graph* mg) = 0;
    virtual void computeEdgeMetaValue(AbstractProperty* prop, edge e, Iterator<edge>* itE,
                                      Graph* mg) = 0;
  };

  // A property of graph sg (not owned, may be null) named n ("" when it is not
  // registered), with the value types' defaults and no own value. Sends nothing.
  AbstractProperty(Graph* sg, std::string n);
  // Sends nothing and leaves the meta-value calculator alone.
  ~AbstractProperty() override;

  // Returns the element to the default through the virtual setter (with its
  // notification pair).
  void erase(const node n) override;
  void erase(const edge e) override;

  // Sets destination to source's value in property (same instantiation or a
  // class derived from it). With ifNotDefault, a source without an own value
  // copies nothing. False when nothing was set: property null, of another
  // class, or skipped by ifNotDefault.
  bool copy(const node destination, const node source, PropertyInterface* property,
            bool ifNotDefault = false) override;
  bool copy(const edge destination, const edge source, PropertyInterface* property,
            bool ifNotDefault = false) override;
  // Assigns property to this one (operator=); null or another class: nothing.
  void copy(PropertyInterface* property) override;

  // Text forms through the value types' toString/fromString. The setters
  // return false, change nothing and send nothing on text that does not parse.
  std::string getNodeStringValue(const node n) const override;
  std::string getEdgeStringValue(const edge e) const override;
  bool setNodeStringValue(const node n, const std::string& v) override;
  bool setEdgeStringValue(const edge e, const std::string& v) override;
  std::string getNodeDefaultStringValue() const override;
  std::string getEdgeDefaultStringValue() const override;
  bool setAllNodeStringValue(const std::string& v) override;
  bool setAllEdgeStringValue(const std::string& v) override;

  // Type-erased values: returned holders are new TypedValueContainer<NodeValue>
  // (<EdgeValue>) objects owned by the caller; holders passed in must be of
  // that class (unchecked) and stay the caller's.
  DataMem* getNodeDefaultDataMemValue() const override;
  DataMem* getEdgeDefaultDataMemValue() const override;
  void setAllNodeDataMemValue(const DataMem* v) override;
  void setAllEdgeDataMemValue(const DataMem* v) override;
  DataMem* getNodeDataMemValue(const node n) const override;
  DataMem* getEdgeDataMemValue(const edge e) const override;
  // Null when the element has no own value.
  DataMem* getNonDefaultDataMemValue(const node n) const override;
  DataMem* getNonDefaultDataMemValue(const edge e) const override;
  void setNodeDataMemValue(const node n, const DataMem* v) override;
  void setEdgeDataMemValue(const edge e, const DataMem* v) override;

  // The elements holding an own value, restricted to g's elements when g is
  // given. An unregistered property (empty name) always filters, by its own
  // graph when g is null. New iterator, owned by the caller, valid while the
  // property is unchanged.
  Iterator<node>* getNonDefaultValuatedNodes(const Graph* g = nullptr) const override;
  unsigned int numberOfNonDefaultValuatedNodes() const override;
  Iterator<edge>* getNonDefaultValuatedEdges(const Graph* g = nullptr) const override;
  unsigned int numberOfNonDefaultValuatedEdges() const override;

  // Binary forms through the value types' writeb/readb. Reads consume exactly
  // one value, never read ahead and send no notification; a failed read leaves
  // the element (the own values) unchanged and the stream in its fail state.
  // A default read drops every own value of that kind.
  unsigned int nodeValueSize() const override;
  void writeNodeDefaultValue(std::ostream& os) const override;
  void writeNodeValue(std::ostream& os, node n) const override;
  bool readNodeDefaultValue(std::istream& is) override;
  bool readNodeValue(std::istream& is, node n) override;
  unsigned int edgeValueSize() const override;
  void writeEdgeDefaultValue(std::ostream& os) const override;
  void writeEdgeValue(std::ostream& os, edge e) const override;
  bool readEdgeDefaultValue(std::istream& is) override;
  bool readEdgeValue(std::istream& is, edge e) override;
  // Blocks of value records. When this is exactly one of the framework's own
  // property classes, is reads a BlockInput and the value type decodes its
  // fixed-size form from bytes (fromBytes), the records are taken straight
  // from the block's bytes: one id load, one decode and one store per record.
  // Otherwise one readNodeValue/readEdgeValue call per record, so that a class
  // derived from them that reads values its own way is honoured.
  bool readNodeValues(std::istream& is, unsigned int count) override;
  bool readEdgeValues(std::istream& is, unsigned int count) override;

  // Delegate to the attached calculator; nothing without one.
  void computeMetaValue(node n, Graph* sg, Graph* mg) override;
  void computeMetaValue(edge e, Iterator<edge>* itE, Graph* mg) override;
  // Attaches mvCalc (not owned; null detaches). A calculator that is not this
  // instantiation's MetaValueCalculator is a programming error: one line on
  // warning(), then the process aborts.
  void setMetaValueCalculator(PropertyInterface::MetaValueCalculator* mvCalc) override;

  // -1, 0 or 1 as the first element's value is less than, equal to or greater
  // than the second's.
  int compare(const node n1, const node n2) const override;
  int compare(const edge e1, const edge e2) const override;

  // Copies of the defaults.
  virtual NodeValue getNodeDefaultValue() const;
  virtual EdgeValue getEdgeDefaultValue() const;
  // The element's value (own or default). For pointer-stored types a reference
  // valid until the property is next modified.
  virtual NodeConstValue getNodeValue(const node n) const;
  virtual EdgeConstValue getEdgeValue(const edge e) const;
  // One element's value, between a before and an after notification (sent even
  // when nothing changes). A value equal to the default is not stored.
  virtual void setNodeValue(const node n, const NodeValue& v);
  virtual void setEdgeValue(const edge e, const EdgeValue& v);
  // The same, moving v into the property instead of copying it (a large
  // value built for it, say; v is left valid but unspecified). A property
  // that is not exactly one of the framework's own classes (a derived class
  // may override the setter) goes through the virtual setter, which copies.
  // Costs a type check (at most fifteen comparisons) on top of the store.
  void setNodeValueMoved(const node n, NodeValue&& v);
  void setEdgeValueMoved(const edge e, EdgeValue&& v);
  // v becomes the default and every own value of that kind is dropped, between
  // one set-all notification pair; no per-element notification.
  virtual void setAllNodeValue(const NodeValue& v);
  virtual void setAllEdgeValue(const EdgeValue& v);
  // Same graph (or this one without a graph): defaults and own values become
  // prop's. Other graph: every element of this graph that prop's graph also
  // holds gets prop's value; defaults are kept. Then clone_handler(prop).
  // Self-assignment does nothing.
  virtual AbstractProperty& operator=(AbstractProperty& prop);

 protected:
  // Called by operator= after the values were copied, for state of derived
  // classes; does nothing here.
  virtual void clone_handler(AbstractProperty& prop);

  MutableContainer<NodeValue> nodeProperties;
  MutableContainer<EdgeValue> edgeProperties;
  NodeValue nodeDefaultValue;
  EdgeValue edgeDefaultValue;
};

// A property whose values are vectors of eltType::RealType, with element-wise
// access. Changes go through the virtual setters, so they notify like them.
template <class vectType, class eltType, class propType = PropertyInterface>
class VEKRA_API AbstractVectorProperty : public AbstractProperty<vectType, vectType, propType> {
 public:
  typedef typename eltType::RealType ElementValue;

  AbstractVectorProperty(Graph* g, std::string name);

  // Element i of the node's vector; i must be below its size (otherwise the
  // setter changes nothing and sends nothing, the getter answers
  // eltType::defaultValue()).
  void setNodeEltValue(const node n, unsigned int i, ElementValue value);
  ElementValue getNodeEltValue(const node n, unsigned int i) const;
  void pushBackNodeEltValue(const node n, ElementValue value);
  // Removes the last element; an empty vector is left alone (no notification).
  void popBackNodeEltValue(const node n);
  // Resizes the node's vector to size, new elements being value.
  void resizeNodeValue(const node n, unsigned int size,
                       ElementValue value = eltType::defaultValue());

  void setEdgeEltValue(const edge e, unsigned int i, ElementValue value);
  ElementValue getEdgeEltValue(const edge e, unsigned int i) const;
  void pushBackEdgeEltValue(const edge e, ElementValue value);
  void popBackEdgeEltValue(const edge e);
  void resizeEdgeValue(const edge e, unsigned int size,
                       ElementValue value = eltType::defaultValue());
};

}  // namespace vkr

#include "vekra/cxx/AbstractProperty-inl.h"

#endif
