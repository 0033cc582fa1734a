// ObjectPool<T>: where a MutableContainer of a pointer-stored type keeps its
// value objects. Objects are built in chunks of cells owned by the pool, so
// storing a value costs no heap allocation of its own (a string within its
// small-string size, or an empty vector, none at all) and no allocator
// header; a released cell is reused by the next object.
//
// An object never moves: a pointer from make() designates the same object
// until release() is given it or the pool is destroyed. The pool destroys no
// object by itself: its owner releases every live object before destroying
// the pool (the pool then only frees its chunks). Chunks grow geometrically
// from a few cells, so a container holding only its default spends little.
// Not thread-safe, not copyable.
#ifndef VEKRA_OBJECTPOOL_H
#define VEKRA_OBJECTPOOL_H

#include <cstddef>
#include <new>
#include <utility>

namespace vkr {

template <typename T>
class ObjectPool {
 public:
  ObjectPool() : chunks(nullptr), freeCells(nullptr), cursor(nullptr), limit(nullptr), nextCells(8) {}
  ~ObjectPool() {
    while (chunks != nullptr) {
      Chunk* next = chunks->next;
      ::operator delete(chunks);
      chunks = next;
    }
  }

  // A new object constructed from args; may throw what T's constructor or
  // the chunk allocation throws, the pool then unchanged.
  template <typename... Args>
  T* make(Args&&... args) {
    Cell* cell = take();
    try {
      return ::new (static_cast<void*>(cell)) T(std::forward<Args>(args)...);
    } catch (...) {
      give(cell);
      throw;
    }
  }

  // Exchanges the chunks, cells and objects of two pools.
  void swap(ObjectPool& other) {
    std::swap(chunks, other.chunks);
    std::swap(freeCells, other.freeCells);
    std::swap(cursor, other.cursor);
    std::swap(limit, other.limit);
    std::swap(nextCells, other.nextCells);
  }

  // Destroys an object from make() and keeps its cell for the next one.
  void release(T* object) {
    object->~T();
    give(reinterpret_cast<Cell*>(object));
  }

 private:
  ObjectPool(const ObjectPool&);
  ObjectPool& operator=(const ObjectPool&);

  union Cell {
    Cell* next;  // while free
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  struct Chunk {
    Chunk* next;
  };
  // The cells of a chunk start at this offset, aligned for T.
  static constexpr std::size_t HEAD =
      (sizeof(Chunk) + alignof(Cell) - 1) / alignof(Cell) * alignof(Cell);
  static constexpr std::size_t MAX_CELLS = 8192;

  Cell* take() {
    if (freeCells != nullptr) {
      Cell* cell = freeCells;
      freeCells = cell->next;
      return cell;
    }
    if (cursor == limit) addChunk();
    return cursor++;
  }
  void give(Cell* cell) {
    cell->next = freeCells;
    freeCells = cell;
  }
  void addChunk() {
    void* raw = ::operator new(HEAD + nextCells * sizeof(Cell));
    Chunk* chunk = static_cast<Chunk*>(raw);
    chunk->next = chunks;
    chunks = chunk;
    cursor = reinterpret_cast<Cell*>(static_cast<unsigned char*>(raw) + HEAD);
    limit = cursor + nextCells;
    if (nextCells < MAX_CELLS) nextCells *= 2;
  }

  Chunk* chunks;      // every chunk, newest first
  Cell* freeCells;    // released cells, last released first
  Cell* cursor;       // next never-used cell of the newest chunk
  Cell* limit;        // end of the newest chunk
  std::size_t nextCells;
};

}  // namespace vkr

#endif
