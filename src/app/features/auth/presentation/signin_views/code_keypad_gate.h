#pragma once
// The sign-in code keypad's rules that are not layout: which presses count
// (a bouncy touch screen reports one touch as two) and the key geometry.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

#include "features/auth/presentation/pin_pad_feedback.h"

namespace vel {

// Drops a press that follows the previous accepted one too closely: under
// 80 ms for any key, under 150 ms for the same key. Presses are compared only
// with a previous press timed by the same clock (pointer events carry their
// own time stamps; presses from assistive technology use a stopwatch).
class KeyPressDebounce {
 public:
  enum class Source { pointer, stopwatch };
  static constexpr qint64 kAnyKeyMs = 80;
  static constexpr qint64 kSameKeyMs = 150;

  bool accept(const QString& key, qint64 timestampMs, Source source);
  void reset() { last_.reset(); }

 private:
  struct Press {
    qint64 at;
    QString key;
    Source source;
  };
  std::optional<Press> last_;
};

// One keypad's press filter and layout numbers, for the QML keypad.
class CodeKeypadGate : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's key feedback (PinPadFeedback in QML); a gate without one
  // counts presses in silence.
  Q_PROPERTY(vel::PinPadFeedback* feedback READ feedback WRITE setFeedback)

 public:
  explicit CodeKeypadGate(QObject* parent = nullptr);

  PinPadFeedback* feedback() const { return feedback_; }
  void setFeedback(PinPadFeedback* feedback) { feedback_ = feedback; }

  // The rows of a layout: letters mode ends with "7", "8", "9", "del",
  // "next"; digit mode ends with "next", "0", "del".
  Q_INVOKABLE static QStringList rows(bool letters);
  // {gap, keyWidth, keyHeight, nextWidth} for the given box.
  Q_INVOKABLE static QVariantMap geometry(double width, double height, bool letters);

  // A press of `key`; `eventTimestampMs` is the pointer event's own time
  // stamp (0 or less: none, the stopwatch times it). True when it counts;
  // a counted press also plays the key feedback.
  Q_INVOKABLE bool press(const QString& key, double eventTimestampMs = 0);

 private:
  qint64 startedMs_;
  KeyPressDebounce debounce_;
  // The root's; a gate that outlives it plays nothing.
  QPointer<PinPadFeedback> feedback_;
};

// A key's touch surface: reports the press itself (not the release) with the
// event's time stamp, so the keypad reacts at the first touch.
class CodeKeyArea : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool down READ down NOTIFY downChanged)

 public:
  explicit CodeKeyArea(QQuickItem* parent = nullptr);
  bool down() const { return down_; }

 signals:
  void pressedAt(double timestampMs);
  void downChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void touchEvent(QTouchEvent* event) override;

 private:
  void setDown(bool v);
  bool down_ = false;
};

}  // namespace vel
