#pragma once
// A card terminal that answers as the test says: each sale, void and
// refund takes the next answer in line (approved when the line is empty)
// and is recorded. After
// holdAnswers() each sale waits for release(), as a customer at the
// terminal takes time. It keeps no journal: a status query finds nothing,
// nothing is in flight to cancel and its batch is empty.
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
  QCoro::Task<vel::TerminalResult> startSale(vel::Decimal amount, QString currency, QString ref) override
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

  QCoro::Task<vel::TerminalResult> queryStatus(QString ref) override
  {
    vel::TerminalResult r;
    r.status = vel::TerminalTxnStatus::declined;
    r.declineReason = vel::TerminalDeclineReason::notFound;
    r.ref = ref;
    r.terminalId = terminalId();
    co_return r;
  }
  QCoro::Task<bool> cancelPending() override { co_return false; }
  QCoro::Task<vel::TerminalResult> voidSale(QString originalRef, QString ref) override
  {
    vel::Decimal amount;
    for (const Sale& s : sales)
      if (s.ref == originalRef) amount = s.amount;
    reversals.push_back({QStringLiteral("void"), originalRef, amount, ref});
    vel::TerminalResult r = nextResult(amount, ref);
    r.type = vel::TerminalTxnType::voidSale;
    co_return r;
  }
  QCoro::Task<vel::TerminalResult> refund(QString originalRef, QString ref, vel::Decimal amount) override
  {
    reversals.push_back({QStringLiteral("refund"), originalRef, amount, ref});
    vel::TerminalResult r = nextResult(amount, ref);
    r.type = vel::TerminalTxnType::refund;
    co_return r;
  }
  QCoro::Task<vel::SettlementReport> settlementReport(QDateTime, QDateTime, QString) override { co_return vel::SettlementReport{}; }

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
