/*
 * Decides which queue a print goes to and moves the blocking spooler work off the calling thread.
 * kindOf, isVirtual and problemOf judge a single queue; physical ranks queues with them, and
 * resolveWith tries the named, the saved, the default and then the best-ranked queue. The async
 * methods run a lambda on copies in a worker and await its result. Lookups fall back to the
 * calling thread when the worker fails, while writes and office prints turn the failure into a
 * PrintSpoolerError.
 */
#include "features/printing/services/spooler/windows_print_router.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QFuture>
#include <QtCore/QRegularExpression>

#include <QCoroFuture>
#include <QCoroTask>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace vel {

namespace {

// The word boundaries matter: "POS Printer" and "POS80" match, "Deposit Printer" does not. The
// pattern is built once, at first use.
const QRegularExpression& thermalPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("\\bpos\\b|pos-?\\d|thermal|receipt|80 ?mm|58 ?mm|xprinter|\\bxp-|tm-[a-z0-9]|\\btsp|srp-|"
                     "rongta|hprt|sunmi|gprinter|zjiang|bixolon|citizen ct|text only|esc/?pos"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

// These words match anywhere in the text, even inside a longer word, so a short addition here can
// hide real printers from the automatic choice.
const QRegularExpression& virtualPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("pdf|xps|onenote|fax|anydesk|teamviewer|send to|document writer|image writer|virtual|snagit|"
                     "cutepdf|bullzip|nitro|foxit|print to|shrfax|portprompt|nul:|ad_port"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

// What a worker hands back: the value, or the failure as a message.
template <typename T>
struct RouterWorkerResult {
  std::optional<T> value;
  QString failure;
};

// Carries a failed write out of the worker as plain values, from which the awaiting side builds
// the exception again.
struct RouterWriteFailure {
  QString message;  // empty: written
  bool documentStarted = false;
};

struct ListAndDefault {
  QList<WindowsPrinterInfo> printers;
  QString defaultName;
};

// A free function, so that a worker can call it with the spooler alone and without the router. A
// failure gives empty text, which the lookup treats as no queue.
QString routerDefaultName(PrintSpooler& spooler) {
  try {
    return spooler.defaultName();
  } catch (...) {
    return {};
  }
}

}  // namespace

QString windowsPrinterProblemName(WindowsPrinterProblem problem) {
  switch (problem) {
    case WindowsPrinterProblem::missing: return QStringLiteral("missing");
    case WindowsPrinterProblem::offline: return QStringLiteral("offline");
    case WindowsPrinterProblem::error: return QStringLiteral("error");
    case WindowsPrinterProblem::paperOut: return QStringLiteral("paperOut");
    case WindowsPrinterProblem::noPort: return QStringLiteral("noPort");
  }
  // Reached only by a value outside the enum. The switch has no default label, so compilers can
  // warn when a new problem has no name.
  return {};
}

// raw_ is built from the member, since the parameter has been moved from by then. This relies on
// spooler_ being declared before raw_.
WindowsPrintRouter::WindowsPrintRouter(std::shared_ptr<PrintSpooler> spooler)
    : spooler_(std::move(spooler)), raw_(spooler_) {}

WindowsPrinterKind WindowsPrintRouter::kindOf(const WindowsPrinterInfo& info) {
  const QString text = info.name + QLatin1Char(' ') + info.driver;
  // Office is the answer for whatever the pattern does not know; the port plays no part.
  return thermalPattern().match(text).hasMatch() ? WindowsPrinterKind::thermal : WindowsPrinterKind::office;
}

bool WindowsPrintRouter::isVirtual(const WindowsPrinterInfo& info) {
  // The bars keep a match from spanning two fields: a name ending in "print" beside a driver
  // starting with "to" does not read as "print to".
  const QString text = info.name + QLatin1String(" | ") + info.driver + QLatin1String(" | ") + info.port;
  return virtualPattern().match(text).hasMatch();
}

bool WindowsPrintRouter::portMissing(const QString& port) const {
  static const QRegularExpression localPort(QStringLiteral("^(LPT|COM)(\\d{1,3}):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = localPort.match(port.trimmed());
  if (!match.hasMatch())
    return false;
  // Only LPT and COM ports are checked; other port names count as present. "com3:" is asked for as
  // "COM3", without the colon.
  const QString device = match.captured(1).toUpper() + match.captured(2);
  try {
    return !spooler_->portExists(device);
  } catch (...) {
    // A question that failed proves nothing about the port, so the queue is not marked down.
    return false;
  }
}

std::optional<WindowsPrinterProblem> WindowsPrintRouter::problemOf(const WindowsPrinterInfo& info) const {
  using namespace printer_bits;
  // The order decides which problem is named: status 0x90 has both the offline and the paper-out
  // bit and gives offline. The port comes last because it costs a spooler call, while the other
  // checks just read bits.
  if ((info.status & statusOffline) || (info.attributes & attributeWorkOffline))
    return WindowsPrinterProblem::offline;
  if (info.status & statusPaperOut)
    return WindowsPrinterProblem::paperOut;
  if (info.status & (statusError | statusPaperJam | statusDoorOpen))
    return WindowsPrinterProblem::error;
  if (portMissing(info.port))
    return WindowsPrinterProblem::noPort;
  return std::nullopt;
}

QString WindowsPrintRouter::defaultName() const { return routerDefaultName(*spooler_); }

QList<WindowsPrinterInfo> WindowsPrintRouter::physical(const QList<WindowsPrinterInfo>& printers) const {
  std::vector<std::pair<int, WindowsPrinterInfo>> ranked;
  for (const WindowsPrinterInfo& info : printers) {
    if (isVirtual(info))
      continue;
    // Gives 0 for thermal, 1 for office, 2 for thermal with a problem and 3 for office with a
    // problem. A working office printer therefore comes before a thermal one that is out of paper.
    const int rank = (problemOf(info) ? 2 : 0) + (kindOf(info) == WindowsPrinterKind::office ? 1 : 0);
    ranked.emplace_back(rank, info);
  }
  // The sort must be stable, as it compares ranks alone and ties have to keep the system's order.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<WindowsPrinterInfo> out;
  for (auto& entry : ranked)
    out.append(std::move(entry.second));
  return out;
}

WindowsPrintTarget WindowsPrintRouter::targetOf(const WindowsPrinterInfo& info) const {
  return WindowsPrintTarget{info, kindOf(info), problemOf(info)};
}

std::optional<WindowsPrintTarget> WindowsPrintRouter::resolve(
    const QString& saved, const QString& named, const std::optional<QList<WindowsPrinterInfo>>& printers) const {
  // A list that was passed in is used even when empty. The missing default makes resolveWith ask
  // the spooler, and only if it gets that far.
  return resolveWith(saved, named, printers ? *printers : raw_.list(), std::nullopt);
}

std::optional<WindowsPrintTarget> WindowsPrintRouter::resolveWith(const QString& saved, const QString& named,
                                                                  const QList<WindowsPrinterInfo>& printers,
                                                                  const std::optional<QString>& knownDefault) const {
  // Compares without regard to case and takes the first match. Blank text finds nothing, so an
  // unset saved or default name simply falls through.
  auto lookUp = [&printers](const QString& wanted) -> std::optional<WindowsPrinterInfo> {
    const QString key = wanted.trimmed().toLower();
    if (key.isEmpty())
      return std::nullopt;
    for (const WindowsPrinterInfo& info : printers) {
      if (info.name.toLower() == key)
        return info;
    }
    return std::nullopt;
  };

  const QString wantedName = named.trimmed();
  if (!wantedName.isEmpty()) {
    if (auto found = lookUp(wantedName))
      return targetOf(*found);
    // A print asked for by name is never sent to another queue; the caller gets the missing name
    // back with its problem. Virtual queues are allowed on this path, because the user named one.
    WindowsPrinterInfo absent;
    absent.name = wantedName;
    return WindowsPrintTarget{absent, WindowsPrinterKind::office, WindowsPrinterProblem::missing};
  }
  // A saved queue is kept even with a problem, which the target reports. Only a vanished or
  // virtual one leads on to the default.
  if (auto found = lookUp(saved); found && !isVirtual(*found))
    return targetOf(*found);
  const QString systemDefault = knownDefault ? *knownDefault : defaultName();
  if (auto found = lookUp(systemDefault); found && !isVirtual(*found)) {
    WindowsPrintTarget target = targetOf(*found);
    // A default with a problem is passed over in favour of the ranking, which may still return it
    // when nothing better exists.
    if (!target.problem)
      return target;
  }
  const QList<WindowsPrinterInfo> best = physical(printers);
  if (best.isEmpty())
    return std::nullopt;
  // The best queue can have a problem too, so callers must look at `problem`. No target at all
  // means that no physical queue is left.
  return targetOf(best.first());
}

QCoro::Task<QList<WindowsPrinterInfo>> WindowsPrintRouter::listAsync() const {
  // The worker gets its own copy, which shares ownership of the spooler. The fallback below still
  // reads raw_, so the router must live until the task ends.
  const WindowsRawPrinter raw = raw_;
  auto job = [raw]() { return raw.list(); };
  try {
    QFuture<QList<WindowsPrinterInfo>> listed = QtConcurrent::run(job);
    co_return co_await listed;
  } catch (...) {
  }
  // A worker that failed to run: list here rather than answer nothing.
  co_return raw_.list();
}

// The name is taken by value because the coroutine may suspend, and a reference could be dead when
// it resumes.
QCoro::Task<std::optional<WindowsPrinterInfo>> WindowsPrintRouter::findAsync(QString name) const {
  const WindowsRawPrinter raw = raw_;
  auto job = [raw, name]() { return raw.find(name); };
  try {
    QFuture<std::optional<WindowsPrinterInfo>> found = QtConcurrent::run(job);
    co_return co_await found;
  } catch (...) {
  }
  co_return raw_.find(name);
}

QCoro::Task<std::optional<WindowsPrintTarget>> WindowsPrintRouter::resolveAsync(QString named, QString saved) const {
  // The default queue is asked in the same worker: on some systems that is a
  // round trip to the print server, which the UI thread must not wait on.
  const WindowsRawPrinter raw = raw_;
  const std::shared_ptr<PrintSpooler> spooler = spooler_;
  auto job = [raw, spooler]() { return ListAndDefault{raw.list(), routerDefaultName(*spooler)}; };
  ListAndDefault known;
  // Tells a worker that failed from one that found no queues; only the failure makes the job run
  // again on this thread.
  bool fromWorker = false;
  try {
    QFuture<ListAndDefault> listed = QtConcurrent::run(job);
    known = co_await listed;
    fromWorker = true;
  } catch (...) {
  }
  if (!fromWorker)
    known = job();
  co_return resolveWith(saved, named, known.printers, known.defaultName);
}

QCoro::Task<void> WindowsPrintRouter::writeRawAsync(QString printer, QByteArray bytes, QString job) const {
  const WindowsRawPrinter raw = raw_;
  auto work = [raw, printer, bytes, job]() -> RouterWriteFailure {
    try {
      raw.write(printer, bytes, job);
      return {};
    } catch (const PrintSpoolerError& e) {
      // Caught ahead of the general handlers, so that documentStarted reaches the caller. The
      // other two cannot know it and report false.
      return {e.message(), e.documentStarted()};
    } catch (const std::exception& e) {
      return {QString::fromStdString(e.what()), false};
    } catch (...) {
      return {QStringLiteral("Raw write failed"), false};
    }
  };
  // There is no second try here, unlike in the lookups: repeating a write that got partway could
  // print it twice.
  QFuture<RouterWriteFailure> written = QtConcurrent::run(work);
  const RouterWriteFailure failure = co_await written;
  if (!failure.message.isEmpty())
    throw PrintSpoolerError(failure.message, failure.documentStarted);
}

QCoro::Task<void> WindowsPrintRouter::printOffice(QString printer, QByteArray receiptPdf) const {
  // Rasterising at 300 dpi and handing the sheets to the print system both
  // take long enough to be felt: they run in a worker on copies.
  const std::shared_ptr<PrintSpooler> spooler = spooler_;
  // Returns empty text for success. Errors from building the sheets and from the driver both come
  // back as a message, so no exception has to cross threads.
  auto work = [spooler, printer, receiptPdf]() -> QString {
    try {
      const QByteArray sheets = officeSheets(receiptPdf);
      if (!spooler->printPdf(printer, sheets, QStringLiteral("Velmora POS")))
        return QStringLiteral("Driver print was not accepted by \"%1\"").arg(printer);
      return {};
    } catch (const std::exception& e) {
      return QString::fromStdString(e.what());
    } catch (...) {
      return QStringLiteral("Driver print failed");
    }
  };
  QFuture<QString> printed = QtConcurrent::run(work);
  const QString failure = co_await printed;
  if (!failure.isEmpty())
    throw PrintSpoolerError(failure);
}

}  // namespace vel
