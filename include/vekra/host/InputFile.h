// One input of a host, opened once: its first bytes, for choosing the format
// by content, and a path a plugin opens to read the whole of it from the
// start. A regular file is handed over as itself; a stream (standard input,
// a pipe, a FIFO, a device) is streamed through a pipe fed by a thread, so
// it is never held in memory whole, except for a reader that must seek,
// which gets a copy in memory counted against the memory budget. The path is
// never opened a second time, so a failed read of a FIFO does not hang.
// This is the one place an input is opened for a plugin. An input whose
// first bytes are those of a gzip, bzip2, xz or zstd stream is that stream
// decompressed (Compression.h): head() and the plugin's path give the
// decompressed bytes, handed over as a stream (a seeking reader's copy is
// budget-checked as for any stream); the feeding thread decodes up to 9 MiB
// ahead of the reader (its ring and the pipe), so decoding overlaps the parse.
#ifndef VEKRA_HOST_INPUTFILE_H
#define VEKRA_HOST_INPUTFILE_H

#include <memory>
#include <string>
#include <string_view>

#include "vekra/Export.h"

namespace vkr {

class VEKRA_API InputFile {
 public:
  InputFile();
  // Stops the feeding thread and closes what it opened.
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens path ("-": standard input) and reads its head (up to
  // RECOGNITION_HEAD_SIZE bytes). False with reason, the system's text
  // ("No such file or directory", "Is a directory").
  bool open(const std::string& path, std::string& reason);

  // The first bytes read by open(); valid while this object lives.
  std::string_view head() const;

  // A path ("/proc/self/fd/N") that yields head() and the rest, for a plugin
  // to open once. seekable: the reader seeks (a stream is then copied into
  // memory first; false with reason when the copy would pass the memory
  // budget or the stream fails). Call at most once, after open().
  bool pluginPath(bool seekable, std::string& path, std::string& reason);

  // Stops feeding the plugin's path and returns the errno of a failed read
  // of the stream meanwhile (0: none), which a truncated read then explains.
  int finish();

  // After finish(): why decompressing a compressed input stopped early
  // ("truncated gzip data", a decompression bomb), "" when it did not.
  const std::string& failure() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vkr

#endif
