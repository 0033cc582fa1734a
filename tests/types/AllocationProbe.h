// Records the largest single heap request made while a probe is alive, so a
// test can show that a reader's allocations follow the bytes it was given and
// not a count it was promised. Backed by a replacement of the global
// operator new of this test program (AllocationProbe.cpp).
#ifndef VEKRA_TESTS_ALLOCATIONPROBE_H
#define VEKRA_TESTS_ALLOCATIONPROBE_H

#include <cstddef>

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  // Largest size passed to operator new since construction.
  std::size_t largest() const;

 private:
  AllocationProbe(const AllocationProbe&);
  AllocationProbe& operator=(const AllocationProbe&);
};

#endif
