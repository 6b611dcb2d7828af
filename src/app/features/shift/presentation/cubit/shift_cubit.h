#pragma once
// The state machine behind the shift console: it loads the till's shift
// when the console opens and runs every shift action of it (open with an
// opening float, the drawer count and recount, the close with its two
// refusals, back to selling, the Z-report). After every good shift call it
// writes the shift guard, which is what the rest of the till reads; the
// machine itself is seen only by its console, which makes one while it is on
// screen and closes it as it goes. Nothing is emitted once it is closed or
// gone; the guard writes made before that stand. No failure is thrown to the
// console: each becomes a state or a returned message.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"
#include "core/state/cubit.h"
#include "features/shift/presentation/cubit/shift_state.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ShiftGuard;

// What the machine asks of the till beyond the shift.
class ShiftTill {
 public:
  virtual ~ShiftTill() = default;
  // After an open: the cart panel shows again when it was hidden.
  virtual void revealCartPanel() = 0;
  // The store currency's decimals, which the amounts go out at.
  virtual int currencyDecimals() const = 0;
};

class ShiftCubit : public Cubit<ShiftState> {
  Q_OBJECT

 public:
  // Starts in the initial state and starts loading the shift. `guard` and
  // `till` outlive the machine.
  ShiftCubit(ShiftGuard& guard, ShiftTill& till, QObject* parent = nullptr);

  QCoro::Task<void> refreshCurrent();
  QCoro::Task<void> openShift(QString idempotencyKey, std::optional<QString> note, Decimal openingCash);
  // Starts the count.
  QCoro::Task<void> reconcileShift(QString shiftId, QString idempotencyKey, Decimal countedCash);
  // A corrected amount while counting: true when the count was stored and
  // the state updated; false outside the count or when it failed.
  QCoro::Task<bool> recount(QString shiftId, QString idempotencyKey, Decimal countedCash);
  QCoro::Task<void> closeShift(QString shiftId, std::optional<nlohmann::ordered_json> cardReconciliation,
                               QString idempotencyKey, Decimal closingCash,
                               std::optional<QString> approverId = std::nullopt, bool carryOpenOrders = false,
                               std::optional<QString> supervisorPin = std::nullopt);
  // The close again from the manager approval's approve step: none when it
  // closed or was refused for open orders (kept until
  // flushPendingOpenOrders), else the message for the approval dialog.
  QCoro::Task<std::optional<QString>> closeWithApproval(QString shiftId, ShiftCloseApprovalBlock block,
                                                        QString approverId, QString idempotencyKey,
                                                        QString supervisorPin);
  // The refused close again, leaving the open orders for the next shift:
  // the refusal's key with "-carry".
  QCoro::Task<void> closeCarryingOpenOrders(QString shiftId, ShiftOpenOrdersBlock block);
  void flushPendingOpenOrders();
  void approvalCancelled(const QString& message);
  void clearApprovalBlock();
  void clearOpenOrdersBlock();
  // Whether the last open opened a shift; reset by reading.
  bool consumeJustOpened();
  // Back to selling from the count: none, or the message to show (Arabic
  // or English by `arabic`).
  QCoro::Task<std::optional<QString>> resumeShift(QString shiftId, bool arabic);
  QCoro::Task<void> fetchZreport(QString shiftId);

  // The entries of an open answer's "carried_order_ids" when it is a list.
  static int carriedCountOf(const nlohmann::ordered_json& openAnswer);

 private:
  using Self = QPointer<ShiftCubit>;
  static QCoro::Task<void> runInit(Self self);
  static QCoro::Task<void> runRefresh(Self self);
  static QCoro::Task<void> runOpen(Self self, QString key, std::optional<QString> note, Decimal cash);
  static QCoro::Task<void> runCount(Self self, QString shiftId, QString key, Decimal cash);
  static QCoro::Task<bool> runRecount(Self self, QString shiftId, QString key, Decimal cash);
  static QCoro::Task<void> runClose(Self self, QString shiftId, std::optional<nlohmann::ordered_json> card,
                                    QString key, Decimal cash, std::optional<QString> approverId, bool carry,
                                    std::optional<QString> pin);
  static QCoro::Task<std::optional<QString>> runCloseWithApproval(Self self, QString shiftId,
                                                                  ShiftCloseApprovalBlock block, QString approverId,
                                                                  QString key, QString pin);
  static QCoro::Task<std::optional<QString>> runResume(Self self, QString shiftId, bool arabic);
  static QCoro::Task<void> runZreport(Self self, QString shiftId);
  static bool gone(const Self& self) { return !self || self->isClosed(); }
  // The state for a shift: counting, closed (its own record as the
  // Z-report) or open.
  static ShiftState stateFor(const ShiftEntity& shift, int carriedOrders = 0);
  void show(ShiftState next) { emitState(std::move(next)); }
  Decimal atCurrency(Decimal amount) const;

  QPointer<ShiftGuard> guard_;
  ShiftTill& till_;
  bool justOpened_ = false;
  std::optional<ShiftOpenOrdersBlock> pendingOpenOrders_;
};

}  // namespace vel
