#pragma once
// The cash drawer on the drawer port of a receipt printer. It picks the
// printer that drives the drawer and the connector pin, sends the pulse
// over the path that suits that printer (its own short TCP connection to a
// LAN printer, reading the drawer sensor before and after; a raw document
// to a system queue; or the printer service's own link), and keeps a log of
// the last 50 pulses.
//
// Pulses never overlap: each kick waits for the one before it, whatever
// became of it. Every wait runs on vel::Clock. kick() never fails.
#include <QtCore/QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "core/async/async_lane.h"
#include "features/printing/models/drawer_kick.h"
#include "features/printing/models/printer_profile.h"

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class LanPrintRoute;
class TcpLink;
class WindowsPrintRouter;

struct CashDrawerPrefKeys {
  static inline const QString printerId = QStringLiteral("cash_drawer_printer_id_v1");
  static inline const QString pins = QStringLiteral("cash_drawer_pins_v1");
  static inline const QString log = QStringLiteral("cash_drawer_log_v1");
};

// What the payment completion asks of the drawer after a cash sale: whether
// the till opens it by itself, and the pulse ("cash_sale"). The root passes
// its drawer service.
class CashDrawerKicker {
 public:
  virtual ~CashDrawerKicker() = default;
  // The printer service's auto_open_drawer_on_cash_v1: yes when unset.
  virtual bool autoOpenOnCash() = 0;
  // Never fails.
  virtual QCoro::Task<DrawerKick> kick(QString source, std::optional<DrawerPin> pin = std::nullopt,
                                       bool readStatus = false) = 0;
};

class CashDrawerService final : public CashDrawerKicker {
 public:
  static constexpr int kMaxLog = 50;
  static constexpr qint64 kConnectMs = 3'000;
  static constexpr qint64 kAttemptMs = 4'000;
  static constexpr qint64 kPulseFlushMs = 4'000;
  static constexpr qint64 kQueryFlushMs = 2'000;
  static constexpr qint64 kReplyMs = 900;
  static constexpr qint64 kSettleMs = 450;
  static inline const QString kJobName = QStringLiteral("Velmora drawer");
  // The source labels of the callers.
  static inline const QString kCashSale = QStringLiteral("cash_sale");
  static inline const QString kHardwareTest = QStringLiteral("hardware_hub_test");

  // `prefs` keeps the drawer printer, the pins and the log, and outlives
  // the service.
  CashDrawerService(CacheHelper& prefs, std::shared_ptr<BluetoothPosPrinterService> printer,
                    std::shared_ptr<WindowsPrintRouter> router, std::shared_ptr<LanPrintRoute> lan);
  ~CashDrawerService() override;
  CashDrawerService(const CashDrawerService&) = delete;
  CashDrawerService& operator=(const CashDrawerService&) = delete;

  bool autoOpenOnCash() override;
  // Never fails: a pulse that could not be sent answers sent = false.
  QCoro::Task<DrawerKick> kick(QString source, std::optional<DrawerPin> pin = std::nullopt,
                               bool readStatus = false) override;

  QCoro::Task<std::optional<PrinterProfile>> target();
  QCoro::Task<QList<PrinterProfile>> candidates();

  std::optional<QString> loadPrinterId() const;
  void savePrinterId(const std::optional<QString>& id);
  DrawerPin loadPin(const std::optional<QString>& profileId) const;
  void savePin(const std::optional<QString>& profileId, DrawerPin pin);

  // The own LAN pulse: the drawer state read before and after it (unknown
  // unless both readings are valid). Throws on a failed connect or write.
  static QCoro::Task<DrawerOpenState> kickLan(QString host, int port, std::optional<QString> source, DrawerPin pin,
                                             bool readStatus);

 private:
  QCoro::Task<DrawerKick> kickOnce(QString source, std::optional<DrawerPin> pin, bool readStatus);
  // The state when the pulse went out; throws when it did not, with
  // `windowsDriver` set for an office queue.
  QCoro::Task<DrawerOpenState> send(std::optional<PrinterProfile> drawer, DrawerPin pin, bool readStatus,
                                    bool* windowsDriver);
  QCoro::Task<void> sendRaw(QString queue, DrawerPin pin, bool* windowsDriver);
  void log(const QString& source, const std::optional<PrinterProfile>& drawer, const DrawerKick& outcome);

  CacheHelper& prefs_;
  std::shared_ptr<BluetoothPosPrinterService> printer_;
  std::shared_ptr<WindowsPrintRouter> router_;
  std::shared_ptr<LanPrintRoute> lan_;
  // One pulse at a time, in the order asked.
  AsyncLane pulses_;
};

}  // namespace vel
