// How far an import has read its file, told to the host's progress object
// as bytes read of the file's size. Costs one virtual call per report, plus
// one position query of the stream for at(in): meant once per block or
// record, never per value.
#ifndef VKRB_READMETER_H
#define VKRB_READMETER_H

#include <cstdint>
#include <istream>

#include "vekra/PluginProgress.h"

namespace vkrb {

class ReadMeter {
 public:
  // Reports to progress (not owned; null: no reports) against fileBytes
  // (0: the size is unknown, and nothing is reported).
  ReadMeter(vkr::PluginProgress* progress, std::uint64_t fileBytes)
      : progress_(fileBytes != 0 ? progress : nullptr), size_(fileBytes) {}

  // offset bytes of the file have been read.
  void at(std::uint64_t offset) {
    if (progress_ != nullptr) progress_->progress(offset < size_ ? offset : size_, size_);
  }

  // The file has been read up to in's position (nothing when in is failed).
  void at(std::istream& in) {
    if (progress_ == nullptr || !in) return;
    const std::streamoff here = in.tellg();
    if (here >= 0) at(static_cast<std::uint64_t>(here));
  }

 private:
  vkr::PluginProgress* progress_;
  std::uint64_t size_;
};

}  // namespace vkrb

#endif
