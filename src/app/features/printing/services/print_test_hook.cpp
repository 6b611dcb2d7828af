/*
 * Runs one receipt print from the command line and turns its course into a log line and an exit
 * code. The switch is looked for first, then a start line is logged and a printer is chosen: a LAN
 * target if there is one, otherwise a Windows queue. A fixed receipt is rendered to PDF and sent
 * through the same printer service call for both kinds. Failures while sending are folded into the
 * outcome, while exceptions from the steps before it travel up to the outer handler, and this
 * difference decides between exit codes 2 and 1.
 */
#include "features/printing/services/print_test_hook.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <QCoroTask>

#include <exception>

#include "features/printing/models/receipt_settings.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/services/spooler/windows_print_router.h"

namespace vel {

namespace {

// Texts from the command line or a printer's name: one line in the log,
// whatever they hold.
QString printTestOneLine(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) out.append(c.isPrint() ? c : QChar(u'?'));
  return out;
}

QString quotedForLog(const QString& text) { return QLatin1Char('"') + printTestOneLine(text) + QLatin1Char('"'); }

// Rethrows the stored exception to find its type, so the pointer must not be null.
// PrinterException is tried first for the sake of its own toString(); anything not derived from
// std::exception ends in the fixed text.
QString printTestFailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PrinterException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

// The total is taken as given, not worked out from quantity and unit price, so callers must pass
// figures that agree.
ReceiptLine printTestLine(const char* name, int quantity, int unit, int total) {
  ReceiptLine l;
  l.name = QString::fromUtf8(name);
  l.quantity = quantity;
  l.unitPrice = Decimal(unit);
  l.lineTotal = Decimal(total);
  return l;
}

}  // namespace

bool PrintTestHook::isRequested(const QStringList& args, std::optional<QString>* printer) {
  const QString prefix = kFlag + QLatin1Char('=');
  for (const QString& a : args) {
    // The "=" belongs to the prefix, so a longer switch that merely begins with the same letters
    // does not match. The first match ends the search and later ones are ignored.
    if (a != kFlag && !a.startsWith(prefix)) continue;
    if (printer) {
      // "--print-test-receipt= Kitchen " gives "Kitchen"; the bare switch, or one with only blanks
      // after "=", gives no name.
      const QString value = a == kFlag ? QString() : a.mid(prefix.size()).trimmed();
      *printer = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return true;
  }
  return false;
}

QString PrintTestHook::logFilePath() {
  QString base = qEnvironmentVariable("APPDATA");
  if (base.isEmpty()) base = QDir::tempPath();
  return QDir(QDir(base).filePath(QStringLiteral("velmora-pos"))).filePath(QStringLiteral("print-test.log"));
}

void PrintTestHook::log(const QString& text) {
  const QString path = logFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // When the file cannot be opened the text is dropped, so a logging problem cannot change the
  // test's result. The file is opened anew for each call, which leaves the start line on disk even
  // if the process dies during the print.
  if (!f.open(QIODevice::Append | QIODevice::WriteOnly)) return;
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  f.write((stamp + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
  f.flush();
}

ReceiptData PrintTestHook::testReceipt(const QDateTime& now) {
  ReceiptData r;
  r.storeName = QStringLiteral("فيلمورا — إيصال تجربة");
  r.branchName = QStringLiteral("محطة الطباعة");
  // The order number is the time of day, so a test at 14:05:09 prints 140509 and slips from
  // different seconds can be told apart.
  r.orderNo = now.toString(QStringLiteral("HHmmss"));
  r.orderTypeLabel = QStringLiteral("تيك أواي");
  r.dateTime = now;
  r.cashierName = QStringLiteral("تجربة");
  r.paymentNotes = QStringLiteral("إيصال تجربة — مش أوردر حقيقي");
  // The line totals 150 + 40 + 35 make the 225 set below as subtotal and grand total; change them
  // together.
  r.lines = {printTestLine("شاورما فراخ", 2, 75, 150), printTestLine("بطاطس كبيرة", 1, 40, 40),
             printTestLine("عصير برتقال فريش", 1, 35, 35)};
  r.currency = QStringLiteral("EGP");
  r.subtotal = Decimal(225);
  r.grandTotal = Decimal(225);
  r.paymentMethod = QStringLiteral("كاش");
  return r;
}

// Arguments are taken by value so they survive suspension, but settings and receipts inside parts
// are references whose objects must live until the task ends.
QCoro::Task<std::optional<int>> PrintTestHook::run(QStringList args, PrintTestParts parts) {
  std::optional<QString> printer;
  if (!isRequested(args, &printer)) co_return std::nullopt;
  QStringList shown;
  for (const QString& a : args) shown << printTestOneLine(a);
  log(QStringLiteral("START args=[") + shown.join(QStringLiteral(", ")) + QLatin1Char(']'));

  int code = 1;
  QString line;
  try {
    const PrintTestOutcome outcome = co_await printTest(printer, parts);
    // A finished test without a printed receipt gives 2; an exception that escapes printTest gives
    // 1 in the handler below.
    code = outcome.ok ? 0 : 2;
    line = outcome.log;
  } catch (...) {
    code = 1;
    line = QStringLiteral("FAILED ") + printTestOneLine(printTestFailureText(std::current_exception()));
  }
  log(line);
  co_return code;
}

QCoro::Task<PrintTestOutcome> PrintTestHook::printTest(std::optional<QString> printerName, PrintTestParts parts) {
  const std::shared_ptr<BluetoothPosPrinterService> printer = parts.printer;
  const std::optional<LanPrinter> lan = co_await printer->desktopLanTarget(printerName);
  std::optional<WindowsPrintTarget> queue;
  if (!lan) {
    // The queue is looked up only without a LAN target. If the service names none, the router
    // decides from the saved printer and the requested name, which is an empty string when none
    // was requested.
    queue = co_await printer->windowsTarget(printerName);
    if (!queue) {
      const QString saved = printer->loadSystemPrinter();
      const QString named = printerName.value_or(QString());
      queue = parts.router->resolve(saved, named);
    }
  }
  // Past this check, no LAN printer means the queue is set, which is what makes the later uses of
  // queue-> valid.
  if (!lan && !queue)
    co_return PrintTestOutcome{
        QStringLiteral("NO_PRINTER (no LAN ESC/POS printer, no physical Windows printer)"), false, QString()};

  const QString label = lan ? lan->label() : queue->name();

  ReceiptSettings settings;
  try {
    // Settings that cannot be loaded are replaced by defaults, so a broken store does not stop the
    // printer test.
    settings = parts.settings.load(false);
  } catch (...) {
    settings = ReceiptSettings();
  }
  // The test always shows the 80 mm layout, whatever the store's paper.
  settings.paperSize = PrinterPaperSize::mm80;
  const ReceiptData receipt = testReceipt();
  // Rendering stands outside the try block below, so an exception here reaches run() and ends in
  // exit code 1, not 2.
  const QByteArray pdf = co_await parts.receipts.renderReceipt(true, receipt, settings);

  QStringList description{QStringLiteral("printer=") + quotedForLog(label)};
  if (lan) {
    const QString host = lan->host;
    const std::optional<QString> source = co_await parts.lan->sourceFor(host);
    description << QStringLiteral("kind=lan_escpos_raster")
                << QStringLiteral("found_by=") + (lan->via.isEmpty() ? QStringLiteral("named") : lan->via)
                << QStringLiteral("source=") + source.value_or(QStringLiteral("os-default"));
  } else {
    description << QStringLiteral("kind=") +
                       (queue->kind == WindowsPrinterKind::thermal ? QStringLiteral("thermal") : QStringLiteral("office"))
                << QStringLiteral("driver=") + quotedForLog(queue->info.driver)
                << QStringLiteral("port=") + quotedForLog(queue->info.port)
                << QStringLiteral("problem=") +
                       (queue->problem ? windowsPrinterProblemName(*queue->problem) : QStringLiteral("none"));
  }
  description << QStringLiteral("pdf_bytes=") + QString::number(pdf.size());
  const QString described = description.join(QLatin1Char(' '));

  // Started after rendering, so "ms" covers sending the PDF and, for a LAN printer, the status
  // query that follows.
  QElapsedTimer stopwatch;
  stopwatch.start();
  std::exception_ptr failure;
  QString suffix;
  try {
    const PrintPdfOptions options = printer->defaultPrintOptions(PrinterPaperSize::mm80);
    const std::optional<QString> target =
        lan ? std::optional<QString>(lan->host + QLatin1Char(':') + QString::number(lan->port))
            : std::optional<QString>(queue->name());
    co_await printer->printPdfBytes(pdf, options, target);
    // The query comes after the print and only adds to the log: "no_answer" still counts as OK,
    // though an exception from it is reported as a failed print.
    if (lan) {
      const LanPrinter checked = *lan;
      const bool ready = co_await parts.lan->answers(checked);
      suffix = QStringLiteral(" after_dle_eot=") + (ready ? QStringLiteral("ready") : QStringLiteral("no_answer"));
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure)
    co_return PrintTestOutcome{QStringLiteral("FAILED ") + described + QStringLiteral(" error=") +
                                   printTestOneLine(printTestFailureText(failure)),
                               false, label};
  co_return PrintTestOutcome{
      QStringLiteral("OK ") + described + QStringLiteral(" ms=") + QString::number(stopwatch.elapsed()) + suffix, true,
      label};
}

}  // namespace vel
