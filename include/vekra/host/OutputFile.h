// One output file of a host, written safely. The bytes go to a temporary
// file in OUT's own folder (unnamed with O_TMPFILE where the file system
// allows, else a hidden named one that is removed on every failure path, and
// on SIGINT/SIGTERM/SIGHUP after cleanUpOnSignals()), are flushed and fsync'ed, and replace OUT by one rename
// only when commit() succeeds. So a failed, interrupted or killed run leaves
// the old OUT whole, and writers racing on one OUT leave exactly one complete
// result. When OUT is a symbolic link its final target is replaced and the
// link kept; when OUT exists and is not a regular file (a device such as
// /dev/null or /dev/full, a FIFO) it is written in place. "-" is standard
// output, written directly. The temporary's name stays within NAME_MAX
// whatever the length of OUT's. Objects on several threads are independent.
#ifndef VEKRA_HOST_OUTPUTFILE_H
#define VEKRA_HOST_OUTPUTFILE_H

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vekra/Export.h"

namespace vkr {

class VEKRA_API OutputFile {
 public:
  explicit OutputFile(std::string path);
  // Abandons the temporary unless commit() succeeded.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return path_; }
  bool isStandardOutput() const { return path_ == "-"; }

  // False with reason when OUT is the same file (same device and inode, through
  // any link) as one of inputs. Call before reading the inputs.
  bool checkNotAnInput(const std::vector<std::string>& inputs, std::string& reason) const;

  // Creates the temporary. False with reason (the system's text) when OUT's
  // folder cannot take it.
  bool open(std::string& reason);

  // Where to write after open(): a stdio stream and a C++ stream over the same
  // buffer (mixing them is fine).
  std::FILE* stream() const { return file_; }
  std::ostream& ostream();

  // Records that a writer saw its output fail with errno value err (0: unknown).
  void writeFailed(int err);

  // For a command: a named temporary (where O_TMPFILE is refused) is removed
  // when SIGINT, SIGTERM or SIGHUP ends the process, and SIGXFSZ is ignored
  // so that a write past a file-size limit fails with EFBIG. Installs signal
  // handlers, so a host with handlers of its own (Python) does not call it.
  static void cleanUpOnSignals();

  // Flushes, syncs and moves the temporary over OUT. False with reason when
  // any write failed or the replacement did; the old OUT is then untouched.
  bool commit(std::string& reason);

 private:
  void abandon();

  std::string path_;
  std::string target_;     // OUT with its symbolic links followed
  std::string namedTemp_;  // the named temporary, when there is one
  int fd_ = -1;
  bool tmpfile_ = false;   // fd_ is an unnamed O_TMPFILE file
  bool inPlace_ = false;   // OUT is written directly (standard output, a device)
  bool committed_ = false;
  int writeErrno_ = -1;    // -1: no failure seen
  std::FILE* file_ = nullptr;
  std::unique_ptr<std::streambuf> buf_;
  std::unique_ptr<std::ostream> os_;
};

// Folds a symbolic link chain: the path a write to path would reach (path
// itself when it is no link or does not exist). At most 40 links.
VEKRA_API std::string followLinks(const std::string& path);

}  // namespace vkr

#endif
