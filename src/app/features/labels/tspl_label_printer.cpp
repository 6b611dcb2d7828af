/*
 * Drives a TSPL label printer over LAN, Bluetooth, the Windows spooler or USB. open() picks a
 * TsplLink for the profile's transport, and TsplSession wraps that link to check readiness and
 * give write failures one exception type. session() and printPdf() run the job and close the link
 * whether or not it failed, which matters most on Bluetooth, where closing hands the connection
 * back to the receipt printer. PDFs are rasterised and encoded before a link is opened, so the
 * printer is not held meanwhile. The status and detection probes work over LAN only and report
 * silence as no answer.
 */
#include "features/labels/tspl_label_printer.h"

#include <QtNetwork/QHostAddress>

#include <QCoroTask>

#include <algorithm>

#include "core/async/async.h"
#include "core/time/clock.h"
#include "features/labels/label_pdf_builder.h"
#include "features/labels/tspl_commands.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/tcp_link.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "features/printing/services/usb/android_usb_printer.h"

namespace vel {

namespace {

const QByteArray kTsplStatusQuery("\x1b!?", 3);
const QByteArray kTsplEscPosQuery("\x10\x04\x01", 3);
const QByteArray kTsplModelQuery("~!T", 3);

// Rethrowing is the way to learn the type behind an exception_ptr. The pointer must not be null,
// so call this with std::current_exception() inside a handler.
QString tsplCauseOf(std::exception_ptr e)
{
  try {
    std::rethrow_exception(e);
  } catch (const PrinterException& p) {
    return p.toString();
  } catch (const std::exception& x) {
    return QString::fromUtf8(x.what());
  } catch (...) {
  }
  return QStringLiteral("unknown failure");
}

// The LAN link is the only one that can ask the printer anything; the others answer none to
// status(). Its TcpLinkError exceptions leave write() as they are, and TsplSession::write
// translates them.
class TsplLanLink final : public TsplLink {
 public:
  TsplLanLink(std::unique_ptr<TcpLink> link, qint64 writeMs) : link_(std::move(link)), writeMs_(writeMs) {}

  QCoro::Task<void> write(QByteArray bytes) override
  {
    link_->write(bytes);
    co_await link_->flush(writeMs_);
  }
  QCoro::Task<void> close() override
  {
    if (closed_) co_return;
    // Set before the wait, so a second close() that comes while the first is still running returns
    // at once.
    closed_ = true;
    co_await link_->close(TsplLabelPrinter::kFlushMs);
  }
  QCoro::Task<std::optional<quint8>> status() override { co_return co_await ask(kTsplStatusQuery); }

  // The first byte answered to `query` within the ask time, or none.
  QCoro::Task<std::optional<quint8>> ask(QByteArray query)
  {
    try {
      co_await dropEarlier();
      link_->write(query);
      co_await link_->flush(TsplLabelPrinter::kFlushMs);
      const QByteArray answer = co_await link_->read(TsplLabelPrinter::kAskMs);
      if (answer.isEmpty()) co_return std::nullopt;
      co_return quint8(answer[0]);
    } catch (...) {
      // A broken link and a silent printer look the same to the caller, which suits probing.
      co_return std::nullopt;
    }
  }
  // Everything answered to `query`: the first data within the ask time,
  // then what follows within one short rest, so a device that never stops
  // talking cannot hold the probe.
  QCoro::Task<QByteArray> askAll(QByteArray query)
  {
    // Unlike ask(), errors leave this method; detectDpi catches them.
    co_await dropEarlier();
    link_->write(query);
    co_await link_->flush(TsplLabelPrinter::kFlushMs);
    QByteArray answer = co_await link_->read(TsplLabelPrinter::kAskMs);
    if (answer.isEmpty()) co_return answer;
    // The deadline is fixed once and each read gets only what remains of it. With a rest of, say,
    // 100 ms and pieces arriving after 30 and 80 ms, the next read waits 20 ms at most.
    const qint64 restEnd = Clock::nowMs() + TsplLabelPrinter::kRestMs;
    for (qint64 left = TsplLabelPrinter::kRestMs; left > 0; left = restEnd - Clock::nowMs()) {
      const QByteArray more = co_await link_->read(left);
      if (more.isEmpty()) break;
      answer += more;
    }
    co_return answer;
  }

 private:
  // A late answer to an earlier query must not pass for this one's: a
  // TSPL status byte arriving after its wait could read as an ESC/POS one.
  QCoro::Task<void> dropEarlier() { (void)co_await link_->read(0); }

  std::unique_ptr<TcpLink> link_;
  qint64 writeMs_;
  bool closed_ = false;
};

// Label and receipt printing share one Bluetooth service, so this link remembers the profile that
// was active before it and puts that back on close().
class TsplBluetoothLink final : public TsplLink {
 public:
  TsplBluetoothLink(std::shared_ptr<BluetoothPosPrinterService> printer, std::shared_ptr<BluetoothPrinterPlugin> plugin,
                    PrinterProfile label, std::optional<PrinterProfile> previous)
      : printer_(std::move(printer)), plugin_(std::move(plugin)), label_(std::move(label)), previous_(std::move(previous))
  {
  }

  QCoro::Task<void> write(QByteArray bytes) override
  {
    // The last slice may be shorter. Slices go one after another, and a failure stops the rest, so
    // the printer may already hold the start of the data.
    for (qsizetype at = 0; at < bytes.size(); at += TsplLabelPrinter::kBluetoothSlice) {
      const QByteArray slice = bytes.mid(at, TsplLabelPrinter::kBluetoothSlice);
      QCoro::Task<bool> write = plugin_->write(slice);
      const std::optional<bool> sent = co_await withTimeout(std::move(write), TsplLabelPrinter::kBluetoothWriteMs);
      // A timeout gives no value and a refusal gives false; both count as failure.
      if (sent != std::optional<bool>(true))
        throw PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Label printer rejected bytes."));
    }
  }
  // Receipts go back to the receipt printer.
  QCoro::Task<void> close() override
  {
    std::optional<PrinterProfile> back = std::move(previous_);
    // A moved-from optional still counts as filled, so the reset is what makes a second close() do
    // nothing.
    previous_.reset();
    // When the label printer was itself the active one there is nothing to restore. A failed
    // restore is swallowed so that it does not replace the result of the print.
    if (!back || back->id == label_.id) co_return;
    try {
      co_await printer_->applyProfile(*back);
    } catch (...) {
    }
  }
  QCoro::Task<std::optional<quint8>> status() override { co_return std::nullopt; }

 private:
  std::shared_ptr<BluetoothPosPrinterService> printer_;
  std::shared_ptr<BluetoothPrinterPlugin> plugin_;
  PrinterProfile label_;
  std::optional<PrinterProfile> previous_;
};

// Each write() is a separate raw call to the router under the same document name, so hand over a
// whole job in one write. There is no connection to close.
class TsplSpoolerLink final : public TsplLink {
 public:
  TsplSpoolerLink(std::shared_ptr<WindowsPrintRouter> router, QString queue)
      : router_(std::move(router)), queue_(std::move(queue))
  {
  }
  QCoro::Task<void> write(QByteArray bytes) override
  {
    co_await router_->writeRawAsync(queue_, bytes, TsplLabelPrinter::kSpoolerDocument);
  }
  QCoro::Task<void> close() override { co_return; }
  QCoro::Task<std::optional<quint8>> status() override { co_return std::nullopt; }

 private:
  std::shared_ptr<WindowsPrintRouter> router_;
  QString queue_;
};

// The AndroidUsbPrinter is shared, and close() leaves its connection as open() made it.
class TsplUsbLink final : public TsplLink {
 public:
  explicit TsplUsbLink(std::shared_ptr<AndroidUsbPrinter> usb) : usb_(std::move(usb)) {}
  QCoro::Task<void> write(QByteArray bytes) override { co_await usb_->write(bytes); }
  QCoro::Task<void> close() override { co_return; }
  QCoro::Task<std::optional<quint8>> status() override { co_return std::nullopt; }

 private:
  std::shared_ptr<AndroidUsbPrinter> usb_;
};

// The profile is taken by value because the coroutine suspends and must not depend on the caller's
// object. The host has to be a numeric address: QHostAddress does not look names up, so a host
// name gives a null address. That case is thrown as a TcpLinkError to reach the same handler as a
// refused connection.
QCoro::Task<std::unique_ptr<TsplLanLink>> tsplOpenLan(PrinterProfile profile, qint64 writeMs)
{
  const QString host = profile.host.value_or(QString()).trimmed();
  if (host.isEmpty())
    throw PrinterException(PrinterErrorCode::networkUnreachable, QStringLiteral("Label printer host is empty."));
  const QHostAddress address(host);
  try {
    if (address.isNull()) throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("not an address"));
    const std::optional<QHostAddress> source;
    const quint16 port = quint16(profile.port);
    std::unique_ptr<TcpLink> link = co_await TcpLink::open(address, port, source, TsplLabelPrinter::kConnectMs);
    co_return std::make_unique<TsplLanLink>(std::move(link), writeMs);
  } catch (const TcpLinkError& e) {
    if (e.kind() == TcpLinkError::Kind::timeout)
      throw PrinterException(PrinterErrorCode::timeout, QStringLiteral("Label printer timeout."), e.message());
    throw PrinterException(PrinterErrorCode::networkUnreachable,
                           QStringLiteral("Unable to reach label printer at ") + host + QLatin1Char('.'), e.message());
  }
}

// A network profile with a blank host is left out too, so the probes return quietly where
// tsplOpenLan would throw.
bool tsplIsNetwork(const PrinterProfile& p)
{
  return p.transport == PrinterTransport::network && !p.host.value_or(QString()).trimmed().isEmpty();
}

}  // namespace

// ----------------------------------------------------------------- session

QCoro::Task<void> TsplSession::write(QByteArray bytes)
{
  // Whatever the link throws, callers get a PrinterException. That type is caught first and passed
  // on, so the Bluetooth link's own message is not wrapped a second time.
  try {
    co_await link_.write(bytes);
  } catch (const PrinterException&) {
    throw;
  } catch (const TcpLinkError& e) {
    if (e.kind() == TcpLinkError::Kind::timeout)
      throw PrinterException(PrinterErrorCode::timeout, QStringLiteral("Label printer write timeout."), e.message());
    throw PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Label printer write failed."), e.message());
  } catch (...) {
    throw PrinterException(PrinterErrorCode::printFailed, QStringLiteral("Label printer write failed."),
                           tsplCauseOf(std::current_exception()));
  }
}

QCoro::Task<void> TsplSession::checkReady()
{
  const std::optional<quint8> b = co_await link_.status();
  // No answer is not treated as a fault; otherwise the links that cannot report a status could
  // never print.
  if (!b) co_return;
  if (const std::optional<TsplIssue> issue = TsplLabelPrinter::issueOf(*b)) throw TsplStatusException(*issue);
}

// ------------------------------------------------------------------ driver

TsplLabelPrinter::TsplLabelPrinter(TsplLabelPrinterParts parts) : parts_(std::move(parts)) {}

// Several bits can be set at once and one issue is reported, so the order of the tests is the
// priority: 0x05 gives headOpen, and 0x06 gives outOfPaper although the jam bit is lower. 0x20 and
// 0x40 are not tested, so 0x20 alone reads as ready.
std::optional<TsplIssue> TsplLabelPrinter::issueOf(quint8 s)
{
  if (s & 0x01) return TsplIssue::headOpen;
  if (s & 0x04) return TsplIssue::outOfPaper;
  if (s & 0x02) return TsplIssue::paperJam;
  if (s & 0x08) return TsplIssue::outOfRibbon;
  if (s & 0x10) return TsplIssue::paused;
  if (s & 0x80) return TsplIssue::error;
  return std::nullopt;
}

LabelTemplate TsplLabelPrinter::templateOf(const PrinterProfile& profile)
{
  return LabelTemplateX::fromKey(profile.labelSize);
}

int TsplLabelPrinter::dotsPerMmOf(const PrinterProfile& profile) { return TsplCommands::dotsPerMm(profile.labelDpi); }

QCoro::Task<std::unique_ptr<TsplLink>> TsplLabelPrinter::open(PrinterProfile profile)
{
  switch (profile.transport) {
    case PrinterTransport::network:
      co_return co_await tsplOpenLan(profile, parts_.writeMs);
    case PrinterTransport::bluetooth: {
      std::optional<PrinterProfile> previous;
      try {
        // Read before connecting, while the receipt printer is still the active one. If it cannot
        // be read, the label still prints and close() has nothing to restore.
        previous = co_await parts_.printer->loadActiveProfile();
      } catch (...) {
      }
      auto link = std::make_unique<TsplBluetoothLink>(parts_.printer, parts_.bluetooth, profile, previous);
      // co_await is not allowed inside a catch handler, so the exception is kept here and the link
      // is closed after the handler. Without that close a failed connection would leave receipts
      // without their printer.
      std::exception_ptr failure;
      try {
        const QString mac = profile.macAddress.value_or(QString()).trimmed();
        if (mac.isEmpty())
          throw PrinterException(PrinterErrorCode::printerNotPaired, QStringLiteral("Label printer MAC is empty."));
        const bool connected = co_await parts_.printer->connectPrinter(mac);
        if (!connected)
          throw PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("Label printer did not answer."));
      } catch (...) {
        failure = std::current_exception();
      }
      if (failure) {
        co_await link->close();
        std::rethrow_exception(failure);
      }
      co_return link;
    }
    case PrinterTransport::system: {
      const QString queue = profile.host.value_or(QString()).trimmed();
      std::optional<WindowsPrinterInfo> found;
      // Looking the queue up first makes a missing printer fail here and not in the middle of a
      // job.
      if (!queue.isEmpty()) found = co_await parts_.router->findAsync(queue);
      if (!found)
        throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Windows label printer not found."));
      co_return std::make_unique<TsplSpoolerLink>(parts_.router, queue);
    }
    case PrinterTransport::usb: {
      const QString device = profile.host.value_or(QString()).trimmed();
      if (device.isEmpty())
        throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("USB label printer not set."));
      co_await parts_.usb->connect();
      co_return std::make_unique<TsplUsbLink>(parts_.usb);
    }
  }
  throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Label printer not reachable."));
}

// The action gets a session that refers to the link, so it must not keep the session after it
// finishes. The action's error is rethrown once the link is closed, while an error from closing is
// dropped because it says nothing about the job.
QCoro::Task<void> TsplLabelPrinter::session(PrinterProfile profile,
                                            std::function<QCoro::Task<void>(TsplSession&)> action)
{
  std::unique_ptr<TsplLink> link = co_await open(profile);
  std::exception_ptr failure;
  try {
    TsplSession s(*link);
    co_await action(s);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    co_await link->close();
  } catch (...) {
  }
  if (failure) std::rethrow_exception(failure);
}

// A default TsplStatus stands for every case without an answer: another transport, no connection
// or silence. A byte of 0 gives an answered status with no issue. Each call opens and closes its
// own connection.
QCoro::Task<TsplStatus> TsplLabelPrinter::status(PrinterProfile profile)
{
  if (profile.transport != PrinterTransport::network) co_return TsplStatus{};
  try {
    std::unique_ptr<TsplLanLink> link = co_await tsplOpenLan(profile, parts_.writeMs);
    const std::optional<quint8> b = co_await link->status();
    co_await link->close();
    if (!b) co_return TsplStatus{};
    co_return TsplStatus{true, issueOf(*b)};
  } catch (...) {
    co_return TsplStatus{};
  }
}

QCoro::Task<std::optional<int>> TsplLabelPrinter::detectDpi(PrinterProfile profile)
{
  // Only 300 counts from the saved model, because dpiFromModel gives 203 for any name it does not
  // recognise, which proves nothing.
  const std::optional<int> saved =
      TsplCommands::dpiFromModel(profile.model) == std::optional<int>(300) ? std::optional<int>(300) : std::nullopt;
  if (!tsplIsNetwork(profile)) co_return saved;
  std::unique_ptr<TsplLanLink> link;
  std::optional<int> answer = saved;
  try {
    link = co_await tsplOpenLan(profile, parts_.writeMs);
    const QByteArray got = co_await link->askAll(kTsplModelQuery);
    QString name;
    // Keeps printable ASCII only, so framing bytes around the model name do not reach the pattern
    // match.
    for (const char c : got)
      if (quint8(c) >= 32 && quint8(c) <= 126) name += QLatin1Char(c);
    name = name.trimmed();
    // Ends the line the query may have left open, so it cannot run into the next command.
    const QByteArray end("\r\n");
    co_await link->write(end);
    // A name from the printer itself replaces the saved value, and here 203 is accepted as well.
    // Silence leaves the saved value standing.
    if (!name.isEmpty()) answer = TsplCommands::dpiFromModel(name);
  } catch (...) {
    answer = saved;
  }
  if (link) co_await link->close();
  co_return answer;
}

QCoro::Task<std::optional<PrinterLanguage>> TsplLabelPrinter::detectLanguage(PrinterProfile profile)
{
  if (!tsplIsNetwork(profile)) co_return std::nullopt;
  std::unique_ptr<TsplLanLink> link;
  std::optional<PrinterLanguage> answer;
  try {
    link = co_await tsplOpenLan(profile, parts_.writeMs);
    // TSPL is asked first, and any byte in reply settles it; the ESC/POS query goes out only after
    // silence.
    const std::optional<quint8> tsplAnswer = co_await link->ask(kTsplStatusQuery);
    if (tsplAnswer) {
      const QByteArray end("\r\n");
      co_await link->write(end);
      answer = PrinterLanguage::tspl;
    } else {
      const std::optional<quint8> b = co_await link->ask(kTsplEscPosQuery);
      // An ESC/POS status byte has four fixed bits, and the mask picks just those: 0x16 & 0x93 is
      // 0x12 and passes, while 0x00 fails. This keeps an unrelated byte from being taken for an
      // ESC/POS printer.
      if (b && (*b & 0x93) == 0x12) {
        // Resets the ESC/POS printer, so that leftovers of the TSPL query do not affect the next
        // receipt.
        const QByteArray init("\x1b@", 2);
        co_await link->write(init);
        answer = PrinterLanguage::escpos;
      }
    }
  } catch (...) {
    answer.reset();
  }
  if (link) co_await link->close();
  co_return answer;
}

// On continuous stock this sends the set-up alone, as TsplCommands::calibrate adds the gap
// measurement for die-cut stock only. Readiness is not checked first.
QCoro::Task<void> TsplLabelPrinter::calibrate(PrinterProfile profile, LabelTemplate t)
{
  const QByteArray bytes = TsplCommands::calibrate(t, profile.paperSize, profile.labelFlip);
  // Named first: g++ 12 destroys a capturing lambda twice when it is a
  // temporary inside the co_await.
  std::function<QCoro::Task<void>(TsplSession&)> action = [bytes](TsplSession& s) -> QCoro::Task<void> {
    co_await s.write(bytes);
  };
  co_await session(profile, action);
}

LabelItem TsplLabelPrinter::testLabelItem(const PrinterProfile& profile, const QString& title)
{
  LabelItem item;
  item.productId = QStringLiteral("test");
  item.baseNameAr = title;
  item.baseNameEn = profile.name;
  item.barcode = kTestCode;
  item.copies = 1;
  return item;
}

// Price, QR and store name are off because testLabelItem supplies none of them; what prints is the
// title, the profile's name and the test code.
LabelContent TsplLabelPrinter::testLabelContent()
{
  LabelContent c;
  c.nameAr = true;
  c.nameEn = true;
  c.barcode = true;
  c.price = false;
  c.qr = false;
  c.storeName = false;
  c.qrSource = LabelQrSource::barcode;
  return c;
}

// The test label goes through encodePdf, so its barcode is part of the raster even when the
// profile's normal labels use the printer's own codes. An issue found by checkReady reaches the
// caller as a TsplStatusException, which printPdf would have turned into a PrinterException.
QCoro::Task<void> TsplLabelPrinter::testLabel(PrinterProfile profile, QString title)
{
  const LabelTemplate t = templateOf(profile);
  const QByteArray pdf = LabelPdfBuilder::buildLabels(testLabelContent(), QStringLiteral("EGP"), profile.paperSize,
                                                      {testLabelItem(profile, title)}, t, dotsPerMmOf(profile));
  const QByteArray bytes = co_await encodePdf(pdf, t, profile);
  std::function<QCoro::Task<void>(TsplSession&)> action = [bytes](TsplSession& s) -> QCoro::Task<void> {
    co_await s.checkReady();
    co_await s.write(bytes);
  };
  co_await session(profile, action);
}

QCoro::Task<std::vector<RasterizedPdfPage>> TsplLabelPrinter::pagesOf(QByteArray pdf, PrinterPaperSize paper,
                                                                    int dotsPerMm)
{
  // The page is rasterised at the paper's width and not the label's; bitmap() then cuts the label
  // out of the middle. Paper 72 mm wide at 8 dots per mm gives 576 dots.
  const int width = int(std::lround(LabelTemplateX::paperWidthMm(paper) * dotsPerMm));
  co_return co_await parts_.printer->rasterizer().rasterizeOffUi(pdf, width);
}

QCoro::Task<QByteArray> TsplLabelPrinter::encodePdf(QByteArray pdf, LabelTemplate t, PrinterProfile profile)
{
  const int dpm = dotsPerMmOf(profile);
  const std::vector<RasterizedPdfPage> pages = co_await pagesOf(pdf, profile.paperSize, dpm);
  if (pages.empty())
    throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Label PDF has no pages."));
  const int h = TsplCommands::dots(LabelTemplateX::heightMm(t), dpm);
  const int w = TsplCommands::dots(LabelTemplateX::widthMm(t, profile.paperSize), dpm);
  QByteArray out = TsplCommands::setup(t, profile.paperSize, profile.labelFlip);
  for (const RasterizedPdfPage& page : pages) {
    // Clears the printer's image buffer; without it this page would be drawn over the one before.
    // The set-up goes out once for the whole job, and each page prints once, so copies have to be
    // pages of the PDF.
    out += "CLS\r\n";
    out += TsplCommands::bitmap(page, h, w);
    out += TsplCommands::printCopies(1);
  }
  co_return out;
}

// Gives one body per item, in the same order, each starting with the buffer clear but without
// set-up or print command. The caller sends the set-up once and follows each body with
// printCopies.
QCoro::Task<std::vector<QByteArray>> TsplLabelPrinter::labelBodies(LabelContent content, QString currencyCode,
                                                                   std::vector<LabelItem> items, QString storeName,
                                                                   PrinterProfile profile, LabelTemplate t)
{
  std::vector<QByteArray> out;
  if (items.empty()) co_return out;
  const int dpm = dotsPerMmOf(profile);
  const bool hybrid = !profile.labelImageMode;
  const QByteArray pdf =
      LabelPdfBuilder::buildLabels(content, currencyCode, profile.paperSize, items, t, dpm, hybrid, storeName);
  const std::vector<RasterizedPdfPage> pages = co_await pagesOf(pdf, profile.paperSize, dpm);
  // Page i is paired with item i below, so too few pages would read past the end; extra pages are
  // ignored.
  if (pages.size() < items.size())
    throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Label PDF is missing pages."));
  const bool gap = LabelTemplateX::isGap(t);
  const int h = TsplCommands::dots(LabelTemplateX::heightMm(t), dpm);
  const int w = TsplCommands::dots(LabelTemplateX::widthMm(t, profile.paperSize), dpm);
  for (size_t i = 0; i < items.size(); ++i) {
    std::optional<LabelHybridLayout> layout;
    // Decided per item, so one label whose code cannot go on a command line falls back to a full
    // bitmap while its neighbours stay hybrid.
    if (hybrid) layout = LabelHybridLayout::of(content, dpm, profile.paperSize, items[i], storeName, t);
    QByteArray body("CLS\r\n");
    body += layout ? TsplCommands::hybrid(pages[i], *layout, dpm, gap, h, w) : TsplCommands::bitmap(pages[i], h, w);
    out.push_back(std::move(body));
  }
  co_return out;
}

QCoro::Task<void> TsplLabelPrinter::printPdf(PrinterProfile profile, QByteArray pdf, LabelTemplate t)
{
  const QByteArray bytes = co_await encodePdf(pdf, t, profile);
  std::unique_ptr<TsplLink> link;
  try {
    link = co_await open(profile);
  } catch (...) {
    // Any failure to open becomes notConnected, with the first cause kept as detail. A printer
    // that reports an issue gets the same code below, so a caller can tell both from a failed
    // write, where part of the job may have been sent.
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Label printer not reachable."),
                           tsplCauseOf(std::current_exception()));
  }
  std::exception_ptr failure;
  try {
    TsplSession s(*link);
    try {
      co_await s.checkReady();
    } catch (const TsplStatusException& e) {
      throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Label printer not ready."),
                             QString::fromUtf8(e.what()));
    }
    co_await s.write(bytes);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    co_await link->close();
  } catch (...) {
  }
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> TsplLabelPrinter::printQueuedLabel(PrinterProfile profile, QByteArray pdf,
                                                     std::optional<QString> labelTemplate)
{
  // The template comes from the queued job and not from the profile, so a later change of the
  // profile's label size does not alter a waiting label.
  const LabelTemplate t = LabelTemplateX::fromKey(labelTemplate);
  co_await printPdf(profile, pdf, t);
}

}  // namespace vel
