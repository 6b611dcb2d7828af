#pragma once
// The card terminal sheet of one charge (QML: CardChargeSheet, drawn by
// CardChargeSheetHost over every page, full screen, closed only by its own
// buttons): it charges the amount through the card payments and tells the
// cashier what happened. Phases: starting, waiting (the seconds waited tick
// and the customer may cancel), approved (shown 1,400 ms, then the sheet
// ends approved), declined or cancelled ("Try again", "Pay cash"), unknown
// and resolving ("Check the terminal", "Close — check later"). An
// unanswered charge of the store is shown at once and nothing is charged;
// a charge that fails in any other way than a refusal shows the unanswered
// view with the newest attempt, never "Nothing was charged". "Check the
// terminal" that finds an approval of an earlier cart shows the earlier
// payment view: this order stays unpaid.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "features/card_terminal/card_payment_controller.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AsyncNotifier;
class ClockTimer;

enum class CardSheetAction { approved, payCash, closed };

// The unanswered view's line of a charge: its amount, " · " and the time it
// was made, each kept in its own left-to-right order, the line read in the
// language's direction (in Arabic the amount stands on the right).
QString unansweredLine(bool arabic, const QString& amount, const QString& time);

struct CardSheetResult {
  CardSheetAction action = CardSheetAction::closed;
  // The approved attempt, with `approved`.
  CardAttemptPtr attempt;
};

// What the sheet asks of the till.
class CardChargeSheetPorts {
 public:
  virtual ~CardChargeSheetPorts() = default;
  virtual bool arabic() = 0;
  // An amount in a currency, as the till writes amounts.
  virtual QString amountText(const Decimal& amount, const QString& currency) = 0;
};

class CardChargeSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
  // "starting", "waiting", "approved", "declined", "cancelled", "unknown",
  // "resolving".
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(int seconds READ seconds NOTIFY changed)
  Q_PROPERTY(bool cancelling READ cancelling NOTIFY changed)
  // What the sheet shows now, in the UI language: title, demo, closeShown,
  // icon, tone, heading, body, amount, details (a list of lines), and the
  // buttons' labels and whether they are on.
  Q_PROPERTY(QVariantMap view READ view NOTIFY changed)

 public:
  enum class Phase { starting, waiting, approved, declined, cancelled, unknown, resolving };
  static constexpr int kApprovedShownMs = 1400;

  // Both outlive the sheet.
  CardChargeSheet(CardPaymentController& cards, CardChargeSheetPorts& ports, QObject* parent = nullptr);
  ~CardChargeSheet() override;

  // Opens the sheet for `amount` of the cart whose content key is `cartKey`
  // (see CardPaymentController::charge) and waits until it ends; a sheet
  // already open ends this one closed at once.
  QCoro::Task<CardSheetResult> show(Decimal amount, QString currency, std::optional<QString> cartKey = std::nullopt);

  // The buttons.
  Q_INVOKABLE void tryAgain();
  Q_INVOKABLE void customerCancelled();
  Q_INVOKABLE void checkTerminal();
  Q_INVOKABLE void payCash();
  Q_INVOKABLE void close();
  QCoro::Task<void> checkTerminalNow();
  QCoro::Task<void> customerCancelledNow();

  bool shown() const { return shown_; }
  Phase phaseValue() const { return phase_; }
  QString phase() const;
  int seconds() const { return seconds_; }
  bool cancelling() const { return cancelling_; }
  CardAttemptPtr attempt() const { return attempt_; }
  // The shown attempt is an approval of an earlier cart.
  bool earlierPayment();
  QVariantMap view();

 signals:
  void shownChanged();
  void changed();

 private:
  QCoro::Task<void> charge(int session);
  void apply(const CardAttemptPtr& attempt);
  void showUnknown(CardAttemptPtr attempt);
  void finish(CardSheetAction action, CardAttemptPtr attempt = nullptr);
  bool live(int session) const { return shown_ && session == session_; }

  CardPaymentController& cards_;
  CardChargeSheetPorts& ports_;
  std::unique_ptr<ClockTimer> ticker_;
  std::unique_ptr<AsyncNotifier> ended_;
  bool shown_ = false;
  int session_ = 0;
  Decimal amount_;
  QString currency_;
  std::optional<QString> cartKey_;
  Phase phase_ = Phase::starting;
  CardAttemptPtr attempt_;
  int seconds_ = 0;
  bool cancelling_ = false;
  CardSheetResult result_;
};

}  // namespace vel
