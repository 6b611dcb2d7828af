#pragma once
// A card terminal that answers as the test says: each sale, void and
// refund takes the next answer in line (approved when the line is empty)
// and is recorded. After
// holdAnswers() each sale waits for release(), as a customer at the
// terminal takes time.
#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <deque>
#include <memory>

#include "core/async/async_notifier.h"
#include "features/card_terminal/payment_terminal.h"

namespace vtest {

class FakePaymentTerminal final : public vel::PaymentTerminal {
 public:
  struct Sale {
    vel::Decimal amount;
    QString currency;
    QString ref;
  };
  struct Answer {
    vel::TerminalTxnStatus status = vel::TerminalTxnStatus::approved;
    std::optional<vel::TerminalDeclineReason> reason;
  };

  QString provider() override { return QStringLiteral("fake"); }
  QString terminalId() override { return QStringLiteral("T-0042"); }
  QCoro::Task<vel::TerminalResult> sale(vel::Decimal amount, QString currency, QString ref) override
  {
    sales.push_back({amount, currency, ref});
    if (gate_) co_await qCoro(gate_.get(), &vel::AsyncNotifier::fired);
    vel::TerminalResult r = nextResult(amount, ref);
    r.timestamp = QDateTime(QDate(2026, 12, 16), QTime(21, 5), Qt::UTC);
    r.currency = currency;
    if (r.status == vel::TerminalTxnStatus::approved) {
      r.rrn = QStringLiteral("612345678901");
      r.authCode = QStringLiteral("A1B2C3");
      r.last4 = QStringLiteral("4242");
      r.scheme = QStringLiteral("visa");
    }
    co_return r;
  }

  QCoro::Task<vel::TerminalResult> voidSale(vel::TerminalResult sale, QString ref) override
  {
    reversals.push_back({QStringLiteral("void"), sale.ref, sale.amount, ref});
    co_return nextResult(sale.amount, ref);
  }
  QCoro::Task<vel::TerminalResult> refund(vel::TerminalResult sale, vel::Decimal amount, QString ref) override
  {
    reversals.push_back({QStringLiteral("refund"), sale.ref, amount, ref});
    co_return nextResult(amount, ref);
  }

  void holdAnswers() { gate_ = std::make_unique<vel::AsyncNotifier>(); }
  void release()
  {
    if (gate_) emit gate_->fired();
  }

  struct Reversal {
    QString kind;  // "void" or "refund"
    QString saleRef;
    vel::Decimal amount;
    QString ref;
  };

  std::deque<Answer> answers;
  QList<Sale> sales;
  QList<Reversal> reversals;

 private:
  // The next answer set, approved once they run out.
  vel::TerminalResult nextResult(vel::Decimal amount, const QString& ref)
  {
    Answer next;
    if (!answers.empty()) {
      next = answers.front();
      answers.pop_front();
    }
    vel::TerminalResult r;
    r.status = next.status;
    r.ref = ref;
    r.terminalId = terminalId();
    r.amount = amount;
    r.declineReason = next.reason;
    return r;
  }

  std::unique_ptr<vel::AsyncNotifier> gate_;
};

}  // namespace vtest
