#pragma once
// Whether key hints are worth showing (a hardware keyboard's function keys
// were seen), and the short click on category and letter moves.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace vel {

class KeyboardPresence : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

 public:
  static inline const QString kSeenKey = QStringLiteral("pos_fkey_seen_ms_v1");
  static constexpr qint64 kFreshMs = 30LL * 24 * 3600 * 1000;
  static constexpr qint64 kRewriteMs = 3600LL * 1000;

  static KeyboardPresence& instance();
  static KeyboardPresence* create(QQmlEngine*, QJSEngine*);

  bool visible() const { return visible_; }
  // A key-down of `key` (Qt::Key); F1..F12 make hints visible. Never consumes.
  void onKeyDown(int key);
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Tests: rebuild as on a desktop (always visible) or not.
  static void resetForTesting(bool desktop);

 signals:
  void visibleChanged();

 private:
  explicit KeyboardPresence(bool desktop);
  bool visible_ = false;
  std::optional<qint64> lastWriteMs_;
};

class NavFeedback : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
  Q_PROPERTY(bool showCounts READ showCounts WRITE setShowCounts NOTIFY showCountsChanged)

 public:
  static inline const QString kEnabledKey = QStringLiteral("pos_nav_feedback_v1");
  static inline const QString kCountsKey = QStringLiteral("pos_show_product_counts_v1");
  static constexpr qint64 kMinGapMs = 40;

  static NavFeedback& instance();
  static NavFeedback* create(QQmlEngine*, QJSEngine*);

  bool enabled() const { return enabled_; }
  bool showCounts() const { return showCounts_; }
  void setEnabled(bool v);
  void setShowCounts(bool v);
  // The click: at most one every 40 ms while enabled.
  Q_INVOKABLE void tick();
  // The platform's "reduce motion" wish; false when it does not say.
  Q_INVOKABLE bool reduceMotion() const { return false; }

  int clicks() const { return clicks_; }
  // How a click is played (the platform's haptic + click sound); tests count.
  static void setPlayClick(std::function<void()> fn) { playClickSlot() = std::move(fn); }
  static const std::function<void()>& playClick() { return playClickSlot(); }
  static std::function<void()>& playClickSlot() {
    static std::function<void()> fn;
    return fn;
  }
  static void resetForTesting();

 signals:
  void enabledChanged();
  void showCountsChanged();

 private:
  NavFeedback();
  bool enabled_ = true;
  bool showCounts_ = false;
  qint64 lastMs_ = 0;
  int clicks_ = 0;
};

// The offset a row-snapping scroll settles at.
double snapToRows(double maxScrollOffset, double target, double rowExtent);
// The offset a chip strip settles at: `chipOffsets` are the offsets at which
// each laid-out chip's leading edge meets the viewport's (leading inset
// already taken off).
double chipSnap(double minOffset, double maxOffset, const QList<double>& chipOffsets, double target);

}  // namespace vel
