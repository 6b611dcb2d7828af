#pragma once
// The till's sounds. Small form: init completes at once; players and the
// sound preferences arrive with the sound service. The composition root
// makes the one of the running till and hands it to every part that plays a
// sound; a QObject so that a part outliving its root can hold it weakly.
#include <QtCore/QObject>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PosSoundService : public QObject {
  Q_OBJECT
 public:
  explicit PosSoundService(QObject* parent = nullptr) : QObject(parent) {}
  QCoro::Task<void> init();
  // The key click of the navigation keys. Until the players arrive it is
  // only counted.
  void playClick() { ++clicks_; }
  int clicksPlayed() const { return clicks_; }
  // The sound of a line added to the cart; counted like the click.
  void playCartAdd() { ++cartAdds_; }
  int cartAddsPlayed() const { return cartAdds_; }
  // A placed order, and a failed load the cashier should notice.
  void playOrderPlaced() { ++ordersPlaced_; }
  int ordersPlacedPlayed() const { return ordersPlaced_; }
  void playErrorToast() { ++errorToasts_; }
  int errorToastsPlayed() const { return errorToasts_; }
  // The short tick after a receipt printed; counted like the click.
  void playInvoicePrinted() { ++invoicesPrinted_; }
  int invoicePrintedPlayed() const { return invoicesPrinted_; }
  // A scan that found its product, and one that did not; counted like the click.
  void playScanHit() { ++scanHits_; }
  int scanHitsPlayed() const { return scanHits_; }
  void playScanMiss() { ++scanMisses_; }
  int scanMissesPlayed() const { return scanMisses_; }
  // The short tap of a table picked on the floor; counted like the click.
  void playTableSelect() { ++tableSelects_; }
  int tableSelectsPlayed() const { return tableSelects_; }
  // The new-order alarm, which rings until it is acknowledged; starting it
  // while it rings does nothing. Counted like the click.
  void startNewOrderAlarm()
  {
    if (alarmRinging_) return;
    alarmRinging_ = true;
    ++alarmsStarted_;
  }
  void stopNewOrderAlarm() { alarmRinging_ = false; }
  bool newOrderAlarmRinging() const { return alarmRinging_; }
  int newOrderAlarmsStarted() const { return alarmsStarted_; }
  // Stops the repeating online-order alert (played at once and once more
  // four seconds later unless acknowledged); counted like the click.
  void acknowledgeOnlineOrder() { ++onlineOrderAcks_; }
  int onlineOrdersAcknowledged() const { return onlineOrderAcks_; }

 private:
  int clicks_ = 0;
  int cartAdds_ = 0;
  int ordersPlaced_ = 0;
  int errorToasts_ = 0;
  int invoicesPrinted_ = 0;
  int scanHits_ = 0;
  int scanMisses_ = 0;
  int tableSelects_ = 0;
  bool alarmRinging_ = false;
  int alarmsStarted_ = 0;
  int onlineOrderAcks_ = 0;
};

}  // namespace vel
