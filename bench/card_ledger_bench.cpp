// The card attempt ledger's write: one upsert of a new attempt into a
// ledger holding 2,000 (goal: `p95_ms` at most 15), timed until the
// preference store has the whole document on disk, beside a bare write of
// a document of the same size through the same store in the same run (what
// the ledger itself adds is the difference: retention and the JSON).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "core/helpers/cache_helper.h"
#include "features/card_terminal/card_payment_ledger.h"

namespace vbench_card_ledger_bench {

namespace {

using vel::CardAttempt;
using vel::CardPaymentLedger;

double p95Of(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

QTemporaryDir& tempDir()
{
  static QTemporaryDir dir;
  return dir;
}

// An approved, bound charge as the till writes one after a sale.
std::shared_ptr<CardAttempt> benchAttempt(int i)
{
  auto a = std::make_shared<CardAttempt>();
  a->ref = QStringLiteral("0f3c2a1e-5b7d-4c9a-8e21-%1-1").arg(i, 12, 10, QLatin1Char('0'));
  a->orderRef = a->ref.chopped(2);
  a->amount = vel::Decimal(25);
  a->currency = QStringLiteral("SAR");
  a->provider = QStringLiteral("simulator");
  a->terminalId = QStringLiteral("SIM-000001");
  a->state = vel::CardPaymentState::approved;
  a->createdAt = a->updatedAt = QDateTime::currentDateTime();
  a->storeId = QStringLiteral("1");
  a->shiftId = QStringLiteral("42");
  vel::TerminalResult r;
  r.status = vel::TerminalTxnStatus::approved;
  r.ref = a->ref;
  r.terminalId = a->terminalId;
  r.timestamp = a->createdAt;
  r.amount = a->amount;
  r.currency = a->currency;
  r.rrn = QStringLiteral("612345678901");
  r.authCode = QStringLiteral("A1B2C3");
  r.last4 = QStringLiteral("4242");
  r.scheme = QStringLiteral("visa");
  a->result = r;
  a->clientOrderId = QStringLiteral("c-%1").arg(i);
  a->serverOrderId = QString::number(100000 + i);
  return a;
}

// A store on disk holding a ledger of 2,000 attempts.
void openFullStore(vel::CacheHelper& prefs)
{
  QFile::remove(tempDir().filePath("ledger.sqlite"));
  prefs.init(tempDir().filePath("ledger.sqlite")).waitForFinished();
  nlohmann::ordered_json doc = nlohmann::ordered_json::array();
  for (int i = 0; i < int(CardPaymentLedger::kLimit); ++i) doc.push_back(benchAttempt(i)->toJson());
  prefs.putString(CardPaymentLedger::kPrefKey, QString::fromStdString(doc.dump())).waitForFinished();
}

void BM_Upsert_Into2000Attempts(benchmark::State& state)
{
  vel::CacheHelper prefs;
  openFullStore(prefs);
  CardPaymentLedger ledger(prefs);
  benchmark::DoNotOptimize(ledger.all().size());
  int next = int(CardPaymentLedger::kLimit);
  std::vector<double> times;
  for (auto _ : state) {
    auto attempt = benchAttempt(next++);
    const auto start = std::chrono::steady_clock::now();
    QCoro::waitFor(ledger.upsert(attempt));
    const auto end = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = p95Of(times);
  state.counters["attempts"] = double(ledger.all().size());
}

void BM_Upsert_BareWriteOfTheSameDocument(benchmark::State& state)
{
  vel::CacheHelper prefs;
  openFullStore(prefs);
  // Two documents of the same size in turn, as each upsert writes one that
  // differs from the last.
  const QString text = *prefs.getDataString(CardPaymentLedger::kPrefKey);
  const QString texts[] = {text, QString(text).replace(QStringLiteral("A1B2C3"), QStringLiteral("A1B2C4"))};
  std::size_t turn = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const QString& next = texts[turn++ % 2];
    const auto start = std::chrono::steady_clock::now();
    prefs.putString(CardPaymentLedger::kPrefKey, next).waitForFinished();
    const auto end = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = p95Of(times);
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_Upsert_Into2000Attempts", BM_Upsert_Into2000Attempts)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_Upsert_BareWriteOfTheSameDocument", BM_Upsert_BareWriteOfTheSameDocument)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_card_ledger_bench

static const bool vbench_card_ledger_bench_added =
    vbench::addProgram("card_ledger_bench", &vbench_card_ledger_bench::run);
