#pragma once
// The petty-cash dialog: cash put into the drawer (pay in) or taken out of
// it (pay out) during a shift, with the movements already booked and their
// totals. A pay-out the back end refuses for want of a manager is retried in
// the same flow with a manager's approval. One form key is held per opening
// (the same movement saved again sends the same key), and the approved
// retry keeps its own key while its answer is unknown, so a lost answer
// retried books the movement once.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "features/shift/domain/dialog_idempotency.h"
#include "features/shift/domain/entities/shift_money.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CashMovementPorts;
struct ShiftCallError;

// One booked movement as the list shows it.
struct CashMovementRow {
  QString key;
  bool payIn = false;
  QString title;
  QString subtitle;
  QString amountText;  // "+" or "−" and the money text, left to right
  bool operator==(const CashMovementRow&) const = default;
};

// How the dialog opens: a pay-out with empty fields unless the caller says
// otherwise (an order edit opens it prefilled as a pay-out).
struct CashMovementOpening {
  QString currencyCode;
  QString shiftId;
  std::optional<QString> initialType;
  std::optional<Decimal> initialAmount;
  std::optional<QString> initialReason;
};

// The text shown for a failed save: the server's own message when it sent
// one, else the generic petty-cash failure.
QString cashMovementErrorMessage(const ShiftCallError& error);
// The back end's "code" of an HTTP refusal whose body is an object with one.
std::optional<QString> cashMovementServerCode(const ShiftCallError& error);

class CashMovementModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the flow that opens the dialog")
  Q_PROPERTY(QString type READ type WRITE setType NOTIFY changed)
  Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
  Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
  Q_PROPERTY(QString expectedCashText READ expectedCashText NOTIFY changed)
  Q_PROPERTY(QString payInTotalText READ payInTotalText NOTIFY changed)
  Q_PROPERTY(QString payOutTotalText READ payOutTotalText NOTIFY changed)
  // Empty when the refund total is 0.
  Q_PROPERTY(QString refundTotalText READ refundTotalText NOTIFY changed)
  Q_PROPERTY(QString currencyLabel READ currencyLabel CONSTANT)
  Q_PROPERTY(QObject* movements READ movements CONSTANT)

 public:
  static constexpr int kMaxReason = 255;
  CashMovementModel(CashMovementPorts& ports, CashMovementOpening opening, QObject* parent = nullptr);

  QString type() const { return type_; }
  void setType(const QString& type);
  QString amount() const { return amount_; }
  // Only digits (Western, Arabic-Indic and Extended Arabic-Indic), ".", ",",
  // "٫", "٬" and blanks are taken; anything else is dropped.
  void setAmount(const QString& text);
  QString reason() const { return reason_; }
  // At most 255 characters are kept.
  void setReason(const QString& text);
  bool saving() const { return saving_; }
  QString error() const { return error_; }
  bool loading() const { return loading_; }
  QString loadError() const { return loadError_; }
  QString expectedCashText() const;
  QString payInTotalText() const;
  QString payOutTotalText() const;
  QString refundTotalText() const;
  QString currencyLabel() const;
  ListModel<CashMovementRow>* movements() { return &rows_; }
  const CashMovementList& list() const { return list_; }
  std::optional<Decimal> expectedCash() const { return expectedCash_; }

  Q_INVOKABLE void save();
  Q_INVOKABLE void refresh();
  // The dialog closed: what arrives later changes nothing.
  Q_INVOKABLE void detach() { attached_ = false; }

  // For the tests and the flows that wait on a save.
  QCoro::Task<void> saveNow();

 signals:
  void changed();

 private:
  using Self = QPointer<CashMovementModel>;
  static QCoro::Task<void> runRefresh(Self self);
  static QCoro::Task<void> runSave(Self self);
  static QCoro::Task<void> approveAndSave(Self self, CashMovementRequest request, QString firstMessage);
  // One approved post: none when it was booked (the answer kept in
  // `answer`), else the text the approval dialog shows.
  static QCoro::Task<std::optional<QString>> postApproved(Self self, QString shiftId, CashMovementRequest request,
                                                          std::shared_ptr<std::optional<nlohmann::ordered_json>> answer,
                                                          QString approverId, QString pin);
  void afterSaved(const nlohmann::ordered_json& answer);
  void showList(CashMovementList list);
  QString money(Decimal amount) const;
  QString typeLabel(const QString& type) const;
  bool live() const { return attached_; }

  CashMovementPorts& ports_;
  QString currencyCode_;
  QString shiftId_;
  int decimals_ = 2;
  QString type_ = QStringLiteral("pay_out");
  QString amount_;
  QString reason_;
  bool saving_ = false;
  QString error_;
  bool loading_ = true;
  QString loadError_;
  CashMovementList list_;
  std::optional<Decimal> expectedCash_;
  DialogIdempotency idempotency_;
  // The approved retry's key and a digest of the approved request it was
  // made for (the PIN is not kept as text).
  std::optional<QString> approvedKey_;
  QByteArray approvedFor_;
  bool attached_ = true;
  ListModel<CashMovementRow> rows_;
};

// Shows the dialog over the till's window and completes when it closes. The
// shift console opens it with the currency and the shift; an order edit
// whose difference leaves the drawer opens it as a prefilled pay-out.
QCoro::Task<void> showCashMovementDialog(CashMovementPorts& ports, CashMovementOpening opening);

}  // namespace vel
