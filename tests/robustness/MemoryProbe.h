// Measures the heap a piece of code holds at its peak: the most bytes that
// were live at once (allocated with operator new and not yet deleted) while a
// probe existed, above what was live when it was made. Backed by the
// replacement of the global operator new and delete of this test program
// (MemoryProbe.cpp), which counts every block by its usable size. The same
// replacement can also refuse memory (HeapLimit).
#ifndef VEKRA_TESTS_ROBUSTNESS_MEMORYPROBE_H
#define VEKRA_TESTS_ROBUSTNESS_MEMORYPROBE_H

#include <cstddef>

class MemoryProbe {
 public:
  MemoryProbe();
  // The peak of live bytes above the level at construction. Blocks of other
  // threads count too: measure with one thread at work.
  std::size_t peak() const;

 private:
  MemoryProbe(const MemoryProbe&);
  MemoryProbe& operator=(const MemoryProbe&);
  std::size_t base;
};

// While one exists, an allocation that would bring the live heap above the
// level at its construction plus `bytes` fails the way operator new fails:
// std::bad_alloc (null from the nothrow forms). One at a time; blocks of
// other threads count too.
class HeapLimit {
 public:
  explicit HeapLimit(std::size_t bytes);
  ~HeapLimit();

 private:
  HeapLimit(const HeapLimit&);
  HeapLimit& operator=(const HeapLimit&);
};

#endif
