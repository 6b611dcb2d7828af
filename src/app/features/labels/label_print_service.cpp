/*
 * Sends a batch of stickers to a printer and works out what became of them. Either path waits for
 * the pending queue to drain, renders its data, then writes job by job or chunk by chunk and stops
 * at the first that fails. Exceptions are kept in variables and judged after the try block,
 * because co_await may not stand inside a catch handler. Stickers that may have reached the
 * printer are reported as uncertain and not queued, while later ones are queued as a PDF if the
 * failure allows it. A failure outside the jobs is thrown on unless the queue takes the whole
 * batch.
 */
#include "features/labels/label_print_service.h"

#include <QCoroTask>

#include <algorithm>
#include <exception>

#include "core/time/clock.h"
#include "features/labels/label_pdf_builder.h"
#include "features/labels/tspl_commands.h"
#include "features/labels/tspl_label_printer.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/services/pending_print_queue.h"

namespace vel {

namespace {

// The queue stays in foreground use for the whole batch, whatever ends it.
class LabelForeground {
 public:
  // Held as a local of a coroutine, it lives across every co_await and ends on return or exception
  // alike. Copying is deleted because a copy would call endForeground a second time.
  explicit LabelForeground(PendingPrintQueue& q) : queue_(q) { queue_.beginForeground(); }
  ~LabelForeground() { queue_.endForeground(); }
  LabelForeground(const LabelForeground&) = delete;
  LabelForeground& operator=(const LabelForeground&) = delete;

 private:
  PendingPrintQueue& queue_;
};

// Nothing of the chunk left the till: it can be queued whole.
bool labelNothingSent(std::exception_ptr e)
{
  // Rethrowing is the way to look at the type behind an exception_ptr. `e` must not be null. Codes
  // not listed, and other exception types, count as possibly sent.
  try {
    std::rethrow_exception(e);
  } catch (const PrinterException& p) {
    switch (p.code()) {
      case PrinterErrorCode::notConnected:
      case PrinterErrorCode::connectionFailed:
      case PrinterErrorCode::bluetoothDisabled:
      case PrinterErrorCode::printerNotPaired:
      case PrinterErrorCode::permissionDenied:
      case PrinterErrorCode::pdfConversionFailed:
        return true;
      default:
        return false;
    }
  } catch (...) {
  }
  return false;
}

// Tells a printer that reported itself not ready from one that could not be reached; the first is
// not queued.
bool labelIsStatus(std::exception_ptr e)
{
  try {
    std::rethrow_exception(e);
  } catch (const TsplStatusException&) {
    return true;
  } catch (...) {
  }
  return false;
}

// A profile qualifies by its main role or by its optional list of further roles.
bool labelTakesLabels(const PrinterProfile& p)
{
  if (p.role == PrinterRole::label) return true;
  return p.roles && std::find(p.roles->cbegin(), p.roles->cend(), PrinterRole::label) != p.roles->cend();
}

// Turns a job back into single stickers; a negative count gives an empty list.
std::vector<LabelItem> labelRepeat(const LabelItem& design, int copies)
{
  return std::vector<LabelItem>(size_t(std::max(copies, 0)), design);
}

}  // namespace

// The parts hold the queue and the kitchen service by reference, so both must outlive this
// service.
LabelPrintService::LabelPrintService(LabelPrintParts parts) : parts_(std::move(parts)) {}

// Lookup failures are not passed on: if the profiles cannot be loaded there is no label printer,
// and if the active printer cannot be read there is no fallback.
QCoro::Task<LabelTargets> LabelPrintService::targets()
{
  LabelTargets out;
  QList<PrinterProfile> profiles;
  try {
    profiles = co_await parts_.printer->loadProfiles();
  } catch (...) {
  }
  for (const PrinterProfile& p : profiles) {
    if (!labelTakesLabels(p)) continue;
    out.labelPrinter = p;
    // The first label printer with a supported language ends the search. If there is none, the
    // last unsupported one stays, so the caller can still name it.
    if (!p.isUnsupportedLabelLanguage()) break;
  }
  try {
    const bool configured = co_await parts_.printer->hasConfiguredPrinter();
    if (configured) {
      const PrinterProfile active = co_await parts_.printer->loadActiveProfile();
      if (!out.labelPrinter || active.id != out.labelPrinter->id) out.fallback = active;
    }
  } catch (...) {
    out.fallback.reset();
  }
  out.unsupported = out.labelPrinter && out.labelPrinter->isUnsupportedLabelLanguage();
  co_return out;
}

// Compares the shown values when the items differ elsewhere. No choice and a choice with an empty
// key count as the same.
bool LabelPrintService::sameSticker(const LabelItem& a, const LabelItem& b)
{
  if (a == b) return true;
  const QString ka = a.choice ? a.choice->key() : QString();
  const QString kb = b.choice ? b.choice->key() : QString();
  return a.productId == b.productId && ka == kb && a.code() == b.code() && a.effectivePrice() == b.effectivePrice() &&
         a.nameAr() == b.nameAr() && a.nameEn() == b.nameEn() && a.skuText() == b.skuText();
}

// Runs keep the order of the stickers, while designs are shared across runs. A A B A gives designs
// A, B and jobs (0, 2), (1, 1), (0, 1).
std::vector<LabelPrintService::LabelJob> LabelPrintService::jobsOf(const std::vector<LabelItem>& stickers,
                                                                   std::vector<LabelItem>& designs)
{
  std::vector<LabelJob> jobs;
  designs.clear();
  for (size_t i = 0; i < stickers.size();) {
    size_t end = i + 1;
    while (end < stickers.size() && sameSticker(stickers[i], stickers[end])) ++end;
    int design = -1;
    // An earlier design is reused even when other stickers lie between, so it is rendered only
    // once.
    for (size_t d = 0; d < designs.size(); ++d)
      if (sameSticker(designs[d], stickers[i])) {
        design = int(d);
        break;
      }
    if (design < 0) {
      designs.push_back(stickers[i]);
      design = int(designs.size()) - 1;
    }
    // A run of 45 becomes jobs of 20, 20 and 5.
    for (int left = int(end - i); left > 0; left -= kCopiesPerJob)
      jobs.push_back({design, std::min(left, kCopiesPerJob)});
    i = end;
  }
  return jobs;
}

// Any exception counts as not taken, so callers deal with a refusal and an error in the same way.
QCoro::Task<bool> LabelPrintService::enqueue(QByteArray pdf, PrinterProfile profile, LabelTemplate t, QString jobName,
                                             int count)
{
  try {
    PendingEnqueueOptions options;
    options.kind = PendingPrintKind::label;
    options.labelTemplate = LabelTemplateX::key(t);
    options.profileId = profile.id;
    const QString id = QStringLiteral("labels:") + QString::number(Clock::nowMs());
    const QString label = jobName + QStringLiteral(" · ") + QString::number(count);
    const bool taken = co_await parts_.queue.enqueue(pdf, 1, false, label, profile.paperSize, id, options);
    co_return taken;
  } catch (...) {
    co_return false;
  }
}

// The arguments are taken by value because a coroutine may resume after the caller's own objects
// are gone.
QCoro::Task<LabelBatchResult> LabelPrintService::printBatch(LabelContent content, QString currencyCode,
                                                            QString jobName, std::vector<LabelItem> stickers,
                                                            std::function<void(int, int)> onProgress, QString storeName,
                                                            PrinterProfile profile, LabelTemplate t)
{
  if (stickers.empty()) co_return LabelBatchResult{};
  // An empty callback is replaced here, so the two paths can call it without a test.
  if (!onProgress) onProgress = [](int, int) {};
  if (profile.isTspl()) {
    LabelBatchResult r = co_await printTspl(content, currencyCode, jobName, stickers, onProgress, storeName, profile, t);
    co_return r;
  }
  LabelBatchResult r = co_await printPdfPath(content, currencyCode, jobName, stickers, onProgress, storeName, profile, t);
  co_return r;
}

QCoro::Task<LabelBatchResult> LabelPrintService::printTspl(LabelContent content, QString currencyCode, QString jobName,
                                                           std::vector<LabelItem> stickers,
                                                           std::function<void(int, int)> onProgress,
                                                           QString storeName, PrinterProfile profile, LabelTemplate t)
{
  const int total = int(stickers.size());
  // Dots a millimetre: 12 from 300 dpi up, otherwise 8.
  const int dpm = profile.labelDpi >= 300 ? 12 : 8;
  // Used only for what goes to the queue. Hybrid is off, so those pages carry the bars and QR
  // themselves.
  const auto pdfOf = [&](const std::vector<LabelItem>& items) {
    return LabelPdfBuilder::buildLabels(content, currencyCode, profile.paperSize, items, t, dpm, false, storeName);
  };
  std::vector<LabelItem> designs;
  const std::vector<LabelJob> jobs = jobsOf(stickers, designs);

  LabelForeground foreground(parts_.queue);
  int printed = 0;
  // A failed write is noted here, apart from `before`, which takes what is thrown outside the
  // writes. The two are handled differently below.
  std::optional<size_t> failedJob;
  std::exception_ptr jobFailure;
  std::exception_ptr before;
  try {
    co_await parts_.queue.waitForDrain();
    // Jobs index this list by design number, so it needs one body per design, in the order of
    // `designs`.
    const std::vector<QByteArray> bodies =
        co_await parts_.labels->labelBodies(content, currencyCode, designs, storeName, profile, t);
    const QByteArray setup = TsplCommands::setup(t, profile.paperSize, profile.labelFlip);
    // The lambda is itself a coroutine and its captures live in the closure, so `run` must stay
    // alive until the session has been awaited.
    std::function<QCoro::Task<void>(TsplSession&)> run = [&](TsplSession& s) -> QCoro::Task<void> {
      co_await s.checkReady();
      onProgress(0, total);
      for (size_t i = 0; i < jobs.size(); ++i) {
        // The setup goes out once, ahead of the first body; later jobs rely on it within the same
        // session.
        QByteArray buffer = i == 0 ? setup : QByteArray();
        buffer += bodies[size_t(jobs[i].design)];
        buffer += TsplCommands::printCopies(jobs[i].copies);
        try {
          co_await s.write(buffer);
        } catch (...) {
          failedJob = i;
          jobFailure = std::current_exception();
          // Returning instead of throwing lets the session end normally and keeps this failure out
          // of `before`.
          co_return;
        }
        printed += jobs[i].copies;
        onProgress(printed, total);
      }
    };
    co_await parts_.labels->session(profile, run);
  } catch (...) {
    before = std::current_exception();
  }

  if (before) {
    // A not-ready status is passed to the caller even if it would count as offline. Otherwise an
    // offline failure queues the whole batch, and a refusal by the queue throws the failure on.
    if (!labelIsStatus(before) && PendingPrintQueue::isOfflineFailure(before)) {
      const QByteArray all = pdfOf(stickers);
      const bool taken = co_await enqueue(all, profile, t, jobName, total);
      if (taken) co_return LabelBatchResult{0, total, {}, 0};
    }
    std::rethrow_exception(before);
  }
  if (!failedJob) co_return LabelBatchResult{total, 0, {}, 0};

  std::vector<LabelItem> remaining;
  // Starts after the failed job, whose copies may be partly printed and would come out twice if
  // queued. With jobs of 20, 20 and 5 and the second failing offline: 20 printed, 20 uncertain, 5
  // queued. If the queue refuses, those 5 count as failed.
  for (size_t j = *failedJob + 1; j < jobs.size(); ++j) {
    const std::vector<LabelItem> more = labelRepeat(designs[size_t(jobs[j].design)], jobs[j].copies);
    remaining.insert(remaining.end(), more.begin(), more.end());
  }
  int queued = 0;
  if (!remaining.empty() && PendingPrintQueue::isOfflineFailure(jobFailure)) {
    const QByteArray rest = pdfOf(remaining);
    const int count = int(remaining.size());
    const bool taken = co_await enqueue(rest, profile, t, jobName, count);
    if (taken) queued = count;
  }
  const LabelJob& bad = jobs[*failedJob];
  co_return LabelBatchResult{printed, queued, labelRepeat(designs[size_t(bad.design)], bad.copies),
                             int(remaining.size()) - queued};
}

QCoro::Task<LabelBatchResult> LabelPrintService::printPdfPath(LabelContent content, QString currencyCode,
                                                              QString jobName, std::vector<LabelItem> stickers,
                                                              std::function<void(int, int)> onProgress,
                                                              QString storeName, PrinterProfile profile,
                                                              LabelTemplate t)
{
  const int total = int(stickers.size());
  const auto pdfOf = [&](const std::vector<LabelItem>& items) {
    return LabelPdfBuilder::buildLabels(content, currencyCode, profile.paperSize, items, t, 8, false, storeName);
  };
  std::vector<std::vector<LabelItem>> chunks;
  // The last chunk takes what is left: 45 stickers make chunks of 20, 20 and 5.
  for (size_t i = 0; i < stickers.size(); i += size_t(kStickersPerPdf))
    chunks.emplace_back(stickers.begin() + std::ptrdiff_t(i),
                        stickers.begin() + std::ptrdiff_t(std::min(stickers.size(), i + size_t(kStickersPerPdf))));

  // Read before the switch to the label printer. If it cannot be read, the batch still prints, but
  // nothing is put back after an early failure.
  std::optional<PrinterProfile> remembered;
  try {
    remembered = co_await parts_.printer->loadActiveProfile();
  } catch (...) {
  }
  LabelForeground foreground(parts_.queue);
  bool switched = false;
  bool lastAttempted = false;
  int printed = 0;
  std::optional<size_t> failedChunk;
  std::exception_ptr chunkFailure;
  std::exception_ptr outside;
  try {
    co_await parts_.queue.waitForDrain();
    std::vector<QByteArray> pdfs;
    // All pages are rendered before connecting, so an error in rendering leaves the current
    // printer in place.
    for (const std::vector<LabelItem>& c : chunks) pdfs.push_back(pdfOf(c));
    const std::optional<QString> labelId = profile.id;
    co_await parts_.kitchen.connectFor(labelId);
    // Set only once the connection has succeeded; the code that restores the printer depends on
    // it.
    switched = true;
    onProgress(0, total);
    for (size_t i = 0; i < chunks.size(); ++i) {
      const bool last = i + 1 == chunks.size();
      try {
        if (last) {
          // The last print puts the previous printer back by itself.
          lastAttempted = true;
          const std::optional<PrintPdfOptions> options = LabelTemplateX::printOptions(t, profile.paperSize, true);
          co_await parts_.kitchen.printBytes(pdfs[i], profile.paperSize, options);
        } else {
          const std::optional<PrintPdfOptions> options = LabelTemplateX::printOptions(t, profile.paperSize, false);
          const std::optional<QString> noQueue;
          co_await parts_.printer->printPdfBytes(pdfs[i], options, noQueue);
        }
      } catch (...) {
        failedChunk = i;
        chunkFailure = std::current_exception();
        break;
      }
      printed += int(chunks[i].size());
      onProgress(printed, total);
    }
  } catch (...) {
    outside = std::current_exception();
  }

  // Needed when the loop stopped before the last chunk, whose print would have restored the
  // printer. A failure to restore is swallowed so that it does not hide the outcome of the batch.
  if (switched && !lastAttempted && remembered && remembered->id != profile.id) {
    try {
      co_await parts_.printer->applyProfile(*remembered);
    } catch (...) {
    }
  }

  if (outside) {
    // Queues the whole batch only while no chunk has printed, since queueing it later would print
    // stickers twice.
    if (printed == 0 && PendingPrintQueue::isOfflineFailure(outside)) {
      const QByteArray all = pdfOf(stickers);
      const bool taken = co_await enqueue(all, profile, t, jobName, total);
      if (taken) co_return LabelBatchResult{0, total, {}, 0};
    }
    std::rethrow_exception(outside);
  }
  if (!failedChunk) co_return LabelBatchResult{total, 0, {}, 0};

  const bool nothingSent = labelNothingSent(chunkFailure);
  const bool offline = PendingPrintQueue::isOfflineFailure(chunkFailure);
  // If nothing was sent, the failed chunk joins the remaining ones and none is uncertain. With
  // chunks of 20, 20 and 5 and the second failing: 25 remain if nothing was sent, otherwise 20 are
  // uncertain and 5 remain.
  std::vector<LabelItem> uncertain = nothingSent ? std::vector<LabelItem>{} : chunks[*failedChunk];
  std::vector<LabelItem> remaining;
  for (size_t j = nothingSent ? *failedChunk : *failedChunk + 1; j < chunks.size(); ++j)
    remaining.insert(remaining.end(), chunks[j].begin(), chunks[j].end());
  // Nothing printed, nothing in doubt and not an offline failure: the caller gets the error, and
  // nothing is queued.
  if (printed == 0 && uncertain.empty() && !offline) std::rethrow_exception(chunkFailure);
  int queued = 0;
  if (!remaining.empty() && (nothingSent || offline)) {
    const QByteArray rest = pdfOf(remaining);
    const int count = int(remaining.size());
    const bool taken = co_await enqueue(rest, profile, t, jobName, count);
    if (taken) queued = count;
  }
  // Reached with an offline failure that the queue did not take either, so the batch achieved
  // nothing and the error is thrown on.
  if (printed == 0 && uncertain.empty() && queued == 0) std::rethrow_exception(chunkFailure);
  // The four figures add up to the batch: remaining stickers that were not queued count as failed.
  co_return LabelBatchResult{printed, queued, std::move(uncertain), int(remaining.size()) - queued};
}

}  // namespace vel
