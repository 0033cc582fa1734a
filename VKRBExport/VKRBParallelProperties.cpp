// The property section on several threads: the sink that takes the value
// lists from the sequential pass and the pool of threads that decodes them.
// See VKRBParallelProperties.h.
#include "VKRBParallelProperties.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "BlockStreamBuf.h"
#include "VKRBExportImport.h"
#include "VKRBReadMeter.h"
#include "VKRBSections.h"
#include "VKRBValueShapes.h"
#include "vekra/Graph.h"
#include "vekra/PropertyInterface.h"
#include "vekra/WorkerThreads.h"

namespace vkrb {

namespace {

// A thread reads its list in pieces of about this many bytes (whole records).
constexpr std::size_t PIECE_BYTES = 64 * 1024;

std::atomic<std::uint64_t> poolLists(0);

// A duplicate of the import's descriptor for the threads' reads; -1 when
// there is none, or it is not a regular file of fileBytes bytes.
int duplicate(int importFd, std::uint64_t fileBytes) {
  if (importFd < 0) return -1;
  const int fd = fcntl(importFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::uint64_t>(status.st_size) != fileBytes) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether a property of root's hierarchy has listeners. A walk with a list
// of its own: hierarchies can be deeper than the thread's stack.
bool hasListeners(const vkr::Graph* root) {
  std::vector<const vkr::Graph*> left(1, root);
  while (!left.empty()) {
    const vkr::Graph* g = left.back();
    left.pop_back();
    for (const std::string& name : g->getLocalPropertyNames())
      if (g->findProperty(name)->countListeners() != 0) return true;
    left.insert(left.end(), g->subGraphs().begin(), g->subGraphs().end());
  }
  return false;
}

// One value list, where the file holds it, and how its decoding ended (set
// by the thread that decoded it).
struct Job {
  vkr::PropertyInterface* prop;
  bool edges;
  unsigned int count;
  ValueShape shape;
  std::uint64_t offset;
  std::uint64_t end;  // the byte after the last record
  bool ok = true;
  std::exception_ptr failure;  // what the decoding threw, if anything
};

// The bytes of a file from one offset to another, read in pieces with
// pread as they are consumed: the stream of one thread over one list.
// Positions are file offsets; it seeks within the range, so a reader can
// ask how many bytes the list still holds (and reserve for them once).
class RangeInput : public std::streambuf {
 public:
  RangeInput(int fd, std::uint64_t from, std::uint64_t to, std::vector<char>& buffer)
      : fd_(fd), from_(from), at_(from), end_(to), buffer_(buffer) {}
  bool failed() const { return failed_; }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    const pos_type refused = pos_type(off_type(-1));
    if (!(which & std::ios_base::in)) return refused;
    const std::uint64_t buffered = static_cast<std::uint64_t>(egptr() - gptr());
    const std::uint64_t here = at_ - buffered;
    const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? off_type(here) : off_type(end_);
    const off_type target = base + off;
    if (target < off_type(from_) || target > off_type(end_)) return refused;
    const std::uint64_t to = static_cast<std::uint64_t>(target);
    const std::uint64_t windowFrom = at_ - static_cast<std::uint64_t>(egptr() - eback());
    if (eback() != nullptr && to >= windowFrom && to <= at_) {
      setg(eback(), egptr() - (at_ - to), egptr());  // inside what was read: no new read
    } else {
      at_ = to;
      setg(nullptr, nullptr, nullptr);
    }
    return pos_type(target);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (at_ == end_ || failed_) return traits_type::eof();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), end_ - at_));
    if (!readAt(fd_, buffer_.data(), n, at_)) {
      failed_ = true;
      return traits_type::eof();
    }
    at_ += n;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  const int fd_;
  const std::uint64_t from_;
  std::uint64_t at_;  // the file offset just past the bytes read into the buffer
  const std::uint64_t end_;
  std::vector<char>& buffer_;
  bool failed_ = false;
};

// Fixed-size records: whole pieces, each parsed in place by one bulk call,
// as the sequential reader parses its blocks.
bool decodeFixed(const Job& job, int fd, std::vector<char>& buffer) {
  const std::size_t record = 4 + static_cast<std::size_t>(job.shape.bytes);
  const unsigned int perPiece =
      std::min(job.count, static_cast<unsigned int>(std::max<std::size_t>(1, PIECE_BYTES / record)));
  if (buffer.size() < record * perPiece) buffer.resize(record * perPiece);
  std::uint64_t offset = job.offset;
  unsigned int remaining = job.count;
  while (remaining != 0) {
    const unsigned int n = std::min(remaining, perPiece);
    const std::size_t bytes = record * n;
    if (!readAt(fd, buffer.data(), bytes, offset)) return false;
    BlockStreamBuf block(buffer.data(), bytes);
    std::istream records(&block);
    if (!(job.edges ? job.prop->readEdgeValues(records, n) : job.prop->readNodeValues(records, n))) return false;
    offset += bytes;
    remaining -= n;
  }
  return true;
}

// Variable-length records, one at a time from a stream over the list's
// bytes, as the sequential reader reads them from the file.
bool decodeVariable(const Job& job, int fd, std::vector<char>& buffer) {
  const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(PIECE_BYTES, job.end - job.offset));
  if (buffer.size() < piece) buffer.resize(piece);
  RangeInput range(fd, job.offset, job.end, buffer);
  std::istream records(&range);
  for (unsigned int k = 0; k < job.count; ++k) {
    unsigned int id = 0;
    if (!readU32(records, id)) return false;
    if (!(job.edges ? job.prop->readEdgeValue(records, vkr::edge(id))
                    : job.prop->readNodeValue(records, vkr::node(id))))
      return false;
  }
  return !range.failed();
}

// The sink of the sequential pass and its pool. Jobs are queued in file
// order and taken in that order by whichever thread is free; the pass itself
// helps once it has reached the end of the section.
class ParallelDecoder : public ValueListSink {
 public:
  ParallelDecoder(int fd, std::uint64_t fileBytes, unsigned int threads, ReadMeter* meter)
      : fd_(fd), window_(fd, fileBytes), meter_(meter), maxWorkers_(threads - 1) {}
  ~ParallelDecoder() override {
    finish();
    close(fd_);
  }

  void beforeRecord(vkr::PropertyInterface* prop) override {
    if (taken_.count(prop) != 0) waitForAll();
  }

  bool take(std::istream& in, vkr::PropertyInterface* prop, bool edges, unsigned int count) override {
    if (count == 0 || !in.good()) return false;
    // Only the framework's own classes read a value without calling code
    // that could touch anything but the list's container.
    const ValueShape shape = shapeOf(prop, edges);
    if (shape.kind == ValueShape::UNKNOWN) return false;
    const std::streamoff here = in.tellg();
    if (here < 0) return false;
    // A list the file cannot hold is read in place, to fail there exactly
    // as the sequential reader fails.
    std::uint64_t end = 0;
    if (!skipRecords(window_, shape, count, static_cast<std::uint64_t>(here), end)) return false;
    in.seekg(static_cast<std::streamoff>(end));
    if (!in.good()) {
      in.clear();
      in.seekg(here);
      return false;
    }
    taken_.insert(prop);
    queue(Job{prop, edges, count, shape, static_cast<std::uint64_t>(here), end, true, nullptr});
    tellBlocks(jobs_.back());
    return true;
  }

  // Decodes what is left on this thread too, then waits for the pool; the
  // first failed list in file order, if any: its exception is thrown, and
  // false returned for a list that could not be read.
  bool finishAndReport() {
    help();
    finish();
    for (const Job& job : jobs_) {
      if (job.failure) std::rethrow_exception(job.failure);
      if (!job.ok) return false;
    }
    return true;
  }

  // Waits for the lists queued so far, decoding with the pool.
  void waitForAll() {
    help();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return finished_ == jobs_.size(); });
  }

 private:
  void queue(Job job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
    // One more thread while there are fewer than properties with lists.
    if (workers_.size() < maxWorkers_ && workers_.size() < taken_.size()) {
      try {
        workers_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        maxWorkers_ = static_cast<unsigned int>(workers_.size());  // the rest on fewer threads
      }
    }
  }

  // The next job not yet taken, null when none; mutex_ held.
  Job* next() { return taken() < jobs_.size() ? &jobs_[started_++] : nullptr; }
  std::size_t taken() const { return started_; }

  void run(Job& job, std::vector<char>& buffer) {
    try {
      job.ok = job.shape.kind == ValueShape::FIXED ? decodeFixed(job, fd_, buffer) : decodeVariable(job, fd_, buffer);
    } catch (...) {
      job.failure = std::current_exception();
    }
    poolLists.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(mutex_);
    ++finished_;
    if (finished_ == jobs_.size()) done_.notify_all();
  }

  void work() {
    std::vector<char> buffer;
    for (;;) {
      Job* job = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || taken() < jobs_.size(); });
        job = next();
        if (job == nullptr) return;  // stopping, nothing left
      }
      run(*job, buffer);
    }
  }

  void help() {
    std::vector<char> buffer;
    for (;;) {
      Job* job = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job = next();
      }
      if (job == nullptr) return;
      run(*job, buffer);
    }
  }

  // Lets the pool end once the queue is empty, and joins it.
  void finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  // The positions the sequential reader tells between the blocks of a
  // fixed-size list, told as the pass goes past them.
  void tellBlocks(const Job& job) {
    if (meter_ == nullptr || job.shape.kind != ValueShape::FIXED) return;
    const std::uint64_t record = 4 + std::uint64_t(job.shape.bytes);
    for (std::uint64_t done = VKRB_BLOCK_RECORDS; done < job.count; done += VKRB_BLOCK_RECORDS)
      meter_->at(job.offset + done * record);
  }

  const int fd_;
  FileWindow window_;  // the pass's reads of the lists' lengths and counts
  ReadMeter* const meter_;
  unsigned int maxWorkers_;
  std::unordered_set<vkr::PropertyInterface*> taken_;  // the properties with queued lists
  std::mutex mutex_;
  std::condition_variable ready_;  // a job was queued, or the pool is to stop
  std::condition_variable done_;   // every queued job has ended
  std::deque<Job> jobs_;           // file order; never moved once queued (deque)
  std::size_t started_ = 0;        // jobs taken by a thread
  std::size_t finished_ = 0;       // jobs ended
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

std::uint64_t listsDecodedByPool() { return poolLists.load(std::memory_order_relaxed); }

bool readPropertySectionInParallel(std::istream& in, int importFd, std::uint64_t fileBytes, vkr::Graph* root,
                                   ReadMeter* meter) {
  const unsigned int threads = vkr::workerThreads();
  int fd = -1;
  if (threads > 1 && fileBytes != 0 && !hasListeners(root)) fd = duplicate(importFd, fileBytes);
  if (fd < 0) return readPropertySection(in, root, meter);

  ParallelDecoder decoder(fd, fileBytes, threads, meter);
  bool read = false;
  std::exception_ptr fault;
  try {
    read = readPropertySection(in, root, meter, &decoder);
  } catch (...) {
    fault = std::current_exception();
  }
  // Every queued list lies before whatever ended the pass: a failed one is
  // the first fault in file order.
  if (!decoder.finishAndReport()) return false;
  if (fault) std::rethrow_exception(fault);
  return read;
}

}  // namespace vkrb
