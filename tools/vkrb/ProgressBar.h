// The one-line progress bar of vkrb on standard error: percent, rate and
// time left of a plugin's work, from the progress steps the plugin tells.
// Shown only when standard error is a terminal, --quiet is not given and the
// work has lasted more than a second; redrawn at most ten times a second and
// wiped before the object goes (so that a failure line starts on a clean
// line). Otherwise it only keeps what SimplePluginProgress keeps.
//
// VKRB_PROGRESS_DELAY_MS (milliseconds, digits only) replaces the one-second
// wait: meant for tests, which cannot wait for a slow import.
#ifndef VKRB_PROGRESSBAR_H
#define VKRB_PROGRESSBAR_H

#include <chrono>
#include <cstdint>
#include <string>

#include "vekra/PluginProgress.h"

namespace vkrb {

class ProgressBar : public vkr::SimplePluginProgress {
 public:
  // label names the work ("FILE"), shown in front of the bar.
  explicit ProgressBar(const std::string& label);
  ~ProgressBar() override;
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The display flag of the plugin protocol is kept but not used: whether a
  // bar shows is the command's choice, by the rules above.
  void progress(std::uint64_t step, std::uint64_t max) override;

  // Wipes the bar if it was drawn; later steps draw it again.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  void draw(std::uint64_t step, std::uint64_t max, double seconds);

  std::string label_;
  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
  Clock::duration delay_;
  std::size_t width_ = 0;  // columns of the last line drawn
};

// The text of one bar for a terminal of columns columns (at most columns - 1
// characters): label, bar, percent, rate and time left; without a total
// (max 0) the bytes done and the rate only.
std::string progressLine(const std::string& label, std::uint64_t step, std::uint64_t max, double seconds,
                         std::size_t columns);

}  // namespace vkrb

#endif
