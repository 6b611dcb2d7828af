#pragma once
// The one back-off rule of the uploads that run in the background (the
// offline order queue with a 60 s base, the risk events with 30 s): full
// jitter, a whole number of milliseconds drawn uniformly from 0 to
// min(base x 2^n, 300 s), n the caller's failures in a row clamped to 0..10.
// Each caller keeps its own streak and its own random source.
#include <QtCore/QRandomGenerator>

#include <chrono>

namespace vel {

inline constexpr std::chrono::milliseconds kBackoffCap{300'000};

std::chrono::milliseconds computeBackoffDelay(int attempt, std::chrono::microseconds base, QRandomGenerator& random);

}  // namespace vel
