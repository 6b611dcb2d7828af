#pragma once
// What the navigation's quick sound button shows and does over the till's
// quick mute: a tap mutes for ten minutes or turns the sound back on, a long
// press mutes for good after a manager's approval (or, muted for good,
// turns the sound on), and the button follows the countdown and the
// dashboard's remote unmute.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/time/clock.h"
#include "features/sounds/pos_quick_mute.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// The manager approval muting for good asks for (the settings' manager
// gate). The root gives the till's one (QML: QuickMuteGate).
class QuickMuteGate : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // True when a manager approved.
  virtual QCoro::Task<bool> requireManager(QString titleAr, QString titleEn) = 0;
};

// Whole seconds left until `untilMs` as minutes ":" two-digit seconds
// (9:05), never below 0:00.
QString quickMuteCountdown(qint64 untilMs, qint64 nowMs);

class QuickSoundModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* mute READ muteObject WRITE setMuteObject NOTIFY changed)
  Q_PROPERTY(QObject* gate READ gateObject WRITE setGateObject NOTIFY changed)
  Q_PROPERTY(bool muted READ muted NOTIFY changed)
  Q_PROPERTY(bool mutedForGood READ mutedForGood NOTIFY changed)
  // "mute_forever", "bell" (a timed mute) or "speaker".
  Q_PROPERTY(QString icon READ icon NOTIFY changed)
  Q_PROPERTY(int iconSize READ iconSize NOTIFY changed)
  Q_PROPERTY(QString subLabel READ subLabel NOTIFY changed)
  Q_PROPERTY(QString label READ label NOTIFY changed)
  Q_PROPERTY(QString hint READ hint NOTIFY changed)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
  // "Sound on" under the speaker after a remote unmute; empty otherwise.
  Q_PROPERTY(QString noteText READ noteText NOTIFY changed)
  Q_PROPERTY(bool ticking READ ticking NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  explicit QuickSoundModel(QObject* parent = nullptr);

  QObject* muteObject() const { return mute_; }
  void setMuteObject(QObject* mute);
  QObject* gateObject() const { return gate_; }
  void setGateObject(QObject* gate);

  bool muted() const { return mute_ && mute_->isMuted(); }
  bool mutedForGood() const { return mute_ && mute_->isForever(); }
  bool timed() const { return mute_ && !mute_->isForever() && mute_->untilMs() && muted(); }
  QString icon() const;
  int iconSize() const { return subLabel().isEmpty() && noteText().isEmpty() ? 24 : 20; }
  QString subLabel() const;
  QString label() const;
  QString hint() const;
  QString tooltip() const { return label() + QStringLiteral(" · ") + hint(); }
  QString noteText() const;
  bool ticking() const { return ticker_.isActive(); }
  bool busy() const { return busy_; }

  Q_INVOKABLE void tap();
  Q_INVOKABLE void longPress();
  QCoro::Task<void> runLongPress();

 signals:
  void changed();
  // A new remote unmute arrived: the view opens its tooltip for 4 s.
  void noteArrived();

 private:
  void muteChanged();
  void syncTicker();

  QPointer<PosQuickMute> mute_;
  QPointer<QuickMuteGate> gate_;
  QMetaObject::Connection muteConnection_;
  ClockTimer ticker_;
  std::optional<qint64> noteShown_;
  bool busy_ = false;
};

}  // namespace vel
