// The 70 Hz frame clock of a window: where frame boundaries fall, and whether
// an idle input point is the first of its frame.
#pragma once

#include <chrono>
#include <climits>
#include <cstdint>

namespace pc::detail {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kFrame =
      std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(1'000'000'000 / 70));

  FramePacer() : start_(Clock::now()) {}

  std::int64_t FrameAt(Clock::time_point time) const { return (time - start_) / kFrame; }
  Clock::time_point NextBoundary(Clock::time_point time) const {
    return start_ + (FrameAt(time) + 1) * kFrame;
  }

  // True once per frame: the first idle input point returns at once, the
  // ones after it in the same frame wait for the next boundary.
  bool FirstIdleOfFrame(Clock::time_point now) {
    const std::int64_t frame = FrameAt(now);
    if (frame == idle_frame_) {
      return false;
    }
    idle_frame_ = frame;
    return true;
  }

  std::uint64_t Milliseconds(Clock::time_point now) const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count());
  }
  // The time `milliseconds` on that clock.
  Clock::time_point TimeAt(std::uint64_t milliseconds) const {
    return start_ + std::chrono::milliseconds(milliseconds);
  }

 private:
  Clock::time_point start_;
  std::int64_t idle_frame_ = -1;
};

// No deadline: a wait that lasts until input comes.
inline constexpr FramePacer::Clock::time_point kNoDeadline = FramePacer::Clock::time_point::max();

// Whole milliseconds until `deadline`, rounded up so a wait never ends early;
// -1 for kNoDeadline.
inline int MillisecondsUntil(FramePacer::Clock::time_point deadline) {
  if (deadline == kNoDeadline) {
    return -1;
  }
  const auto left = deadline - FramePacer::Clock::now();
  if (left <= FramePacer::Clock::duration::zero()) {
    return 0;
  }
  const auto whole = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return whole > INT_MAX ? INT_MAX : static_cast<int>(whole);
}

}  // namespace pc::detail
