// Observable delivery and links, and the events properties send.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CountingProperty.h"

namespace {

using vkr::Event;
using vkr::Observable;
using vkr::PropertyEvent;

// Checks who receives an event, in which order, and what happens when a listener or sender goes
// away, even in the middle of a delivery. A Sender or a property fires; each Recorder appends its
// tag to a log shared by the test and, for property events, keeps the type, element and property.
// Its onEvent hook then lets a test change the listeners while the sender is still delivering.
class Recorder : public Observable {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
  void treatEvent(const Event& e) override {
    log.push_back(tag);
    if (auto* pe = dynamic_cast<const PropertyEvent*>(&e)) {
      types.push_back(pe->getType());
      // The id is read through getNode() for edge events too, so edge 9 is recorded as 9.
      elements.push_back(pe->getNode().id);
      property = pe->getProperty();
    }
    if (onEvent) onEvent();
  }
  // A reference, so the log must be declared before the recorders and outlive them.
  std::vector<std::string>& log;
  std::string tag;
  std::function<void()> onEvent;
  std::vector<PropertyEvent::PropertyEventType> types;
  std::vector<unsigned int> elements;
  vkr::PropertyInterface* property = nullptr;
};

// Sends a plain Event, for which the cast in treatEvent yields null and just the tag is logged.
class Sender : public Observable {
 public:
  void fire() { sendEvent(Event(*this, Event::TLP_MODIFICATION)); }
};

TEST(Observable, DeliversInRegistrationOrderOnce) {
  std::vector<std::string> log;
  Sender s;
  Recorder b(log, "b"), a(log, "a");
  s.addListener(&b);
  s.addListener(&a);
  // Adding b again neither calls it twice nor moves it behind a, and the null listener is not
  // counted.
  s.addListener(&b);
  s.addListener(nullptr);
  EXPECT_EQ(s.countListeners(), 2u);
  s.fire();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  s.removeListener(&b);
  s.fire();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a"}));
}

TEST(Observable, LinksGoWithEitherSide) {
  std::vector<std::string> log;
  auto s = std::make_unique<Sender>();
  {
    Recorder r(log, "r");
    s->addListener(&r);
    EXPECT_EQ(s->countListeners(), 1u);
  }
  EXPECT_EQ(s->countListeners(), 0u);
  s->fire();
  Recorder r2(log, "r2");
  s->addListener(&r2);
  s.reset();  // r2 must not keep a link to the dead sender (ASan checks its destructor)
  EXPECT_TRUE(log.empty());
}

TEST(Observable, ListenerRemovedOrDestroyedDuringDeliveryIsNotCalled) {
  std::vector<std::string> log;
  Sender s;
  Recorder first(log, "first"), second(log, "second");
  auto third = std::make_unique<Recorder>(log, "third");
  s.addListener(&first);
  s.addListener(&second);
  s.addListener(third.get());
  // Runs inside s.fire(): second leaves by an explicit call, third by its destructor, and neither
  // may be called afterwards although both were registered when delivery began.
  first.onEvent = [&] {
    s.removeListener(&second);
    third.reset();
  };
  s.fire();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_EQ(s.countListeners(), 1u);
}

TEST(PropertyInterface, StartsEmptyAndNotifiesWithTypeAndElement) {
  int alive = 0;
  CountingProperty p(alive);
  EXPECT_EQ(p.getGraph(), nullptr);
  EXPECT_EQ(p.getName(), "");
  EXPECT_EQ(p.getMetaValueCalculator(), nullptr);
  std::vector<std::string> log;
  Recorder r(log, "r");
  p.addListener(&r);
  p.notifyBeforeSetNodeValue(vkr::node(4));
  p.notifyAfterSetEdgeValue(vkr::edge(9));
  p.notifyAfterSetAllEdgeValue();
  EXPECT_EQ(r.types, (std::vector<PropertyEvent::PropertyEventType>{
                         PropertyEvent::TLP_BEFORE_SET_NODE_VALUE,
                         PropertyEvent::TLP_AFTER_SET_EDGE_VALUE,
                         PropertyEvent::TLP_AFTER_SET_ALL_EDGE_VALUE}));
  // A set-all event concerns no single element, so its id is UINT_MAX.
  EXPECT_EQ(r.elements, (std::vector<unsigned int>{4, 9, UINT_MAX}));
  EXPECT_EQ(r.property, &p);
}

}  // namespace
