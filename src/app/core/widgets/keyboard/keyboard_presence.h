#pragma once
// Whether key hints are worth showing (a hardware keyboard's function keys
// were seen), and the short click on category and letter moves.
#include <QtCore/QObject>
#include <QtCore/QList>

#include <optional>

namespace vel {

class CacheHelper;

// The composition root makes the till's one of each (QML: KeyboardPresence,
// NavFeedback) before the preferences are open, so both read their
// preference at first use. Both keep it in the store they are given, which
// outlives them.
class KeyboardPresence : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

 public:
  static inline const QString kSeenKey = QStringLiteral("pos_fkey_seen_ms_v1");
  static constexpr qint64 kFreshMs = 30LL * 24 * 3600 * 1000;
  static constexpr qint64 kRewriteMs = 3600LL * 1000;

  // On a desktop the hints always show; elsewhere once a function key was
  // seen in the last 30 days. Watches the application's key presses.
  explicit KeyboardPresence(CacheHelper& prefs, bool desktop = onDesktop(), QObject* parent = nullptr);
  // This build runs on a desktop platform.
  static bool onDesktop();

  bool visible() const;
  // A key-down of `key` (Qt::Key); F1..F12 make hints visible. Never consumes.
  void onKeyDown(int key);
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void visibleChanged();

 private:
  void load() const;

  CacheHelper& prefs_;
  bool desktop_ = false;
  mutable bool loaded_ = false;
  mutable bool visible_ = false;
  std::optional<qint64> lastWriteMs_;
};

// How the navigation click is played (the till's sounds).
class NavClickSound {
 public:
  virtual ~NavClickSound() = default;
  virtual void playClick() = 0;
};

class NavFeedback : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
  Q_PROPERTY(bool showCounts READ showCounts WRITE setShowCounts NOTIFY showCountsChanged)

 public:
  static inline const QString kEnabledKey = QStringLiteral("pos_nav_feedback_v1");
  static inline const QString kCountsKey = QStringLiteral("pos_show_product_counts_v1");
  static constexpr qint64 kMinGapMs = 40;

  // `sound` outlives it.
  NavFeedback(CacheHelper& prefs, NavClickSound& sound, QObject* parent = nullptr);

  bool enabled() const;
  bool showCounts() const;
  void setEnabled(bool v);
  void setShowCounts(bool v);
  // The click: at most one every 40 ms while enabled.
  Q_INVOKABLE void tick();
  // The platform's "reduce motion" wish; false when it does not say.
  Q_INVOKABLE bool reduceMotion() const { return false; }

  int clicks() const { return clicks_; }

 signals:
  void enabledChanged();
  void showCountsChanged();

 private:
  void load() const;

  CacheHelper& prefs_;
  NavClickSound& sound_;
  mutable bool loaded_ = false;
  mutable bool enabled_ = true;
  mutable bool showCounts_ = false;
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
