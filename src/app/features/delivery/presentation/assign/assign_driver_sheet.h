#pragma once
// The assign-driver sheet's view state over its DriverAssignmentCubit: the
// two driver sections, the search, the offer to the platform's pool, and
// the payment block that stops a delivery whose online payment has not gone
// through, with its switch to cash on delivery. The delivery screens' till
// (DeliveryTill) makes one per opening and awaits its end; QML shows it.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/delivery/presentation/assign/driver_assignment_cubit.h"

namespace vel {

class DeliveryScreenPorts;

struct AssignSheetArgs {
  bool allowOffer = false;
  QString currency = QStringLiteral("SAR");
  QString deliveryId;  // the delivery's uuid
  std::optional<DeliveryOrder> row;
  std::function<void(const DeliveryOrder&)> onConverted;
};

// One line of the driver list: a section title or a driver.
struct DriverListRow {
  QString key;
  bool section = false;
  QString title;     // the section's, or the driver's name ("#" + id without one)
  QString details;   // availability · active deliveries · vehicle
  QString owes;      // "" when the driver owes nothing
  bool atCapacity = false;
  bool direct = false;
  bool assignEnabled = false;
  bool assigning = false;
  qint64 driverId = 0;
  bool operator==(const DriverListRow&) const = default;
};

// The amount a switch to cash on delivery collects: the delivery's cash
// amount from 1 minor unit, else its order's total, read left to right
// inside any text.
QString codSwitchAmountText(const DeliveryOrder& delivery);

class AssignDriverSheet : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the delivery till makes one per opening")
  Q_PROPERTY(vel::RowListModel* drivers READ drivers CONSTANT)
  Q_PROPERTY(QString listPhase READ listPhase NOTIFY changed)
  Q_PROPERTY(QString listMessage READ listMessage NOTIFY changed)
  Q_PROPERTY(bool listRetry READ listRetry NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool offerInFlight READ offerInFlight NOTIFY changed)
  Q_PROPERTY(bool allowOffer READ allowOffer CONSTANT)
  Q_PROPERTY(QString paymentBox READ paymentBox NOTIFY changed)
  Q_PROPERTY(QString paymentText READ paymentText NOTIFY changed)
  Q_PROPERTY(bool showSwitch READ showSwitch NOTIFY changed)
  Q_PROPERTY(bool switchEnabled READ switchEnabled NOTIFY changed)
  Q_PROPERTY(QString switchReason READ switchReason NOTIFY changed)
  Q_PROPERTY(bool converting READ converting NOTIFY changed)
  Q_PROPERTY(QString convertError READ convertError NOTIFY changed)
  Q_PROPERTY(bool isFinished READ isFinished NOTIFY finished)
  Q_PROPERTY(QQuickItem* noticeContext READ noticeContext WRITE setNoticeContext NOTIFY noticeContextChanged)

 public:
  // `ports` outlives the sheet.
  AssignDriverSheet(DeliveryScreenPorts& ports, AssignSheetArgs args, QObject* parent = nullptr);
  ~AssignDriverSheet() override;

  DriverAssignmentCubit& cubit() { return *cubit_; }
  RowListModel* drivers() { return &rows_; }
  const ListModel<DriverListRow>& driverRows() const { return rows_; }
  QString listPhase() const;
  QString listMessage() const;
  bool listRetry() const { return listPhase() == u"failure"; }
  bool busy() const { return cubit_->state().busy; }
  bool offerInFlight() const { return busy() && !cubit_->state().assigningDriverId; }
  bool allowOffer() const { return args_.allowOffer; }
  QString paymentBox() const;
  QString paymentText() const;
  bool showSwitch() const;
  bool switchEnabled() const { return showSwitch() && switchReason().isEmpty() && !converting_; }
  QString switchReason() const;
  bool converting() const { return converting_; }
  QString convertError() const { return convertError_.value_or(QString()); }
  QQuickItem* noticeContext() const { return noticeContext_; }
  void setNoticeContext(QQuickItem* item);
  const std::optional<QString>& paymentCode() const { return paymentCode_; }
  const std::optional<DeliveryOrder>& row() const { return row_; }
  // What the sheet closed with: the delivery after an assignment or offer.
  const std::optional<DeliveryOrder>& result() const { return result_; }
  bool isFinished() const { return finished_; }

  // The search field's submit; typing alone asks nothing.
  Q_INVOKABLE void search(const QString& text);
  Q_INVOKABLE void retry();
  Q_INVOKABLE void assign(qint64 driverId);
  Q_INVOKABLE void sendOffer();
  // "Later" or dismissed: closes with nothing.
  Q_INVOKABLE void later();
  Q_INVOKABLE void convertToCod();

 signals:
  void changed();
  void noticeContextChanged();
  void finished();

 private:
  void follow();
  void showRows();
  void finish(std::optional<DeliveryOrder> result);
  static QCoro::Task<void> runConvert(QPointer<AssignDriverSheet> self, DeliveryScreenPorts* ports);

  DeliveryScreenPorts& ports_;
  AssignSheetArgs args_;
  std::unique_ptr<DriverAssignmentCubit> cubit_;
  ListModel<DriverListRow> rows_;
  QPointer<QQuickItem> noticeContext_;
  std::optional<QString> paymentCode_;
  std::optional<DeliveryOrder> row_;
  bool converting_ = false;
  std::optional<QString> convertDone_;
  std::optional<QString> convertError_;
  std::optional<DeliveryOrder> result_;
  bool finished_ = false;
};

}  // namespace vel
