/*
 * Draws the small PDFs the receipt tests print, and stands in for the ticket printer by recording
 * profiles and documents instead of sending them. A test makes a call fail by setting one of the
 * two hooks to a function that throws.
 */
#include <QtCore/QBuffer>
#include <QtCore/QMarginsF>
#include <QtGui/QFont>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <QCoroTask>

#include "receipt_printing_fixture.h"

namespace vtest {

QByteArray receiptPrintingPdf(const QString& text, double widthMm, double heightMm)
{
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  // At 72 dots per inch a painter unit is one point, so a height of 30 mm is about 85 units and
  // the loop below adds one line, at 60.
  writer.setResolution(72);
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter painter(&writer);
  QFont font = painter.font();
  font.setPixelSize(18);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(8, 40), text);
  // A tall picture, so the payload is larger than the socket buffers.
  for (double y = 60; y < heightMm / 25.4 * 72 - 10; y += 24) painter.drawText(QPointF(8, y), text);
  painter.end();
  return out;
}

QCoro::Task<void> QueueTicketsFake::connectFor(std::optional<QString> profileId)
{
  // Recorded before the hook runs, so a connect that throws still counts; the print methods record
  // only after theirs.
  connectsFor.append(profileId.value_or(QString()));
  if (connectFailure) connectFailure();
  co_return;
}

QCoro::Task<void> QueueTicketsFake::printBytes(QByteArray pdf, vel::PrinterPaperSize, vel::PrintPdfOptions)
{
  if (printFailure) printFailure();
  printed.append(pdf);
  co_return;
}

QCoro::Task<void> QueueTicketsFake::printTsplLabel(vel::PrinterProfile, QByteArray pdf, std::optional<QString>)
{
  if (printFailure) printFailure();
  printed.append(pdf);
  co_return;
}

}  // namespace vtest
