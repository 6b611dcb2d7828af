/*
 * Builds receipt pages from blocks, each a fixed height plus a function that paints it at a given
 * place. The Page methods lay out their text at once, since heights must be known before pages can
 * be broken, and the paint functions keep the finished layouts and only place them. In
 * right-to-left pages the two-part rows and columns swap sides at paint time. renderPages ties
 * this together: it creates the PDF device, lets the caller fill a Page, then stacks the blocks
 * downwards and starts a new page when one does not fit.
 */
#include "features/printing/services/receipt_pdf_blocks.h"

#include <QtCore/QBuffer>
#include <QtGui/QFont>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>

#include <algorithm>
#include <stdexcept>

#include "core/qr/qr_code.h"

namespace vel::receiptpdf {

// Text already broken into lines, with its total height and the width of its widest line. The
// layout is shared, so copies held by paint functions are cheap. Without a layout it has zero
// height and draws nothing, which lets callers treat a missing part like any other.
struct Page::Laid {
  std::shared_ptr<QTextLayout> layout;
  double height = 0;
  double natural = 0;
  QColor color;

  void draw(QPainter& p, double x, double y) const {
    if (!layout) return;
    p.setPen(color);
    layout->draw(&p, QPointF(x, y));
  }
};

namespace {

void strokeBox(QPainter& p, const QRectF& r, double border) {
  p.save();
  QPen pen(Qt::black);
  pen.setWidthF(border);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so the path moves inwards by half the border: a 100 wide box
  // with border 1 runs from 0.5 to 99.5 and its ink stays inside the rectangle.
  const double h = border / 2;
  p.drawRect(r.adjusted(h, h, -h, -h));
  p.restore();
}

}  // namespace

Page::Page(QPaintDevice* device, double contentWidth, bool rightToLeft, QStringList families)
    : device_(device), width_(contentWidth), rtl_(rightToLeft), families_(std::move(families)) {}

Page::Laid Page::lay(const TextSpec& t, double width) const {
  Laid out;
  out.color = t.color;
  // Empty text or no room gives the blank Laid, so callers may pass a width that came out zero or
  // negative.
  if (t.text.isEmpty() || width <= 0) return out;
  QFont font;
  font.setFamilies(families_);
  font.setPointSizeF(std::max(1.0, t.size));
  font.setBold(t.bold);
  font.setItalic(t.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  auto layout = std::make_shared<QTextLayout>(t.text, font, device_);
  QTextOption opt;
  opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // An explicit direction wins, then the ltr flag, then the direction of the page.
  opt.setTextDirection(t.direction ? *t.direction : (t.ltr ? Qt::LeftToRight : (rtl_ ? Qt::RightToLeft : Qt::LeftToRight)));
  // Without AlignAbsolute, Qt would mirror left and right in right-to-left text.
  opt.setAlignment(t.align | Qt::AlignAbsolute);
  layout->setTextOption(opt);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  double y = 0;
  int n = 0;
  while (true) {
    // A maxLines of 0 means no limit; with a limit, the text beyond it is left out without a mark.
    if (t.maxLines > 0 && n >= t.maxLines) break;
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (n > 0) y += t.lineSpacing;
    // Lines advance by the text size, not by the faces' own (tall) line
    // gaps, so the page height estimate holds for Arabic and Latin alike.
    line.setPosition(QPointF(0, y + t.size * 0.95 - line.ascent()));
    // With size 10 and line spacing 2, the baselines fall at 9.5 and 24, and two lines take 12.5 +
    // 2 + 12.5 = 27.
    y += t.size * 1.25;
    out.natural = std::max(out.natural, double(line.naturalTextWidth()));
    ++n;
  }
  layout->endLayout();
  out.layout = std::move(layout);
  out.height = y;
  return out;
}

// Measures by laying the text out as one line in a width too large to wrap it. Callers add 0.5 to
// the result so that rounding does not push the last word onto a second line.
double Page::naturalWidth(const TextSpec& t) const {
  TextSpec one = t;
  one.maxLines = 1;
  return lay(one, 100000).natural;
}

Block Block::gap(double h) { return {h, [](QPainter&, double, double, double) {}}; }

Block Block::rule(double weight) {
  return {weight, [weight](QPainter& p, double x, double y, double w) { p.fillRect(QRectF(x, y, w, weight), Qt::black); }};
}

Block Block::bar(double width, double height, QColor color) {
  return {height, [=](QPainter& p, double x, double y, double w) {
            p.fillRect(QRectF(x + (w - width) / 2, y, width, height), color);
          }};
}

// One factor for both sides keeps the proportions, and small images are enlarged too: 200 by 100
// within 100 by 100 is halved to 100 by 50. Both image sides must be above zero because they are
// divisors.
Block Block::image(const QImage& image, double maxWidth, double maxHeight) {
  const double k = std::min(maxWidth / image.width(), maxHeight / image.height());
  const double iw = image.width() * k, ih = image.height() * k;
  return {ih, [=](QPainter& p, double x, double y, double w) {
            p.drawImage(QRectF(x + (w - iw) / 2, y, iw, ih), image);
          }};
}

Block Block::qr(const QString& text, double size) {
  const QrMatrix m = QrEncoder::encode(text, QrErrorLevel::medium);
  // Thrown while the block is being built, so the caller learns of it before anything is painted.
  if (m.isEmpty()) throw std::runtime_error("the QR text cannot be encoded");
  return {size, [m, size](QPainter& p, double x, double y, double w) {
            // A 25-module code at size 54 has modules of 54 / 27 = 2, and its first dark module
            // starts 2 in from the edge.
            const double module = size / (m.size + 2);  // one light module of quiet zone inside the square
            const double x0 = x + (w - size) / 2 + module, y0 = y + module;
            for (int row = 0; row < m.size; ++row) {
              int col = 0;
              while (col < m.size) {
                if (!m.dark(col, row)) {
                  ++col;
                  continue;
                }
                int end = col;
                while (end < m.size && m.dark(end, row)) ++end;
                // Runs drawn whole, a hair taller, so no seam shows between rows.
                p.fillRect(QRectF(x0 + col * module, y0 + row * module, (end - col) * module, module + 0.02),
                           Qt::black);
                col = end;
              }
            }
          }};
}

Block Page::textBlock(const TextSpec& t) const {
  const Laid l = lay(t, width_);
  return {l.height, [l](QPainter& p, double x, double y, double) { l.draw(p, x, y); }};
}

Block Page::labelValue(const TextSpec& label, const TextSpec& value, double gap, double below) const {
  // The label takes its own width up to 55% of the row, and the value gets the rest. In a 200 wide
  // row with gap 4, a long label wraps at 110 and leaves 86 for the value.
  double lw = label.text.isEmpty() ? 0 : std::min(naturalWidth(label) + 0.5, width_ * 0.55);
  const Laid l = lay(label, lw);
  const double vw = width_ - lw - gap;
  const Laid v = lay(value, vw);
  const bool rtl = rtl_;
  return {std::max(l.height, v.height) + below, [=](QPainter& p, double x, double y, double w) {
            if (rtl) {
              l.draw(p, x + w - lw, y);
              v.draw(p, x, y);
            } else {
              l.draw(p, x, y);
              v.draw(p, x + lw + gap, y);
            }
          }};
}

Block Page::spread(const TextSpec& label, const std::optional<TextSpec>& amount, double below) const {
  // The amount is measured first and the label gets what remains after a gap of 6: 200 wide with
  // an amount of 40 leaves 154. Without an amount there is no gap and the label has the full
  // width.
  const double aw = amount ? std::min(naturalWidth(*amount) + 0.5, width_) : 0;
  const Laid a = amount ? lay(*amount, aw) : Laid{};
  const double lw = width_ - aw - (amount ? 6 : 0);
  const Laid l = lay(label, lw);
  const double h = std::max(l.height, a.height);
  const bool rtl = rtl_;
  return {h + below, [=](QPainter& p, double x, double y, double w) {
            // The shorter side is centred against the taller one, so an amount sits midway beside
            // a wrapped label.
            const double ly = y + (h - l.height) / 2, ay = y + (h - a.height) / 2;
            if (rtl) {
              l.draw(p, x + w - lw, ly);
              a.draw(p, x, ay);
            } else {
              l.draw(p, x, ly);
              a.draw(p, x + w - aw, ay);
            }
          }};
}

Block Page::boxedSpread(const TextSpec& label, const TextSpec& amount, double border, double padX, double padY) const {
  // Padding and border count on both sides: width 200 with padX 6 and border 1 leaves 186.
  const double inner = width_ - 2 * padX - 2 * border;
  // The label keeps to one line in the room its amount leaves: set smaller
  // (to its minFitSize at least) when that room is short, and when even that
  // does not fit, the amount (given a minFitSize) is set smaller too. A label
  // that fits no line at its smallest wraps between its words; the amount is
  // never cut.
  TextSpec lab = label;
  TextSpec amt = amount;
  double aw = std::min(naturalWidth(amt) + 0.5, inner);
  double lw = std::max(0.0, inner - aw - 6);
  if (!lab.text.isEmpty()) {
    constexpr double kStep = 0.25;
    // Captures by reference, so each call measures the label at its current size against the
    // current room; both loops below depend on that.
    const auto labelFits = [&] { return naturalWidth(lab) + 0.5 <= lw; };
    while (!labelFits() && lab.minFitSize > 0 && lab.size - kStep >= lab.minFitSize) lab.size -= kStep;
    // Reached with the label already as small as it may get. Each step narrows the amount, so both
    // widths must be worked out again or the label would never gain the room.
    while (!labelFits() && amt.minFitSize > 0 && amt.size - kStep >= amt.minFitSize) {
      amt.size -= kStep;
      aw = std::min(naturalWidth(amt) + 0.5, inner);
      lw = std::max(0.0, inner - aw - 6);
    }
    // The limit is set only for a label that fits; set on one that does not, it would cut off the
    // words after the first line.
    if (labelFits()) lab.maxLines = 1;
  }
  const Laid a = lay(amt, aw);
  const Laid l = lay(lab, lw);
  const double h = std::max(l.height, a.height);
  const bool rtl = rtl_;
  return {h + 2 * padY + 2 * border, [=](QPainter& p, double x, double y, double w) {
            strokeBox(p, QRectF(x, y, w, h + 2 * padY + 2 * border), border);
            const double ix = x + border + padX, iy = y + border + padY;
            const double ly = iy + (h - l.height) / 2, ay = iy + (h - a.height) / 2;
            if (rtl) {
              l.draw(p, ix + inner - lw, ly);
              a.draw(p, ix, ay);
            } else {
              l.draw(p, ix, ly);
              a.draw(p, ix + inner - aw, ay);
            }
          }};
}

Block Page::centredBox(const TextSpec& t, double border, double padX, double padY) const {
  // The box hugs its text until it reaches the page width, after which the text wraps inside. A
  // text width of 60 with padX 4 and border 1 makes a 70 wide box, placed 65 in from the edge of a
  // 200 wide page.
  const double tw = std::min(naturalWidth(t) + 0.5, width_ - 2 * padX - 2 * border);
  const Laid l = lay(t, tw);
  const double bw = tw + 2 * padX + 2 * border, bh = l.height + 2 * padY + 2 * border;
  return {bh, [=](QPainter& p, double x, double y, double w) {
            const double bx = x + (w - bw) / 2;
            strokeBox(p, QRectF(bx, y, bw, bh), border);
            l.draw(p, bx + border + padX, y + border + padY);
          }};
}

Block Page::band(const std::vector<TextSpec>& startColumn, const std::optional<TextSpec>& endText, double maxEndWidth,
                 double border, double padX, double padY) const {
  const double inner = width_ - 2 * padX - 2 * border;
  // The end text gets the least of its own width, the caller's limit and half the inside. With 180
  // inside, a natural width of 80 and a limit of 60, it gets 60 and the column 180 - 60 - 8 = 112.
  const double ew = endText ? std::min({naturalWidth(*endText) + 0.5, maxEndWidth, inner / 2}) : 0;
  const Laid e = endText ? lay(*endText, ew) : Laid{};
  const double sw = inner - ew - (endText ? 8 : 0);
  std::vector<Laid> col;
  double ch = 0;
  for (const TextSpec& t : startColumn) {
    col.push_back(lay(t, sw));
    ch += col.back().height;
  }
  const double h = std::max(ch, e.height);
  const bool rtl = rtl_;
  const double bh = h + 2 * padY + 2 * border;
  return {bh, [=](QPainter& p, double x, double y, double w) {
            strokeBox(p, QRectF(x, y, w, bh), border);
            const double ix = x + border + padX, iy = y + border + padY;
            // The column is centred as one stack, then each text moves the position down by its
            // own height.
            double cy = iy + (h - ch) / 2;
            for (const Laid& l : col) {
              l.draw(p, rtl ? ix + inner - sw : ix, cy);
              cy += l.height;
            }
            e.draw(p, rtl ? ix : ix + inner - ew, iy + (h - e.height) / 2);
          }};
}

Block Page::columns(const std::vector<TextSpec>& cells, const std::vector<double>& fixedWidths, double gap, double below,
                    bool centreVertically) const {
  std::vector<double> widths;
  double fixed = 0;
  for (double f : fixedWidths) fixed += f;
  // The first column has no fixed width and takes what is left: 200 wide with fixed 30 and 40 and
  // gap 4 gives 200 - 70 - 8 = 122. It is kept to at least 10.
  widths.push_back(std::max(10.0, width_ - fixed - gap * double(fixedWidths.size())));
  widths.insert(widths.end(), fixedWidths.begin(), fixedWidths.end());
  std::vector<TextSpec> fitted = cells;
  for (size_t i = 1; i < fitted.size() && i < widths.size(); ++i) {
    TextSpec& t = fitted[i];
    if (t.minFitSize <= 0 || t.text.isEmpty()) continue;
    double natural = naturalWidth(t);
    if (natural <= widths[i]) continue;
    // Text width grows roughly in step with size, so one proportional cut is enough: size 10
    // measuring 50 in a 40 wide column becomes 8. With a smallest size of 9 it stays about 45
    // wide, and about 5.5 is then taken from the first column.
    t.size = std::max(t.minFitSize, t.size * widths[i] / natural);
    natural = naturalWidth(t);
    // At the smallest legible size the name column gives the rest.
    const double more = std::min(natural + 0.5 - widths[i], widths[0] - 10.0);
    if (more > 0) {
      widths[0] -= more;
      widths[i] += more;
    }
  }
  std::vector<Laid> laid;
  double h = 0;
  // Cells without a matching width are left out.
  for (size_t i = 0; i < fitted.size() && i < widths.size(); ++i) {
    laid.push_back(lay(fitted[i], widths[i]));
    h = std::max(h, laid.back().height);
  }
  const bool rtl = rtl_;
  return {h + below, [=](QPainter& p, double x, double y, double w) {
            // In right-to-left pages the position starts at the right edge and each width is
            // subtracted before drawing. With widths 122, 30 and 40 in 200, the columns start at
            // 78, 44 and 0.
            double cx = rtl ? x + w : x;
            for (size_t i = 0; i < laid.size(); ++i) {
              const double cw = widths[i];
              const double cy = centreVertically ? y + (h - laid[i].height) / 2 : y;
              if (rtl) {
                cx -= cw;
                laid[i].draw(p, cx, cy);
                cx -= gap;
              } else {
                laid[i].draw(p, cx, cy);
                cx += cw + gap;
              }
            }
          }};
}

Block Page::indented(const TextSpec& t, double indent, bool fromRight, double below) const {
  const Laid l = lay(t, width_ - indent);
  // The side of the indent comes from the caller, not from the page direction. Either way the text
  // is narrower by the indent; for a right indent it starts at x and the free strip is left at its
  // right.
  return {l.height + below, [=](QPainter& p, double x, double y, double) { l.draw(p, fromRight ? x : x + indent, y); }};
}

Block Page::fixedStart(const TextSpec& start, double startWidth, const TextSpec& rest, double below) const {
  const double sw = std::min(startWidth, width_);
  const Laid a = lay(start, sw);
  const Laid b = lay(rest, std::max(10.0, width_ - sw));
  const double h = std::max(a.height, b.height);
  const bool rtl = rtl_;
  return {h + below, [=](QPainter& p, double x, double y, double w) {
            if (rtl) {
              a.draw(p, x + w - sw, y);
              b.draw(p, x, y);
            } else {
              a.draw(p, x, y);
              b.draw(p, x + sw, y);
            }
          }};
}

Block Page::filledBand(const TextSpec& t, QColor fill, double pad) const {
  const Laid l = lay(t, std::max(10.0, width_ - 2 * pad));
  const double h = l.height + 2 * pad;
  return {h, [=](QPainter& p, double x, double y, double w) {
            // The fill goes first, or it would cover the text.
            p.fillRect(QRectF(x, y, w, h), fill);
            l.draw(p, x + pad, y + pad);
          }};
}

QByteArray renderPages(const PageSetup& setup, const std::function<void(Page&)>& build) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one device unit is one point, so block sizes, font sizes and the page
    // size share one unit.
    writer.setResolution(72);
    writer.setTitle(setup.title);
    writer.setCreator(setup.author);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(setup.width, setup.height), QPageSize::Point, QString(),
                                               QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    Page page(&writer, setup.width - setup.left - setup.right, setup.rightToLeft, setup.families);
    // All blocks are built before painting begins, with the writer as the device their text is
    // measured for. An exception from build therefore leaves before any page is drawn.
    build(page);
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("the PDF page could not be started");
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto background = [&] { painter.fillRect(QRectF(0, 0, setup.width, setup.height), Qt::white); };
    background();
    const double bottom = setup.height - setup.bottom;
    double y = setup.top;
    for (const Block& b : page.blocks()) {
      // Blocks are not split. With the bottom at 790, a block of 100 at y 700 moves to a new page.
      // The 0.01 absorbs rounding in the summed heights, and the second condition keeps a block
      // taller than the page from leaving an empty page before it.
      if (y + b.height > bottom + 0.01 && y > setup.top) {
        writer.newPage();
        background();
        y = setup.top;
      }
      b.paint(painter, setup.left, y, page.contentWidth());
      y += b.height;
    }
    // Ending the painter completes the PDF, and the scope then destroys the writer while its
    // buffer is still open. Only after that are the bytes whole.
    painter.end();
  }
  buffer.close();
  return bytes;
}

}  // namespace vel::receiptpdf
