#pragma once
// The tenders of one payment of an existing order and its settle. One holder
// lives as long as one split tender sheet: the sheet binds it to the order,
// seeds the first tender, adds and removes tenders and confirms; confirming
// posts every tender once (each under a key kept while it is unchanged) and
// settles the order once (under a key kept for its set of tender ids).
//
// A settle whose outcome the till cannot know (no answer, a time-out, a 5xx,
// a 2xx that does not show the order paid) leaves the holder "unknown":
// the tenders are frozen, a retry sends the same settle again and closing
// reads the order back first; no tender is removed from the order while it
// is unknown. One payment runs at a time: a second confirm while one runs
// answers busy.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/money/decimal.h"
#include "core/state/cubit.h"
#include "features/checkout/domain/qr_wait.h"
#include "features/checkout/domain/settle_key.h"
#include "features/checkout/domain/tender_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CheckoutRemoteDs;

enum class CheckoutFsmState { cartOpen, pricingConfirmed, tenderBuilding, tenderSubmitting, tenderSettled };
enum class TenderRemoval { removed, cardCaptured, failed, busy };
enum class SubmitResult { settled, failed, busy, unknown };

// What the holder asks of the till: the live cart's total when no total is
// given, the payment sounds and the interface language.
class CheckoutPorts {
 public:
  virtual ~CheckoutPorts() = default;
  virtual Decimal cartTotal() = 0;
  virtual void playPaymentSuccess() = 0;
  virtual void playPaymentFailed() = 0;
  virtual bool isArabic() = 0;
};

// A payment closed while its settle had no clear answer: the order read
// back afterwards says whether it went through.
struct CheckoutClosedUnknown {
  QString orderId;
  // The order reads paid; false when it reads unpaid or cannot be read.
  bool paid = false;
  // The order could not be read: neither paid nor unpaid is known yet.
  bool unknown = false;
  // The payment's tenders as settled, whether any was cash, its change and
  // the total it was bound to (none: the live cart's).
  std::vector<TenderModel> tenders;
  bool hasCash = false;
  Decimal change;
  std::optional<Decimal> totalOverride;
};

// Told once per such close, when the read back has decided. The one that
// opened the holder passes it (the checkout factory completes a paid order;
// the split sheet gives its caller the settled result).
class CheckoutCloseListener {
 public:
  virtual ~CheckoutCloseListener() = default;
  virtual void resolvedAfterClose(CheckoutClosedUnknown closed) = 0;
};

struct CheckoutCubitState {
  enum class Kind {
    initial,
    tenderAdded,
    tenderUpdated,
    tenderRemoved,
    submitting,
    submitError,
    submitSuccess,
    // The settle may or may not have been taken.
    settleUnknown,
  };
  Kind kind = Kind::initial;
  QString message;
  // A new value on every emission, so two of one kind both reach listeners.
  quint64 serial = 0;
  bool operator==(const CheckoutCubitState&) const = default;
};

class CheckoutCubit : public Cubit<CheckoutCubitState> {
  Q_OBJECT
  Q_PROPERTY(int fsmState READ fsmStateValue NOTIFY stateChanged)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY stateChanged)
  Q_PROPERTY(bool submitting READ isSubmitting NOTIFY stateChanged)
  Q_PROPERTY(bool settleUnknown READ settleUnknown NOTIFY stateChanged)
  Q_PROPERTY(QString remainingText READ remainingText NOTIFY stateChanged)
  Q_PROPERTY(QString changeText READ changeText NOTIFY stateChanged)
  Q_PROPERTY(QString totalPaidText READ totalPaidText NOTIFY stateChanged)
  Q_PROPERTY(QString orderTotalText READ orderTotalText NOTIFY stateChanged)
  Q_PROPERTY(QString message READ message NOTIFY stateChanged)

 public:
  CheckoutCubit(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                QObject* parent = nullptr);
  CheckoutCubit(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                std::shared_ptr<CheckoutCloseListener> onClose, QObject* parent = nullptr);
  ~CheckoutCubit() override;

  // ---- read on every call
  Decimal orderTotal() const;
  Decimal totalPaid() const;
  Decimal remaining() const;
  Decimal change() const;
  bool canConfirm() const;
  bool showCashShortcuts() const;
  CheckoutFsmState fsmState() const { return fsm_; }
  bool isSubmitting() const { return fsm_ == CheckoutFsmState::tenderSubmitting; }
  bool settleUnknown() const { return unknown_; }
  const std::vector<TenderModel>& tenders() const { return tenders_; }
  const std::optional<QString>& boundOrderId() const { return orderId_; }
  const std::optional<QString>& lastRemovalError() const { return lastRemovalError_; }
  std::optional<QString> serverTenderId(const QString& localId) const;
  // Tenders a back end that was paid already does not count and that are
  // charged on the terminal: each needs a reversal and a manager's approval.
  const std::vector<QString>& reversalsNeeded() const { return reversalsNeeded_; }
  // Every tender still on an order paid already that the order does not
  // count (a charged card, or one whose removal failed): shown for the
  // cashier to remove, never part of what was paid.
  const std::vector<QString>& offOrder() const { return offOrder_; }
  bool isOffOrder(const QString& localId) const;
  // The tenders the payment counts, without those off the order.
  std::vector<TenderModel> countedTenders() const;
  const SettleKey& settleKey() const { return settleKey_; }
  // False while a submit runs: the sheet stays until it has ended.
  bool canDismiss() const { return !isSubmitting(); }

  // ---- operations
  // `paidTenderIds`: tenders on the order from before, left out of the
  // total above, that the settle names beside this payment's own.
  void bindOrder(std::optional<QString> orderId, std::optional<Decimal> orderTotalOverride,
                 std::vector<QString> paidTenderIds = {});
  // "cash", "credit", "points", "instapay"; others seed nothing.
  void seedPrimaryTender(const std::optional<QString>& initialMethod);
  void addTender(TenderMethod method, Decimal amount);
  void addQuickCashAmount(Decimal amount);
  void setExactCash();
  QCoro::Task<TenderRemoval> removeTender(QString localId, bool terminalReversed = false,
                                          std::optional<QString> supervisorPin = std::nullopt,
                                          std::optional<QString> approverId = std::nullopt);
  QCoro::Task<SubmitResult> submitAndSettle(QString orderId);
  // Ends the holder. Tenders posted for a payment that did not finish are
  // removed from the order; after an unknown settle the order is read first
  // and nothing is removed unless it shows unpaid; the close listener then
  // learns what the read said. Refused (false) while a submit runs. The
  // removals go on after the holder is gone.
  bool closeCheckout();

  // ---- for QML
  int fsmStateValue() const { return int(fsm_); }
  QString remainingText() const;
  QString changeText() const;
  QString totalPaidText() const;
  QString orderTotalText() const;
  QString message() const { return state().message; }
  Q_INVOKABLE void addTenderByWire(const QString& method);
  Q_INVOKABLE void addQuickCash(const QString& amount);
  Q_INVOKABLE void exactCash() { setExactCash(); }
  Q_INVOKABLE void confirm();
  Q_INVOKABLE void removeTenderById(const QString& localId);
  Q_INVOKABLE bool dismiss() { return closeCheckout(); }

  // The text of a failure as the cashier sees it.
  static QString failureMessage(const Failures& failure);
  // A settle reply that shows the order paid.
  static bool replyShowsPaid(const nlohmann::ordered_json& reply);

 private:
  void emitKind(CheckoutCubitState::Kind kind, QString message = {});
  bool frozen() const { return isSubmitting() || unknown_; }
  QString postKeyFor(const TenderModel& tender);
  SubmitResult stopWith(const QString& message);
  SubmitResult stopUnknown(const QString& message);
  SubmitResult finishSettled();
  QCoro::Task<void> reconcileAlreadyPaid();
  void dropServerEntries(const QString& localId);
  int decimals() const { return 2; }

  std::shared_ptr<CheckoutRemoteDs> remote_;
  std::shared_ptr<CheckoutPorts> ports_;
  std::shared_ptr<CheckoutCloseListener> onClose_;
  CheckoutFsmState fsm_ = CheckoutFsmState::cartOpen;
  std::vector<TenderModel> tenders_;
  std::optional<QString> orderId_;
  std::optional<Decimal> totalOverride_;
  std::vector<QString> paidBefore_;
  QHash<QString, QString> serverIds_;
  QHash<QString, QString> postedSignatures_;
  QHash<QString, std::pair<QString, QString>> postKeys_;
  std::optional<QString> lastRemovalError_;
  SettleKey settleKey_;
  bool unknown_ = false;
  std::vector<QString> reversalsNeeded_;
  std::vector<QString> offOrder_;
};

}  // namespace vel
