#include "features/printing/services/z_report_pdf_renderer.h"

#include <QCoroTask>

#include <stdexcept>

#include "core/theme/app_tokens.h"
#include "features/printing/services/receipt_pdf_blocks.h"
#include "features/printing/services/receipt_pdf_renderer.h"

namespace vel {

QByteArray ZReportPdfRenderer::render(bool arabic, const std::vector<Row>& rows,
                                      const std::optional<QString>& storeName, const QString& title,
                                      const std::optional<QString>& subtitle) {
  if (!ReceiptPdfRenderer::ensureFonts()) throw std::runtime_error("the report fonts could not be loaded");
  receiptpdf::PageSetup setup;
  setup.width = kWidth;
  setup.height = heightPoints(rows.size());
  setup.left = setup.right = 10;
  setup.top = setup.bottom = 8;
  setup.rightToLeft = arabic;
  setup.families = arabic ? AppFonts::cairoFamilies() : AppFonts::interFamilies();
  setup.title = title;
  setup.author = ReceiptPdfRenderer::kProductName;
  return receiptpdf::renderPages(setup, [&](receiptpdf::Page& page) {
    const auto text = [](const QString& s, double size, bool bold, Qt::Alignment align) {
      receiptpdf::TextSpec t;
      t.text = s;
      t.size = size;
      t.bold = bold;
      t.align = align;
      return t;
    };
    const Qt::Alignment start = arabic ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment end = arabic ? Qt::AlignLeft : Qt::AlignRight;
    const QString store = storeName.value_or(QString()).trimmed();
    if (!store.isEmpty()) page.add(page.textBlock(text(store, 13, true, Qt::AlignHCenter)));
    page.add(page.textBlock(text(title, 14, true, Qt::AlignHCenter)));
    const QString sub = subtitle.value_or(QString()).trimmed();
    if (!sub.isEmpty()) page.add(page.textBlock(text(sub, 9, false, Qt::AlignHCenter)));
    page.add(receiptpdf::Block::gap(6));
    page.add(receiptpdf::Block::gap(7.7));
    page.add(receiptpdf::Block::rule(0.6));
    page.add(receiptpdf::Block::gap(7.7));
    for (const Row& r : rows) {
      if (!r.second) {
        page.add(receiptpdf::Block::gap(8));
        page.add(page.textBlock(text(r.first, 11, true, start)));
        page.add(receiptpdf::Block::gap(2));
        continue;
      }
      page.add(receiptpdf::Block::gap(2));
      receiptpdf::TextSpec value = text(*r.second, 10, true, end);
      value.maxLines = 1;
      page.add(page.spread(text(r.first, 10, false, start), value, 2));
    }
    page.add(receiptpdf::Block::gap(10));
  });
}

QCoro::Task<QByteArray> ZReportPdfRenderer::build(bool arabic, std::vector<Row> rows, std::optional<QString> storeName,
                                                  QString title, std::optional<QString> subtitle) {
  // Short reports: laid out here, on the calling thread.
  co_return render(arabic, rows, storeName, title, subtitle);
}

}  // namespace vel
