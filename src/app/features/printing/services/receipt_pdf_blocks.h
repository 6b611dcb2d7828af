#pragma once
// The small layout kit the receipt and report PDFs are drawn with: blocks
// of a known height stacked down one column (texts laid out by Qt's text
// engine, rows, boxes, rules, images, QR codes), measured first, then
// painted page by page. A block that no longer fits the page starts the
// next page of the same size, so long content is carried over, never cut.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vel::receiptpdf {

struct TextSpec {
  QString text;
  double size = 9;  // points, already scaled
  bool bold = false;
  bool italic = false;
  QColor color = Qt::black;
  Qt::Alignment align = Qt::AlignLeft;  // absolute: left, right or centre
  int maxLines = 0;                     // 0: as many as it takes
  bool ltr = false;                     // laid out left to right whatever the page
  std::optional<Qt::LayoutDirection> direction;
  double lineSpacing = 0.6;
  // Above 0: a cell of `Page::columns` wider than its column is set smaller,
  // down to this size, and what still does not fit is taken from the first
  // column, so the text is never cut.
  double minFitSize = 0;
};

struct Block {
  double height = 0;
  std::function<void(QPainter&, double x, double y, double width)> paint;

  static Block gap(double h);
  static Block rule(double weight);
  static Block bar(double width, double height, QColor color);
  static Block image(const QImage& image, double maxWidth, double maxHeight);
  // Error correction M, dark modules as filled squares; throws when the text
  // cannot be encoded.
  static Block qr(const QString& text, double size);
};

struct PageSetup {
  double width = 226.77;
  double height = 400;
  double left = 10, right = 10, top = 8, bottom = 8;
  bool rightToLeft = false;
  QStringList families;
  QString title;
  QString author;
};

class Page {
 public:
  Page(QPaintDevice* device, double contentWidth, bool rightToLeft, QStringList families);

  void add(Block b) { blocks_.push_back(std::move(b)); }
  const std::vector<Block>& blocks() const { return blocks_; }
  double contentWidth() const { return width_; }

  Block textBlock(const TextSpec& t) const;
  // Label at the start side, value filling the rest (top-aligned).
  Block labelValue(const TextSpec& label, const TextSpec& value, double gap, double below) const;
  // Label at the start, amount at the end, centred vertically.
  Block spread(const TextSpec& label, const std::optional<TextSpec>& amount, double below) const;
  Block boxedSpread(const TextSpec& label, const TextSpec& amount, double border, double padX, double padY) const;
  Block centredBox(const TextSpec& t, double border, double padX, double padY) const;
  // A bordered box: a column of texts at the start, one text at the end.
  Block band(const std::vector<TextSpec>& startColumn, const std::optional<TextSpec>& endText, double maxEndWidth,
             double border, double padX, double padY) const;
  // The first cell takes what the fixed widths leave (less what a fitted
  // cell needs beyond its own width).
  Block columns(const std::vector<TextSpec>& cells, const std::vector<double>& fixedWidths, double gap, double below,
                bool centreVertically) const;
  Block indented(const TextSpec& t, double indent, bool fromRight, double below) const;
  // A cell of a fixed width at the start side, the other text filling the rest.
  Block fixedStart(const TextSpec& start, double startWidth, const TextSpec& rest, double below) const;
  // The text on a filled box as wide as the column (`fill` behind it).
  Block filledBand(const TextSpec& t, QColor fill, double pad) const;

  struct Laid;
  Laid lay(const TextSpec& t, double width) const;
  double naturalWidth(const TextSpec& t) const;

 private:
  QPaintDevice* device_;
  double width_;
  bool rtl_;
  QStringList families_;
  std::vector<Block> blocks_;
};

// Creates the PDF, lets `build` add the blocks, then paints them down the
// pages. Returns the document's bytes.
QByteArray renderPages(const PageSetup& setup, const std::function<void(Page&)>& build);

}  // namespace vel::receiptpdf
