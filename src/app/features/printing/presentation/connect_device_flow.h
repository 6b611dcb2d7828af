#pragma once
// The connect-device wizard: pick the kind of device, find and set up the
// device (for a printer: pick it from the scan, learn whether it speaks
// TSPL, choose what it prints, or type its address), then test it and
// confirm. The view draws this state and calls its actions; the dialog
// closes with whether anything was saved.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/state/list_model.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/scan_models.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scanner/scanner_settings.h"
#include "core/time/clock.h"
#include "features/printing/presentation/scanner_test_card.h"
#include "features/printing/scan/store_display_service.h"
#include "features/printing/tools/hardware_tester.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PrintStationController;
class ScaleDiagnosis;
class ScaleService;

enum class ConnectKind { printer, drawer, scanner, scale, customerDisplay, orderBoard, payment };

// What the wizard asks of the till.
class ConnectDevicePorts {
 public:
  virtual ~ConnectDevicePorts() = default;
  virtual std::shared_ptr<PrintStationController> makeStation() = 0;
  virtual QCoro::Task<QList<PrinterProfile>> loadProfiles() = 0;
  virtual std::optional<QString> activeProfileId() = 0;
  // Whether a TCP connection to host:port opens within `ms`.
  virtual QCoro::Task<bool> connects(QString host, int port, qint64 ms) = 0;
  virtual QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile profile) = 0;
  virtual QCoro::Task<HwTestResult> testPrint(PrinterProfile profile) = 0;
  // The kind tiles' conditions.
  virtual bool kitchenOrTables() = 0;
  virtual bool scaleEnabled() = 0;
  virtual bool signedIn() = 0;
  virtual bool showKitchenSend() = 0;
  // The scale step: the till's scale, its diagnosis, the device test's
  // weight read, and the manual scale settings (done when they close).
  virtual ScaleService& scaleService() = 0;
  virtual ScaleDiagnosis& scaleDiagnosis() = 0;
  virtual QCoro::Task<HwTestResult> testScale() = 0;
  virtual QCoro::Task<void> openScaleSettings() = 0;
  // The drawer step: the printers that can drive the drawer, the one saved
  // for it (none: the receipt printer) and the device test's drawer pulse.
  virtual QCoro::Task<QList<PrinterProfile>> drawerCandidates() = 0;
  virtual std::optional<QString> drawerPrinterId() = 0;
  virtual void saveDrawerPrinterId(std::optional<QString> id) = 0;
  virtual QCoro::Task<HwTestResult> testDrawer(bool otherWay) = 0;
  // The store's scanner settings, read afresh.
  virtual ScannerSettings scannerSettings() = 0;
  // A passed test scan counts as the scanner's last scan in the device lines.
  virtual void markScan() = 0;
  // Screen pairing: the branch's displays (empty on any failure), a pairing
  // code (throws DisplayPairError), and the address of the page a display
  // opens to type it.
  virtual QCoro::Task<QList<PairedDisplay>> listDisplays() = 0;
  virtual QCoro::Task<DisplayPairCode> pairCode(QString type) = 0;
  virtual QString displayPageAddress() = 0;
};

struct ConnectDrawerChip {
  QString key, label;
  bool selected = false;
  bool operator==(const ConnectDrawerChip&) const = default;
};

struct ConnectKindTile {
  QString kind, title, subtitle, icon;
  bool byCode = false;
  bool operator==(const ConnectKindTile&) const = default;
};

struct ConnectCandidateRow {
  QString key, name, detail;
  bool lan = true;
  bool selected = false;
  bool rtl = false;
  bool operator==(const ConnectCandidateRow&) const = default;
};

struct ConnectRoleOption {
  QString role, label, line;
  bool chosen = false;
  bool operator==(const ConnectRoleOption&) const = default;
};

class ConnectDeviceFlow : public QObject, public std::enable_shared_from_this<ConnectDeviceFlow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the till")
  Q_PROPERTY(int step READ step NOTIFY stateChanged)
  Q_PROPERTY(QString kind READ kindName NOTIFY stateChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  // While a settings page the wizard opened is shown, the wizard steps aside.
  Q_PROPERTY(bool awayOnPage READ awayOnPage NOTIFY stateChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged)
  Q_PROPERTY(bool resultOk READ resultOk NOTIFY stateChanged)
  Q_PROPERTY(QString resultText READ resultText NOTIFY stateChanged)
  Q_PROPERTY(bool looking READ looking NOTIFY stateChanged)
  Q_PROPERTY(QString searchTitle READ searchTitle NOTIFY stateChanged)
  Q_PROPERTY(QString searchSubtitle READ searchSubtitle NOTIFY stateChanged)
  Q_PROPERTY(bool howToExpanded READ howToExpanded NOTIFY stateChanged)
  Q_PROPERTY(QObject* kinds READ kinds CONSTANT)
  Q_PROPERTY(QObject* candidates READ candidates CONSTANT)
  Q_PROPERTY(QObject* roles READ roles CONSTANT)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY stateChanged)
  Q_PROPERTY(QString role READ roleName NOTIFY stateChanged)
  Q_PROPERTY(bool receiptDownWarning READ receiptDownWarning NOTIFY stateChanged)
  Q_PROPERTY(bool receiptModeWarning READ receiptModeWarning NOTIFY stateChanged)
  Q_PROPERTY(bool manualOpen READ manualOpen NOTIFY stateChanged)
  Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY stateChanged)
  Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY stateChanged)
  Q_PROPERTY(bool askSlip READ askSlip NOTIFY stateChanged)
  Q_PROPERTY(QString testSubtitle READ testSubtitle NOTIFY stateChanged)
  Q_PROPERTY(bool anythingChanged READ anythingChanged NOTIFY stateChanged)
  Q_PROPERTY(QString scaleFix READ scaleFixName NOTIFY stateChanged)
  Q_PROPERTY(QString scaleStatus READ scaleStatus NOTIFY stateChanged)
  Q_PROPERTY(bool scaleConfigured READ scaleConfigured NOTIFY stateChanged)
  Q_PROPERTY(QObject* drawerChips READ drawerChips CONSTANT)
  Q_PROPERTY(bool drawerReady READ drawerReady NOTIFY stateChanged)
  Q_PROPERTY(bool drawerTryOther READ drawerTryOther NOTIFY stateChanged)
  Q_PROPERTY(QObject* scannerCard READ scannerCard NOTIFY stateChanged)
  Q_PROPERTY(QString pairCode READ pairCodeText NOTIFY stateChanged)
  Q_PROPERTY(bool pairExpired READ pairExpired NOTIFY stateChanged)
  Q_PROPERTY(QString pairRemaining READ pairRemaining NOTIFY stateChanged)
  Q_PROPERTY(QString pairError READ pairErrorText NOTIFY stateChanged)
  Q_PROPERTY(bool paired READ isPaired NOTIFY stateChanged)
  Q_PROPERTY(QString pairedName READ pairedName NOTIFY stateChanged)
  Q_PROPERTY(QString displayAddress READ displayAddress NOTIFY stateChanged)

 public:
  static constexpr qint64 kReceiptProbeMs = 1'200;
  static constexpr qint64 kLanguageProbeMs = 12'000;

  enum class Role { receipt, kitchen, both, label };

  // `ports` outlives the flow.
  ConnectDeviceFlow(ConnectDevicePorts& ports, std::optional<ConnectKind> start = std::nullopt,
                    std::optional<PrinterProfile> replacing = std::nullopt);
  ~ConnectDeviceFlow() override;

  // Runs the start kind, when there is one (after the flow is held by a
  // shared pointer).
  void begin();

  Q_INVOKABLE void choose(const QString& kind);
  Q_INVOKABLE void back();
  Q_INVOKABLE void close();
  Q_INVOKABLE void selectCandidate(const QString& key);
  Q_INVOKABLE void chooseRole(const QString& role);
  Q_INVOKABLE void rescan();
  Q_INVOKABLE void openManual();
  Q_INVOKABLE void addManual(const QString& text);
  Q_INVOKABLE void primary();
  Q_INVOKABLE void answerSlip(bool cameOut);
  // The scale step's buttons: "probe" and "retry" detect, "settings" opens
  // the manual settings, "read" reads the weight.
  Q_INVOKABLE void scaleAction(const QString& fix);
  // A text of the scale step's table.
  Q_INVOKABLE QString scaleText(const QString& key) const;
  // The drawer step: "" picks the receipt printer.
  Q_INVOKABLE void pickDrawerPrinter(const QString& id);
  Q_INVOKABLE void testDrawer(bool otherWay);
  // A new pairing code for the screen being paired.
  Q_INVOKABLE void newPairCode();

  QCoro::Task<void> chooseKind(ConnectKind kind);
  QCoro::Task<void> saveAndTest();
  QCoro::Task<void> submitManual(QString text);
  QCoro::Task<void> autoProbeScale();
  QCoro::Task<void> runScaleTest();
  QCoro::Task<void> openScaleSettings();
  QCoro::Task<void> pickDrawer(std::optional<QString> id);
  QCoro::Task<void> runDrawerTest(bool otherWay);
  QCoro::Task<void> startPairing(QString type);
  QCoro::Task<void> checkPaired(QString type);

  static constexpr qint64 kPairTickMs = 1'000;
  static constexpr qint64 kPairPollMs = 3'000;

  enum class ScaleFix { probe, retry, settings, read };
  // Best first: the detection keeps the best of the ports' findings.
  static int findingRank(ScaleFinding finding);

  int step() const { return step_; }
  std::optional<ConnectKind> kind() const { return kind_; }
  QString kindName() const;
  bool busy() const { return busy_; }
  bool awayOnPage() const { return awayOnPage_; }
  bool hasResult() const { return result_.has_value(); }
  bool resultOk() const { return result_ && result_->ok; }
  // In the current language, so a language switch rewords it.
  QString resultText() const;
  bool looking() const;
  QString searchTitle() const;
  QString searchSubtitle() const;
  bool howToExpanded() const { return candidateFindings().isEmpty() && !looking(); }
  QObject* kinds() { return &kinds_; }
  QObject* candidates() { return &candidates_; }
  QObject* roles() { return &roles_; }
  bool hasSelection() const { return selected_.has_value(); }
  QString roleName() const;
  std::optional<Role> chosenRole() const { return role_; }
  bool receiptDownWarning() const { return receipt_.has_value() && receiptDown_; }
  bool receiptModeWarning() const;
  bool manualOpen() const { return manualOpen_; }
  QString primaryLabel() const;
  bool primaryEnabled() const;
  bool askSlip() const { return resultOk() && !confirmed_ && kind_ == ConnectKind::printer && step_ == 3; }
  QString testSubtitle() const;
  bool anythingChanged() const { return changed_; }
  bool isOpen() const { return open_; }
  const std::optional<PrinterProfile>& receiptPrinter() const { return receipt_; }
  bool receiptDown() const { return receiptDown_; }
  std::shared_ptr<PrintStationController> station() const { return station_; }
  std::optional<ScaleFix> currentScaleFix() const { return scaleFix_; }
  QString scaleFixName() const;
  QString scaleStatus() const { return scaleStatus_.value_or(QString()); }
  bool scaleConfigured() const;
  QObject* drawerChips() { return &drawerChips_; }
  // A receipt printer or a drawer candidate is known.
  bool drawerReady() const { return receipt_.has_value() || !drawerCandidates_.isEmpty(); }
  bool drawerTryOther() const { return drawerTryOther_; }
  const std::optional<QString>& drawerSelection() const { return drawerSelection_; }
  ScannerTestCard* scannerCard() const { return scannerCard_.get(); }
  // The code as "123 456", empty before one came.
  QString pairCodeText() const;
  bool pairExpired() const;
  // The time the code has left as "mm:ss".
  QString pairRemaining() const;
  QString pairErrorText() const;
  const std::optional<QString>& pairErrorReason() const { return pairError_; }
  bool isPaired() const { return paired_.has_value(); }
  QString pairedName() const { return paired_ ? paired_->name : QString(); }
  const std::optional<PairedDisplay>& pairedDisplay() const { return paired_; }
  QString displayAddress() const;
  bool pairTicking() const { return pairTick_.isActive(); }
  bool pairPolling() const { return pairPoll_.isActive(); }

  // The printers offered: POS findings that can be reached.
  QList<ScanFinding> candidateFindings() const;
  // The name a finding is shown by: its model, else its name unless that is
  // a bare IPv4 address.
  static QString candidateName(const ScanFinding& f);
  bool isLabelPrinter(const ScanFinding& f) const;
  std::optional<PrinterLanguage> languageOf(const ScanFinding& f) const;
  static std::set<PrinterRole> rolesFor(std::optional<Role> role);

 signals:
  void stateChanged();
  void closed(bool changed);

 private:
  void redraw();
  QCoro::Task<void> loadReceipt();
  QCoro::Task<void> startPrinterScan();
  QCoro::Task<void> loadDrawer();
  void fillDrawerChips();
  QCoro::Task<void> probeLanguage(ScanFinding f);
  std::optional<ScanFinding> selectedFinding() const;
  QList<ConnectKindTile> kindTiles() const;

  ConnectDevicePorts& ports_;
  std::optional<ConnectKind> start_;
  std::optional<PrinterProfile> replacing_;
  int step_ = 1;
  std::optional<ConnectKind> kind_;
  bool changed_ = false;
  bool busy_ = false;
  bool awayOnPage_ = false;
  bool open_ = true;
  // The result line: its text key, the keys of its argument texts, and the
  // key of a note after it ("savedPending" is the publish queue's).
  struct Outcome {
    bool ok = false;
    QString key;
    QStringList argKeys;
    std::optional<QString> note;
    // A result worded by the step itself, in the current language.
    std::function<QString()> compose;
  };
  std::optional<Outcome> result_;
  std::shared_ptr<PrintStationController> station_;
  QMetaObject::Connection stationLink_;
  std::optional<QString> selected_;
  std::optional<Role> role_;
  std::optional<PrinterProfile> receipt_;
  bool receiptDown_ = false;
  QHash<QString, std::optional<PrinterLanguage>> languages_;
  QSet<QString> identifying_;
  bool manualOpen_ = false;
  bool confirmed_ = false;
  ListModel<ConnectKindTile> kinds_;
  ListModel<ConnectCandidateRow> candidates_;
  ListModel<ConnectRoleOption> roles_;
  std::optional<ScaleFix> scaleFix_;
  std::optional<QString> scaleStatus_;
  QList<PrinterProfile> drawerCandidates_;
  std::optional<QString> drawerSelection_;
  bool drawerTryOther_ = false;
  ListModel<ConnectDrawerChip> drawerChips_;
  std::unique_ptr<ScannerTestCard> scannerCard_;
  void stopPairing();
  QString pairType() const;
  std::optional<DisplayPairCode> pairCode_;
  std::optional<QString> pairError_;
  std::optional<PairedDisplay> paired_;
  QSet<QString> knownDisplays_;
  // Each pairing start: answers of an earlier one are dropped.
  int pairingRun_ = 0;
  ClockTimer pairTick_;
  ClockTimer pairPoll_;
};

}  // namespace vel
