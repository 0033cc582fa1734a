// ReadProgress: what a format reader tells the plugin's progress object as it
// reads its file: the bytes read so far of the file's size (a total of 0 when
// the size is unknown: a pipe, standard input). No progress object: nothing.
#ifndef VEKRA_FORMATS_READPROGRESS_H
#define VEKRA_FORMATS_READPROGRESS_H

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "vekra/PluginProgress.h"

namespace vkfmt {

class ReadProgress {
 public:
  void setTarget(vkr::PluginProgress* p) { progress = p; }
  // The file about to be read: its size is the total when it is a regular file.
  void start(std::FILE* file) {
    struct stat st;
    done = 0;
    total = file && fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  }
  // Called after each block read (a step costs the host a clock reading).
  void add(std::size_t bytes) {
    done += bytes;
    if (progress) progress->progress(done, total);
  }

 private:
  vkr::PluginProgress* progress = nullptr;
  std::uint64_t done = 0, total = 0;
};

}  // namespace vkfmt

#endif
