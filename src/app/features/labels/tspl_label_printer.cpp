#include "features/labels/tspl_label_printer.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtNetwork/QHostAddress>

#include <QCoroTask>

#include <cmath>

#include "features/labels/tspl_commands.h"
#include "features/printing/services/lan/tcp_link.h"

namespace vel {

namespace {

const QByteArray kTsplStatusQuery("\x1b!?", 3);
const QByteArray kEscPosStatusQuery("\x10\x04\x01", 3);

// The first byte the printer answers to `query` within the ask time, or none.
QCoro::Task<std::optional<quint8>> tsplAsk(TcpLink& link, QByteArray query)
{
  link.write(query);
  co_await link.flush(TsplLabelPrinter::kFlushMs);
  const QByteArray answer = co_await link.read(TsplLabelPrinter::kAskMs);
  if (answer.isEmpty()) co_return std::nullopt;
  co_return quint8(answer[0]);
}

QCoro::Task<std::unique_ptr<TcpLink>> tsplOpen(PrinterProfile profile)
{
  const QString host = profile.host.value_or(QString()).trimmed();
  if (host.isEmpty())
    throw PrinterException(PrinterErrorCode::networkUnreachable, QStringLiteral("Label printer host is empty."));
  const QHostAddress address(host);
  try {
    if (address.isNull()) throw TcpLinkError(TcpLinkError::Kind::socket, QStringLiteral("not an address"));
    co_return co_await TcpLink::open(address, quint16(profile.port), std::nullopt, TsplLabelPrinter::kConnectMs);
  } catch (const TcpLinkError& e) {
    if (e.kind() == TcpLinkError::Kind::timeout)
      throw PrinterException(PrinterErrorCode::timeout, QStringLiteral("Label printer timeout."), e.message());
    throw PrinterException(PrinterErrorCode::networkUnreachable,
                           QStringLiteral("Unable to reach label printer at ") + host + QLatin1Char('.'), e.message());
  }
}

}  // namespace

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

QCoro::Task<TsplStatus> TsplLabelPrinter::status(PrinterProfile profile)
{
  if (profile.transport != PrinterTransport::network) co_return TsplStatus{};
  try {
    std::unique_ptr<TcpLink> link = co_await tsplOpen(profile);
    const std::optional<quint8> b = co_await tsplAsk(*link, kTsplStatusQuery);
    co_await link->close(kFlushMs);
    if (!b) co_return TsplStatus{};
    co_return TsplStatus{true, issueOf(*b)};
  } catch (...) {
    co_return TsplStatus{};
  }
}

QCoro::Task<std::optional<PrinterLanguage>> TsplLabelPrinter::detectLanguage(PrinterProfile profile)
{
  if (profile.transport != PrinterTransport::network || profile.host.value_or(QString()).trimmed().isEmpty())
    co_return std::nullopt;
  std::unique_ptr<TcpLink> link;
  std::optional<PrinterLanguage> answer;
  try {
    link = co_await tsplOpen(profile);
    if (co_await tsplAsk(*link, kTsplStatusQuery)) {
      link->write(QByteArray("\r\n"));
      co_await link->flush(kFlushMs);
      answer = PrinterLanguage::tspl;
    } else if (const std::optional<quint8> b = co_await tsplAsk(*link, kEscPosStatusQuery); b && (*b & 0x93) == 0x12) {
      link->write(QByteArray("\x1b@", 2));
      co_await link->flush(kFlushMs);
      answer = PrinterLanguage::escpos;
    }
  } catch (...) {
    answer.reset();
  }
  if (link) co_await link->close(kFlushMs);
  co_return answer;
}

QImage TsplLabelPrinter::testLabelPage(const PrinterProfile& profile, const QString& title)
{
  const LabelTemplate t = LabelTemplateX::fromKey(profile.labelSize);
  const int dpm = TsplCommands::dotsPerMm(profile.labelDpi);
  const int w = int(std::lround(LabelTemplateX::widthMm(t, profile.paperSize) * dpm));
  const int h = int(std::lround(LabelTemplateX::heightMm(t) * dpm));
  QImage page(w, h, QImage::Format_ARGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  p.setPen(Qt::black);
  QFont big;
  big.setPixelSize(std::max(10, h / 7));
  big.setBold(true);
  p.setFont(big);
  const int pad = dpm * 2;
  p.drawText(QRect(pad, pad, w - 2 * pad, h / 4), Qt::AlignCenter | Qt::TextSingleLine, title);
  QFont small;
  small.setPixelSize(std::max(8, h / 9));
  p.setFont(small);
  p.drawText(QRect(pad, pad + h / 4, w - 2 * pad, h / 4), Qt::AlignCenter | Qt::TextSingleLine, profile.name);
  p.drawText(QRect(pad, pad + h / 2, w - 2 * pad, h / 4), Qt::AlignCenter | Qt::TextSingleLine,
             QStringLiteral("VLM364TEST"));
  p.end();
  return page;
}

QByteArray TsplLabelPrinter::testLabelBytes(const PrinterProfile& profile, const QString& title)
{
  const LabelTemplate t = LabelTemplateX::fromKey(profile.labelSize);
  const QImage page = testLabelPage(profile, title);
  QByteArray out = TsplCommands::setup(t, profile.paperSize, profile.labelFlip);
  out += "CLS\r\n";
  out += TsplCommands::bitmap(page, page.height(), page.width());
  out += TsplCommands::printCopies(1);
  return out;
}

QCoro::Task<void> TsplLabelPrinter::testLabel(PrinterProfile profile, QString title)
{
  if (profile.transport != PrinterTransport::network)
    throw PrinterException(PrinterErrorCode::notConnected, QStringLiteral("Label printer not reachable."));
  const QByteArray bytes = testLabelBytes(profile, title);
  std::unique_ptr<TcpLink> link = co_await tsplOpen(profile);
  std::exception_ptr failure;
  try {
    if (const std::optional<quint8> b = co_await tsplAsk(*link, kTsplStatusQuery))
      if (const std::optional<TsplIssue> issue = issueOf(*b)) throw TsplStatusException(*issue);
    link->write(bytes);
    co_await link->flush(kWriteMs);
  } catch (const TsplStatusException&) {
    failure = std::current_exception();
  } catch (const TcpLinkError& e) {
    failure = std::make_exception_ptr(e.kind() == TcpLinkError::Kind::timeout
                                          ? PrinterException(PrinterErrorCode::timeout,
                                                             QStringLiteral("Label printer write timeout."))
                                          : PrinterException(PrinterErrorCode::printFailed,
                                                             QStringLiteral("Label printer write failed."), e.message()));
  } catch (...) {
    failure = std::current_exception();
  }
  co_await link->close(kFlushMs);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vel
