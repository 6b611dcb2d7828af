#pragma once
// The till's sounds: short effects (taps, scans, orders, payments, the
// printed receipt, errors) on three players under a master switch, three
// category switches, a print switch and a volume, all silenced by the quick
// mute; and the two repeating alerts of incoming orders, which only the
// new-order switch and the quick mute silence. The composition root makes
// the one of the running till and hands it to every part that plays a
// sound; a QObject so that a part outliving its root can hold it weakly.
//
// Every sound is counted when it is asked for, heard or not (tests read the
// counts); what is heard is what reaches the platform's players.
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>

#include <memory>
#include <optional>

#include "features/sounds/pos_sound_prefs.h"
#include "features/sounds/repeat_alert_controller.h"
#include "features/sounds/sound_output.h"
#include "features/sounds/sound_rate_limiter.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class PinTones;
class PosQuickMute;

enum class PosSoundCategory { taps, orders, alerts };

struct PosSoundParts {
  CacheHelper& prefs;
  SoundOutput& audio;
  PosQuickMute& quickMute;
  PinTones& pinTones;
  // The folder of the seven WAVs ("tap_click.wav", …), read once at start.
  QString assetFolder;
};

class PosSoundService : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kErrorSoundGapMs = 3'000;
  static constexpr qint64 kAlarmPeriodMs = 6'000;
  static constexpr int kAlarmMaxRepeats = 300;
  static constexpr qint64 kOnlineAlertPeriodMs = 4'000;
  static constexpr int kOnlineAlertMaxRepeats = 1;

  // Everything in `parts` outlives it.
  explicit PosSoundService(PosSoundParts parts, QObject* parent = nullptr);
  ~PosSoundService() override;

  // Reads the switches and the volume, restores the quick mute, then makes
  // the players and prepares the PIN tones. A failed player set-up leaves
  // the service not ready: every sound is then skipped.
  QCoro::Task<void> init();
  bool ready() const { return ready_; }

  // The navigation keys' click (taps).
  void playClick();
  int clicksPlayed() const { return clicks_; }
  // A line added to the cart (taps).
  void playCartAdd();
  int cartAddsPlayed() const { return cartAdds_; }
  // A placed order (orders), and a failed load the cashier should notice
  // (alerts; at most one every 3 s).
  void playOrderPlaced();
  int ordersPlacedPlayed() const { return ordersPlaced_; }
  void playErrorToast();
  int errorToastsPlayed() const { return errorToasts_; }
  // The short tick after a receipt printed: the master and print switches,
  // no category.
  void playInvoicePrinted();
  int invoicePrintedPlayed() const { return invoicesPrinted_; }
  // A scan that found its product (taps), and one that did not (alerts).
  void playScanHit();
  int scanHitsPlayed() const { return scanHits_; }
  void playScanMiss();
  int scanMissesPlayed() const { return scanMisses_; }
  // A table picked on the floor (taps).
  void playTableSelect();
  int tableSelectsPlayed() const { return tableSelects_; }
  // A customer who arrived for a pick-up (alerts).
  void playCustomerArrived();
  // A payment's end (orders on success, alerts on failure).
  void playPaymentSuccess();
  void playPaymentFailed();
  // Whatever the switches and the quick mute say.
  void playTestSound();

  // The new-order alarm: rings at once and every 6 s, at most 300 more
  // times, until stopped. Starting it while it rings does nothing.
  void startNewOrderAlarm();
  void stopNewOrderAlarm();
  bool newOrderAlarmRinging() const { return alarm_ && alarm_->running(); }
  int newOrderAlarmsStarted() const { return alarmsStarted_; }
  // The online-order alert: rings at once and once more 4 s later unless
  // acknowledged; a new one replaces one still running.
  void notifyNewOnlineOrder();
  void acknowledgeOnlineOrder();
  bool onlineOrderAlertRinging() const { return onlineAlert_ && onlineAlert_->running(); }
  int onlineOrdersAcknowledged() const { return onlineOrderAcks_; }

  bool masterEnabled() const { return master_; }
  bool categoryEnabled(PosSoundCategory category) const;
  bool printEnabled() const { return print_; }
  bool newOrderChimeEnabled() const { return newOrderChime_; }
  double volume() const { return volume_; }
  bool quickMuted() const;

  // Each changes the value at once and stores it (the future of the write).
  QFuture<bool> setMasterEnabled(bool on);
  QFuture<bool> setCategoryEnabled(PosSoundCategory category, bool on);
  QFuture<bool> setPrintEnabled(bool on);
  // Off first stops both ringing alerts.
  QFuture<bool> setNewOrderChimeEnabled(bool on);
  QFuture<bool> setVolume(double volume);

 private:
  struct Slot {
    std::unique_ptr<SoundPlayer> player;
    QString source;
  };
  void initPlayers();
  bool categoryAllowed(PosSoundCategory category) const;
  void play(Slot& slot, const QString& asset);
  void ringAlert();
  bool canRingAlerts() const;
  QFuture<bool> store(const QString& key, bool on);

  PosSoundParts parts_;
  bool master_ = true;
  bool taps_ = true;
  bool orders_ = true;
  bool alerts_ = true;
  bool print_ = true;
  bool newOrderChime_ = true;
  double volume_ = PosSoundPrefs::kDefaultVolume;
  bool started_ = false;
  bool ready_ = false;
  QHash<QString, QByteArray> assets_;
  Slot tap_;
  Slot order_;
  Slot alert_;
  std::optional<SoundRateLimiter> errorToastLimiter_;
  std::unique_ptr<RepeatAlertController> alarm_;
  std::unique_ptr<RepeatAlertController> onlineAlert_;

  int clicks_ = 0;
  int cartAdds_ = 0;
  int ordersPlaced_ = 0;
  int errorToasts_ = 0;
  int invoicesPrinted_ = 0;
  int scanHits_ = 0;
  int scanMisses_ = 0;
  int tableSelects_ = 0;
  int alarmsStarted_ = 0;
  int onlineOrderAcks_ = 0;
};

}  // namespace vel
