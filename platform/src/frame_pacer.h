// The 70 Hz frame clock of a window: where frame boundaries fall, and whether
// an idle input point is the first of its frame.
#pragma once

#include <chrono>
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

 private:
  Clock::time_point start_;
  std::int64_t idle_frame_ = -1;
};

// Whole milliseconds until `deadline`, rounded up so a wait never ends early.
inline int MillisecondsUntil(FramePacer::Clock::time_point deadline) {
  const auto left = deadline - FramePacer::Clock::now();
  if (left <= FramePacer::Clock::duration::zero()) {
    return 0;
  }
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace pc::detail
