// The pending-print queue: what enqueue stores (and refuses), the 40-job cap,
// a key queued again, file names that never collide, what a restart keeps
// and sweeps, the ledger's say over replays, the back-off schedule on the
// till's clock, foreground prints, retry now, which failures keep a job, and
// an unreachable printer holding back only its own jobs.
#include "features/printing/services/pending_print_queue.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "receipt_printing_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// The queue under test, prefs, tickets, ledger and the PDF folder come from the base fixture. The
// helpers return only when the queue's coroutine is over; a test that must move the clock during a
// drain starts it with vtest::start instead.
class PendingPrintQueueTest : public vtest::ReceiptPrintingFixture {
 protected:
  bool enqueue(const QString& key, QByteArray pdf = QByteArray("%PDF-kitchen"), bool force = false,
               PendingEnqueueOptions options = {.kitchen = true})
  {
    return vtest::resultOf([&] {
      return queue().enqueue(pdf, 1, force, QString(), PrinterPaperSize::mm80, key, options);
    });
  }
  bool enqueueReceipt(const QString& key, bool force = false)
  {
    return vtest::resultOf([&] {
      return queue().enqueue(vtest::receiptPrintingPdf(key), 1, force, QStringLiteral("#") + key,
                             PrinterPaperSize::mm80, key);
    });
  }
  // Reads the raw preference and not the queue's memory, so a test can prove that a change was
  // written. With nothing stored it gives a null Json.
  Json storedList()
  {
    const auto text = prefs.getDataString(PendingPrintQueue::kPrefKey);
    return text ? Json::parse(text->toStdString()) : Json();
  }
  QStringList ids() const
  {
    QStringList out;
    for (const PendingPrintJob& j : queue_const().jobs()) out << j.id;
    return out;
  }
  const PendingPrintQueue& queue_const() const { return const_cast<PendingPrintQueueTest*>(this)->queue(); }
  PendingReplay retry(const QString& id)
  {
    return vtest::resultOf([&] { return queue().retryNow(id); });
  }
  void drain() { vtest::resultOf([&] { return queue().drain(); }); }
  static std::function<void()> failWith(PrinterErrorCode code)
  {
    return [code] { throw PrinterException(code, QStringLiteral("test")); };
  }
};

TEST_F(PendingPrintQueueTest, ABlankKeyOrNoBytesStoresNothing)
{
  EXPECT_FALSE(enqueue(QString()));
  EXPECT_FALSE(enqueue(QStringLiteral("   ")));
  EXPECT_FALSE(enqueue(QStringLiteral("k1"), QByteArray()));
  // A refusal has to leave no trace in three places: the list in memory, the PDF folder and the
  // preference, which must be absent and not merely an empty list.
  EXPECT_TRUE(queue().jobs().isEmpty());
  EXPECT_TRUE(pdfFiles().isEmpty());
  EXPECT_FALSE(prefs.getDataString(PendingPrintQueue::kPrefKey).has_value());
}

TEST_F(PendingPrintQueueTest, TheFortyFirstJobPushesTheOldestOutWithItsFile)
{
  FakeClock clock;
  // Runs i from 0 to 40, one more than kMaxJobs. The 1000 ms step gives each job its own time, so
  // job-0 is the oldest and has to go when job-40 comes in.
  for (int i = 0; i < PendingPrintQueue::kMaxJobs + 1; ++i) {
    ASSERT_TRUE(enqueue(QStringLiteral("job-%1").arg(i)));
    clock.advance(1000);
  }
  EXPECT_EQ(queue().jobs().size(), PendingPrintQueue::kMaxJobs);
  EXPECT_FALSE(ids().contains(QStringLiteral("job-0")));
  EXPECT_EQ(ids().front(), QStringLiteral("job-1"));
  EXPECT_FALSE(pdfFiles().contains(QStringLiteral("job-0.pdf")));
  EXPECT_EQ(pdfFiles().size(), PendingPrintQueue::kMaxJobs);
  EXPECT_EQ(storedList().size(), size_t(PendingPrintQueue::kMaxJobs));
}

TEST_F(PendingPrintQueueTest, AKeyQueuedAgainKeepsItsFirstTimeAndForceAndStartsItsAttemptsAgain)
{
  FakeClock clock;
  // A timeout counts as an unreachable printer, so the retry below keeps the job and raises
  // attempts to 1, which gives the second enqueue something to reset.
  tickets->printFailure = failWith(PrinterErrorCode::timeout);
  ASSERT_TRUE(enqueue(QStringLiteral("k1"), QByteArray("%PDF-one"), true));
  const QDateTime first = queue().jobs().front().at;
  EXPECT_EQ(retry(QStringLiteral("k1")), PendingReplay::offline);
  EXPECT_EQ(queue().jobs().front().attempts, 1);
  clock.advance(5000);

  ASSERT_TRUE(enqueue(QStringLiteral("k1"), QByteArray("%PDF-two"), false));
  ASSERT_EQ(queue().jobs().size(), 1);
  const PendingPrintJob job = queue().jobs().front();
  // Old and new entry are merged: the time stays from the first, although 5000 ms have passed;
  // force stays true, although the second call passed false; attempts falls back to 0 and the file
  // holds the second bytes.
  EXPECT_EQ(job.at, first);
  EXPECT_TRUE(job.force);
  EXPECT_EQ(job.attempts, 0);
  QFile file(QDir(folder()).filePath(QStringLiteral("k1.pdf")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("%PDF-two"));
}

TEST_F(PendingPrintQueueTest, TwoKeysNeverShareAFile)
{
  // The colon becomes an underscore, and because the name was changed it gets the first 8 hex
  // digits of the SHA-256 of the unchanged key. A key that needs no replacement, such as order-42,
  // gets no hash.
  EXPECT_EQ(PendingPrintQueue::fileNameFor(QStringLiteral("auto:abc-12_Z")),
            QStringLiteral("auto_abc-12_Z.") +
                QString::fromLatin1(QCryptographicHash::hash("auto:abc-12_Z", QCryptographicHash::Sha256).toHex().left(8)) +
                QStringLiteral(".pdf"));
  EXPECT_EQ(PendingPrintQueue::fileNameFor(QStringLiteral("order-42")), QStringLiteral("order-42.pdf"));
  // Keys that differ only where a character is replaced, and a plain key
  // spelled like a replaced one.
  const QStringList keys = {QStringLiteral("kitchen:7:k1"), QStringLiteral("kitchen_7_k1"),
                            QStringLiteral("kitchen/7/k1"), QStringLiteral("kitchen:7:k١"),
                            QStringLiteral("..\\..\\k1"), QStringLiteral("__k1")};
  // With their separators replaced, kitchen:7:k1 and kitchen/7/k1 both read kitchen_7_k1, which is
  // also a plain key in this list. Without the hash these three would share one file and the file
  // count below would fall short of 6.
  for (const QString& k : keys) ASSERT_TRUE(enqueue(k, k.toUtf8()));
  EXPECT_EQ(queue().jobs().size(), keys.size());
  EXPECT_EQ(pdfFiles().size(), keys.size());
  // No separator and no leading dot may survive, so a key like ..\..\k1 cannot name a path outside
  // the folder.
  for (const QString& f : pdfFiles()) EXPECT_FALSE(f.contains(u'/') || f.contains(u'\\') || f.startsWith(u'.')) << f.toStdString();
}

TEST_F(PendingPrintQueueTest, ARestartKeepsOnlyFreshJobsWithTheirFileAndSweepsEveryOtherPdf)
{
  FakeClock clock;
  ASSERT_TRUE(enqueue(QStringLiteral("old")));
  dropQueue();  // no replay of it meanwhile
  // Stops one minute before "old" reaches its age limit. At the restart, two minutes later, it is
  // one minute past the limit, while the jobs queued from here on are only 2 minutes old.
  clock.advance(PendingPrintQueue::kMaxAgeMs - 60'000);
  ASSERT_TRUE(enqueue(QStringLiteral("fresh")));
  ASSERT_TRUE(enqueue(QStringLiteral("no-file")));
  ASSERT_TRUE(enqueue(QStringLiteral("after-junk")));
  QFile::remove(QDir(folder()).filePath(QStringLiteral("no-file.pdf")));
  {
    QFile orphan(QDir(folder()).filePath(QStringLiteral("orphan.pdf")));
    ASSERT_TRUE(orphan.open(QIODevice::WriteOnly));
    orphan.write("%PDF-left-behind");
  }
  // An entry nobody can read, in the middle of the list.
  Json list = storedList();
  list.insert(list.begin() + 2, Json::array({"junk"}));
  // Both inserts go to index 2, so the list becomes old, fresh, this object, the junk array,
  // no-file, after-junk. That after-junk still loads shows that reading goes on past a bad entry.
  list.insert(list.begin() + 2, Json{{"id", 7.5}, {"at", "soon"}, {"copies", "many"}});
  prefs.putString(PendingPrintQueue::kPrefKey, QString::fromStdString(list.dump()));
  dropQueue();

  clock.advance(120'000);  // "old" is now past 12 hours
  vtest::resultOf([&] { return queue().start(); });
  EXPECT_EQ(ids(), (QStringList{QStringLiteral("fresh"), QStringLiteral("after-junk")}));
  EXPECT_EQ(pdfFiles(), (QStringList{QStringLiteral("after-junk.pdf"), QStringLiteral("fresh.pdf")}));

  // The kept jobs replay 2 s after start.
  clock.advance(PendingPrintQueue::kImmediateMs - 1);
  EXPECT_TRUE(tickets->printed.isEmpty());
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return tickets->printed.size() == 2; }));
}

TEST_F(PendingPrintQueueTest, TheLedgerDecidesWhetherAQueuedKeyMayPrintAgain)
{
  // force lets a key print again only when the ledger says printed. With sending or uncertain,
  // paper may already be out and the outcome is unknown, so the job is dropped even when forced. A
  // key the ledger does not know prints without force.
  const struct {
    const char* state;
    bool force;
    bool prints;
  } cases[] = {{"printed", false, false}, {"printed", true, true},    {"sending", false, false},
               {"sending", true, false},  {"uncertain", true, false}, {nullptr, false, true}};
  for (const auto& c : cases) {
    tickets->printed.clear();
    ASSERT_TRUE(enqueue(QStringLiteral("k1"), QByteArray("%PDF-k"), c.force));
    Json doc = Json::object();
    if (c.state) doc["k1"] = c.state;
    // Replaces the whole stored ledger, so a mark left by an earlier case is gone; the unknown
    // case stores an empty object. The ledger holds its own copy in memory, hence the reload()
    // that follows.
    prefs.putString(PrintJobLedger::kPrefKey, QString::fromStdString(doc.dump()));
    ledger.reload();
    const PendingReplay r = retry(QStringLiteral("k1"));
    const std::string name = std::string(c.state ? c.state : "unknown") + (c.force ? " forced" : "");
    EXPECT_EQ(r, c.prints ? PendingReplay::printed : PendingReplay::dropped) << name;
    EXPECT_EQ(tickets->printed.size(), c.prints ? 1 : 0) << name;
    EXPECT_TRUE(queue().jobs().isEmpty()) << name;
    EXPECT_TRUE(pdfFiles().isEmpty()) << name;
    if (c.prints) { EXPECT_EQ(ledger.stateOf(QStringLiteral("k1")), PrintJobState::printed) << name; }
  }
}

TEST_F(PendingPrintQueueTest, DrainsThatMeetAnUnreachablePrinterBackOffUpToFiveMinutes)
{
  FakeClock clock;
  // The failure comes from the print step and not from the connect step, so it is not repeated
  // within a drain: each drain makes one connect and ends without waiting on the clock itself.
  tickets->printFailure = failWith(PrinterErrorCode::connectionFailed);
  ASSERT_TRUE(enqueue(QStringLiteral("k1")));
  EXPECT_EQ(queue().nextReplayInMs(), 15'000);
  const qint64 expected[] = {15'000, 30'000, 60'000, 120'000, 300'000, 300'000};
  // Round i lets expected[i] pass and then checks expected[i + 1], so six values give five drains:
  // after 15 s drain 1 fails and 30 s is next, and at the end 300 s is followed by 300 s again.
  for (size_t i = 0; i + 1 < std::size(expected); ++i) {
    const int before = int(tickets->connectsFor.size());
    clock.advance(expected[i]);
    ASSERT_TRUE(vtest::waitUntil([&] { return tickets->connectsFor.size() == before + 1 && !queue().isRunning(); }));
    EXPECT_EQ(queue().nextReplayInMs(), expected[i + 1]) << "after drain " << i + 1;
  }
  EXPECT_EQ(queue().jobs().front().attempts, 5);

  // Back: the next drain prints, and the schedule starts again.
  tickets->printFailure = nullptr;
  clock.advance(300'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return ledger.stateOf(QStringLiteral("k1")) == PrintJobState::printed; }));
  EXPECT_TRUE(queue().jobs().isEmpty());
  EXPECT_EQ(queue().backoffStep(), 0);
  EXPECT_EQ(queue().nextReplayInMs(), -1);
}

TEST_F(PendingPrintQueueTest, OnlyAnUnreachablePrinterKeepsTheJobAndCountsAnAttempt)
{
  // The three codes that end in offline mean that the printer was not reached, so a later try can
  // still succeed. After a partialWrite or an unknown error paper may already be out, and a replay
  // could print the ticket twice.
  const struct {
    const char* name;
    std::function<void()> failure;
    PendingReplay result;
  } cases[] = {
      {"connectionFailed", failWith(PrinterErrorCode::connectionFailed), PendingReplay::offline},
      {"timeout", failWith(PrinterErrorCode::timeout), PendingReplay::offline},
      {"networkUnreachable", failWith(PrinterErrorCode::networkUnreachable), PendingReplay::offline},
      {"partialWrite", failWith(PrinterErrorCode::partialWrite), PendingReplay::dropped},
      {"pdfConversionFailed", failWith(PrinterErrorCode::pdfConversionFailed), PendingReplay::dropped},
      {"unsupportedPrinter", failWith(PrinterErrorCode::unsupportedPrinter), PendingReplay::dropped},
      {"another error", [] { throw std::runtime_error("broken"); }, PendingReplay::dropped},
  };
  for (const auto& c : cases) {
    ledger.reload();
    prefs.removeData(PrintJobLedger::kPrefKey);
    tickets->printFailure = c.failure;
    ASSERT_TRUE(enqueue(QStringLiteral("k1")));
    EXPECT_EQ(retry(QStringLiteral("k1")), c.result) << c.name;
    if (c.result == PendingReplay::offline) {
      ASSERT_EQ(queue().jobs().size(), 1) << c.name;
      EXPECT_EQ(queue().jobs().front().attempts, 1) << c.name;
      EXPECT_EQ(storedList()[0]["attempts"], 1) << c.name;
      vtest::resultOf([&] { return queue().remove(QStringLiteral("k1")); });
    }
    EXPECT_TRUE(queue().jobs().isEmpty()) << c.name;
    EXPECT_TRUE(pdfFiles().isEmpty()) << c.name;
  }
}

TEST_F(PendingPrintQueueTest, RetryNowAnswersDroppedForAnUnknownIdAndBusyDuringADrain)
{
  EXPECT_EQ(retry(QStringLiteral("nobody")), PendingReplay::dropped);
  // A print that waits until the test lets it go.
  bool release = false;
  ASSERT_TRUE(enqueue(QStringLiteral("k1")));
  // Runs the event loop inside the print, so the timer below can fire while the drain is held up
  // here. Once release is set the hook returns without a throw and the print goes through.
  tickets->printFailure = [&] {
    while (!release) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  // Asked for at the first turn of the event loop after the drain began:
  // while its print waits, or earlier, when the drain is still before its
  // print (the drain may reach the print before it first yields).
  QTimer::singleShot(0, [&] {
    // release is set only after this answer, so a retry that waited for the drain to end would
    // hang here; busy has to come at once.
    EXPECT_EQ(retry(QStringLiteral("k1")), PendingReplay::busy);
    release = true;
  });
  auto draining = vtest::start([&] { return queue().drain(); });
  ASSERT_TRUE(vtest::finish(draining));
  EXPECT_TRUE(release);
  EXPECT_TRUE(queue().jobs().isEmpty());
}

TEST_F(PendingPrintQueueTest, AForegroundPrintStopsADrainBeforeItsNextJob)
{
  FakeClock clock;
  ASSERT_TRUE(enqueue(QStringLiteral("a")));
  clock.advance(10);
  ASSERT_TRUE(enqueue(QStringLiteral("b")));
  // The cashier starts a receipt while "a" prints.
  tickets->printFailure = [&] {
    // The hook runs before the bytes are added to printed, so the list is still empty while "a"
    // prints. beginForeground() is thus called once, matched by the one endForeground() below.
    if (tickets->printed.isEmpty()) queue().beginForeground();
  };
  drain();
  EXPECT_EQ(tickets->printed.size(), 1);
  EXPECT_EQ(ids(), QStringList{QStringLiteral("b")});
  // The first wait after an enqueue is 15 s; a drain that was cut short moves the schedule one
  // step on, to 30 s.
  EXPECT_EQ(queue().nextReplayInMs(), 30'000) << "the next drain comes on the back-off schedule";

  // While it is held, a drain only re-arms; after the receipt it prints.
  queue().endForeground();
  tickets->printFailure = nullptr;
  clock.advance(30'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return queue().jobs().isEmpty(); }));
  EXPECT_EQ(tickets->printed.size(), 2);
}

// A kitchen printer that cannot be reached must not hold back the receipts
// (nor another kitchen printer's tickets) queued behind its jobs.
TEST_F(PendingPrintQueueTest, AnUnreachablePrinterHoldsBackOnlyItsOwnJobs)
{
  FakeClock clock;
  useFakePrinter();
  // connectsFor has the profile id before this hook runs, so back() is the printer being tried
  // now.
  tickets->connectFailure = [&] {
    if (tickets->connectsFor.back() == QStringLiteral("grill"))
      throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("grill is off"));
  };
  // The 10 ms steps fix the order: both grill jobs come before the bar ticket and the receipt, so
  // those two can print only if the drain goes on past the grill.
  ASSERT_TRUE(enqueue(QStringLiteral("kitchen:1:k0"), QByteArray("%PDF-grill-1"), false,
                      {.kitchen = true, .profileId = QStringLiteral("grill")}));
  clock.advance(10);
  ASSERT_TRUE(enqueue(QStringLiteral("kitchen:2:k0"), QByteArray("%PDF-grill-2"), false,
                      {.kitchen = true, .profileId = QStringLiteral("grill")}));
  clock.advance(10);
  ASSERT_TRUE(enqueue(QStringLiteral("kitchen:3:k0"), QByteArray("%PDF-bar"), false,
                      {.kitchen = true, .profileId = QStringLiteral("bar")}));
  clock.advance(10);
  ASSERT_TRUE(enqueueReceipt(QStringLiteral("order-9")));

  auto draining = vtest::start([&] { return queue().drain(); });
  // The grill's connect backs off 1 + 3 + 8 s once; its second job is not tried.
  for (const auto& [tried, wait] : {std::pair{1, 1000}, {2, 3000}, {3, 8000}}) {
    // The clock may move only after the try has been counted, when the wait that follows it can
    // begin; moved earlier, the time would pass before there is a wait to end.
    ASSERT_TRUE(vtest::waitUntil([&] { return tickets->connectsFor.count(QStringLiteral("grill")) == tried; }));
    clock.advance(wait);
  }
  ASSERT_TRUE(vtest::finish(draining, std::chrono::seconds(30)));
  // One try and three repeats, all for the first grill job. A connect for the second one would
  // push the count above 4.
  EXPECT_EQ(tickets->connectsFor.count(QStringLiteral("grill")), 4);
  EXPECT_EQ(tickets->printed, QList<QByteArray>{QByteArray("%PDF-bar")});
  EXPECT_EQ(completePrints(), 1) << "the receipt printed";
  EXPECT_EQ(ids(), (QStringList{QStringLiteral("kitchen:1:k0"), QStringLiteral("kitchen:2:k0")}));
  EXPECT_EQ(queue().backoffStep(), 1);
}

}  // namespace
}  // namespace vel
