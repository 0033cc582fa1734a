// PropertyInterface: the base of every property. A property attaches a value to
// every node and every edge of a graph; this interface is how the host and the
// reader drive properties without knowing their value types. The virtual
// operations are declared in a fixed order that callers rely on.
#ifndef VEKRA_PROPERTYINTERFACE_H
#define VEKRA_PROPERTYINTERFACE_H

#include <iosfwd>
#include <string>

#include "vekra/Edge.h"
#include "vekra/Export.h"
#include "vekra/Iterator.h"
#include "vekra/Node.h"
#include "vekra/Observable.h"

namespace vkr {

class Graph;
struct DataMem;
class PropertyInterface;

// A change of a property, sent around every typed change (before and after).
class VEKRA_API PropertyEvent : public Event {
 public:
  enum PropertyEventType {
    TLP_BEFORE_SET_NODE_VALUE = 0,
    TLP_AFTER_SET_NODE_VALUE,
    TLP_BEFORE_SET_ALL_NODE_VALUE,
    TLP_AFTER_SET_ALL_NODE_VALUE,
    TLP_BEFORE_SET_EDGE_VALUE,
    TLP_AFTER_SET_EDGE_VALUE,
    TLP_BEFORE_SET_ALL_EDGE_VALUE,
    TLP_AFTER_SET_ALL_EDGE_VALUE
  };
  PropertyEvent(const PropertyInterface& prop, PropertyEventType type, unsigned int id = UINT_MAX);
  PropertyInterface* getProperty() const;
  PropertyEventType getType() const { return evtType; }
  // The node or edge concerned; invalid for the set-all events.
  node getNode() const { return node(eltId); }
  edge getEdge() const { return edge(eltId); }

 private:
  PropertyEventType evtType;
  unsigned int eltId;
};

class VEKRA_API PropertyInterface : public Observable {
 public:
  // Computes values of meta elements; only a property's own nested calculator
  // class is accepted by setMetaValueCalculator.
  class VEKRA_API MetaValueCalculator {
   public:
    virtual ~MetaValueCalculator() {}
  };

  PropertyInterface();
  ~PropertyInterface() override;

  virtual void erase(const node n) = 0;
  virtual void erase(const edge e) = 0;
  virtual bool copy(const node destination, const node source, PropertyInterface* property,
                    bool ifNotDefault = false) = 0;
  virtual bool copy(const edge destination, const edge source, PropertyInterface* property,
                    bool ifNotDefault = false) = 0;
  virtual void copy(PropertyInterface* property) = 0;
  // Supplied by the concrete property classes: a new empty property of the same
  // class registered in g under name (owned by g), and the class's type name.
  virtual PropertyInterface* clonePrototype(Graph* g, const std::string& name) = 0;
  virtual std::string getTypename() const = 0;

  virtual std::string getNodeStringValue(const node n) const = 0;
  virtual std::string getEdgeStringValue(const edge e) const = 0;
  virtual bool setNodeStringValue(const node n, const std::string& v) = 0;
  virtual bool setEdgeStringValue(const edge e, const std::string& v) = 0;
  virtual std::string getNodeDefaultStringValue() const = 0;
  virtual std::string getEdgeDefaultStringValue() const = 0;
  virtual bool setAllNodeStringValue(const std::string& v) = 0;
  virtual bool setAllEdgeStringValue(const std::string& v) = 0;

  // Holders returned here are new and owned by the caller.
  virtual DataMem* getNodeDefaultDataMemValue() const = 0;
  virtual DataMem* getEdgeDefaultDataMemValue() const = 0;
  virtual void setAllNodeDataMemValue(const DataMem* v) = 0;
  virtual void setAllEdgeDataMemValue(const DataMem* v) = 0;
  virtual DataMem* getNodeDataMemValue(const node n) const = 0;
  virtual DataMem* getEdgeDataMemValue(const edge e) const = 0;
  virtual DataMem* getNonDefaultDataMemValue(const node n) const = 0;
  virtual DataMem* getNonDefaultDataMemValue(const edge e) const = 0;
  virtual void setNodeDataMemValue(const node n, const DataMem* v) = 0;
  virtual void setEdgeDataMemValue(const edge e, const DataMem* v) = 0;

  // Iterators returned here are new and owned by the caller; g may be null.
  virtual Iterator<node>* getNonDefaultValuatedNodes(const Graph* g = nullptr) const = 0;
  virtual unsigned int numberOfNonDefaultValuatedNodes() const = 0;
  virtual Iterator<edge>* getNonDefaultValuatedEdges(const Graph* g = nullptr) const = 0;
  virtual unsigned int numberOfNonDefaultValuatedEdges() const = 0;

  // Binary value forms. A size of 0 means the form varies in length. Reads
  // consume exactly one value, never read ahead and send no notification.
  virtual unsigned int nodeValueSize() const = 0;
  virtual void writeNodeDefaultValue(std::ostream& os) const = 0;
  virtual void writeNodeValue(std::ostream& os, node n) const = 0;
  virtual bool readNodeDefaultValue(std::istream& is) = 0;
  virtual bool readNodeValue(std::istream& is, node n) = 0;
  virtual unsigned int edgeValueSize() const = 0;
  virtual void writeEdgeDefaultValue(std::ostream& os) const = 0;
  virtual void writeEdgeValue(std::ostream& os, edge e) const = 0;
  virtual bool readEdgeDefaultValue(std::istream& is) = 0;
  virtual bool readEdgeValue(std::istream& is, edge e) = 0;

  virtual void computeMetaValue(node n, Graph* sg, Graph* mg) = 0;
  virtual void computeMetaValue(edge e, Iterator<edge>* itE, Graph* mg) = 0;
  virtual void setMetaValueCalculator(MetaValueCalculator* mvCalc) = 0;

  virtual int compare(const node n1, const node n2) const = 0;
  virtual int compare(const edge e1, const edge e2) const = 0;

  // Reads count value records from is, each a u32 node id followed by one
  // value in the binary form of the node values, and stores each value as
  // readNodeValue(is, node(id)) does: the bulk form for a block of records
  // of a file. False at the first record whose id or value cannot be read or
  // whose value the type rejects; is is then failed and the records before
  // it are stored. Here a loop over readNodeValue; the typed properties take
  // fixed-size values straight from a BlockInput's bytes.
  virtual bool readNodeValues(std::istream& is, unsigned int count);
  virtual bool readEdgeValues(std::istream& is, unsigned int count);

  // The name under which the property is registered ("" when it is not).
  const std::string& getName() const { return name; }
  // The graph the property belongs to (may be null); not owned.
  Graph* getGraph() const { return graph; }
  MetaValueCalculator* getMetaValueCalculator() const { return metaValueCalculator; }

 protected:
  void notifyBeforeSetNodeValue(const node n);
  void notifyAfterSetNodeValue(const node n);
  void notifyBeforeSetEdgeValue(const edge e);
  void notifyAfterSetEdgeValue(const edge e);
  void notifyBeforeSetAllNodeValue();
  void notifyAfterSetAllNodeValue();
  void notifyBeforeSetAllEdgeValue();
  void notifyAfterSetAllEdgeValue();

  Graph* graph;
  std::string name;
  MetaValueCalculator* metaValueCalculator;

 private:
  PropertyInterface(const PropertyInterface&);
  PropertyInterface& operator=(const PropertyInterface&);
};

}  // namespace vkr

#endif
