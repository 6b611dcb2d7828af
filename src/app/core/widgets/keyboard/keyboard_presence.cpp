/*
 * Decides whether a hardware keyboard seems present, gives feedback for navigation clicks, and
 * snaps scroll positions. Both classes read their preferences on first use, through a load() that
 * runs once; setters and key handling call it before changing a value, since a later load would
 * overwrite the change.
 */
#include "core/widgets/keyboard/keyboard_presence.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>

#include <cmath>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"

namespace vel {

KeyboardPresence::KeyboardPresence(CacheHelper& prefs, bool desktop, QObject* parent)
    : QObject(parent), prefs_(prefs), desktop_(desktop) {
  // Filtering on the application object lets this see events for all objects of its thread.
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

bool KeyboardPresence::onDesktop() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  return false;
#else
  return true;
#endif
}

void KeyboardPresence::load() const {
  if (loaded_) return;
  loaded_ = true;
  if (desktop_) {
    visible_ = true;
  } else if (const auto raw = prefs_.getDataString(kSeenKey)) {
    bool ok = false;
    const qint64 seen = raw->trimmed().toLongLong(&ok);
    // Unreadable text counts as never seen, and so does a key press kFreshMs or more ago.
    visible_ = ok && Clock::nowMs() - seen < kFreshMs;
  }
}

bool KeyboardPresence::visible() const {
  load();
  return visible_;
}

void KeyboardPresence::onKeyDown(int key) {
  // Only F1 to F12 count as a sign of a keyboard.
  if (key < Qt::Key_F1 || key > Qt::Key_F12) return;
  load();
  if (!visible_) {
    visible_ = true;
    emit visibleChanged();
  }
  const qint64 now = Clock::nowMs();
  // Limits writes to the first key press and then one after more than kRewriteMs.
  if (!lastWriteMs_ || now - *lastWriteMs_ > kRewriteMs) {
    lastWriteMs_ = now;
    prefs_.putString(kSeenKey, QString::number(now));
  }
}

bool KeyboardPresence::eventFilter(QObject* watched, QEvent* event) {
  // Only key events aimed at windows: every key passes through many objects.
  if (event->type() == QEvent::KeyPress && watched->isWindowType())
    onKeyDown(static_cast<QKeyEvent*>(event)->key());
  // Never consumes the event, so the key still reaches its target.
  return false;
}

NavFeedback::NavFeedback(CacheHelper& prefs, NavClickSound& sound, QObject* parent)
    : QObject(parent), prefs_(prefs), sound_(sound) {}

void NavFeedback::load() const {
  if (loaded_) return;
  loaded_ = true;
  enabled_ = prefs_.getDataBool(kEnabledKey).value_or(true);
  showCounts_ = prefs_.getDataBool(kCountsKey).value_or(false);
}

bool NavFeedback::enabled() const {
  load();
  return enabled_;
}

bool NavFeedback::showCounts() const {
  load();
  return showCounts_;
}

void NavFeedback::setEnabled(bool v) {
  load();
  if (enabled_ != v) {
    enabled_ = v;
    emit enabledChanged();
  }
  // Written even when the value is unchanged, which also stores a default explicitly.
  prefs_.putBool(kEnabledKey, v);
}

void NavFeedback::setShowCounts(bool v) {
  load();
  if (showCounts_ != v) {
    showCounts_ = v;
    emit showCountsChanged();
  }
  prefs_.putBool(kCountsKey, v);
}

void NavFeedback::tick() {
  if (!enabled()) return;
  const qint64 now = Clock::nowMs();
  // Clicks too close to the last one are dropped and don't restart the gap.
  if (now - lastMs_ < kMinGapMs) return;
  lastMs_ = now;
  ++clicks_;
  sound_.playClick();
}

double snapToRows(double maxScrollOffset, double target, double rowExtent) {
  if (rowExtent <= 0) return target;
  // The end wins within half a row, as it may not be a multiple of the row. With rows of 50 and a
  // maximum of 1010, 990 gives 1010, while 130 gives 150.
  if (target >= maxScrollOffset - rowExtent / 2) return maxScrollOffset;
  return std::round(target / rowExtent) * rowExtent;  // halves away from zero
}

double chipSnap(double minOffset, double maxOffset, const QList<double>& chipOffsets, double target) {
  if (target <= minOffset + 1) return minOffset;
  if (target >= maxOffset - 1) return maxOffset;
  if (chipOffsets.isEmpty()) return target;
  double lo = chipOffsets.first(), hi = chipOffsets.first(), best = chipOffsets.first();
  for (double o : chipOffsets) {
    lo = std::min(lo, o);
    hi = std::max(hi, o);
    // A tie keeps the earlier chip. With chips at 0, 120 and 260, a target of 200 picks 260, being
    // 60 away rather than 80.
    if (std::abs(o - target) < std::abs(best - target)) best = o;
  }
  // A target more than 200 beyond the known chips is left alone, not pulled back to the nearest
  // one.
  if (target < lo - 200 || target > hi + 200) return target;
  return best;
}

}  // namespace vel
