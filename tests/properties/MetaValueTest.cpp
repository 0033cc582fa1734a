// Meta-value calculators: delegation with the arguments passed through,
// detaching, and the warning and abort on a calculator of the wrong class.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <typeinfo>

#include "PropertyCases.h"

using namespace vkr;
using namespace proptest;

namespace {

// Records the calls of a StringProperty's calculator.
class StringCalculator : public AbstractProperty<StringType, StringType>::MetaValueCalculator {
 public:
  // Stores the arguments without using them, so a test may pass null graphs or an iterator it
  // still needs. Each call overwrites the last arguments while the counter keeps growing.
  void computeNodeMetaValue(AbstractProperty<StringType, StringType>* p, node n, Graph* sg,
                            Graph* mg) override {
    ++nodeCalls;
    prop = p;
    lastNode = n;
    lastSub = sg;
    lastMeta = mg;
  }
  // Keeps the iterator pointer but does not advance or delete it; the caller remains its owner.
  void computeEdgeMetaValue(AbstractProperty<StringType, StringType>* p, edge e,
                            Iterator<edge>* itE, Graph* mg) override {
    ++edgeCalls;
    prop = p;
    lastEdge = e;
    lastIt = itE;
    lastMeta = mg;
  }
  int nodeCalls = 0;
  int edgeCalls = 0;
  AbstractProperty<StringType, StringType>* prop = nullptr;
  node lastNode;
  edge lastEdge;
  Graph* lastSub = nullptr;
  Graph* lastMeta = nullptr;
  Iterator<edge>* lastIt = nullptr;
};

// A double property's calculator: the right kind for DoubleProperty only.
class DoubleCalculator
    : public AbstractProperty<DoubleType, DoubleType, NumericProperty>::MetaValueCalculator {
 public:
  // Stores a fixed 42, a value no new double property has, which makes a delegated call visible in
  // the property itself.
  void computeNodeMetaValue(AbstractProperty<DoubleType, DoubleType, NumericProperty>* p, node n,
                            Graph*, Graph*) override {
    p->setNodeValue(n, 42.0);
  }
  void computeEdgeMetaValue(AbstractProperty<DoubleType, DoubleType, NumericProperty>*, edge,
                            Iterator<edge>*, Graph*) override {}
};

TEST(MetaValueCalculator, DelegatesWithTheArgumentsUnchanged) {
  Hierarchy h;
  StringProperty* p = h.root->getLocalProperty<StringProperty>("label");
  StringCalculator calc;
  p->setMetaValueCalculator(&calc);
  EXPECT_EQ(p->getMetaValueCalculator(), &calc);

  // Two different graphs are passed, so swapping the subgraph and the meta-graph on the way to the
  // calculator would fail the checks below.
  p->computeMetaValue(node(4), h.sub1, h.sub2);
  EXPECT_EQ(calc.nodeCalls, 1);
  EXPECT_EQ(calc.prop, p);
  EXPECT_EQ(calc.lastNode, node(4));
  EXPECT_EQ(calc.lastSub, h.sub1);
  EXPECT_EQ(calc.lastMeta, h.sub2);

  // The test owns this iterator. Comparing lastIt with its address shows that the same object is
  // passed on, not a copy.
  std::unique_ptr<Iterator<edge>> edges(h.sub1->getEdges());
  p->computeMetaValue(edge(2), edges.get(), h.sub1);
  EXPECT_EQ(calc.edgeCalls, 1);
  EXPECT_EQ(calc.lastEdge, edge(2));
  EXPECT_EQ(calc.lastIt, edges.get());
  EXPECT_EQ(calc.lastMeta, h.sub1);

  // A replacement is not deleted; detaching with null says nothing.
  StringCalculator other;
  // After the swap the old calculator must stay at one call and the new one must receive the next.
  // Both are stack objects, so the property must not delete either.
  p->setMetaValueCalculator(&other);
  p->computeMetaValue(node(1), nullptr, nullptr);
  EXPECT_EQ(calc.nodeCalls, 1);
  EXPECT_EQ(other.nodeCalls, 1);
  // The capture encloses just the detaching call, so an empty result proves that null does not
  // trigger the wrong-class warning.
  testing::internal::CaptureStderr();
  p->setMetaValueCalculator(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(p->getMetaValueCalculator(), nullptr);
  // With no calculator attached both overloads must return quietly. The counters of other stay at
  // 1 and 0, so the pointer was really dropped.
  p->computeMetaValue(node(1), nullptr, nullptr);
  p->computeMetaValue(edge(1), nullptr, nullptr);
  EXPECT_EQ(other.nodeCalls, 1);
  EXPECT_EQ(other.edgeCalls, 0);
}

TEST(MetaValueCalculator, WithoutOneNothingChanges) {
  Hierarchy h;
  DoubleProperty* p = h.root->getLocalProperty<DoubleProperty>("metric");
  EventLog log;
  p->addListener(&log);
  p->computeMetaValue(node(1), h.sub1, h.root.get());
  p->computeMetaValue(edge(1), nullptr, h.root.get());
  // The log is a stricter check than reading values back: it also shows an announced write that
  // happened to store the default again.
  EXPECT_TRUE(log.entries.empty());
  DoubleCalculator calc;
  p->setMetaValueCalculator(&calc);
  // The same node call as before now yields 42, so the earlier silence came from the missing
  // calculator and not from the arguments.
  p->computeMetaValue(node(1), h.sub1, h.root.get());
  EXPECT_EQ(p->getNodeValue(node(1)), 42.0);
}

// Escapes every character that an extended regular expression treats specially.
std::string literally(const std::string& s) {
  // For example a*b becomes a\*b. The warnings need this because they contain asterisks, brackets,
  // parentheses and dots, while the death tests read their expectation as a regular expression.
  std::string out;
  for (char c : s) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

typedef PropertyInterface::MetaValueCalculator AnyCalculator;

// The names given by typeid differ between platforms, so they are computed at run time instead of
// being written out. The caller supplies the template arguments as text and the name of the
// pointer type the property would have accepted.
std::string expectedWarning(const std::string& instantiation, const char* calculatorPointerName) {
  return "Warning : void vkr::AbstractProperty<Tnode, Tedge, Tprop>::setMetaValueCalculator("
         "vkr::PropertyInterface::MetaValueCalculator*) [with " +
         instantiation + "] ... invalid conversion of " + typeid(AnyCalculator*).name() + "into " +
         calculatorPointerName + "\n";
}

TEST(MetaValueCalculatorDeathTest, WrongClassWarnsAndAborts) {
  // The threadsafe style starts the test program anew for each death test instead of continuing in
  // a forked copy, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string stringWarning = expectedWarning(
      "Tnode = vkr::StringType; Tedge = vkr::StringType; Tprop = vkr::PropertyInterface",
      typeid(AbstractProperty<StringType, StringType>::MetaValueCalculator*).name());
  // The block runs in a child process, so the abort does not end the test program. The $ is
  // appended after escaping and so remains an anchor: nothing may follow the warning on stderr.
  EXPECT_EXIT(
      {
        StringProperty p(nullptr, "label");
        DoubleCalculator wrong;
        p.setMetaValueCalculator(&wrong);
      },
      testing::KilledBySignal(SIGABRT), literally(stringWarning) + "$");

  // A bare base-class calculator is of the wrong class too.
  const std::string doubleWarning = expectedWarning(
      "Tnode = vkr::DoubleType; Tedge = vkr::DoubleType; Tprop = vkr::NumericProperty",
      typeid(AbstractProperty<DoubleType, DoubleType, NumericProperty>::MetaValueCalculator*)
          .name());
  // Here the object has exactly the common base type. It would do nothing harmful, but the test is
  // on its class, and the base is not the calculator type that DoubleProperty needs.
  EXPECT_EXIT(
      {
        DoubleProperty p(nullptr, "metric");
        AnyCalculator bare;
        p.setMetaValueCalculator(&bare);
      },
      testing::KilledBySignal(SIGABRT), literally(doubleWarning) + "$");
}

}  // namespace
