// The progress bar of vkrb.
#include "ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Failure.h"
#include "InfoText.h"

namespace vkrb {
namespace {

constexpr std::chrono::milliseconds DEFAULT_DELAY(1000);
constexpr std::chrono::milliseconds REDRAW_INTERVAL(100);  // at most ten draws a second
constexpr std::size_t DEFAULT_COLUMNS = 80;
constexpr std::size_t BAR_CELLS = 24;

// An unset, empty or not purely numeric value gives the default. Checking the digits first matters
// because strtoull() would accept signs, leading spaces and trailing text. "0" shows the bar from
// the first step.
std::chrono::milliseconds delayFromEnvironment() {
  const char* text = std::getenv("VKRB_PROGRESS_DELAY_MS");
  if (text == nullptr || *text == '\0') return DEFAULT_DELAY;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return DEFAULT_DELAY;
  return std::chrono::milliseconds(std::strtoull(text, nullptr, 10));
}

std::size_t terminalColumns() {
  winsize size{};
  // Some terminals report a width of 0, which counts as unknown. The size is asked for at each
  // draw, so the bar follows a resized window.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return DEFAULT_COLUMNS;
}

// Writes text to standard error as it is; a failed write drops the bar, not
// the work.
void writeStderr(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write() may take only part of the text or be interrupted by a signal; the loop goes on from
    // the first byte not yet written.
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// "12.3 MB" in units of 1000.
std::string bytesText(double bytes) {
  static const char* const UNITS[] = {"B", "kB", "MB", "GB", "TB"};
  std::size_t unit = 0;
  // Stops at the last unit, so larger values just grow: 5e15 bytes give "5000.0 TB".
  while (bytes >= 1000.0 && unit + 1 < sizeof(UNITS) / sizeof(UNITS[0])) {
    bytes /= 1000.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, UNITS[unit]);
  return text;
}

// "0:07", "12:34", "1:02:03".
std::string durationText(double seconds) {
  // Rounds to the nearest second: 6.6 gives "0:07". Zero and negative times become 0 before the
  // cast to unsigned. 3723 seconds split into 1, 62 % 60 = 2 and 3, giving "1:02:03".
  const unsigned long long s = seconds > 0 ? static_cast<unsigned long long>(seconds + 0.5) : 0;
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%llu:%02llu", s / 60, s % 60);
  return text;
}

}  // namespace

std::string progressLine(const std::string& label, std::uint64_t step, std::uint64_t max, double seconds,
                         std::size_t columns) {
  // Average rate since the start. For 50 MB of 200 MB after 5 seconds it is 10 MB/s; the bar fills
  // 6 of 24 cells, the percent is 25 and the 150 MB to go give "0:15 left".
  const double rate = seconds > 0 ? static_cast<double>(step) / seconds : 0.0;
  std::string tail;
  if (max != 0) {
    // A plugin may report more steps than its total. Without the clamp, BAR_CELLS - full and max -
    // step would wrap around to huge unsigned values.
    if (step > max) step = max;
    const double part = static_cast<double>(step) / static_cast<double>(max);
    const std::size_t full = static_cast<std::size_t>(part * BAR_CELLS);
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3u%%", static_cast<unsigned>(part * 100.0));
    tail = " [" + std::string(full, '#') + std::string(BAR_CELLS - full, '.') + "] " + percent + "  " +
           bytesText(rate) + "/s";
    if (rate > 0) tail += "  " + durationText(static_cast<double>(max - step) / rate) + " left";
  } else {
    tail = "  " + bytesText(static_cast<double>(step)) + "  " + bytesText(rate) + "/s";
  }
  // One column stays free so that the terminal does not wrap the line, which "\r" could not undo.
  // The tail above takes 54 characters, so 80 columns leave 25 for the label.
  const std::size_t room = columns > tail.size() + 1 ? columns - tail.size() - 1 : 0;
  if (label.size() <= room) return label + tail;
  if (room <= 3) return tail;
  // The label's end, cut where a character starts.
  std::size_t from = label.size() - (room - 3);
  while (from < label.size() && (static_cast<unsigned char>(label[from]) & 0xC0) == 0x80) ++from;
  // With 25 characters of room, a 30-character label loses its first 8 and keeps 22 behind the
  // dots; the end of a file name tells more than its start.
  return "..." + label.substr(from) + tail;
}

// Members are set in the order of their declaration, so start_ is ready when lastDraw_ copies it.
// Whether a bar may show is settled here once.
ProgressBar::ProgressBar(const std::string& label)
    : label_(printable(label)),
      enabled_(!quiet() && isatty(STDERR_FILENO) == 1),
      start_(Clock::now()),
      lastDraw_(start_),
      delay_(delayFromEnvironment()) {}

ProgressBar::~ProgressBar() { clear(); }

void ProgressBar::progress(std::uint64_t step, std::uint64_t max) {
  // The base class gets every step, even when no bar is shown or this draw is skipped.
  vkr::SimplePluginProgress::progress(step, max);
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < delay_) return;
  // The interval counts only while a bar is on screen, so the first draw, or the next one after
  // clear(), comes at once.
  if (drawn_ && now - lastDraw_ < REDRAW_INTERVAL) return;
  lastDraw_ = now;
  draw(step, max, std::chrono::duration<double>(now - start_).count());
}

void ProgressBar::draw(std::uint64_t step, std::uint64_t max, double seconds) {
  const std::string line = progressLine(label_, step, max, seconds, terminalColumns());
  // Padding wipes what a longer earlier line left.
  const std::string pad(width_ > line.size() ? width_ - line.size() : 0, ' ');
  writeStderr("\r" + line + pad);
  // Counts the text without its padding: those cells are blank now and need no wiping next time.
  width_ = line.size();
  drawn_ = true;
}

void ProgressBar::clear() {
  if (!drawn_) return;
  // Overwrites the line with blanks and returns to column 0, so the next output starts on an empty
  // line. Calling it again writes nothing.
  writeStderr("\r" + std::string(width_, ' ') + "\r");
  drawn_ = false;
  width_ = 0;
}

}  // namespace vkrb
