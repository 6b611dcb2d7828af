#pragma once
// The devices hub's state while its page is open: one check at a time of
// the equipment, the paired screens and the devices waiting for approval
// (and a quiet one every 30 s), the rows it shows, and what its buttons do:
// quick tests, the fix of a broken device, per-device and page settings,
// the connect wizard and the approval of a waiting device. QML makes it
// with the till's ports: DevicesHubModel { ports: DevicesHubPorts }.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/async/async_notifier.h"
#include "core/state/list_model.h"
#include "features/printing/presentation/devices_hub_ports.h"
#include "features/printing/presentation/devices_hub_rows.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;
class PrinterDrawerModel;
class ScannerTestCard;

// One row as the page draws it.
struct HubRowView {
  QString id;
  QString icon;
  bool chefHat = false;
  QString title;
  QString subtitle;
  QString word;
  QString tone;
  QString quickLabel;  // empty: no quick test
  bool advanced = false;
  bool busy = false;
  bool hasResult = false;
  bool resultOk = false;
  QString resultText;
  QString cause;
  bool publishPending = false;
  bool canReplace = false;
  bool operator==(const HubRowView&) const = default;
};

class HubRowsModel final : public ListModel<HubRowView> {
  Q_OBJECT

 public:
  explicit HubRowsModel(QObject* parent = nullptr);
};

class DevicesHubModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::DevicesHubPorts* ports READ ports WRITE setPorts NOTIFY portsChanged)
  Q_PROPERTY(QObject* brokenRows READ brokenRows CONSTANT)
  Q_PROPERTY(QObject* otherRows READ otherRows CONSTANT)
  Q_PROPERTY(bool checking READ checking NOTIFY changed)
  Q_PROPERTY(bool spinning READ spinning NOTIFY changed)
  Q_PROPERTY(bool firstCheckDone READ firstCheckDone NOTIFY changed)
  Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
  Q_PROPERTY(QString headerIcon READ headerIcon NOTIFY changed)
  Q_PROPERTY(QString headerTone READ headerTone NOTIFY changed)
  Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)
  Q_PROPERTY(QString headerLine READ headerLine NOTIFY changed)
  Q_PROPERTY(bool showOtherCaption READ showOtherCaption NOTIFY changed)
  Q_PROPERTY(bool showEmpty READ showEmpty NOTIFY changed)
  Q_PROPERTY(bool canApprove READ canApprove NOTIFY changed)
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
  Q_PROPERTY(QString pendingTitle READ pendingTitle NOTIFY changed)
  Q_PROPERTY(QString pendingMore READ pendingMore NOTIFY changed)
  Q_PROPERTY(bool pendingBusy READ pendingBusy NOTIFY changed)
  Q_PROPERTY(QString pendingError READ pendingError NOTIFY changed)
  Q_PROPERTY(bool advancedOpen READ advancedOpen NOTIFY changed)
  Q_PROPERTY(bool scaleEnabled READ scaleEnabled NOTIFY changed)
  // The card terminal row: the store's setting in the UI language, and
  // whether a terminal is on.
  Q_PROPERTY(QString terminalValue READ terminalValue NOTIFY changed)
  Q_PROPERTY(bool terminalOn READ terminalOn NOTIFY changed)
  // Whether the kitchen's devices are the branch's: the kitchen screens'
  // LAN card shows.
  Q_PROPERTY(bool kitchenShown READ kitchenShown NOTIFY changed)
  Q_PROPERTY(QObject* scannerCard READ scannerCardObject NOTIFY changed)
  Q_PROPERTY(QObject* printerDrawer READ printerDrawerObject NOTIFY changed)

 public:
  static constexpr qint64 kQuietCheckMs = 30'000;
  static constexpr qint64 kRefindMs = 20'000;

  explicit DevicesHubModel(QObject* parent = nullptr);
  ~DevicesHubModel() override;

  DevicesHubPorts* ports() const { return ports_; }
  // The first ports start the first check and the quiet checks.
  void setPorts(DevicesHubPorts* ports);

  QObject* brokenRows() { return &broken_; }
  QObject* otherRows() { return &other_; }
  bool checking() const { return checking_; }
  bool spinning() const { return checking_ && !quietRun_; }
  bool firstCheckDone() const { return firstCheckDone_; }
  // "Checking…", then "Last check HH:mm" in Latin digits.
  QString footerText() const;
  QString headerIcon() const { return header_.icon; }
  QString headerTone() const { return hubToneName(header_.tone); }
  QString headerTitle() const { return header_.title; }
  QString headerLine() const { return header_.line; }
  bool showOtherCaption() const { return broken_.rowCount() > 0 && other_.rowCount() > 0; }
  bool showEmpty() const { return rows_.empty() && !checking_; }
  bool canApprove() const;
  int pendingCount() const { return int(pending_.size()); }
  QString pendingTitle() const;
  QString pendingMore() const;
  bool pendingBusy() const { return pendingBusy_; }
  QString pendingError() const { return pendingError_.value_or(QString()); }
  bool advancedOpen() const { return advancedOpen_; }
  bool scaleEnabled() const;
  QString terminalValue() const;
  bool terminalOn() const;
  bool kitchenShown() const;
  QObject* scannerCardObject() const;
  QObject* printerDrawerObject() const;
  PrinterDrawerModel* printerDrawer() const { return drawer_.get(); }

  const std::vector<HubRow>& rows() const { return rows_; }
  const QList<PairedDisplay>& displays() const { return displays_; }
  const QList<PendingDevice>& pending() const { return pending_; }
  std::optional<std::pair<bool, QString>> result(const QString& id) const;
  bool busy(const QString& id) const { return busy_.contains(id); }
  bool drawerTryOther() const { return drawerTryOther_; }
  std::optional<QDateTime> lastCheck() const { return lastCheck_; }

  // A check; nothing while one runs. A quiet one shows no spinner.
  // After a change: waits for a check that is already running, which may
  // have read the devices before the change, and then checks again.
  QCoro::Task<void> runCheck(bool quiet = false);
  QCoro::Task<void> runQuickTest(QString id);
  QCoro::Task<void> runFix(QString id);
  QCoro::Task<void> runAdvanced(QString id);
  QCoro::Task<void> runPageAdvanced();
  // The printer's drawer until it closes; the hub checks again after it.
  QCoro::Task<void> showPrinterDrawer(PrinterProfile profile);
  QCoro::Task<void> runConnect(QString kind, std::optional<PrinterProfile> replacing);
  QCoro::Task<void> runDecide(bool approve);

  // A tap while a check runs adds nothing: the running one answers it.
  Q_INVOKABLE void check()
  {
    if (!checking_) runCheck(false);
  }
  Q_INVOKABLE void quickTest(const QString& id) { runQuickTest(id); }
  Q_INVOKABLE void fix(const QString& id) { runFix(id); }
  Q_INVOKABLE void advanced(const QString& id) { runAdvanced(id); }
  Q_INVOKABLE void pageAdvanced() { runPageAdvanced(); }
  Q_INVOKABLE void connectDevice(const QString& kind = QString()) { runConnect(kind, std::nullopt); }
  // "Connect a replacement" for a printer row.
  Q_INVOKABLE void replace(const QString& id);
  Q_INVOKABLE void decide(bool approve) { runDecide(approve); }
  Q_INVOKABLE void closeScannerTest();
  Q_INVOKABLE void closePrinterDrawer();
  Q_INVOKABLE void closeAdvanced();
  // The advanced sheet's entries; each closes the sheet first.
  Q_INVOKABLE void openReceiptLayout();
  Q_INVOKABLE void addPrinterByAddress();
  Q_INVOKABLE void openCardTerminal();
  Q_INVOKABLE void openScaleSettings();

 signals:
  void portsChanged();
  void changed();

 private:
  void rebuild();
  const HubRow* rowOf(const QString& id) const;
  QCoro::Task<bool> ownerGate(const char* titleKey);
  static QString hubWord(bool arabic, const char* key, const QStringList& args = {});

  QPointer<DevicesHubPorts> ports_;
  HubRowsModel broken_;
  HubRowsModel other_;
  std::vector<HubRow> rows_;
  HubHeader header_;
  QList<PairedDisplay> displays_;
  QList<PendingDevice> pending_;
  bool checking_ = false;
  // Asks for a check, and the asks the last finished check answered.
  quint64 checksAsked_ = 0;
  quint64 checksAnswered_ = 0;
  AsyncNotifier checkDone_;
  bool quietRun_ = false;
  bool firstCheckDone_ = false;
  std::optional<QDateTime> lastCheck_;
  QSet<QString> busy_;
  // A result line's words, kept as their key so that a change of language
  // words the line again.
  struct ResultWords {
    bool ok = false;
    QString key;
    // Named arguments: worded in the UI's language; none: Arabic or English.
    std::optional<QHash<QString, QString>> named;
  };
  QHash<QString, ResultWords> results_;
  bool drawerTryOther_ = false;
  bool pendingBusy_ = false;
  std::optional<QString> pendingError_;
  bool advancedOpen_ = false;
  std::unique_ptr<ClockTimer> timer_;
  std::unique_ptr<ScannerTestCard> scanner_;
  std::unique_ptr<PrinterDrawerModel> drawer_;
  QString scannerRow_;
  bool scannerPassed_ = false;
};

}  // namespace vel
