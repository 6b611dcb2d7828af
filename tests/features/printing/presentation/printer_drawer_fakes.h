/*
 * Backs a printer's drawer in tests with plain fields: the test writes the answers, the model
 * calls the ports, and counters and lists keep what was asked. Diagnosis, test print and retry can
 * each be held by a flag and a notifier of their own; the flag is set before the call and the
 * notifier fired after it. A held call is already counted, so a test can tell "asked" from
 * "answered". Saved profiles are read back by the next load, as from a real store.
 */
#pragma once
// The till as a printer's drawer sees it, answering as each test sets; an
// answer can be held until the test lets it go.
#include <QCoroSignal>
#include <QCoroTask>

#include <functional>
#include <stdexcept>

#include "core/async/async_notifier.h"
#include "core/widgets/notices/app_notice.h"
#include "features/printing/presentation/printer_drawer_ports.h"

namespace vel {

class DrawerFakePorts final : public PrinterDrawerPorts {
 public:
  // Diagnosis: these steps, one by one, then the report.
  std::vector<DiagStep> steps;
  std::optional<PrinterProfile> fixed;
  bool holdDiagnosis = false;
  AsyncNotifier diagnosisGo;
  int diagnoses = 0;

  HwTestResult testAnswer{true, QStringLiteral("hwHub.test.printOk"), {}};
  bool holdTest = false;
  AsyncNotifier testGo;
  int tests = 0;

  DrawerLabelStatus status;
  std::optional<PrinterLanguage> language;
  std::optional<int> dpi;
  bool calibrateThrows = false;
  int calibrations = 0;
  int statusAsks = 0;

  QList<PrinterProfile> saved;
  int saves = 0;
  std::optional<QString> active;
  int applied = 0;

  int copies = 1;
  QList<int> copiesSaved;
  int unresolved = 0;

  QList<PendingPrintJob> jobs;
  PendingReplay replay = PendingReplay::printed;
  bool holdRetry = false;
  AsyncNotifier retryGo;
  QStringList retries;
  // Runs as the retry is asked, before its answer (the queue's own replay
  // taking the job meanwhile).
  std::function<void()> onRetry;

  bool confirmAnswer = true;
  QStringList notices;
  int layouts = 0;

  QCoro::Task<DiagReport> diagnose(PrinterProfile, PrinterDiagnosisService::OnStep onStep) override
  {
    ++diagnoses;
    // Steps and repaired profile are copied before the wait, so changing the fields meanwhile
    // touches only the next diagnosis. The steps go out through onStep before the hold; the
    // repaired profile comes only with the report.
    const std::vector<DiagStep> mine = steps;
    const std::optional<PrinterProfile> repaired = fixed;
    DiagReport report;
    for (const DiagStep& s : mine) {
      if (onStep) onStep(s);
      report.steps.push_back(s);
    }
    if (holdDiagnosis) co_await qCoro(&diagnosisGo, &AsyncNotifier::fired);
    report.fixedProfile = repaired;
    co_return report;
  }
  QCoro::Task<HwTestResult> testPrint(PrinterProfile) override
  {
    ++tests;
    const HwTestResult answer = testAnswer;
    if (holdTest) co_await qCoro(&testGo, &AsyncNotifier::fired);
    co_return HwTestResult(answer);
  }
  QCoro::Task<DrawerLabelStatus> labelStatus(PrinterProfile) override
  {
    ++statusAsks;
    co_return DrawerLabelStatus(status);
  }
  QCoro::Task<std::optional<PrinterLanguage>> detectLanguage(PrinterProfile) override
  {
    co_return std::optional<PrinterLanguage>(language);
  }
  QCoro::Task<std::optional<int>> detectDpi(PrinterProfile) override { co_return std::optional<int>(dpi); }
  QCoro::Task<void> calibrate(PrinterProfile) override
  {
    ++calibrations;
    if (calibrateThrows) throw PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Label printer write failed."));
    co_return;
  }
  QCoro::Task<QList<PrinterProfile>> loadProfiles() override { co_return QList<PrinterProfile>(saved); }
  void saveProfiles(QList<PrinterProfile> profiles) override
  {
    // The whole list is replaced, and each write counts, so a save that changes nothing still
    // shows in `saves`.
    saved = std::move(profiles);
    ++saves;
  }
  std::optional<QString> activeProfileId() override { return active; }
  QCoro::Task<void> applyProfile(PrinterProfile) override
  {
    ++applied;
    // Applying fails each time, to show that a saved change survives it. The co_return below is
    // never reached but makes this a coroutine; without it the throw would leave at the call, not
    // at the co_await.
    throw std::runtime_error("the printer is away");
    co_return;
  }
  int receiptCopies() override { return copies; }
  // Only recorded: receiptCopies() goes on answering `copies`.
  void saveReceiptCopies(int n) override { copiesSaved << n; }
  int unresolvedJobs() override { return unresolved; }
  QList<PendingPrintJob> pendingJobs() override { return jobs; }
  QCoro::Task<PendingReplay> retryNow(QString id) override
  {
    retries << id;
    if (onRetry) onRetry();
    if (holdRetry) co_await qCoro(&retryGo, &AsyncNotifier::fired);
    // Unlike the test print's answer, this one is read after the wait, so `replay` can still be
    // changed while the retry is held.
    co_return PendingReplay(replay);
  }
  QCoro::Task<bool> confirmRemove(QString) override { co_return bool(confirmAnswer); }
  void openReceiptLayout() override { ++layouts; }
  void notice(QString text, NoticeKind kind) override { notices << noticeKindName(kind) + QStringLiteral(": ") + text; }
  QString labelText(QString key, std::optional<QString> argument) override
  {
    // Echoes the key instead of a text: "dpiDetected" with the argument 300 gives "dpiDetected
    // 300".
    return argument ? key + u' ' + *argument : key;
  }
};

}  // namespace vel
