// A property test double that only counts its live instances, to check who
// deletes properties. Every value operation is a no-op.
#ifndef VEKRA_TESTS_CORE_COUNTINGPROPERTY_H
#define VEKRA_TESTS_CORE_COUNTINGPROPERTY_H

#include <string>

#include "vekra/PropertyInterface.h"

// Ties an int owned by the caller to the lifetimes of these objects: construction adds one,
// destruction subtracts one, so a test can read at any moment how many are still undeleted.
// Instances built on the same int share it, and it must outlive them all. The remaining overrides
// only make the class concrete; they ignore their arguments and keep no state, so calling them
// cannot disturb the count.
class CountingProperty : public vkr::PropertyInterface {
 public:
  // Inside the body alive is the parameter, which hides the member; both refer to the same int, so
  // the caller's counter goes up.
  explicit CountingProperty(int& alive) : alive(alive) { ++alive; }
  // Runs on a delete through a PropertyInterface pointer too, since it overrides a virtual
  // destructor. That is how a deletion made by the owning graph reaches the counter.
  ~CountingProperty() override { --alive; }

  // Exposes the notifications to the tests.
  using vkr::PropertyInterface::notifyAfterSetAllEdgeValue;
  using vkr::PropertyInterface::notifyBeforeSetNodeValue;
  using vkr::PropertyInterface::notifyAfterSetEdgeValue;

  void erase(const vkr::node) override {}
  void erase(const vkr::edge) override {}
  bool copy(const vkr::node, const vkr::node, PropertyInterface*, bool) override { return false; }
  bool copy(const vkr::edge, const vkr::edge, PropertyInterface*, bool) override { return false; }
  void copy(PropertyInterface*) override {}
  // Creates no instance, so the count moves only with objects that a test constructs itself.
  PropertyInterface* clonePrototype(vkr::Graph*, const std::string&) override { return nullptr; }
  std::string getTypename() const override { return "counting"; }
  std::string getNodeStringValue(const vkr::node) const override { return ""; }
  std::string getEdgeStringValue(const vkr::edge) const override { return ""; }
  bool setNodeStringValue(const vkr::node, const std::string&) override { return false; }
  bool setEdgeStringValue(const vkr::edge, const std::string&) override { return false; }
  std::string getNodeDefaultStringValue() const override { return ""; }
  std::string getEdgeDefaultStringValue() const override { return ""; }
  bool setAllNodeStringValue(const std::string&) override { return false; }
  bool setAllEdgeStringValue(const std::string&) override { return false; }
  // Null here and in the other DataMem getters: nothing is allocated, so a caller has nothing to
  // free.
  vkr::DataMem* getNodeDefaultDataMemValue() const override { return nullptr; }
  vkr::DataMem* getEdgeDefaultDataMemValue() const override { return nullptr; }
  void setAllNodeDataMemValue(const vkr::DataMem*) override {}
  void setAllEdgeDataMemValue(const vkr::DataMem*) override {}
  vkr::DataMem* getNodeDataMemValue(const vkr::node) const override { return nullptr; }
  vkr::DataMem* getEdgeDataMemValue(const vkr::edge) const override { return nullptr; }
  vkr::DataMem* getNonDefaultDataMemValue(const vkr::node) const override { return nullptr; }
  vkr::DataMem* getNonDefaultDataMemValue(const vkr::edge) const override { return nullptr; }
  void setNodeDataMemValue(const vkr::node, const vkr::DataMem*) override {}
  void setEdgeDataMemValue(const vkr::edge, const vkr::DataMem*) override {}
  // Null rather than an empty iterator, so a caller has to test the pointer before it calls
  // hasNext().
  vkr::Iterator<vkr::node>* getNonDefaultValuatedNodes(const vkr::Graph*) const override { return nullptr; }
  unsigned int numberOfNonDefaultValuatedNodes() const override { return 0; }
  vkr::Iterator<vkr::edge>* getNonDefaultValuatedEdges(const vkr::Graph*) const override { return nullptr; }
  unsigned int numberOfNonDefaultValuatedEdges() const override { return 0; }
  unsigned int nodeValueSize() const override { return 0; }
  void writeNodeDefaultValue(std::ostream&) const override {}
  void writeNodeValue(std::ostream&, vkr::node) const override {}
  // Fails without reading, so the stream stays at its position.
  bool readNodeDefaultValue(std::istream&) override { return false; }
  bool readNodeValue(std::istream&, vkr::node) override { return false; }
  unsigned int edgeValueSize() const override { return 0; }
  void writeEdgeDefaultValue(std::ostream&) const override {}
  void writeEdgeValue(std::ostream&, vkr::edge) const override {}
  bool readEdgeDefaultValue(std::istream&) override { return false; }
  bool readEdgeValue(std::istream&, vkr::edge) override { return false; }
  void computeMetaValue(vkr::node, vkr::Graph*, vkr::Graph*) override {}
  void computeMetaValue(vkr::edge, vkr::Iterator<vkr::edge>*, vkr::Graph*) override {}
  void setMetaValueCalculator(MetaValueCalculator*) override {}
  int compare(const vkr::node, const vkr::node) const override { return 0; }
  int compare(const vkr::edge, const vkr::edge) const override { return 0; }

 private:
  // A reference, not a copy: with an int member each object would count only itself.
  int& alive;
};

#endif
