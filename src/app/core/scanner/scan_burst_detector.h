#pragma once
// Tells a keyboard-wedge scanner's burst of keys from a person typing, by
// key timing alone. Keys closer than 90 ms collect; from the third one on
// they form a burst, whose keys may then be up to 200 ms apart, and are
// swallowed. A terminator (Enter, Tab) ends the burst: a text of at least 4
// characters is a scan. A burst past 4096 characters is swallowed to its
// end and rejected. The first two keys of a scan cannot be told from typing
// yet, so they reach the focused field.
#include <QtCore/QString>

#include <optional>

namespace vel {

enum class ScanKeyAction { passThrough, consume, complete, rejected };

struct ScanKeyResult {
  ScanKeyAction action = ScanKeyAction::passThrough;
  QString text;  // set only for complete
};

class ScanBurstDetector {
 public:
  static constexpr qint64 keyGap = 90;
  static constexpr qint64 burstGap = 200;
  static constexpr int burstStart = 3;
  static constexpr int minLength = 4;
  static constexpr int maxLength = 4096;

  // One character and the time of its key (ms).
  ScanKeyResult onCharacter(const QString& c, qint64 atMs);
  ScanKeyResult onTerminator(qint64 atMs);
  void reset();

  bool inBurst() const { return inBurst_; }
  bool overflowing() const { return overflow_; }
  // Whether a key at `atMs` would start afresh: the pause since the last
  // key is longer than the one allowed now.
  bool pausedTooLong(qint64 atMs) const;

 private:
  QString buffer_;
  std::optional<qint64> lastAt_;
  bool inBurst_ = false;
  bool overflow_ = false;
};

}  // namespace vel
