// Cost of MutableContainer against the plain standard structures it is built
// from, for a bool, a colour and a string container:
//   dense:  10 million ascending stores, lookups in order and at random ids,
//           the non-default enumeration; floor std::deque (and, for strings,
//           a deque of strings held by value, to show what the owned heap
//           object per value costs);
//   sparse: 1 million stores at random ids in a span of 100 million, lookups of
//           stored ids and of random ids (mostly absent), the enumeration;
//           floor std::unordered_map, and the bare IdHashTable underneath.
// Floors hold values in the container's own stored form (a heap object per
// string), so a ratio shows the container's overhead alone. Each benchmark
// reports "bytes/value": heap bytes held per stored value, allocator overhead
// included. Compare minima over interleaved repetitions on a shared machine:
//   --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "vekra/Color.h"
#include "vekra/detail/IdHashTable.h"
#include "vekra/MutableContainer.h"

// ---- Heap accounting: bytes the allocator holds for the program, chunk
// overhead included (small chunks plus mapped large blocks).

static size_t heapBytes() {
  // Callers take the difference of two readings, so whatever the program already holds, such as
  // the structures kept by Built, cancels out.
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

namespace {

using vkr::Color;
using vkr::MutableContainer;
using vkr::StoredType;

// Dense ids run from 0 to 9,999,999 without gaps, so a deque position can stand for the id.
const unsigned int DENSE_COUNT = 10000000;
// One million draws from a span of 100 million fill about 1% of it. Draws may repeat: about
// 995,000 distinct ids are expected, so a few thousand stores replace an earlier value.
const unsigned int SPARSE_COUNT = 1000000;
const unsigned int SPARSE_SPAN = 100000000;

// Left undefined on purpose: a type without a specialization below fails to compile instead of
// being measured on made-up values.
template <typename T>
struct Values;
template <>
struct Values<bool> {
  // Always true, because false is what T() gives for bool and would not count as a non-default
  // value in the enumerations.
  static bool at(unsigned int) { return true; }
};
// Values come from memory, as they do when read from a file.
template <>
struct Values<Color> {
  static const Color& at(unsigned int i) {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Color> pool = [] {
      std::vector<Color> p;
      for (int k = 0; k < 256; ++k) p.push_back(Color(k, 255 - k, 7, 255));
      return p;
    }();
    // The mask works as modulo 256 because the pool size is a power of two: i = 300 gives entry
    // 44, Color(44, 211, 7, 255). The mask and the loop bound above must change together.
    return pool[i & 255];
  }
};
template <>
struct Values<std::string> {
  static const std::string& at(unsigned int i) {
    static const std::vector<std::string> pool = [] {
      std::vector<std::string> p;
      // Seven or eight characters each, short enough for the usual small-string buffer, so a copy
      // normally needs no separate block for its characters.
      for (int k = 0; k < 16; ++k) p.push_back("value-" + std::to_string(k));
      return p;
    }();
    // Modulo 16, the pool size: i = 35 gives entry 3, "value-3".
    return pool[i & 15];
  }
};

// Ids drawn uniformly from 0 to span - 1, repeats possible, generated once per seed and then
// reused. A filled slot is returned whatever count and span say, so each seed must go with one
// count and span.
const std::vector<unsigned int>& randomIds(unsigned int count, unsigned int span, unsigned seed) {
  static std::vector<unsigned int> cache[3];
  // Seeds 1, 2 and 3 used below land in slots 1, 2 and 0. A further seed would share a slot with
  // one of them and needs a larger cache.
  std::vector<unsigned int>& ids = cache[seed % 3];
  if (ids.empty()) {
    // A fixed seed makes the sequence the same in every run, so repetitions and separate runs work
    // on identical ids.
    std::mt19937 rng(seed);
    ids.resize(count);
    for (unsigned int& id : ids) id = rng() % span;
  }
  return ids;
}
const std::vector<unsigned int>& sparseIds() { return randomIds(SPARSE_COUNT, SPARSE_SPAN, 1); }
// Same span as the stored ids but another seed: a probe hits a stored id only by chance, about one
// time in a hundred.
const std::vector<unsigned int>& sparseProbes() { return randomIds(SPARSE_COUNT, SPARSE_SPAN, 2); }
// The span equals the dense count, so each probe is a valid deque index and the floor can use
// d[id] unchecked.
const std::vector<unsigned int>& denseProbes() { return randomIds(DENSE_COUNT, DENSE_COUNT, 3); }

// What a lookup result contributes to a checksum, so that no lookup is elided.
inline size_t weight(bool v) { return v; }
inline size_t weight(const Color& c) { return c.getR() + c.getA(); }
// The size is read from the string object itself, so a lookup has to follow the stored pointer,
// but the characters are not touched.
inline size_t weight(const std::string& s) { return s.size(); }

// The aliases below hold StoredType<T>::Value, the form in which the floors keep a value: made by
// clone, read through get and, where it is a pointer, freed by destroy.
template <typename T>
using Stored = StoredType<T>;
template <typename T>
using Deque = std::deque<typename StoredType<T>::Value>;
template <typename T>
using UMap = std::unordered_map<unsigned int, typename StoredType<T>::Value>;
template <typename T>
using Table = vkr::IdHashTable<typename StoredType<T>::Value>;

// Frees the values a floor deque holds by pointer; the deque itself would drop only the pointers.
// Its elements dangle afterwards, so the caller must delete the deque next and not read it.
template <typename T>
void releaseDeque(Deque<T>& d) {
  // Types stored in place skip the walk over ten million elements altogether.
  if (Stored<T>::isPointer)
    for (auto v : d) Stored<T>::destroy(v);
}
// The same release for both map floors: it needs only that iterating gives entries whose second is
// the stored value.
template <typename T, typename Map>
void releaseMap(Map& m) {
  if (Stored<T>::isPointer)
    for (const auto& e : m) Stored<T>::destroy(e.second);
}

// Reports the memory figure and the throughput of a benchmark; call it after the timing loop, when
// the iteration count is final. For example, 160,000,000 bytes over 10,000,000 values show as 16
// bytes/value. The lookup and enumeration benchmarks pass 0 bytes, which there means that memory
// was not measured.
void perValue(benchmark::State& state, size_t bytes, size_t count) {
  state.counters["bytes/value"] = double(bytes) / double(count);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

// ---- Builders, shared by the store and lookup benchmarks.

template <typename T>
MutableContainer<T>* buildDense() {
  // The caller owns the result, as with all the builders here.
  MutableContainer<T>* c = new MutableContainer<T>();
  for (unsigned int i = 0; i < DENSE_COUNT; ++i) c->set(i, Values<T>::at(i));
  return c;
}
template <typename T>
Deque<T>* buildDenseFloor() {
  Deque<T>* d = new Deque<T>();
  // Each clone belongs to the deque's user from here on and has to go through releaseDeque.
  // Pushing in id order is what makes position i hold the value of id i.
  for (unsigned int i = 0; i < DENSE_COUNT; ++i) d->push_back(Stored<T>::clone(Values<T>::at(i)));
  return d;
}
template <typename T>
MutableContainer<T>* buildSparse() {
  MutableContainer<T>* c = new MutableContainer<T>();
  unsigned int k = 0;
  // The value follows the position in the id list, not the id. buildSparseFloor counts the same
  // way, so for a repeated id the container and both floors end with the same last value.
  for (unsigned int id : sparseIds()) c->set(id, Values<T>::at(k++));
  return c;
}
// The container's store step on a bare map: replace (and release) or insert.
template <typename T>
void storeInto(Table<T>& m, unsigned int id, const T& v) {
  bool inserted;
  auto& e = m.findOrInsert(id, inserted);
  // Only an entry that was already there owns a value to free; a new one has nothing to release.
  // Freeing before cloning relies on v not living in the map itself, which holds because values
  // come from the static pools.
  if (!inserted) Stored<T>::destroy(e.second);
  e.second = Stored<T>::clone(v);
}
template <typename T>
void storeInto(UMap<T>& m, unsigned int id, const T& v) {
  // Inserts an empty value only when the id is absent, and one hash lookup serves both cases;
  // r.second tells which one it was.
  auto r = m.try_emplace(id);
  if (!r.second) Stored<T>::destroy(r.first->second);
  r.first->second = Stored<T>::clone(v);
}
template <typename T, typename Map>
Map* buildSparseFloor() {
  Map* m = new Map();
  unsigned int k = 0;
  // The overload of storeInto for the map type does the store, so the same loop fills the hash
  // table and the standard map.
  for (unsigned int id : sparseIds()) storeInto<T>(*m, id, Values<T>::at(k++));
  return m;
}

// Built once per type and kept for the lookup and enumeration benchmarks.
template <typename T>
struct Built {
  static MutableContainer<T>& dense() {
    // The function-local static is built on the first call. Benchmarks call these accessors before
    // their timing loop, which keeps the build out of the measured time.
    static std::unique_ptr<MutableContainer<T> > c(buildDense<T>());
    return *c;
  }
  static Deque<T>& denseFloor() {
    // The deleter first releases the values and then the deque, the same order as in the store
    // benchmarks; a default deleter would leak the pointer-held strings.
    static std::unique_ptr<Deque<T>, void (*)(Deque<T>*)> d(buildDenseFloor<T>(), [](Deque<T>* p) {
      releaseDeque<T>(*p);
      delete p;
    });
    return *d;
  }
  static MutableContainer<T>& sparse() {
    static std::unique_ptr<MutableContainer<T> > c(buildSparse<T>());
    return *c;
  }
  static UMap<T>& sparseFloor() {
    static std::unique_ptr<UMap<T>, void (*)(UMap<T>*)> m(buildSparseFloor<T, UMap<T> >(),
                                                          [](UMap<T>* p) {
                                                            releaseMap<T, UMap<T> >(*p);
                                                            delete p;
                                                          });
    return *m;
  }
  static Table<T>& sparseTable() {
    // Filled by the same builder as the standard map above, so the two floors differ only in the
    // map underneath.
    static std::unique_ptr<Table<T>, void (*)(Table<T>*)> m(buildSparseFloor<T, Table<T> >(),
                                                            [](Table<T>* p) {
                                                              releaseMap<T, Table<T> >(*p);
                                                              delete p;
                                                            });
    return *m;
  }
};

// ---- Dense stores.

template <typename T>
void DenseStore_Container(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    // Taken anew in each iteration, after the previous structure was deleted, so the difference
    // covers this build alone.
    const size_t before = heapBytes();
    MutableContainer<T>* c = buildDense<T>();
    // Only the build is timed. Reading the heap and deleting the structure happen while the clock
    // is stopped, and the reading must come before the delete.
    state.PauseTiming();
    bytes = heapBytes() - before;
    delete c;
    state.ResumeTiming();
  }
  // bytes is overwritten in each iteration, so the figure reported is that of the last one.
  perValue(state, bytes, DENSE_COUNT);
}
template <typename T>
void DenseStore_DequeFloor(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = heapBytes();
    Deque<T>* d = buildDenseFloor<T>();
    state.PauseTiming();
    bytes = heapBytes() - before;
    // Must come before the delete: the deque does not own what its pointers refer to.
    releaseDeque<T>(*d);
    delete d;
    state.ResumeTiming();
  }
  perValue(state, bytes, DENSE_COUNT);
}
// Strings held by value, without a heap object of their own: what the
// pointer storage costs over the plainest deque.
void DenseStore_DequeByValue_string(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = heapBytes();
    std::deque<std::string>* d = new std::deque<std::string>();
    for (unsigned int i = 0; i < DENSE_COUNT; ++i) d->push_back(Values<std::string>::at(i));
    state.PauseTiming();
    bytes = heapBytes() - before;
    // No release pass is needed here, since the deque destroys the strings it holds by value.
    delete d;
    state.ResumeTiming();
  }
  perValue(state, bytes, DENSE_COUNT);
}

// ---- Dense lookups.

template <typename T>
void DenseLookupInOrder_Container(benchmark::State& state) {
  const MutableContainer<T>& c = Built<T>::dense();
  for (auto _ : state) {
    size_t sum = 0;
    for (unsigned int i = 0; i < DENSE_COUNT; ++i) sum += weight(c.get(i));
    // Makes the sum count as used; otherwise the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, DENSE_COUNT);
}
template <typename T>
void DenseLookupInOrder_DequeFloor(benchmark::State& state) {
  const Deque<T>& d = Built<T>::denseFloor();
  for (auto _ : state) {
    size_t sum = 0;
    // get turns the stored form back into the value, so the floor pays the same pointer step for
    // strings as the container's storage does.
    for (unsigned int i = 0; i < DENSE_COUNT; ++i) sum += weight(Stored<T>::get(d[i]));
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, DENSE_COUNT);
}
template <typename T>
void DenseLookupRandom_Container(benchmark::State& state) {
  const MutableContainer<T>& c = Built<T>::dense();
  // Fetched before the loop, so generating the ids is not timed on first use.
  const std::vector<unsigned int>& ids = denseProbes();
  for (auto _ : state) {
    size_t sum = 0;
    for (unsigned int id : ids) sum += weight(c.get(id));
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, DENSE_COUNT);
}
template <typename T>
void DenseLookupRandom_DequeFloor(benchmark::State& state) {
  const Deque<T>& d = Built<T>::denseFloor();
  const std::vector<unsigned int>& ids = denseProbes();
  for (auto _ : state) {
    size_t sum = 0;
    for (unsigned int id : ids) sum += weight(Stored<T>::get(d[id]));
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, DENSE_COUNT);
}

// ---- Dense enumeration of the non-default values.

template <typename T>
void DenseEnumerate_Container(benchmark::State& state) {
  const MutableContainer<T>& c = Built<T>::dense();
  for (auto _ : state) {
    size_t sum = 0;
    // With false, the search asks for the ids whose value differs from T(). The iterator is the
    // caller's to delete, and its creation and deletion are part of the timed work.
    vkr::Iterator<unsigned int>* it = c.findAll(T(), false);
    while (it->hasNext()) sum += it->next();
    delete it;
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, DENSE_COUNT);
}
template <typename T>
void DenseEnumerate_DequeFloor(benchmark::State& state) {
  const Deque<T>& d = Built<T>::denseFloor();
  const T dflt = T();
  for (auto _ : state) {
    size_t sum = 0;
    unsigned int id = 0;
    // A deque stores no ids, so id is counted along with the iterator and every element has to be
    // compared with the default.
    for (auto it = d.begin(); it != d.end(); ++it, ++id)
      if (!Stored<T>::equal(*it, dflt)) sum += id;
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, DENSE_COUNT);
}

// ---- Sparse stores.

template <typename T>
void SparseStore_Container(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = heapBytes();
    MutableContainer<T>* c = buildSparse<T>();
    state.PauseTiming();
    bytes = heapBytes() - before;
    // Checks that the container kept what was stored: fewer than 990,000 values mark the run as
    // failed. The 1% margin leaves room for repeated ids, of which about 5,000 are expected.
    if (c->numberOfNonDefaultValues() < SPARSE_COUNT * 99 / 100) state.SkipWithError("lost values");
    delete c;
    state.ResumeTiming();
  }
  perValue(state, bytes, SPARSE_COUNT);
}
// Shared body of the two map floors, which differ only in the Map they name.
template <typename T, typename Map>
void SparseStore_Floor(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t before = heapBytes();
    Map* m = buildSparseFloor<T, Map>();
    state.PauseTiming();
    bytes = heapBytes() - before;
    releaseMap<T, Map>(*m);
    delete m;
    state.ResumeTiming();
  }
  perValue(state, bytes, SPARSE_COUNT);
}
template <typename T>
void SparseStore_UnorderedMapFloor(benchmark::State& state) {
  SparseStore_Floor<T, UMap<T> >(state);
}
template <typename T>
void SparseStore_TableFloor(benchmark::State& state) {
  SparseStore_Floor<T, Table<T> >(state);
}

// ---- Sparse lookups: of stored ids (hits) and of random ids (mostly misses).

template <typename T>
const std::vector<unsigned int>& sparseProbeSet(bool hits) {
  // Hits probe the stored ids in the order they were inserted; otherwise nearly all probes miss.
  return hits ? sparseIds() : sparseProbes();
}

template <typename T>
void SparseLookup_Container(benchmark::State& state) {
  const MutableContainer<T>& c = Built<T>::sparse();
  // The argument comes from the registration below: 1 selects the stored ids, 0 the random ones.
  const std::vector<unsigned int>& ids = sparseProbeSet<T>(state.range(0));
  for (auto _ : state) {
    size_t sum = 0;
    for (unsigned int id : ids) sum += weight(c.get(id));
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, SPARSE_COUNT);
}
template <typename T>
void SparseLookup_UnorderedMapFloor(benchmark::State& state) {
  const UMap<T>& m = Built<T>::sparseFloor();
  // One default value, made before the loop, stands in for every absent id, so a miss still yields
  // a value to weigh, as the container's get does. It is owned here and destroyed after the loop.
  const typename StoredType<T>::Value dflt = Stored<T>::defaultValue();
  const std::vector<unsigned int>& ids = sparseProbeSet<T>(state.range(0));
  for (auto _ : state) {
    size_t sum = 0;
    for (unsigned int id : ids) {
      auto it = m.find(id);
      sum += weight(Stored<T>::get(it == m.end() ? dflt : it->second));
    }
    benchmark::DoNotOptimize(sum);
  }
  Stored<T>::destroy(dflt);
  perValue(state, 0, SPARSE_COUNT);
}
template <typename T>
void SparseLookup_TableFloor(benchmark::State& state) {
  const Table<T>& m = Built<T>::sparseTable();
  const typename StoredType<T>::Value dflt = Stored<T>::defaultValue();
  const std::vector<unsigned int>& ids = sparseProbeSet<T>(state.range(0));
  for (auto _ : state) {
    size_t sum = 0;
    for (unsigned int id : ids) {
      const auto* e = m.find(id);
      // find gives a null pointer for an absent id, and the default then takes its place.
      const typename StoredType<T>::Value v = e ? e->second : dflt;
      sum += weight(Stored<T>::get(v));
    }
    benchmark::DoNotOptimize(sum);
  }
  // Only after the last lookup, since misses read through dflt until then.
  Stored<T>::destroy(dflt);
  perValue(state, 0, SPARSE_COUNT);
}

// ---- Sparse enumeration.

template <typename T>
void SparseEnumerate_Container(benchmark::State& state) {
  const MutableContainer<T>& c = Built<T>::sparse();
  for (auto _ : state) {
    size_t sum = 0;
    vkr::Iterator<unsigned int>* it = c.findAll(T(), false);
    while (it->hasNext()) sum += it->next();
    delete it;
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, SPARSE_COUNT);
}
template <typename T>
void SparseEnumerate_UnorderedMapFloor(benchmark::State& state) {
  const UMap<T>& m = Built<T>::sparseFloor();
  for (auto _ : state) {
    size_t sum = 0;
    // Each entry carries its id, and only stored ids are present, so no comparison with a default
    // is needed. The sum does not depend on the map's iteration order.
    for (const auto& e : m) sum += e.first;
    benchmark::DoNotOptimize(sum);
  }
  perValue(state, 0, SPARSE_COUNT);
}

// Registers the whole set for one type, so that container and floor always come in pairs.
// Arg(1)->Arg(0) makes two runs of each sparse lookup, hits and then mostly misses. The last line
// has no semicolon because the use supplies it.
#define VEKRA_CONTAINER_BENCH(T)                                                               \
  BENCHMARK_TEMPLATE(DenseStore_Container, T)->Unit(benchmark::kMillisecond);                  \
  BENCHMARK_TEMPLATE(DenseStore_DequeFloor, T)->Unit(benchmark::kMillisecond);                 \
  BENCHMARK_TEMPLATE(DenseLookupInOrder_Container, T)->Unit(benchmark::kMillisecond);          \
  BENCHMARK_TEMPLATE(DenseLookupInOrder_DequeFloor, T)->Unit(benchmark::kMillisecond);         \
  BENCHMARK_TEMPLATE(DenseLookupRandom_Container, T)->Unit(benchmark::kMillisecond);           \
  BENCHMARK_TEMPLATE(DenseLookupRandom_DequeFloor, T)->Unit(benchmark::kMillisecond);          \
  BENCHMARK_TEMPLATE(DenseEnumerate_Container, T)->Unit(benchmark::kMillisecond);              \
  BENCHMARK_TEMPLATE(DenseEnumerate_DequeFloor, T)->Unit(benchmark::kMillisecond);             \
  BENCHMARK_TEMPLATE(SparseStore_Container, T)->Unit(benchmark::kMillisecond);                 \
  BENCHMARK_TEMPLATE(SparseStore_UnorderedMapFloor, T)->Unit(benchmark::kMillisecond);         \
  BENCHMARK_TEMPLATE(SparseStore_TableFloor, T)->Unit(benchmark::kMillisecond);                \
  BENCHMARK_TEMPLATE(SparseLookup_Container, T)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond); \
  BENCHMARK_TEMPLATE(SparseLookup_UnorderedMapFloor, T)                                        \
      ->Arg(1)                                                                                 \
      ->Arg(0)                                                                                 \
      ->Unit(benchmark::kMillisecond);                                                         \
  BENCHMARK_TEMPLATE(SparseLookup_TableFloor, T)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond); \
  BENCHMARK_TEMPLATE(SparseEnumerate_Container, T)->Unit(benchmark::kMillisecond);             \
  BENCHMARK_TEMPLATE(SparseEnumerate_UnorderedMapFloor, T)->Unit(benchmark::kMillisecond)

VEKRA_CONTAINER_BENCH(bool);
VEKRA_CONTAINER_BENCH(Color);
VEKRA_CONTAINER_BENCH(std::string);
// Registered outside the macro because it exists for strings only.
BENCHMARK(DenseStore_DequeByValue_string)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the process: every benchmark then runs on memory that
  // is already mapped, whatever ran before it, instead of the first one paying
  // the page faults of the whole program.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  // -1 turns trimming off, so free memory at the top of the heap is not handed back to the system
  // between benchmarks.
  mallopt(M_TRIM_THRESHOLD, -1);
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is a mistyped or unsupported
  // argument and ends the program before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
