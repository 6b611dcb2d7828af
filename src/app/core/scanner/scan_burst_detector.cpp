#include "core/scanner/scan_burst_detector.h"

namespace vel {

void ScanBurstDetector::reset()
{
  buffer_.clear();
  lastAt_.reset();
  inBurst_ = false;
  overflow_ = false;
}

bool ScanBurstDetector::pausedTooLong(qint64 atMs) const
{
  if (!lastAt_) return false;
  // A clock set back (the system's time corrected) says nothing of the
  // gap: the key starts afresh rather than joining a burst it may not be in.
  if (atMs < *lastAt_) return true;
  return atMs - *lastAt_ > (inBurst_ || overflow_ ? burstGap : keyGap);
}

ScanKeyResult ScanBurstDetector::onCharacter(const QString& c, qint64 atMs)
{
  if (c.size() != 1) return {};
  const char16_t code = c[0].unicode();
  if ((code < 32 && code != 29) || code >= 127) return {};
  if (pausedTooLong(atMs)) reset();
  if (overflow_) {
    lastAt_ = atMs;
    return {ScanKeyAction::consume, {}};
  }
  buffer_ += c;
  lastAt_ = atMs;
  const qsizetype n = buffer_.size();
  if (n > maxLength) {
    // Only a burst grows this long: the rest of it is swallowed too.
    buffer_.clear();
    overflow_ = true;
    inBurst_ = false;
    return {ScanKeyAction::consume, {}};
  }
  if (n >= burstStart) inBurst_ = true;
  // The start of a symbology identifier ("]C1…") would land in the field.
  if (!inBurst_ && buffer_[0] == QLatin1Char(']') &&
      (n == 1 || (n == 2 && buffer_[1].unicode() < 128 && buffer_[1].isLetter())))
    return {ScanKeyAction::consume, {}};
  return {inBurst_ ? ScanKeyAction::consume : ScanKeyAction::passThrough, {}};
}

ScanKeyResult ScanBurstDetector::onTerminator(qint64 atMs)
{
  if (pausedTooLong(atMs)) {
    // A terminator after a pause is the person's.
    reset();
    return {};
  }
  const QString text = buffer_.trimmed();
  const bool burst = inBurst_;
  const bool overflow = overflow_;
  reset();
  if (overflow) return {ScanKeyAction::rejected, {}};
  if (!burst || text.size() < minLength) return {};
  return {ScanKeyAction::complete, text};
}

}  // namespace vel
