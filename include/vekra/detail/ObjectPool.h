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
#include <memory>
#include <new>
#include <utility>

#include "vekra/detail/PageBlock.h"

namespace vkr {

template <typename T>
class ObjectPool {
 public:
  ObjectPool() : chunks(nullptr), freeCells(nullptr), cursor(nullptr), limit(nullptr), nextCells(8) {}
  ~ObjectPool() {
    while (chunks != nullptr) {
      Chunk* next = chunks->next;
      if (chunks->mapped != nullptr)
        delete chunks->mapped;  // holds the chunk itself
      else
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
    PageBlock* mapped;  // the block holding this chunk; null for a heap chunk
  };
  // The cells of a chunk start at this offset, aligned for T.
  static constexpr std::size_t HEAD =
      (sizeof(Chunk) + alignof(Cell) - 1) / alignof(Cell) * alignof(Cell);
  // From this size on a chunk is one PageBlock, and chunks grow no more.
  static constexpr std::size_t MAPPED_BYTES = PageBlock::HUGE_PAGE;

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
    const std::size_t bytes = HEAD + nextCells * sizeof(Cell);
    Chunk* chunk = nullptr;
    std::size_t cells = nextCells;
    if (bytes >= MAPPED_BYTES) {
      std::unique_ptr<PageBlock> block(new PageBlock);
      block->reserve(bytes);
      chunk = static_cast<Chunk*>(block->data());
      cells = (block->capacity() - HEAD) / sizeof(Cell);
      chunk->mapped = block.release();
    } else {
      chunk = static_cast<Chunk*>(::operator new(bytes));
      chunk->mapped = nullptr;
      nextCells *= 2;
    }
    chunk->next = chunks;
    chunks = chunk;
    cursor = reinterpret_cast<Cell*>(reinterpret_cast<unsigned char*>(chunk) + HEAD);
    limit = cursor + cells;
  }

  Chunk* chunks;      // every chunk, newest first
  Cell* freeCells;    // released cells, last released first
  Cell* cursor;       // next never-used cell of the newest chunk
  Cell* limit;        // end of the newest chunk
  std::size_t nextCells;
};

}  // namespace vkr

#endif
