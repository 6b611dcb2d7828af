#pragma once
// One saved printer's drawer while it is open: what is wrong in one line,
// the unresolved and the pending prints, the diagnosis as its steps come,
// and the printer's settings with what their buttons do. Each action runs
// once at a time, and a result that comes back after the drawer closed
// still finishes its store writes but changes nothing on the page. The
// devices hub makes one per opening with the till's ports and its re-check.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/state/list_model.h"
#include "features/printing/presentation/printer_drawer_ports.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct DrawerStepRow {
  int index = 0;
  QString outcome;  // pass, fail, warn, info
  QString title;
  QString detail;
  bool operator==(const DrawerStepRow&) const = default;
};

struct DrawerPendingRow {
  QString id;
  QString title;
  QString since;
  bool retrying = false;
  bool operator==(const DrawerPendingRow&) const = default;
};

class DrawerStepsModel final : public ListModel<DrawerStepRow> {
  Q_OBJECT
 public:
  explicit DrawerStepsModel(QObject* parent = nullptr);
};

class DrawerPendingModel final : public ListModel<DrawerPendingRow> {
  Q_OBJECT
 public:
  explicit DrawerPendingModel(QObject* parent = nullptr);
};

class PrinterDrawerModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool open READ isOpen NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString addressLabel READ addressLabel NOTIFY changed)
  Q_PROPERTY(bool network READ network NOTIFY changed)
  Q_PROPERTY(bool tspl READ tspl NOTIFY changed)
  Q_PROPERTY(QString role READ role NOTIFY changed)
  Q_PROPERTY(QString language READ language NOTIFY changed)
  Q_PROPERTY(QString paper READ paper NOTIFY changed)
  Q_PROPERTY(QString labelSize READ labelSize NOTIFY changed)
  Q_PROPERTY(bool labelFlip READ labelFlip NOTIFY changed)
  Q_PROPERTY(int labelDpi READ labelDpi NOTIFY changed)
  Q_PROPERTY(bool labelImageMode READ labelImageMode NOTIFY changed)
  Q_PROPERTY(QString hostText READ hostText NOTIFY fieldsChanged)
  Q_PROPERTY(QString portText READ portText NOTIFY fieldsChanged)
  Q_PROPERTY(QString problem READ problem NOTIFY changed)
  Q_PROPERTY(bool failing READ failing NOTIFY changed)
  Q_PROPERTY(QString queueLine READ queueLine NOTIFY changed)
  Q_PROPERTY(QObject* steps READ stepsObject CONSTANT)
  Q_PROPERTY(QObject* pending READ pendingObject CONSTANT)
  Q_PROPERTY(bool diagnosing READ diagnosing NOTIFY changed)
  Q_PROPERTY(bool testing READ testing NOTIFY changed)
  Q_PROPERTY(int copies READ copies NOTIFY changed)
  Q_PROPERTY(bool detectingLanguage READ detectingLanguage NOTIFY changed)
  Q_PROPERTY(QString languageLine READ languageLine NOTIFY changed)
  Q_PROPERTY(bool detectingDpi READ detectingDpi NOTIFY changed)
  Q_PROPERTY(QString dpiNote READ dpiNote NOTIFY changed)
  Q_PROPERTY(bool calibrating READ calibrating NOTIFY changed)
  Q_PROPERTY(QString calibrateNote READ calibrateNote NOTIFY changed)
  Q_PROPERTY(bool calibrateOk READ calibrateOk NOTIFY changed)
  Q_PROPERTY(bool askingStatus READ askingStatus NOTIFY changed)
  Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY changed)
  Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
  Q_PROPERTY(QString statusTone READ statusTone NOTIFY changed)
  Q_PROPERTY(bool statusCalibrate READ statusCalibrate NOTIFY changed)
  Q_PROPERTY(bool testingLabel READ testingLabel NOTIFY changed)
  Q_PROPERTY(bool hasTestLabelResult READ hasTestLabelResult NOTIFY changed)
  Q_PROPERTY(bool testLabelOk READ testLabelOk NOTIFY changed)
  Q_PROPERTY(QString testLabelText READ testLabelText NOTIFY changed)

 public:
  // `onChanged` runs after every saved change and the removal: the hub's
  // re-check.
  PrinterDrawerModel(PrinterDrawerPorts& ports, PrinterProfile profile, std::function<void()> onChanged,
                     QObject* parent = nullptr);
  ~PrinterDrawerModel() override;

  // The opening: a diagnosis, the ledger's count and the stored copies.
  void start();

  bool isOpen() const { return open_; }
  const PrinterProfile& profile() const { return p_; }
  QString name() const { return p_.name; }
  QString addressLabel() const { return p_.addressLabel(); }
  bool network() const { return p_.transport == PrinterTransport::network; }
  bool tspl() const { return p_.isTspl(); }
  QString role() const { return printerRoleName(p_.role); }
  QString language() const { return printerLanguageName(p_.language); }
  QString paper() const { return printerPaperSizeName(p_.paperSize); }
  // The label stock's template name; anything unknown is 40×30 gap stock.
  QString labelSize() const;
  bool labelFlip() const { return p_.labelFlip; }
  int labelDpi() const { return p_.labelDpi; }
  bool labelImageMode() const { return p_.labelImageMode; }
  QString hostText() const { return host_; }
  QString portText() const { return port_; }
  QString problem() const;
  bool failing() const;
  QString queueLine() const;
  QObject* stepsObject() { return &stepRows_; }
  QObject* pendingObject() { return &pendingRows_; }
  const std::vector<DiagStep>& stepList() const { return steps_; }
  bool diagnosing() const { return diagnosing_; }
  bool testing() const { return testing_; }
  int unresolvedJobs() const { return unresolved_; }
  int copies() const { return copies_; }
  bool detectingLanguage() const { return detectingLanguage_; }
  // The detection's note; else, off the network on automatic, the hint
  // that only a network printer can be asked.
  QString languageLine() const;
  bool detectingDpi() const { return detectingDpi_; }
  QString dpiNote() const { return dpiNote_.value_or(QString()); }
  bool calibrating() const { return calibrating_; }
  QString calibrateNote() const { return calibrateNote_.value_or(QString()); }
  bool calibrateOk() const { return calibrateOk_; }
  bool askingStatus() const { return askingStatus_; }
  bool hasStatus() const { return status_.has_value(); }
  const std::optional<DrawerLabelStatus>& lastStatus() const { return status_; }
  QString statusText() const;
  // ok, bad or muted.
  QString statusTone() const;
  // The last status asks for a calibration (no paper, or jammed) rather
  // than another look.
  bool statusCalibrate() const;
  bool testingLabel() const { return testingLabel_; }
  bool hasTestLabelResult() const { return testLabelResult_.has_value(); }
  bool testLabelOk() const { return testLabelResult_ && testLabelResult_->first; }
  QString testLabelText() const { return testLabelResult_ ? testLabelResult_->second : QString(); }
  bool retrying(const QString& id) const { return retrying_.contains(id); }

  QCoro::Task<void> runDiagnose();
  QCoro::Task<void> runTestPrint();
  QCoro::Task<void> runAskStatus();
  QCoro::Task<void> runDetectLanguage();
  QCoro::Task<void> runDetectDpi();
  QCoro::Task<void> runCalibrate();
  QCoro::Task<void> runTestLabel();
  QCoro::Task<void> runSave(PrinterProfile profile);
  QCoro::Task<void> runSetLanguage(PrinterLanguage language);
  QCoro::Task<void> runSubmitHost(QString text);
  QCoro::Task<void> runSubmitPort(QString text);
  QCoro::Task<void> runRemove();
  QCoro::Task<void> runRetry(QString id);

  Q_INVOKABLE void close();
  Q_INVOKABLE void recheck() { runDiagnose(); }
  Q_INVOKABLE void testPage() { runTestPrint(); }
  Q_INVOKABLE void askStatus() { runAskStatus(); }
  Q_INVOKABLE void detectLanguage() { runDetectLanguage(); }
  Q_INVOKABLE void detectDpi() { runDetectDpi(); }
  Q_INVOKABLE void calibrate() { runCalibrate(); }
  Q_INVOKABLE void testLabel() { runTestLabel(); }
  Q_INVOKABLE bool roleEnabled(const QString& role) const;
  Q_INVOKABLE void chooseRole(const QString& role);
  Q_INVOKABLE void chooseLanguage(const QString& language);
  Q_INVOKABLE void chooseLabelSize(const QString& templateName);
  Q_INVOKABLE void setLabelFlip(bool on);
  Q_INVOKABLE void chooseDpi(int dpi);
  Q_INVOKABLE void setImageMode(bool on);
  Q_INVOKABLE void choosePaper(const QString& paper);
  Q_INVOKABLE void saveCopies(int copies);
  Q_INVOKABLE void submitHost(const QString& text) { runSubmitHost(text); }
  Q_INVOKABLE void submitPort(const QString& text) { runSubmitPort(text); }
  Q_INVOKABLE void remove() { runRemove(); }
  Q_INVOKABLE void openReceiptLayout();
  Q_INVOKABLE void retry(const QString& id) { runRetry(id); }
  // A text of the label screens' table (resolution, picture mode).
  Q_INVOKABLE QString labelWord(const QString& key) const;
  // A diagnosis step's texts in the UI's language.
  static QString stepTitle(const DiagStep& step);
  static QString stepDetail(const DiagStep& step);

 signals:
  void changed();
  void fieldsChanged();
  void closed();

 private:
  void touch();
  void rebuildSteps();
  void rebuildPending();
  void refillFields();
  void runChanged();

  QPointer<PrinterDrawerPorts> ports_;
  PrinterProfile p_;
  std::function<void()> onChanged_;
  bool open_ = true;
  QString host_;
  QString port_;
  std::vector<DiagStep> steps_;
  // Each diagnosis' steps go to that run only; a later run starts afresh.
  int diagnosisRun_ = 0;
  bool diagnosing_ = false;
  bool testing_ = false;
  int unresolved_ = 0;
  int copies_ = 1;
  bool detectingLanguage_ = false;
  std::optional<QString> languageNote_;
  bool detectingDpi_ = false;
  std::optional<QString> dpiNote_;
  bool calibrating_ = false;
  std::optional<QString> calibrateNote_;
  bool calibrateOk_ = false;
  bool askingStatus_ = false;
  std::optional<DrawerLabelStatus> status_;
  bool testingLabel_ = false;
  std::optional<std::pair<bool, QString>> testLabelResult_;
  bool removing_ = false;
  QSet<QString> retrying_;
  DrawerStepsModel stepRows_;
  DrawerPendingModel pendingRows_;
};

}  // namespace vel
