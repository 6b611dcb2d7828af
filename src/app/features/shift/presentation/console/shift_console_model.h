#pragma once
// The shift console: open the drawer's shift with an opening float, go back
// to selling, count the drawer, close the shift (past unsent offline sales,
// a recount, the confirmation and the back end's two refusals) and hand the
// closed shift to the Z-report viewer. It makes its own state machine when
// the console is built (QML sets `ports`) and closes it as the console goes;
// what the views show is read from the machine's state, and every flow that
// waits stops without a word once the console is gone.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "features/shift/domain/dialog_idempotency.h"
#include "features/shift/presentation/cubit/shift_state.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ShiftConsolePorts;
class ShiftCubit;

// One line of a drawer tally.
struct ShiftTallyRow {
  QString key;
  QString label;
  QString value;
  bool operator==(const ShiftTallyRow&) const = default;
};

// The tally's present figures in their order (cash sales, cash refunds,
// pay-ins, pay-outs, expected cash); none when all are absent.
std::vector<ShiftTallyRow> shiftTallyRows(const nlohmann::ordered_json& map, const QString& currencyCode);
// "09:05 PM - 2025/03/07" in local time ("م"/"ص" in Arabic); "-" for none.
QString formatShiftOpenedAt(const std::optional<QDateTime>& at, const QString& languageCode);

class ShiftConsoleModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::ShiftConsolePorts* ports READ ports WRITE setPorts NOTIFY portsChanged)
  Q_PROPERTY(bool pushedAsRoute READ pushedAsRoute WRITE setPushedAsRoute NOTIFY changed)
  // "skeleton", "problem", "none", "open", "reconcile" or "closed".
  Q_PROPERTY(QString view READ view NOTIFY changed)
  // 1 to 3; 0 hides the step indicator.
  Q_PROPERTY(int step READ step NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  // Empty while the shift is not stale.
  Q_PROPERTY(QString staleMessage READ staleMessage NOTIFY changed)
  Q_PROPERTY(QString staleHint READ staleHint NOTIFY changed)
  Q_PROPERTY(QString problemMessage READ problemMessage NOTIFY changed)
  Q_PROPERTY(QString problemButton READ problemButton NOTIFY changed)
  Q_PROPERTY(QString currencyLabel READ currencyLabel NOTIFY changed)
  Q_PROPERTY(bool canViewZ READ canViewZ NOTIFY changed)
  // The typed amount of the view shown and its error.
  Q_PROPERTY(QString entry READ entry NOTIFY changed)
  Q_PROPERTY(QString entryError READ entryError NOTIFY changed)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
  Q_PROPERTY(QString openingCashText READ openingCashText NOTIFY changed)
  Q_PROPERTY(int carriedCount READ carriedCount NOTIFY changed)
  Q_PROPERTY(QString carriedNote READ carriedNote NOTIFY changed)
  Q_PROPERTY(QString expectedText READ expectedText NOTIFY changed)
  Q_PROPERTY(QString countedText READ countedText NOTIFY changed)
  Q_PROPERTY(QString varianceText READ varianceText NOTIFY changed)
  Q_PROPERTY(bool varianceNegative READ varianceNegative NOTIFY changed)
  // Empty when the tally has no "grand_total".
  Q_PROPERTY(QString salesTotalText READ salesTotalText NOTIFY changed)
  Q_PROPERTY(QObject* tallyRows READ tallyRows CONSTANT)
  Q_PROPERTY(bool closing READ closing NOTIFY changed)
  Q_PROPERTY(bool resuming READ resuming NOTIFY changed)

 public:
  explicit ShiftConsoleModel(QObject* parent = nullptr);
  ~ShiftConsoleModel() override;

  ShiftConsolePorts* ports() const { return ports_; }
  // Once: makes the state machine, which starts loading the shift.
  void setPorts(ShiftConsolePorts* ports);
  bool pushedAsRoute() const { return pushedAsRoute_; }
  void setPushedAsRoute(bool pushed);

  QString view() const;
  int step() const;
  QString subtitle() const;
  QString staleMessage() const;
  QString staleHint() const;
  QString problemMessage() const;
  QString problemButton() const;
  QString currencyLabel() const;
  bool canViewZ() const;
  QString entry() const { return entry_; }
  QString entryError() const;
  QString note() const { return note_; }
  void setNote(const QString& note);
  QString openingCashText() const;
  int carriedCount() const;
  QString carriedNote() const;
  QString expectedText() const;
  QString countedText() const;
  QString varianceText() const;
  bool varianceNegative() const;
  QString salesTotalText() const;
  ListModel<ShiftTallyRow>* tallyRows() { return &tally_; }
  bool closing() const { return closing_; }
  bool resuming() const { return resuming_; }

  const ShiftState& state() const;
  ShiftCubit* cubit() const { return cubit_.get(); }

  // The keypad's text after a change (at most nine digits are taken).
  Q_INVOKABLE void edit(const QString& text);
  Q_INVOKABLE void submitOpen();
  Q_INVOKABLE void submitCount();
  Q_INVOKABLE void submitClose();
  Q_INVOKABLE void resume();
  Q_INVOKABLE void startSelling();
  Q_INVOKABLE void openPettyCash();
  Q_INVOKABLE void goToOrders();
  Q_INVOKABLE void viewZreport();
  // The problem view's button: the current shift asked again.
  Q_INVOKABLE void reload();

  // The flows, for those that wait on them.
  QCoro::Task<void> close();
  QCoro::Task<void> resumeSelling();

 signals:
  void portsChanged();
  void changed();

 private:
  using Self = QPointer<ShiftConsoleModel>;
  static QCoro::Task<void> runClose(Self self);
  static QCoro::Task<void> runResume(Self self);
  static QCoro::Task<bool> offlineQueueGuard(Self self);
  static QCoro::Task<void> onOpenOrdersBlock(Self self, ShiftEntity shift, ShiftOpenOrdersBlock block);
  static QCoro::Task<void> onApprovalBlock(Self self, ShiftEntity shift, ShiftCloseApprovalBlock block);
  void onState();
  void freshFields();
  std::optional<Decimal> typedEntry() const;
  int decimals() const;
  QString currencyCode() const;
  QString money(Decimal amount) const;
  bool alive() const;
  // The typed amount still reads as `amount`.
  bool entryStill(Decimal amount) const;

  QPointer<ShiftConsolePorts> ports_;
  bool pushedAsRoute_ = false;
  std::unique_ptr<ShiftCubit> cubit_;
  // The view's own fields, fresh whenever a view is built anew.
  QString entry_;
  QString note_;
  std::optional<QString> error_;
  DialogIdempotency idempotency_;
  bool closing_ = false;
  bool resuming_ = false;
  ShiftStateKind lastKind_ = ShiftStateKind::initial;
  ListModel<ShiftTallyRow> tally_;
};

}  // namespace vel
