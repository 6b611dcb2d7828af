/*
 * Builds the PDFs that the print tests feed to the service, one drawn through Qt with real pages
 * and one assembled as PDF text with none.
 */
#include <QtCore/QBuffer>
#include <QtCore/QMarginsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include "printer_service_fixture.h"

namespace vtest {

QByteArray printerSvcPdf(int pages, double widthMm, double heightMm) {
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  // At 72 dpi one painter unit is one point, so 80 mm is about 226.8 units and the bar stops 10
  // units short of either edge.
  writer.setResolution(72);
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter painter(&writer);
  const double w = widthMm / 25.4 * 72;
  for (int i = 0; i < pages; ++i) {
    // Starting the painter already opened the first page.
    if (i > 0) writer.newPage();
    painter.fillRect(QRectF(10, 10 + 6 * i, w - 20, 20), Qt::black);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(12, 60), QStringLiteral("Page %1").arg(i + 1));
  }
  // Ending the painter completes the PDF in the buffer, so it must happen before the bytes are
  // returned.
  painter.end();
  return out;
}

QByteArray printerSvcEmptyPdf() {
  QByteArray pdf("%PDF-1.4\n");
  QList<qsizetype> offsets;
  offsets.append(pdf.size());
  pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  offsets.append(pdf.size());
  pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 3\n0000000000 65535 f \n";
  // Offsets are measured while the text grows: the objects start at 9 and 58 and the table at 110.
  // Each entry must be exactly 20 bytes, hence the padding to ten digits.
  for (qsizetype o : offsets) pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace vtest
