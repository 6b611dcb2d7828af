#pragma once
// What the devices hub asks of the till: the equipment registry, the
// branch's screens and waiting devices, the device tests, the parts of a
// printer fix, the manager's PIN, and the pages and dialogs it opens.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/scanner/scanner_settings.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/peripheral_status.h"
#include "features/printing/scan/pending_device.h"
#include "features/printing/scan/printer_diagnosis_service.h"
#include "features/printing/scan/printer_discovery_service.h"
#include "features/printing/scan/store_display_service.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/presentation/printer_drawer_ports.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class DevicesHubPorts : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The registry's lines as last published (statusesChanged on each).
  virtual std::vector<PeripheralStatus> statuses() = 0;
  // New lines; `force` waits for a refresh already running.
  virtual QCoro::Task<void> refreshStatuses(bool force) = 0;
  virtual QCoro::Task<QList<PairedDisplay>> listDisplays() = 0;
  virtual QCoro::Task<QList<PendingDevice>> pendingDevices() = 0;
  virtual bool canApprove() = 0;
  virtual QCoro::Task<std::optional<QString>> decide(PendingDevice device, bool approve,
                                                     std::optional<QString> approverId, bool arabic) = 0;
  virtual bool showKitchenSend() = 0;
  virtual bool scaleEnabled() = 0;
  // A person added a cash drawer (the wizard's drawer step saved its
  // printer); else the drawer is the receipt printer's part, no device of
  // its own.
  virtual bool drawerAdded() = 0;
  virtual bool signedIn() = 0;
  // A manager's PIN (the settings' gate); false when refused or dismissed.
  virtual QCoro::Task<bool> managerGate(QString titleAr, QString titleEn, QString detailAr = {},
                                        QString detailEn = {}) = 0;
  virtual std::optional<QString> lastApproverId() = 0;
  // Profile ids still waiting to reach the dashboard (publishPendingChanged).
  virtual QSet<QString> publishPending() = 0;

  virtual QCoro::Task<HwTestResult> testPrint(PrinterProfile profile) = 0;
  virtual QCoro::Task<HwTestResult> testDrawer(bool otherWay) = 0;
  virtual QCoro::Task<HwTestResult> testScale() = 0;
  virtual QCoro::Task<HwTestResult> testKds() = 0;
  virtual ScannerSettings scannerSettings() = 0;
  virtual void markScan() = 0;

  virtual QCoro::Task<DiagReport> diagnose(PrinterProfile profile) = 0;
  virtual QCoro::Task<std::optional<DiscoveredDevice>> refind(PrinterProfile profile) = 0;
  // The saved profile moved to where `found` answers; none when unchanged.
  virtual QCoro::Task<std::optional<PrinterProfile>> moveToFound(DiscoveredDevice found, PrinterProfile saved) = 0;
  virtual std::optional<QString> activeProfileId() = 0;
  virtual QCoro::Task<void> applyProfile(PrinterProfile profile) = 0;
  virtual QCoro::Task<void> refreshKitchen() = 0;
  virtual QCoro::Task<void> startScale() = 0;

  virtual QCoro::Task<bool> confirmRemoveScreen(QString name) = 0;
  virtual QCoro::Task<bool> removeDisplay(QString id) = 0;
  // The connect wizard at `kind` ("" for the kind picker); true when it
  // saved or paired something.
  virtual QCoro::Task<bool> connectDevice(QString kind, std::optional<PrinterProfile> replacing) = 0;
  virtual QCoro::Task<void> openScaleSettings() = 0;
  virtual void openReceiptLayout() = 0;
  virtual void notice(QString text) = 0;
  // What a printer's drawer asks of the till.
  virtual PrinterDrawerPorts& drawerPorts() = 0;
  // The card terminal row: the store's terminal setting in the UI language,
  // whether a terminal is on (cardTerminalChanged on each change), and its
  // settings panel.
  virtual QString cardTerminalValue() = 0;
  virtual bool cardTerminalOn() = 0;
  virtual void openCardTerminal() = 0;

 signals:
  void statusesChanged();
  void publishPendingChanged();
  void cardTerminalChanged();
};

}  // namespace vel
