/*
 * Keeps print jobs whose printer was out of reach, and sends them again until they print, grow too
 * old or can no longer be printed. A job is a PDF file plus an entry in `jobs_`, and each change
 * publishes the new list and then writes it whole to the preferences. A single-shot timer, a
 * healthy receipt printer or a background request starts a drain, which hands the jobs one by one
 * to the replay; a retry by hand replays one. `running_` lets one of these passes run at a time,
 * and each ends by arming the timer again. The queue may be destroyed during a wait, so coroutines
 * check a QPointer before they touch members again.
 */
#include "features/printing/services/pending_print_queue.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSaveFile>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/async/async_lane.h"
#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/print_job_ledger.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// Compares code units with ASCII ranges, so an accented letter is not plain, and a character
// outside the basic plane counts as two units that are both replaced.
bool pendingKeyCharIsPlain(QChar c)
{
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

void sortByAt(QList<PendingPrintJob>& jobs)
{
  // Stable, so jobs with the same time keep the order in which they were queued.
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const PendingPrintJob& a, const PendingPrintJob& b) { return a.at < b.at; });
}

bool pendingTooOld(const PendingPrintJob& job)
{
  // Strictly more than the limit: a job exactly 43,200,000 ms old is still printed. A time in the
  // future gives a negative age and counts as fresh.
  return job.at.msecsTo(Clock::now()) > PendingPrintQueue::kMaxAgeMs;
}

// The replay of one job in the background, its failure reported.
QCoro::Task<void> pendingDetachedDrain(QPointer<PendingPrintQueue> queue)
{
  if (!queue) co_return;
  // Callers discard this task, so an exception that left it would reach nobody.
  try {
    co_await queue->drain();
  } catch (...) {
    reportCaught(u"replaying the pending prints");
  }
}

}  // namespace

PendingPrintQueue::PendingPrintQueue(CacheHelper& prefs, QString folder, PrintJobLedger& ledger,
                                     std::shared_ptr<BluetoothPosPrinterService> printer,
                                     std::shared_ptr<QueuedTicketPrinter> tickets, QObject* parent)
    : QObject(parent),
      prefs_(prefs),
      folder_(std::move(folder)),
      ledger_(ledger),
      printer_(std::move(printer)),
      tickets_(std::move(tickets)),
      timer_(new ClockTimer(this))
{
  // Each pass arms the next one when it ends, so a slow print is not overtaken by further ticks.
  timer_->setSingleShot(true);
  connect(timer_, &ClockTimer::timeout, this, [this] { pendingDetachedDrain(this); });
}

PendingPrintQueue::~PendingPrintQueue() = default;

QString PendingPrintQueue::fileNameFor(const QString& id)
{
  QString name;
  // 13 is the longest ending: a dot, 8 hex digits and ".pdf".
  name.reserve(id.size() + 13);
  bool replaced = false;
  for (const QChar c : id) {
    const bool plain = pendingKeyCharIsPlain(c);
    replaced = replaced || !plain;
    name += plain ? c : QChar(u'_');
  }
  // The hash keeps keys apart that look alike once replaced: "r_1" gives "r_1.pdf", while "r/1"
  // gives "r_1.", 8 hex digits and ".pdf". A dot is itself replaced in keys, so a hashed name
  // never equals a plain one.
  if (replaced)
    name += QLatin1Char('.') +
            QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
  return name + QStringLiteral(".pdf");
}

QString PendingPrintQueue::pathFor(const QString& id) const { return QDir(folder_).filePath(fileNameFor(id)); }

void PendingPrintQueue::deleteFile(const QString& id) const { QFile::remove(pathFor(id)); }

qint64 PendingPrintQueue::nextReplayInMs() const { return timer_->isActive() ? timer_->remainingMs() : -1; }

void PendingPrintQueue::publish(QList<PendingPrintJob> jobs)
{
  // An unchanged list emits nothing. A changed one replaces `jobs_`, so iterators into it must not
  // be used after this call.
  if (jobs == jobs_) return;
  jobs_ = std::move(jobs);
  emit jobsChanged();
}

QFuture<bool> PendingPrintQueue::persist()
{
  Json list = Json::array();
  for (const PendingPrintJob& job : jobs_) list.push_back(job.toJson());
  try {
    return prefs_.putString(kPrefKey, QString::fromStdString(list.dump()));
  } catch (...) {
    // A failure to build or hand over the list becomes a false result, so callers that ignore the
    // future are not interrupted by it.
    return QtFuture::makeReadyFuture(false);
  }
}

void PendingPrintQueue::ensureLoaded()
{
  if (loaded_) return;
  // Set before the work: publish() below emits jobsChanged, and a slot that calls back into the
  // queue must not start a second load.
  loaded_ = true;
  QList<PendingPrintJob> read;
  try {
    const std::optional<QString> text = prefs_.getDataString(kPrefKey);
    // Parsing with exceptions off turns broken text into a discarded value, which is no array, so
    // the list then starts empty.
    const Json doc = text ? Json::parse(text->toStdString(), nullptr, false) : Json();
    if (doc.is_array()) {
      const QDateTime now = Clock::now();
      for (const Json& item : doc) {
        // One unreadable entry costs only itself.
        try {
          if (std::optional<PendingPrintJob> job = PendingPrintJob::fromJson(item, now)) read.append(*job);
        } catch (...) {
        }
      }
    }
  } catch (...) {
  }
  QList<PendingPrintJob> kept;
  QSet<QString> names;
  const bool folderOk = QDir().mkpath(folder_);
  for (const PendingPrintJob& job : read) {
    const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.id == job.id; });
    if (folderOk && !duplicate && !pendingTooOld(job) && QFileInfo::exists(pathFor(job.id))) {
      kept.append(job);
      names.insert(fileNameFor(job.id));
    } else if (!duplicate) {
      // A duplicate is skipped without a delete, because its file is the one the kept job still
      // needs.
      deleteFile(job.id);
    }
  }
  // A PDF no job names (a till stopped between writing the file and the
  // list) would stay for ever.
  if (folderOk)
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*.pdf")}, QDir::Files))
      if (!names.contains(name)) QFile::remove(QDir(folder_).filePath(name));
  sortByAt(kept);
  publish(kept);
  persist();
}

QCoro::Task<void> PendingPrintQueue::start()
{
  if (started_) co_return;
  started_ = true;
  ensureLoaded();
  if (!jobs_.isEmpty()) schedule(true);
}

void PendingPrintQueue::schedule(bool immediate)
{
  // Stopping first leaves at most one replay armed, and none when the list is empty.
  timer_->stop();
  if (jobs_.isEmpty()) {
    step_ = 0;
    return;
  }
  // The step picks the wait: step 0 gives 15 s, step 2 gives 60 s, and step 4 or above gives 300
  // s.
  timer_->start(immediate ? kImmediateMs : kRetryMs[size_t(std::clamp(step_, 0, int(kRetryMs.size()) - 1))]);
}

QCoro::Task<bool> PendingPrintQueue::enqueue(QByteArray pdf, int copies, bool force, QString label,
                                             PrinterPaperSize paper, QString key, PendingEnqueueOptions options)
{
  const QString id = key.trimmed();
  if (id.isEmpty() || pdf.isEmpty()) co_return false;
  // Must come before the file is written: the first load removes each PDF no listed job names, and
  // would take the new one with it.
  ensureLoaded();
  if (!QDir().mkpath(folder_)) co_return false;
  QSaveFile file(pathFor(id));
  // QSaveFile replaces the target only on commit, so a failed write leaves an earlier PDF of the
  // same key as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) co_return false;

  const auto existing = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.id == id; });
  PendingPrintJob job;
  job.id = id;
  job.label = label.trimmed().isEmpty() ? id : label.trimmed();
  // A key queued again keeps its first time, so queueing it repeatedly does not extend the 12
  // hours. A force once given also stays.
  job.at = existing != jobs_.end() ? existing->at : Clock::now();
  job.paper = paper;
  job.copies = std::clamp(copies, PendingPrintJob::kMinCopies, PendingPrintJob::kMaxCopies);
  job.force = force || (existing != jobs_.end() && existing->force);
  job.attempts = 0;
  job.profileId = options.profileId;
  job.kitchen = options.kitchen;
  job.labelTemplate = options.labelTemplate;
  job.kind = options.kind.value_or(options.kitchen ? PendingPrintKind::kitchen : PendingPrintKind::receipt);

  QList<PendingPrintJob> next;
  for (const PendingPrintJob& j : jobs_)
    if (j.id != id) next.append(j);
  next.append(job);
  sortByAt(next);
  // Above 40 jobs the oldest give way, each with its file; the caller is not told.
  while (next.size() > kMaxJobs) {
    deleteFile(next.front().id);
    next.removeFirst();
  }
  publish(next);
  QPointer<PendingPrintQueue> self(this);
  // Stored before the caller hears "queued".
  QFuture<bool> written = persist();
  co_await written;
  if (!self) co_return true;
  // A new job brings the wait back to 15 s, even when earlier failures had stretched it to
  // minutes.
  step_ = 0;
  schedule(false);
  co_return true;
}

QFuture<bool> PendingPrintQueue::dropJob(const QString& id)
{
  QList<PendingPrintJob> next;
  bool found = false;
  for (const PendingPrintJob& j : jobs_) {
    if (j.id == id)
      found = true;
    else
      next.append(j);
  }
  // An unknown id counts as success, so dropping a job twice does no harm.
  if (!found) return QtFuture::makeReadyFuture(true);
  publish(next);
  // The file goes before the shorter list is stored. A till stopped in between finds an entry
  // without a file, which the next load discards.
  deleteFile(id);
  QFuture<bool> written = persist();
  if (jobs_.isEmpty()) {
    timer_->stop();
    step_ = 0;
  }
  return written;
}

QCoro::Task<void> PendingPrintQueue::remove(QString id)
{
  const QString k = id.trimmed();
  if (k.isEmpty()) co_return;
  ensureLoaded();
  dropJob(k);
}

void PendingPrintQueue::bumpAttempts(const QString& id)
{
  QList<PendingPrintJob> next = jobs_;
  // A job removed during its replay is not found here and so is not brought back.
  for (PendingPrintJob& j : next)
    if (j.id == id) ++j.attempts;
  publish(next);
  persist();
}

bool PendingPrintQueue::isOfflineFailure(std::exception_ptr error)
{
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const PrinterException& e) {
    // A new attempt cannot help an unsupported printer or a PDF that does not convert, and after a
    // partial write something may already be on paper. Errors of other types also answer false,
    // which makes the replay drop the job.
    return e.code() != PrinterErrorCode::unsupportedPrinter && e.code() != PrinterErrorCode::pdfConversionFailed &&
           e.code() != PrinterErrorCode::partialWrite;
  } catch (...) {
  }
  return false;
}

QCoro::Task<void> PendingPrintQueue::connectReceiptPrinter(std::shared_ptr<BluetoothPosPrinterService> printer)
{
  const bool connected = co_await printer->connectToAvailablePrinter();
  // Turned into an exception because the ledger's connect retries react only to a throw, and
  // connectionFailed counts as offline, which keeps the job.
  if (!connected)
    throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("Printer connect returned false."));
}

QCoro::Task<PendingReplay> PendingPrintQueue::replay(PendingPrintJob job)
{
  const QString id = job.id;
  if (replaying_.contains(id)) co_return PendingReplay::busy;
  if (pendingTooOld(job)) {
    dropJob(id);
    co_return PendingReplay::dropped;
  }
  const std::optional<PrintJobState> state = ledger_.stateOf(id);
  // Force overrides only "printed"; a sending or uncertain key is dropped even for a forced job.
  if ((state == PrintJobState::printed && !job.force) || state == PrintJobState::sending ||
      state == PrintJobState::uncertain) {
    // It may already be on paper: never printed again on the queue's account.
    dropJob(id);
    co_return PendingReplay::dropped;
  }
  QByteArray bytes;
  {
    QFile file(pathFor(id));
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  }
  if (bytes.isEmpty()) {
    dropJob(id);
    co_return PendingReplay::dropped;
  }

  // There is no wait between the check at the top and this insert, so two replays of one key
  // cannot both pass.
  replaying_.insert(id);
  QPointer<PendingPrintQueue> self(this);
  // Local copies keep both services alive for the steps below, even if the queue is destroyed
  // during the print.
  const std::shared_ptr<BluetoothPosPrinterService> printer = printer_;
  const std::shared_ptr<QueuedTicketPrinter> tickets = tickets_;
  const PrintPdfOptions options = printer->defaultPrintOptions(job.paper);

  std::optional<PrinterProfile> tspl;
  // When the profiles fail to load or none matches as TSPL, `tspl` stays empty and the label takes
  // the ticket path below.
  if (job.kind == PendingPrintKind::label && job.profileId) {
    try {
      const QList<PrinterProfile> profiles = co_await printer->loadProfiles();
      for (const PrinterProfile& p : profiles)
        if (p.id == *job.profileId && p.isTspl()) tspl = p;
    } catch (...) {
    }
    if (!self) co_return PendingReplay::dropped;
  }

  PrintJobLedger::Step connect;
  PrintJobLedger::MarkedStep printStep;
  if (tspl) {
    // The ledger needs a connect step, but here the profile goes straight to the print call, so
    // there is nothing to connect beforehand.
    connect = []() -> QCoro::Task<void> { co_return; };
    printStep = [tickets, profile = *tspl, bytes, labelTemplate = job.labelTemplate](
                    PrintJobLedger::MarkSending mark) -> QCoro::Task<void> {
      co_await mark();
      co_await tickets->printTsplLabel(profile, bytes, labelTemplate);
    };
  } else if (!job.kitchen && job.kind != PendingPrintKind::label) {
    connect = [printer]() -> QCoro::Task<void> { co_await connectReceiptPrinter(printer); };
    // Marked as the first byte goes, not before the page is turned into the
    // printer's bytes: a till stopped while it converts still has the job
    // here and prints it once after its restart.
    printStep = [printer, bytes, options, copies = job.copies](PrintJobLedger::MarkSending mark) -> QCoro::Task<void> {
      co_await printer->printPdfBytesCopies(bytes, options, copies, std::move(mark));
    };
  } else {
    connect = [tickets, profileId = job.profileId]() -> QCoro::Task<void> { co_await tickets->connectFor(profileId); };
    printStep = [tickets, bytes, paper = job.paper, options](PrintJobLedger::MarkSending mark) -> QCoro::Task<void> {
      co_await mark();
      co_await tickets->printBytes(bytes, paper, options);
    };
  }
  // The job leaves the stored list before the ledger says printed: a till
  // stopped in between finds the key still sending, never a job to print
  // again.
  PrintJobLedger::MarkedStep printThenForget = [self, id, printStep](PrintJobLedger::MarkSending mark) -> QCoro::Task<void> {
    // A throw here skips the drop, so the job is still listed when the failure is judged below.
    co_await printStep(std::move(mark));
    if (!self) co_return;
    QFuture<bool> written = self->dropJob(id);
    co_await written;
  };

  std::exception_ptr failure;
  bool printedNow = false;
  const std::optional<QString> ledgerKey = id;
  try {
    // Held to the end of the try block, so one turn spans the connect, its retries, the print and
    // the removal from the list. A connect that keeps failing takes four tries with 1, 3 and 8 s
    // between them, at least 12 s.
    AsyncLane::Turn session = co_await printer->sessionLane().take();
    printedNow = co_await ledger_.runMarked(!job.force, connect, ledgerKey, printThenForget);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return PendingReplay::dropped;
  replaying_.remove(id);
  if (failure) {
    if (isOfflineFailure(failure)) {
      bumpAttempts(id);
      co_return PendingReplay::offline;
    }
    dropJob(id);
    co_return PendingReplay::dropped;
  }
  // The print step has already dropped the job by now.
  if (printedNow) co_return PendingReplay::printed;
  // The ledger did not print, for instance because the key gained a state while this replay waited
  // for its turn.
  dropJob(id);
  co_return PendingReplay::dropped;
}

QCoro::Task<void> PendingPrintQueue::drain()
{
  ensureLoaded();
  if (running_ || jobs_.isEmpty()) co_return;
  // A foreground print goes first: the drain is put off by the current wait, and the step does not
  // rise.
  if (foreground_ > 0) {
    schedule(false);
    co_return;
  }
  running_ = true;
  QPointer<PendingPrintQueue> self(this);
  // `jobs_` can be replaced during each wait, so the loop walks a copy. Jobs queued meanwhile are
  // left for the next pass.
  const QList<PendingPrintJob> copy = jobs_;
  QSet<QString> unreachable;  // printer profiles met unreachable in this drain ("" for the receipt printer)
  bool backOff = false;
  for (const PendingPrintJob& queued : copy) {
    if (foreground_ > 0) {
      backOff = true;
      break;
    }
    // Looked up again so that a job queued anew under its key replays with its latest settings.
    const auto current = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.id == queued.id; });
    if (current == jobs_.end()) continue;  // removed meanwhile
    const QString printerOf = current->profileId.value_or(QString());
    // Spares further jobs of that printer the connect retries. If the first of two jobs for one
    // profile is offline, the second is passed over with its attempts unchanged, and a job for
    // another profile still runs.
    if (unreachable.contains(printerOf)) {
      backOff = true;
      continue;
    }
    PendingReplay result = PendingReplay::dropped;
    try {
      // replay() takes the job by value, so it stays valid when `jobs_` is replaced during the
      // print.
      result = co_await replay(*current);
    } catch (...) {
      // Left set, it would turn away each later drain and retry.
      if (self) running_ = false;
      throw;
    }
    if (!self) co_return;
    if (result == PendingReplay::offline) {
      unreachable.insert(printerOf);
      backOff = true;
    }
  }
  running_ = false;
  // A first pass with an offline printer moves step 0 to 1, so the next wait is 30 s; step 4 stays
  // at 300 s. A pass without trouble returns to 0.
  step_ = backOff ? std::min(step_ + 1, int(kRetryMs.size()) - 1) : 0;
  schedule(false);
}

QCoro::Task<PendingReplay> PendingPrintQueue::retryNow(QString id)
{
  ensureLoaded();
  const auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& j) { return j.id == id; });
  if (job == jobs_.end()) co_return PendingReplay::dropped;
  // Unlike drain(), this checks only for a running pass and not for foreground prints, as it
  // serves a direct request.
  if (running_) co_return PendingReplay::busy;
  running_ = true;
  QPointer<PendingPrintQueue> self(this);
  PendingReplay result = PendingReplay::dropped;
  try {
    result = co_await replay(*job);
  } catch (...) {
    if (self) {
      running_ = false;
      schedule(false);
    }
    throw;
  }
  if (!self) co_return result;
  // Only a real print resets the back-off; an offline result leaves the step as it was.
  if (result == PendingReplay::printed) step_ = 0;
  running_ = false;
  schedule(false);
  co_return result;
}

QCoro::Task<void> PendingPrintQueue::waitForDrain()
{
  QPointer<PendingPrintQueue> self(this);
  // At the deadline the wait just ends; a caller that needs to know whether the replay finished
  // must ask isRunning().
  const qint64 deadline = Clock::nowMs() + kDrainWaitMs;
  while (self && self->running_ && Clock::nowMs() < deadline) co_await Clock::sleep(kDrainPollMs);
}

void PendingPrintQueue::drainInBackground() { pendingDetachedDrain(this); }

void PendingPrintQueue::receiptPrinterHealthy()
{
  ensureLoaded();
  if (jobs_.isEmpty()) return;
  // Reset before the drain, so if a foreground print puts it off, the next try comes after 15 s
  // and not after a long back-off.
  step_ = 0;
  pendingDetachedDrain(this);
}

}  // namespace vel
