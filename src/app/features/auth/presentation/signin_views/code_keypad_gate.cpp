/*
 * Decides which keypad presses count and how large the keys are. A key area emits the time stamp
 * of the event that pressed it; press() picks the clock for the stamp it is given, asks the
 * debounce, and plays feedback only for an accepted press. The layout functions depend on their
 * arguments alone.
 */
#include "features/auth/presentation/signin_views/code_keypad_gate.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QTouchEvent>

#include "core/time/clock.h"

namespace vel {

bool KeyPressDebounce::accept(const QString& key, qint64 timestampMs, Source source)
{
  if (last_ && last_->source == source) {
    const qint64 since = timestampMs - last_->at;
    // A stamp earlier than the last one says nothing about spacing, so that press is accepted and
    // becomes the new reference.
    if (since >= 0) {
      if (since < kAnyKeyMs) return false;
      // After "5" at 1000, "5" at 1100 is dropped but "6" at 1100 counts; at 1070 both would be
      // dropped.
      if (key == last_->key && since < kSameKeyMs) return false;
    }
  }
  // Dropped presses are not stored, so bounces don't extend the wait: with one key at 0, 100 and
  // 160, the third is measured from 0 and counts.
  last_ = Press{timestampMs, key, source};
  return true;
}

CodeKeypadGate::CodeKeypadGate(QObject* parent) : QObject(parent), startedMs_(Clock::nowMs()) {}

QStringList CodeKeypadGate::rows(bool letters)
{
  if (letters) return {"ABCDEFG", "HJKMNPQ", "RSTUVWX", "YZ23456"};
  return {"123", "456", "789"};
}

QVariantMap CodeKeypadGate::geometry(double width, double height, bool letters)
{
  const double gap = letters ? 8 : 12;
  // Each key gives up one gap: a width of 336 gives letter keys of 40 (56 is 7 × 8) and digit keys
  // of 100 (36 is 3 × 12).
  const double keyWidth = letters ? (width - 56) / 7 : (width - 36) / 3;
  const double keyHeight = letters ? height / 5 - 8 : height / 4 - 12;
  // The letters' next key spans three keys and the two gaps between them.
  const double nextWidth = letters ? keyWidth * 3 + gap * 2 : keyWidth;
  return {{"gap", gap}, {"keyWidth", keyWidth}, {"keyHeight", keyHeight}, {"nextWidth", nextWidth}};
}

bool CodeKeypadGate::press(const QString& key, double eventTimestampMs)
{
  const bool pointer = eventTimestampMs > 0;
  // Stopwatch times count from the gate's construction and have another origin than event stamps,
  // hence the source passed along with them.
  const qint64 at = pointer ? qint64(eventTimestampMs) : Clock::nowMs() - startedMs_;
  if (!debounce_.accept(key, at, pointer ? KeyPressDebounce::Source::pointer : KeyPressDebounce::Source::stopwatch))
    return false;
  // Letters, delete and next all sound as the delete key does.
  const bool digit = key.size() == 1 && key.at(0).isDigit();
  if (feedback_) feedback_->tap(digit ? key : QStringLiteral("del"));
  return true;
}

CodeKeyArea::CodeKeyArea(QQuickItem* parent) : QQuickItem(parent)
{
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptTouchEvents(true);
}

void CodeKeyArea::setDown(bool v)
{
  if (down_ == v) return;
  down_ = v;
  emit downChanged();
}

void CodeKeyArea::mousePressEvent(QMouseEvent* event)
{
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  event->accept();
  setDown(true);
  emit pressedAt(double(event->timestamp()));
}

void CodeKeyArea::mouseReleaseEvent(QMouseEvent* event)
{
  event->accept();
  setDown(false);
}

// When another item takes over the mouse grab no release arrives here, and the key would stay
// down.
void CodeKeyArea::mouseUngrabEvent() { setDown(false); }

void CodeKeyArea::touchEvent(QTouchEvent* event)
{
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  // Accepting the begin event keeps the rest of the touch coming to this item, and keeps Qt from
  // turning it into a mouse press that would be reported a second time.
  event->accept();
  if (event->type() == QEvent::TouchBegin) {
    setDown(true);
    emit pressedAt(double(event->timestamp()));
  } else if (event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel) {
    setDown(false);
  }
}

}  // namespace vel
