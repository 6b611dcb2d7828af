// The print-job ledger: which keys it skips, what it writes around a print,
// which failures leave a key uncertain and which clear it, the connect
// back-off on the till's clock, and the 300-key cap.
#include "features/printing/services/print_job_ledger.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/printing/models/printer_profile.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// The ledger is real and writes to in-memory preferences. The tests hand it their own connect and
// print steps and judge it by the step counts, by stateOf() and by the stored JSON.
class PrintJobLedgerTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }

  // A connect step and a print step that count their calls; the print step
  // notes the key's state while it runs.
  PrintJobLedger::Step connect()
  {
    return [this]() -> QCoro::Task<void> {
      ++connects;
      co_return;
    };
  }
  PrintJobLedger::Step print(std::function<void()> failure = {})
  {
    return [this, failure]() -> QCoro::Task<void> {
      ++prints;
      stateWhilePrinting = ledger.stateOf(QStringLiteral("k1"));
      if (failure) failure();
      co_return;
    };
  }
  Json stored()
  {
    const auto text = prefs.getDataString(PrintJobLedger::kPrefKey);
    return text ? Json::parse(text->toStdString()) : Json();
  }
  // true means that the print step ran, false that a known key was skipped; an error thrown by a
  // step comes out of this call as an exception.
  bool runLedger(bool skip, std::optional<QString> key, PrintJobLedger::Step p)
  {
    return vtest::resultOf([&] { return ledger.run(skip, connect(), key, p); });
  }

  // Declared after prefs because it is built from it: members are constructed in this order and
  // destroyed in reverse, so the preferences outlive the ledger.
  PrintJobLedger ledger{prefs};
  int connects = 0;
  int prints = 0;
  std::optional<PrintJobState> stateWhilePrinting;
};

TEST_F(PrintJobLedgerTest, AKnownKeyIsSkippedOnlyWhenAskedAndEveryPrintWritesSendingThenPrinted)
{
  for (const PrintJobState known : {PrintJobState::printed, PrintJobState::sending, PrintJobState::uncertain}) {
    prefs.putString(PrintJobLedger::kPrefKey,
                           QString::fromStdString(Json{{"k1", printJobStateName(known).toStdString()}}.dump()));
    ledger.reload();
    connects = prints = 0;
    EXPECT_FALSE(runLedger(true, QStringLiteral("k1"), print())) << printJobStateName(known).toStdString();
    EXPECT_EQ(connects + prints, 0);
    EXPECT_EQ(ledger.stateOf(QStringLiteral("k1")), known);

    // A print the cashier asked for prints anyway and starts the sequence again.
    EXPECT_TRUE(runLedger(false, QStringLiteral(" k1 "), print()));
    EXPECT_EQ(connects, 1);
    // The mark is written before the print step starts, so a till that stops in mid-print still
    // finds the key as sending.
    EXPECT_EQ(stateWhilePrinting, PrintJobState::sending);
    EXPECT_EQ(ledger.stateOf(QStringLiteral("k1")), PrintJobState::printed);
    EXPECT_EQ(stored(), (Json{{"k1", "printed"}}));
  }
}

TEST_F(PrintJobLedgerTest, ABlankKeyPrintsWithoutTouchingTheStoredLedger)
{
  prefs.putString(PrintJobLedger::kPrefKey, QStringLiteral(R"({"other":"printed"})"));
  for (const std::optional<QString>& key : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
    // Skipping is asked for both times and both runs still print, since nothing is remembered for
    // a blank key: 2 keys times 2 runs give the 4 prints counted below.
    EXPECT_TRUE(runLedger(true, key, print()));
    EXPECT_TRUE(runLedger(true, key, print()));
  }
  EXPECT_EQ(prints, 4);
  EXPECT_EQ(stored(), (Json{{"other", "printed"}}));
}

// Only a failure after bytes may have left can have put paper out; every
// other printer error is raised before the first byte, so the key is free
// again (else a refused connect would be promised for later and dropped).
TEST_F(PrintJobLedgerTest, OnlyAPartialWriteOrAnUnknownErrorLeavesTheKeyUncertain)
{
  const auto printerError = [](PrinterErrorCode code) {
    return [code] { throw PrinterException(code, QStringLiteral("test")); };
  };
  const struct {
    const char* name;
    std::function<void()> failure;
    std::optional<PrintJobState> after;
  } cases[] = {
      {"partialWrite", printerError(PrinterErrorCode::partialWrite), PrintJobState::uncertain},
      {"unknown error", [] { throw std::runtime_error("socket gone"); }, PrintJobState::uncertain},
      {"notConnected", printerError(PrinterErrorCode::notConnected), std::nullopt},
      {"pdfConversionFailed", printerError(PrinterErrorCode::pdfConversionFailed), std::nullopt},
      {"connectionFailed", printerError(PrinterErrorCode::connectionFailed), std::nullopt},
      {"timeout", printerError(PrinterErrorCode::timeout), std::nullopt},
      {"networkUnreachable", printerError(PrinterErrorCode::networkUnreachable), std::nullopt},
      {"printFailed", printerError(PrinterErrorCode::printFailed), std::nullopt},
  };
  for (const auto& c : cases) {
    // Starts from printed, so an empty state afterwards shows that the failed print cleared the
    // key and did not bring the old mark back.
    prefs.putString(PrintJobLedger::kPrefKey, QStringLiteral(R"({"k1":"printed"})"));
    ledger.reload();
    EXPECT_ANY_THROW(runLedger(false, QStringLiteral("k1"), print(c.failure))) << c.name;
    EXPECT_EQ(ledger.stateOf(QStringLiteral("k1")), c.after) << c.name;
    // Drops the copy in memory, so the second check reads what was written to the preferences.
    ledger.reload();
    EXPECT_EQ(ledger.stateOf(QStringLiteral("k1")), c.after) << c.name << " as stored";
  }
}

TEST_F(PrintJobLedgerTest, TheConnectBacksOffOneThreeAndEightSecondsOnTheTillsClock)
{
  FakeClock clock;
  int failuresLeft = 3;
  QList<qint64> attemptsAt;
  const qint64 t0 = Clock::nowMs();
  PrintJobLedger::Step flaky = [&]() -> QCoro::Task<void> {
    attemptsAt.append(Clock::nowMs() - t0);
    if (failuresLeft-- > 0) throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("no"));
    co_return;
  };
  // Both steps stay in scope until finish() returns: a lambda coroutine reads its captures from
  // the closure object, not from a copy in its own frame.
  PrintJobLedger::Step p = print();
  auto run = vtest::start([&] { return ledger.run(false, flaky, QStringLiteral("k1"), p); });
  // Twelve steps of 1 s cover the waits of 1 + 3 + 8 s, which puts the tries at 0, 1, 4 and 12 s.
  // failuresLeft makes the first three fail and lets the fourth pass.
  for (int i = 0; i < 12 && !run->done; ++i) clock.advance(1000);
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_EQ(attemptsAt, (QList<qint64>{0, 1000, 4000, 12000}));
  EXPECT_EQ(prints, 1);
}

TEST_F(PrintJobLedgerTest, FourFailedConnectsEndWithConnectionFailedUnlessTheLastWasAPrinterError)
{
  FakeClock clock;
  for (const bool ownPrinterError : {false, true}) {
    PrintJobLedger::Step refused = [ownPrinterError]() -> QCoro::Task<void> {
      if (ownPrinterError) throw PrinterException(PrinterErrorCode::bluetoothDisabled, QStringLiteral("off"));
      throw std::runtime_error("refused");
      // Never reached, but it is what makes this lambda a coroutine, so the error travels in the
      // task and comes out where the task is awaited.
      co_return;
    };
    PrintJobLedger::Step p = print();
    auto run = vtest::start([&] { return ledger.run(false, refused, QStringLiteral("k1"), p); });
    for (int i = 0; i < 13 && !run->done; ++i) clock.advance(1000);
    ASSERT_TRUE(vtest::finish(run));
    const auto error = run->errorAs<PrinterException>();
    ASSERT_TRUE(error);
    // The last error decides: a PrinterException passes through with its own code, while any other
    // error is replaced by connectionFailed with a fixed message.
    if (ownPrinterError) {
      EXPECT_EQ(error->code(), PrinterErrorCode::bluetoothDisabled);
    } else {
      EXPECT_EQ(error->code(), PrinterErrorCode::connectionFailed);
      EXPECT_EQ(error->message(), QStringLiteral("Could not connect to the printer after retries."));
    }
    // The sending mark is written only after a connect has succeeded, so the key is still unknown
    // in both rounds.
    EXPECT_FALSE(ledger.stateOf(QStringLiteral("k1"))) << "a connect failure leaves the key as it was";
  }
  EXPECT_EQ(prints, 0);
}

// The till closing while a print waits to connect again: when the wait ends
// there is no ledger to mark the key, so nothing is printed or written.
TEST_F(PrintJobLedgerTest, ALedgerGoneDuringTheConnectWaitPrintsNothing)
{
  FakeClock clock;
  int failuresLeft = 1;
  int attempts = 0;
  PrintJobLedger::Step flaky = [&]() -> QCoro::Task<void> {
    ++attempts;
    if (failuresLeft-- > 0) throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("no"));
    co_return;
  };
  auto closing = std::make_unique<PrintJobLedger>(prefs);
  PrintJobLedger::Step p = print();
  auto run = vtest::start([&] { return closing->run(false, flaky, QStringLiteral("k1"), p); });
  // The first try has run and failed by the time start() returns, so the run is now in its 1 s
  // wait, and that is when the ledger is destroyed.
  ASSERT_EQ(attempts, 1);
  closing.reset();
  clock.advance(1000);
  ASSERT_TRUE(vtest::finish(run));
  // The connect is still tried once more after the wait; the run then ends with false and not with
  // an error.
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(run->value, std::optional<bool>(false));
  EXPECT_EQ(prints, 0);
  EXPECT_TRUE(stored().is_null());
}

TEST_F(PrintJobLedgerTest, TheOldestWriteLeavesFirstAndStrayValuesAreIgnoredOnLoad)
{
  prefs.putString(PrintJobLedger::kPrefKey,
                         QStringLiteral(R"({"a":"printed","b":"lost","c":7,"d":"uncertain"})"));
  EXPECT_EQ(ledger.stateOf(QStringLiteral("a")), PrintJobState::printed);
  // "lost" is no state name and 7 is no string, so both entries are skipped without spoiling "a"
  // and "d". Of those two only "d" counts as unresolved.
  EXPECT_FALSE(ledger.stateOf(QStringLiteral("b")));
  EXPECT_FALSE(ledger.stateOf(QStringLiteral("c")));
  EXPECT_EQ(ledger.unresolvedCount(), 1);

  // "a" written again becomes the newest; then 298 more fill the ledger.
  runLedger(false, QStringLiteral("a"), print());
  // The order is now d, a. The keys n0 to n297 bring the ledger to 300, and the last one, n298,
  // pushes "d" out, which leaves "a" in front of 299 others.
  for (int i = 0; i < PrintJobLedger::kMaxKeys - 1; ++i) runLedger(false, QStringLiteral("n%1").arg(i), print());
  EXPECT_FALSE(ledger.stateOf(QStringLiteral("d"))) << "the key written longest ago";
  EXPECT_EQ(ledger.stateOf(QStringLiteral("a")), PrintJobState::printed);
  EXPECT_EQ(stored().size(), size_t(PrintJobLedger::kMaxKeys));
  // ordered_json keeps the order of the stored text, so the first key is the oldest write.
  EXPECT_EQ(stored().begin().key(), "a");
}

}  // namespace
}  // namespace vel
