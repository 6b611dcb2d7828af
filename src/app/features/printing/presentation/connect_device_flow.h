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

#include <memory>
#include <optional>
#include <set>

#include "core/state/list_model.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/scan/scan_models.h"
#include "features/printing/tools/hardware_tester.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PrintStationController;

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

  QCoro::Task<void> chooseKind(ConnectKind kind);
  QCoro::Task<void> saveAndTest();
  QCoro::Task<void> submitManual(QString text);

  int step() const { return step_; }
  std::optional<ConnectKind> kind() const { return kind_; }
  QString kindName() const;
  bool busy() const { return busy_; }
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
  bool open_ = true;
  // The result line: its text key, the keys of its argument texts, and the
  // key of a note after it ("savedPending" is the publish queue's).
  struct Outcome {
    bool ok = false;
    QString key;
    QStringList argKeys;
    std::optional<QString> note;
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
};

}  // namespace vel
