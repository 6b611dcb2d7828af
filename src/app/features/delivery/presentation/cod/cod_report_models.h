#pragma once
// What the driver cash and delivery profit pages show, worded for QML: the
// record hand-in dialog, the drivers' cash of a day, one driver's ledger,
// the hand-in audit and the profit by day. Each page model is made by its
// page with the delivery till (`till: DeliveryTill`) and loads at once; the
// rows reach QML as list models, money as minor units with the currency.
#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/delivery/presentation/cod/cod_hand_in_cubit.h"
#include "features/delivery/presentation/cod/cod_report_cubits.h"
#include "features/delivery/presentation/delivery_till.h"

namespace vel {

// The record hand-in dialog of one driver over the opening page's holder:
// pre-filled from the driver's pending attempt, else with what the driver
// owes. It closes with the answer of a recorded hand-in, or with none.
class RecordHandInDialog : public QObject {
  Q_OBJECT
  // The view is RecordHandInDialog.qml.
  QML_NAMED_ELEMENT(HandInDialogModel)
  QML_UNCREATABLE("a report page opens it")
  Q_PROPERTY(QString driverTitle READ driverTitle CONSTANT)
  Q_PROPERTY(double outstanding READ outstanding CONSTANT)
  Q_PROPERTY(QString currency READ currency CONSTANT)
  Q_PROPERTY(QString currencyLabel READ currencyLabel CONSTANT)
  Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
  Q_PROPERTY(QString businessDate READ businessDate CONSTANT)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool retryNotice READ retryNotice NOTIFY changed)
  Q_PROPERTY(bool submitting READ submitting NOTIFY changed)

 public:
  static constexpr int kNoteMaxLength = 500;
  RecordHandInDialog(CodHandInCubit& holder, DriverRef driver, qint64 outstanding, QString currency,
                     std::optional<QString> businessDate, QObject* parent = nullptr);

  QString driverTitle() const;
  double outstanding() const { return double(outstanding_); }
  QString currency() const { return currency_; }
  QString currencyLabel() const;
  QString amount() const { return amount_; }
  void setAmount(const QString& text);
  QString note() const { return note_; }
  void setNote(const QString& text);
  QString businessDate() const { return businessDate_.value_or(QString()); }
  QString error() const;
  bool retryNotice() const;
  bool submitting() const;
  const std::optional<HandInResult>& result() const { return result_; }
  bool isDone() const { return done_; }

  Q_INVOKABLE void confirm();
  Q_INVOKABLE void cancel();

 signals:
  void changed();
  void finished();

 private:
  static QCoro::Task<void> runSubmit(QPointer<RecordHandInDialog> self, QPointer<CodHandInCubit> holder,
                                     HandInRequest request);
  void finish(std::optional<HandInResult> result);

  QPointer<CodHandInCubit> holder_;
  DriverRef driver_;
  qint64 outstanding_ = 0;
  QString currency_;
  std::optional<QString> businessDate_;
  QString amount_;
  QString note_;
  std::optional<QString> error_;
  std::optional<HandInResult> result_;
  bool done_ = false;
};

struct CodDriverRowView {
  QString key;
  qint64 driverId = 0;
  QString driverName;
  QString title;
  QString deliveriesLine;
  bool hasDay = false;
  QString dayLabel;
  double dayOwed = 0;
  double dayHandedIn = 0;
  double owed = 0;
  double handedIn = 0;
  double outstanding = 0;
  bool canHandIn = false;
  bool operator==(const CodDriverRowView&) const = default;
};

// The base of the four page models: the till they take, the phase of the
// body and its message, and the open hand-in dialog.
class ReportPageModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(vel::DeliveryTill* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString currency READ currency NOTIFY changed)
  Q_PROPERTY(vel::RecordHandInDialog* dialog READ dialog NOTIFY dialogChanged)

 public:
  explicit ReportPageModel(QObject* parent = nullptr) : QObject(parent) {}
  // Made by QML, the page starts once all its properties are set.
  void classBegin() override { building_ = true; }
  void componentComplete() override;
  DeliveryTill* till() const { return till_; }
  void setTill(DeliveryTill* till);
  // "loading", "failure", "empty" or "list".
  virtual QString phase() const = 0;
  virtual QString message() const = 0;
  virtual QString currency() const = 0;
  RecordHandInDialog* dialog() const { return dialog_; }

  // The first selectable day of the pickers.
  Q_INVOKABLE static QDate earliestDay() { return QDate(2024, 1, 1); }
  // Now plus one day, or now.
  Q_INVOKABLE static QDate latestDay(bool tomorrow);

 signals:
  void tillChanged();
  void changed();
  void dialogChanged();

 protected:
  virtual void started(DeliveryScreenPorts& ports) = 0;
  // Shows the dialog and completes with its answer; none while one is open.
  QCoro::Task<std::optional<HandInResult>> showHandIn(CodHandInCubit& holder, DriverRef driver, qint64 outstanding,
                                                      QString currency, std::optional<QString> businessDate);
  // The phase of a report that keeps its rows on screen while it reloads
  // (`keepRows`) or shows its spinner instead.
  template <class Row>
  static QString phaseOf(const ReportState<Row>& s, bool keepRows);

 private:
  static QCoro::Task<std::optional<HandInResult>> runDialog(QPointer<ReportPageModel> self,
                                                            RecordHandInDialog* dialog);
  void start();
  QPointer<DeliveryTill> till_;
  QPointer<RecordHandInDialog> dialog_;
  bool building_ = false;
  bool started_ = false;
};

class CodReconciliationModel : public ReportPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString date READ date NOTIFY changed)
  Q_PROPERTY(bool outstandingOnly READ outstandingOnly NOTIFY changed)
  Q_PROPERTY(double owed READ owed NOTIFY changed)
  Q_PROPERTY(double handedIn READ handedIn NOTIFY changed)
  Q_PROPERTY(double outstanding READ outstanding NOTIFY changed)
  Q_PROPERTY(QObject* handIn READ handIn NOTIFY tillChanged)

 public:
  explicit CodReconciliationModel(QObject* parent = nullptr);
  ~CodReconciliationModel() override;
  RowListModel* rows() { return &rows_; }
  const ListModel<CodDriverRowView>& rowViews() const { return rows_; }
  CodDriversCubit* cubit() const { return cubit_.get(); }
  CodHandInCubit* handInHolder() const { return handIn_.get(); }
  QObject* handIn() const { return handIn_.get(); }
  QString phase() const override;
  QString message() const override;
  QString currency() const override;
  QString date() const;
  bool outstandingOnly() const;
  double owed() const;
  double handedIn() const;
  double outstanding() const;

  // The picker opens on the shown day, else today.
  Q_INVOKABLE QDate pickerDay() const;
  Q_INVOKABLE void pickDate(const QDate& day);
  Q_INVOKABLE void setOutstandingOnly(bool only);
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void handInFor(int driverId);

 protected:
  void started(DeliveryScreenPorts& ports) override;

 private:
  void follow();
  static QCoro::Task<void> runHandIn(QPointer<CodReconciliationModel> self, CodDriverSummary row);
  std::unique_ptr<CodDriversCubit> cubit_;
  std::unique_ptr<CodHandInCubit> handIn_;
  ListModel<CodDriverRowView> rows_;
};

struct CodLedgerRowView {
  QString key;
  QString first;
  qint64 codDeliveries = 0;
  double owed = 0;
  double handedIn = 0;
  double difference = 0;
  qint64 settlements = 0;
  double endOfDay = 0;
  bool operator==(const CodLedgerRowView&) const = default;
};

class CodLedgerModel : public ReportPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int driverId READ driverId WRITE setDriverId NOTIFY tillChanged)
  Q_PROPERTY(QString driverName READ driverName WRITE setDriverName NOTIFY tillChanged)
  // The opener's hand-in holder; without one the ledger makes its own.
  Q_PROPERTY(QObject* handIn READ handIn WRITE setHandIn NOTIFY tillChanged)
  Q_PROPERTY(QString title READ title NOTIFY tillChanged)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)
  Q_PROPERTY(bool byShift READ byShift NOTIFY changed)
  Q_PROPERTY(double owed READ owed NOTIFY changed)
  Q_PROPERTY(double handedIn READ handedIn NOTIFY changed)
  Q_PROPERTY(double outstanding READ outstanding NOTIFY changed)
  Q_PROPERTY(bool canHandIn READ canHandIn NOTIFY changed)

 public:
  explicit CodLedgerModel(QObject* parent = nullptr);
  ~CodLedgerModel() override;
  int driverId() const { return int(driverId_); }
  void setDriverId(int id);
  QString driverName() const { return driverName_; }
  void setDriverName(const QString& name);
  QObject* handIn() const { return given_ ? static_cast<QObject*>(given_.data()) : own_.get(); }
  void setHandIn(QObject* holder);
  // The holder hand-ins go through: the given one, else the ledger's own.
  CodHandInCubit* handInHolder();
  QString title() const;
  RowListModel* rows() { return &rows_; }
  const ListModel<CodLedgerRowView>& rowViews() const { return rows_; }
  CodDriverLedgerCubit* cubit() const { return cubit_.get(); }
  QString phase() const override;
  QString message() const override;
  QString currency() const override;
  bool byShift() const;
  double owed() const;
  double handedIn() const;
  double outstanding() const;
  bool canHandIn() const;

  Q_INVOKABLE void chooseByShift(bool byShift);
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void handInNow();

  // "#" and the shift's id (or "—"), its opening time, and open or closed.
  static QString shiftLabel(const CodLedgerRow& row);

 protected:
  void started(DeliveryScreenPorts& ports) override;

 private:
  void follow();
  static QCoro::Task<void> runHandIn(QPointer<CodLedgerModel> self, qint64 outstanding, QString currency);
  qint64 driverId_ = 0;
  QString driverName_;
  QPointer<CodHandInCubit> given_;
  std::unique_ptr<CodHandInCubit> own_;
  std::shared_ptr<DeliveryRepository> repository_;
  std::unique_ptr<CodDriverLedgerCubit> cubit_;
  ListModel<CodLedgerRowView> rows_;
};

struct CodAuditRowView {
  QString key;
  QString recorder;
  QString recordedAt;
  QString businessDate;
  QString driver;
  double amount = 0;
  double before = 0;
  double after = 0;
  QString currency;
  QString note;
  bool operator==(const CodAuditRowView&) const = default;
};

class CodAuditModel : public ReportPageModel {
  Q_OBJECT
  QML_ELEMENT
  // 0 or less: every driver.
  Q_PROPERTY(int driverId READ driverId WRITE setDriverId NOTIFY tillChanged)
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)

 public:
  explicit CodAuditModel(QObject* parent = nullptr);
  ~CodAuditModel() override;
  int driverId() const { return int(driverId_); }
  void setDriverId(int id);
  RowListModel* rows() { return &rows_; }
  const ListModel<CodAuditRowView>& rowViews() const { return rows_; }
  CodAuditCubit* cubit() const { return cubit_.get(); }
  QString phase() const override;
  QString message() const override;
  QString currency() const override;
  QString rangeText() const;

  Q_INVOKABLE QDate pickerFrom() const;
  Q_INVOKABLE QDate pickerTo() const;
  Q_INVOKABLE void pickRange(const QDate& from, const QDate& to);
  Q_INVOKABLE void refresh();

 protected:
  void started(DeliveryScreenPorts& ports) override;

 private:
  void follow();
  qint64 driverId_ = 0;
  std::unique_ptr<CodAuditCubit> cubit_;
  ListModel<CodAuditRowView> rows_;
};

struct DeliveryProfitRowView {
  QString key;
  QString date;
  qint64 deliveries = 0;
  double fees = 0;
  double earnings = 0;
  double paid = 0;
  double net = 0;
  bool operator==(const DeliveryProfitRowView&) const = default;
};

class DeliveryProfitModel : public ReportPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::RowListModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString rangeText READ rangeText NOTIFY changed)
  Q_PROPERTY(int deliveries READ deliveries NOTIFY changed)
  Q_PROPERTY(double fees READ fees NOTIFY changed)
  Q_PROPERTY(double earnings READ earnings NOTIFY changed)
  Q_PROPERTY(double paid READ paid NOTIFY changed)
  Q_PROPERTY(double net READ net NOTIFY changed)

 public:
  explicit DeliveryProfitModel(QObject* parent = nullptr);
  ~DeliveryProfitModel() override;
  RowListModel* rows() { return &rows_; }
  const ListModel<DeliveryProfitRowView>& rowViews() const { return rows_; }
  DeliveryProfitCubit* cubit() const { return cubit_.get(); }
  QString phase() const override;
  QString message() const override;
  QString currency() const override;
  QString rangeText() const;
  int deliveries() const;
  double fees() const;
  double earnings() const;
  double paid() const;
  double net() const;

  Q_INVOKABLE QDate pickerFrom() const;
  Q_INVOKABLE QDate pickerTo() const;
  Q_INVOKABLE void pickRange(const QDate& from, const QDate& to);
  Q_INVOKABLE void refresh();

 protected:
  void started(DeliveryScreenPorts& ports) override;

 private:
  void follow();
  std::unique_ptr<DeliveryProfitCubit> cubit_;
  ListModel<DeliveryProfitRowView> rows_;
};

}  // namespace vel
