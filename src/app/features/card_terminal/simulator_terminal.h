#pragma once
// The simulated card terminal: the whole card flow (charge, an unknown
// outcome found again later, cancel, void, refund, the batch) with no
// hardware and no real money. It behaves as a terminal with a host of its
// own: every answer it gives is written to the host journal on the device,
// "card_terminal_sim_host_v1" (a JSON array, oldest first, one object per
// reference, the last 3000 kept; it belongs to the device and survives
// sign-out). A sale whose answer never reached the till is found there by
// queryStatus, a repeated request is answered from there instead of being
// charged twice, and the batch is built from it.
//
// How it answers a sale is the configuration's outcome (one drawn per sale
// for random), after its delay D: approve, insufficient funds and card
// blocked after D; a timeout after 2 x D, approved at the host but lost on
// the way (the caller gets unknown); a customer's cancel after D; a network
// drop after D/2 + 0.3 s, approved or declined at the host with equal
// chance, lost on the way. A void or refund answers after D, a status query
// after 0.6 s, the batch after 0.8 s. A terminal set to time out answers no
// batch either: the request fails after 2 x D, as one to a terminal off the
// network, so a shift close meets a terminal that does not answer.
//
// One sale at a time. A cancel finishes the sale in flight as cancelled;
// its timer, when it fires later, finds the sale finished and records
// nothing, so a cancelled sale is never turned back into an approval. Its
// in-flight state is not stored: a sale the program ended during is never
// heard of by the journal.
//
// A journal write that fails in a sale answers the caller unknown (the host
// may hold nothing of it); in a cancel, void or refund it is thrown to the
// caller.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/card_terminal/payment_terminal.h"
#include "features/card_terminal/sim_random.h"
#include "features/card_terminal/terminal_settings.h"

namespace vel {

class CacheHelper;
class AsyncNotifier;

// The host journal could not be written.
class TerminalJournalError : public std::runtime_error {
 public:
  TerminalJournalError() : std::runtime_error("the simulated host's journal could not be written") {}
};

// The terminal gave no answer in time.
class TerminalNoAnswerError : public std::runtime_error {
 public:
  TerminalNoAnswerError() : std::runtime_error("the simulated terminal did not answer") {}
};

class SimulatorTerminal final : public PaymentTerminal {
 public:
  static inline const QString kJournalKey = QStringLiteral("card_terminal_sim_host_v1");
  static constexpr int kJournalLimit = 3000;

  // `prefs` outlives the terminal.
  SimulatorTerminal(CacheHelper& prefs, std::shared_ptr<SimRandom> random, TerminalConfig config);
  ~SimulatorTerminal() override;

  // Read when an operation starts: a change applies from the next one.
  void setConfig(TerminalConfig config) { config_ = std::move(config); }
  const TerminalConfig& config() const { return config_; }

  QString provider() override { return QStringLiteral("simulator"); }
  QString terminalId() override { return config_.effectiveTerminalId(); }
  QCoro::Task<TerminalResult> startSale(Decimal amount, QString currency, QString ref) override;
  QCoro::Task<TerminalResult> queryStatus(QString ref) override;
  QCoro::Task<bool> cancelPending() override;
  QCoro::Task<TerminalResult> voidSale(QString originalRef, QString ref) override;
  QCoro::Task<TerminalResult> refund(QString originalRef, QString ref, Decimal amount) override;
  QCoro::Task<SettlementReport> settlementReport(QDateTime from, QDateTime to, QString terminalId) override;

  // The journal as stored: empty when absent or unreadable, elements that
  // are not objects left out.
  std::vector<nlohmann::ordered_json> journal() const;

 private:
  struct DemoCard {
    QString scheme;
    QString last4;
  };
  struct Sale;

  TerminalResult result(TerminalTxnStatus status, QString currency, std::optional<TerminalDeclineReason> reason,
                        QString ref, Decimal amount, std::optional<DemoCard> card = std::nullopt,
                        TerminalTxnType type = TerminalTxnType::sale);
  TerminalResult lostAnswer(const Sale& sale) const;
  SimOutcome pick();
  DemoCard drawCard();
  std::optional<nlohmann::ordered_json> journalEntry(const QString& ref) const;
  std::optional<nlohmann::ordered_json> approvedSale(const QString& originalRef) const;
  Decimal reversed(const QString& originalRef) const;
  // Replaces the journal's object of the result's ref; true once written.
  QCoro::Task<bool> record(TerminalResult answer, std::optional<QString> originalRef);
  QCoro::Task<void> settle(std::shared_ptr<Sale> sale, SimOutcome outcome);
  QCoro::Task<TerminalResult> reverse(TerminalTxnType type, QString originalRef, QString ref,
                                      std::optional<Decimal> amount);
  static void finish(Sale& sale, TerminalResult result);

  CacheHelper& prefs_;
  std::shared_ptr<SimRandom> random_;
  TerminalConfig config_;
  std::shared_ptr<Sale> inFlight_;
  // Owns the sales' timers: they go with the terminal.
  std::unique_ptr<QObject> timers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
