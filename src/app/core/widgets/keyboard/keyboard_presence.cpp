#include "core/widgets/keyboard/keyboard_presence.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlEngine>

#include <cmath>
#include <memory>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"

namespace vel {

namespace {
std::unique_ptr<KeyboardPresence>& presenceSlot() {
  static std::unique_ptr<KeyboardPresence> slot;
  return slot;
}
std::unique_ptr<NavFeedback>& feedbackSlot() {
  static std::unique_ptr<NavFeedback> slot;
  return slot;
}
bool isDesktopPlatform() {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  return false;
#else
  return true;
#endif
}
}  // namespace

KeyboardPresence::KeyboardPresence(bool desktop) {
  if (desktop) {
    visible_ = true;
  } else if (const auto raw = CacheHelper::getDataString(kSeenKey)) {
    bool ok = false;
    const qint64 seen = raw->trimmed().toLongLong(&ok);
    visible_ = ok && Clock::nowMs() - seen < kFreshMs;
  }
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

KeyboardPresence& KeyboardPresence::instance() {
  auto& slot = presenceSlot();
  if (!slot) slot.reset(new KeyboardPresence(isDesktopPlatform()));
  return *slot;
}

KeyboardPresence* KeyboardPresence::create(QQmlEngine*, QJSEngine*) {
  auto* p = &instance();
  QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
  return p;
}

void KeyboardPresence::resetForTesting(bool desktop) { presenceSlot().reset(new KeyboardPresence(desktop)); }

void KeyboardPresence::onKeyDown(int key) {
  if (key < Qt::Key_F1 || key > Qt::Key_F12) return;
  if (!visible_) {
    visible_ = true;
    emit visibleChanged();
  }
  const qint64 now = Clock::nowMs();
  if (!lastWriteMs_ || now - *lastWriteMs_ > kRewriteMs) {
    lastWriteMs_ = now;
    CacheHelper::putString(kSeenKey, QString::number(now));
  }
}

bool KeyboardPresence::eventFilter(QObject* watched, QEvent* event) {
  // Only key events aimed at windows: every key passes through many objects.
  if (event->type() == QEvent::KeyPress && watched->isWindowType())
    onKeyDown(static_cast<QKeyEvent*>(event)->key());
  return false;
}

NavFeedback::NavFeedback() {
  enabled_ = CacheHelper::getDataBool(kEnabledKey).value_or(true);
  showCounts_ = CacheHelper::getDataBool(kCountsKey).value_or(false);
}

NavFeedback& NavFeedback::instance() {
  auto& slot = feedbackSlot();
  if (!slot) slot.reset(new NavFeedback());
  return *slot;
}

NavFeedback* NavFeedback::create(QQmlEngine*, QJSEngine*) {
  auto* p = &instance();
  QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
  return p;
}

void NavFeedback::resetForTesting() { feedbackSlot().reset(new NavFeedback()); }

void NavFeedback::setEnabled(bool v) {
  if (enabled_ != v) {
    enabled_ = v;
    emit enabledChanged();
  }
  CacheHelper::putBool(kEnabledKey, v);
}

void NavFeedback::setShowCounts(bool v) {
  if (showCounts_ != v) {
    showCounts_ = v;
    emit showCountsChanged();
  }
  CacheHelper::putBool(kCountsKey, v);
}

void NavFeedback::tick() {
  if (!enabled_) return;
  const qint64 now = Clock::nowMs();
  if (now - lastMs_ < kMinGapMs) return;
  lastMs_ = now;
  ++clicks_;
  if (playClick()) playClick()();
}

double snapToRows(double maxScrollOffset, double target, double rowExtent) {
  if (rowExtent <= 0) return target;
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
    if (std::abs(o - target) < std::abs(best - target)) best = o;
  }
  if (target < lo - 200 || target > hi + 200) return target;
  return best;
}

}  // namespace vel
