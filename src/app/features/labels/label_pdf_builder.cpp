/*
 * Renders label items into a PDF held in memory, page after page on a single painter. For each
 * page the content switches and the item's own data are first reduced to a set of printable parts,
 * and then one of two layouts places those parts. Both layouts reckon in millimetres from the top
 * left of the page and share one text helper, which converts to points as it draws. The full
 * layout sizes its code row from the space the texts and price leave, and asks for the width of
 * the bars before drawing so that it can centre the row.
 */
#include "features/labels/label_pdf_builder.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextOption>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/qr/qr_code.h"
#include "core/theme/app_tokens.h"
#include "features/labels/tspl_commands.h"

namespace vel {

namespace {

// Painter units are points, so a length in millimetres is multiplied by this at the moment of
// drawing: 10 mm becomes about 28.35.
constexpr double kLabelPt = LabelPdfBuilder::kPointsPerMm;

// Only the block U+0600 to U+06FF counts. It also holds Arabic digits and punctuation, so one of
// those is enough.
bool labelHasArabic(const QString& s)
{
  return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// What one sticker shows, judged once for both layouts.
struct LabelParts {
  // An empty string, or no price, means that the part is not shown and takes no room.
  QString store;
  QString ar;
  QString en;
  std::optional<QString> price;
  QString code;
  QString qr;
  int arLines = 2;
  double textMm = 0;  // store name and names
};

// Store and names are trimmed before the tests, so a text made of blanks counts as missing.
LabelParts labelPartsOf(const LabelContent& content, const QString& currencyCode, const LabelItem& item,
                        const QString& storeName, bool gap)
{
  LabelParts p;
  const QString store = storeName.trimmed();
  const QString ar = item.nameAr().trimmed();
  const QString en = item.nameEn().trimmed();
  if (content.storeName && !store.isEmpty()) p.store = store;
  if (content.nameAr && !ar.isEmpty()) p.ar = ar;
  if (content.nameEn && !en.isEmpty() && en != ar) p.en = en;
  if (const std::optional<Decimal> price = item.effectivePrice(); content.price && price)
    p.price = LabelPdfBuilder::priceText(*price, currencyCode, content);
  if (content.barcode && item.hasBarcode()) p.code = item.code();
  if (content.qr) p.qr = item.qrData(content.qrSource);
  // On gap stock the Arabic name gives up its second line when both a code and an English name
  // have to fit as well.
  p.arLines = gap && (!p.code.isEmpty() || !p.qr.isEmpty()) && !p.en.isEmpty() ? 1 : 2;
  // These heights must stay equal to the row heights in the layouts, because the code row is sized
  // from what they leave. Store, one Arabic line and English give 2.6 + 3.4 + 2.8 = 8.8 mm.
  if (!p.store.isEmpty()) p.textMm += 2.6;
  if (!p.ar.isEmpty()) p.textMm += 3.4 * p.arLines;
  if (!p.en.isEmpty()) p.textMm += 2.8;
  return p;
}

// Text centred in the box, at most `lines` lines, the rest clipped; right to
// left when it holds an Arabic letter and is not forced left to right.
void labelText(QPainter& painter, const QRectF& boxMm, const QString& text, bool bold, int lines, double size,
               bool ltr = false)
{
  QFont font;
  font.setFamilies(AppFonts::cairoFamilies());
  font.setPointSizeF(size);
  font.setBold(bold);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const bool rtl = !ltr && labelHasArabic(text);
  QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
  // Set outright for each text, so the result does not hang on the painter's own layout direction.
  option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(lines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  const QRectF box(boxMm.x() * kLabelPt, boxMm.y() * kLabelPt, boxMm.width() * kLabelPt, boxMm.height() * kLabelPt);
  // The restore takes the clip off again; without it the next drawing would be cut to this box.
  painter.save();
  painter.setClipRect(box);
  painter.drawText(box, text, option);
  painter.restore();
}

// The bars of `code`, every module a whole number of printer dots, at most
// 15 mm high, centred in the box; the width they took in mm.
double labelBars(QPainter& painter, const QString& code, int dotsPerMm, double xMm, double yMm, double widthMm,
                 double heightMm)
{
  const BarcodeBars bars = BarcodeEncoder::encode(symbologyFor(code), code);
  const int n = TsplCommands::moduleCount(code);
  if (bars.isEmpty() || n <= 0) return 0;
  const double w = LabelPdfBuilder::barsWidthMm(n, dotsPerMm, widthMm);
  const double h = std::min(heightMm, 15.0);
  // Dividing by the encoder's own module count makes the bars fill exactly `w`.
  const double module = w / bars.moduleCount();
  const double left = xMm + (widthMm - w) / 2;
  int i = 0;
  // A run is a stretch of equal modules, so its first one tells whether to paint it. Light runs
  // only move `i` on.
  for (const int run : bars.runs()) {
    if (bars.modules[i])
      painter.fillRect(QRectF((left + i * module) * kLabelPt, yMm * kLabelPt, run * module * kLabelPt, h * kLabelPt),
                       Qt::black);
    i += run;
  }
  return w;
}

void labelQr(QPainter& painter, const QString& text, double xMm, double yMm, double sideMm)
{
  const QrMatrix m = QrEncoder::encode(text, QrErrorLevel::medium);
  if (m.isEmpty() || sideMm <= 0) return;
  // Each cell is painted 0.01 pt larger than its pitch, so that neighbours overlap and no hairline
  // shows between them.
  const double cell = sideMm / m.size;
  for (int y = 0; y < m.size; ++y)
    for (int x = 0; x < m.size; ++x)
      if (m.dark(x, y))
        painter.fillRect(QRectF((xMm + x * cell) * kLabelPt, (yMm + y * cell) * kLabelPt, cell * kLabelPt + 0.01,
                                cell * kLabelPt + 0.01),
                         Qt::black);
}

// The height is known before anything is drawn, so spare space can be shared out first; `draw`
// learns its top edge later.
struct LabelRow {
  double heightMm;
  std::function<void(double topMm)> draw;
};

void labelFull(QPainter& painter, const LabelParts& p, double x0, double W, double H, bool gap, int dotsPerMm)
{
  const bool narrow = W < 45;
  const double innerX = x0 + 1.5;
  const double innerW = W - 3;
  std::vector<LabelRow> rows;
  if (!p.store.isEmpty())
    rows.push_back({2.6, [&, innerX, innerW](double top) {
                      labelText(painter, {innerX, top, innerW, 2.6}, p.store, false, 1, 5.5);
                    }});
  if (!p.ar.isEmpty())
    rows.push_back({3.4 * p.arLines, [&, innerX, innerW, narrow](double top) {
                      labelText(painter, {innerX, top, innerW, 3.4 * p.arLines}, p.ar, true, p.arLines,
                                narrow ? 7.5 : 8.5);
                    }});
  if (!p.en.isEmpty())
    rows.push_back({2.8, [&, innerX, innerW, narrow](double top) {
                      labelText(painter, {innerX, top, innerW, 2.8}, p.en, false, 1, narrow ? 6 : 6.5, true);
                    }});
  const bool showBar = !p.code.isEmpty();
  const bool showQr = !p.qr.isEmpty();
  if (showBar || showQr) {
    // Height left for the codes after margins, texts and price, less 0.6 mm. With H = 30 on gap
    // stock, 8.8 mm of text and a price: 30 - 3 - 8.8 - 4.2 - 0.6 = 13.4.
    double z = H - 3 - p.textMm - (p.price ? 4.2 : 0) - 0.6;
    if (!gap) z = std::min(z, (showQr && !showBar) ? 20.0 : 14.0);
    // The codes keep at least 6 mm, even when the texts leave less.
    z = std::max(z, 6.0);
    const double a = innerW;
    // Beside bars the QR takes at most 38% of the inner width: for W = 50 that is 17.86 mm, so a
    // `z` of 13.4 decides.
    const double q = showQr ? std::min(z, showBar ? 0.38 * a : a) : 0;
    // `a`, `q` and `z` are captured by value because this block has ended by the time the row is
    // drawn.
    rows.push_back({0.4 + z, [&, innerX, a, q, z, showBar, showQr, dotsPerMm](double top) {
                      const double y = top + 0.4;
                      double barW = 0;
                      double barBox = showQr ? a - q - 1.2 : a;
                      if (showBar) {
                        const int n = TsplCommands::moduleCount(p.code);
                        // With no modules the width is 0, and then neither the bars nor the text
                        // under them is drawn.
                        barW = n > 0 ? LabelPdfBuilder::barsWidthMm(n, dotsPerMm, barBox) : 0;
                      }
                      // The QR on the left, the bars on its right, the row centred.
                      const double rowW = q + (showBar && showQr ? 1.2 : 0) + barW;
                      const double left = innerX + (a - rowW) / 2;
                      if (showQr) labelQr(painter, p.qr, left, y + (z - q) / 2, q);
                      if (showBar && barW > 0) {
                        const double bx = left + q + (showQr ? 1.2 : 0);
                        // 2.6 mm is kept for the code text under the bars: a `z` of 13.4 leaves
                        // 10.8. The text's position repeats the 15 mm cap of labelBars, so it
                        // stays right below the bars.
                        const double bh = std::max(z - 2.6, 4.0);
                        labelBars(painter, p.code, dotsPerMm, bx, y, barW, bh);
                        labelText(painter, {bx - 1, y + std::min(bh, 15.0), barW + 2, 2.6}, p.code, false, 1, 5.5,
                                  true);
                      }
                    }});
  }
  if (p.price)
    rows.push_back({4.2, [&, innerX, innerW, narrow](double top) {
                      labelText(painter, {innerX, top, innerW, 4.2}, *p.price, true, 1, narrow ? 9 : 10);
                    }});
  double used = 0;
  for (const LabelRow& r : rows) used += r.heightMm;
  const double innerH = H - 3;
  // On gap stock the spare height is split evenly above, between and below the rows. Five rows
  // using 26.8 of 27 mm get 0.2 / 6 each; rows that overrun get no gap. Other stock stacks its
  // rows from the top margin.
  const double gapMm = gap && !rows.empty() ? std::max(0.0, (innerH - used) / double(rows.size() + 1)) : 0;
  double top = 1.5 + gapMm;
  for (const LabelRow& r : rows) {
    r.draw(top);
    top += r.heightMm + gapMm;
  }
}

// Positions and heights for the price come from the hybrid layout, while the names stack from the
// top margin with the same sizes as in the full layout.
void labelTextOnly(QPainter& painter, const LabelParts& p, const LabelHybridLayout& layout, double x0)
{
  const double W = layout.widthMm;
  const bool narrow = W < 45;
  const double innerX = x0 + 1.5;
  const double innerW = W - 3;
  if (layout.textHeightMm > 0 && (!p.store.isEmpty() || !p.ar.isEmpty() || !p.en.isEmpty())) {
    painter.save();
    painter.setClipRect(QRectF(innerX * kLabelPt, 1.5 * kLabelPt, innerW * kLabelPt, layout.textHeightMm * kLabelPt));
    double top = 1.5;
    if (!p.store.isEmpty()) {
      labelText(painter, {innerX, top, innerW, 2.6}, p.store, false, 1, 5.5);
      top += 2.6;
    }
    if (!p.ar.isEmpty()) {
      labelText(painter, {innerX, top, innerW, 3.4 * p.arLines}, p.ar, true, p.arLines, narrow ? 7.5 : 8.5);
      top += 3.4 * p.arLines;
    }
    if (!p.en.isEmpty()) labelText(painter, {innerX, top, innerW, 2.8}, p.en, false, 1, narrow ? 6 : 6.5, true);
    painter.restore();
  }
  if (layout.priceHeightMm > 0 && p.price)
    labelText(painter, {innerX, layout.priceTopMm, innerW, layout.priceHeightMm}, *p.price, true, 1,
              narrow ? 9 : 10);
}

}  // namespace

QString LabelPdfBuilder::priceText(const Decimal& price, const QString& currencyCode, const LabelContent& content)
{
  const bool arabic = content.nameAr || !content.nameEn;
  const QString label = currencyLabel(currencyCode, arabic);
  const QString amount = price.toFixed(MinorUnits::exponentFor(currencyCode));
  // A currency without a label prints the bare amount, with no trailing space.
  return label.isEmpty() ? amount : amount + QLatin1Char(' ') + label;
}

double LabelPdfBuilder::barsWidthMm(int modules, int dotsPerMm, double widthMm)
{
  if (modules <= 0 || dotsPerMm <= 0) return widthMm;
  // 95 modules at 8 dots a millimetre in 45 mm: 360 dots / 95 gives 3 a module, so 95 * 3 / 8 =
  // 35.625 mm. The clamp keeps a module between 1 and 4 dots, and the box width still caps the
  // result.
  const int perModule = std::clamp(int(std::floor(std::floor(widthMm * dotsPerMm) / modules)), 1, 4);
  return std::min(widthMm, double(modules) * perModule / dotsPerMm);
}

QByteArray LabelPdfBuilder::buildLabels(const LabelContent& content, const QString& currencyCode,
                                        PrinterPaperSize paper, const std::vector<LabelItem>& items, LabelTemplate t,
                                        int dotsPerMm, bool hybrid, const QString& storeName)
{
  AppFonts::registerAppFonts();
  const double paperMm = LabelTemplateX::paperWidthMm(paper);
  const double W = LabelTemplateX::widthMm(t, paper);
  const double H = items.empty() ? 10.0 : LabelTemplateX::heightMm(t);
  const bool gap = LabelTemplateX::isGap(t);
  // Left edge of the sticker on the paper: a 50 mm sticker on 80 mm paper starts at 15 mm.
  const double x0 = (paperMm - W) / 2;
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&sink);
    writer.setResolution(72);  // painter units are points
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(paperMm * kLabelPt, H * kLabelPt), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    painter.setLayoutDirection(Qt::RightToLeft);
    const size_t pages = std::min<size_t>(items.size(), size_t(kMaxLabelsPerRun));
    painter.fillRect(QRectF(0, 0, paperMm * kLabelPt, H * kLabelPt), Qt::white);
    for (size_t i = 0; i < pages; ++i) {
      // The writer opens with its first page in place, so newPage is called from the second item
      // on, and every page needs its own white ground.
      if (i > 0) {
        writer.newPage();
        painter.fillRect(QRectF(0, 0, paperMm * kLabelPt, H * kLabelPt), Qt::white);
      }
      const LabelItem& item = items[i];
      const LabelParts parts = labelPartsOf(content, currencyCode, item, storeName, gap);
      std::optional<LabelHybridLayout> layout;
      // An item without a hybrid layout falls back to the full one, so a single run can mix both
      // kinds of page.
      if (hybrid) layout = LabelHybridLayout::of(content, dotsPerMm, paper, item, storeName, t);
      if (layout)
        labelTextOnly(painter, parts, *layout, x0);
      else
        labelFull(painter, parts, x0, W, H, gap, dotsPerMm);
    }
    // Ending the painter completes the PDF in `out`, so it must come before the return.
    painter.end();
  }
  return out;
}

QByteArray LabelPdfBuilder::build(const LabelContent& content, const QString& currencyCode, PrinterPaperSize paper,
                                  const std::vector<LabelItem>& items, const QString& storeName, LabelTemplate t)
{
  std::vector<LabelItem> first;
  if (!items.empty()) first.push_back(items.front());
  return buildLabels(content, currencyCode, paper, first, t, 8, false, storeName);
}

}  // namespace vel
