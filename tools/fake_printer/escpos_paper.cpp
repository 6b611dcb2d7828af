/*
 * Renders parsed printer commands in two stages: PaperLayout turns them into a stack of blocks,
 * then draw() paints the blocks from top to bottom. Text gathers in a pending line until a feed,
 * an image or the end of the job turns it into blocks. The two stages are needed because the
 * paper's height is known only once every block is laid out, while its width is fixed first since
 * wrapping depends on it.
 */
#include "escpos_paper.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vtest {

namespace {

// One strip of paper: a text line, a blank line or an image. Its height is how far the next strip
// moves down.
struct PaperBlock {
  int height = EscPosPaper::kLineDots;
  QString text;  // empty for a blank line or an image
  bool bold = false;
  int align = 0;  // 0 left, 1 centre, 2 right
  int x = 0;      // the print position of a text line
  QImage image;
};

// The digit '1' is 49 and becomes 1, the same as a plain 1. Other values are clamped, so 5 counts
// as 2, right.
int paperAlign(int value) {
  // ESC a takes 0..2 or their digits '0'..'2'.
  const int n = value >= '0' ? value - '0' : value;
  return std::clamp(n, 0, 2);
}

// Holds the printer's state between commands. Alignment and boldness are read when a line is fed,
// so the settings at that moment hold for the whole line.
class PaperLayout {
 public:
  explicit PaperLayout(int width) : width_(width) {}

  void text(const QByteArray& chars) { line_ += QString::fromLatin1(chars); }
  // Counts only at the start of a line. The clamp keeps at least one dot to the right of the
  // position, whatever the job asks for.
  void position(int x) {
    if (line_.isEmpty())
      x_ = std::clamp(x, 0, width_ - 1);
  }
  void feed() {
    if (line_.isEmpty()) {
      blocks_.push_back(PaperBlock{});
    } else {
      // The printer wraps what does not fit in the line.
      const int fits = std::max(1, (width_ - x_) / EscPosPaper::kCharDots);
      // At 576 dots and position 0, 48 characters fit, so 100 become blocks of 48, 48 and 4. From
      // position 24, 46 fit; the later pieces keep that length but start at 0. The minimum of 1
      // above keeps this loop moving when less than a cell is left.
      for (qsizetype at = 0; at < line_.size(); at += fits) {
        PaperBlock b;
        b.text = line_.mid(at, fits);
        b.bold = bold_;
        b.align = align_;
        b.x = at == 0 ? x_ : 0;
        blocks_.push_back(b);
      }
    }
    line_.clear();
    x_ = 0;
  }
  void image(const QImage& image) {
    // Text still pending goes onto the paper first, so it stays above the image.
    if (!line_.isEmpty())
      feed();
    PaperBlock b;
    b.height = image.height();
    b.align = align_;
    b.image = image;
    blocks_.push_back(b);
  }
  void finish() {
    if (!line_.isEmpty())
      feed();
  }
  void reset() {
    align_ = 0;
    bold_ = false;
  }
  void setAlign(int align) { align_ = align; }
  void setBold(bool bold) { bold_ = bold; }

  const std::vector<PaperBlock>& blocks() const { return blocks_; }

 private:
  int width_;
  QString line_;
  int x_ = 0;
  int align_ = 0;
  bool bold_ = false;
  std::vector<PaperBlock> blocks_;
};

}  // namespace

bool EscPosPaper::printable(const QList<EscPosItem>& items) {
  for (const EscPosItem& item : items) {
    if (item.kind == EscPosItem::raster && !item.image.isNull())
      return true;
    if (item.kind == EscPosItem::text && !item.chars.trimmed().isEmpty())
      return true;
  }
  return false;
}

QImage EscPosPaper::draw(const QList<EscPosItem>& items) {
  if (!printable(items))
    return QImage();
  int width = 0;
  for (const EscPosItem& item : items)
    if (item.kind == EscPosItem::raster)
      width = std::max(width, item.image.width());
  if (width == 0)
    width = kDefaultWidthDots;

  PaperLayout layout(width);
  for (const EscPosItem& item : items) {
    switch (item.kind) {
      case EscPosItem::init: layout.reset(); break;
      case EscPosItem::align: layout.setAlign(paperAlign(item.value)); break;
      // The lowest bit decides, so 1 and the digit '1' (49) turn bold on, 0 and '0' (48) turn it
      // off.
      case EscPosItem::bold: layout.setBold(item.value & 1); break;
      case EscPosItem::printPosition: layout.position(item.value); break;
      case EscPosItem::lineFeed: layout.feed(); break;
      case EscPosItem::feedLines:
        // The first feed ends a pending line and the others add blank ones: text followed by a
        // count of 3 takes one text line and two blank.
        for (int i = 0; i < item.value; ++i)
          layout.feed();
        break;
      case EscPosItem::text: layout.text(item.chars); break;
      case EscPosItem::raster:
        if (!item.image.isNull())
          layout.image(item.image);
        break;
      default: break;
    }
  }
  layout.finish();

  int height = 0;
  for (const PaperBlock& b : layout.blocks())
    height += b.height;
  QImage paper(width, std::max(height, 1), QImage::Format_RGB32);
  paper.fill(Qt::white);
  QPainter painter(&paper);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(20);
  // A thermal head prints dots, never grey.
  font.setStyleStrategy(QFont::NoAntialias);
  painter.setPen(Qt::black);
  int y = 0;
  for (const PaperBlock& b : layout.blocks()) {
    if (!b.image.isNull()) {
      // On 576 dots an image 384 wide starts at 96 when centred and at 192 when set right.
      const int x = b.align == 1 ? (width - b.image.width()) / 2 : b.align == 2 ? width - b.image.width() : 0;
      painter.drawImage(x, y, b.image);
    } else if (!b.text.isEmpty()) {
      font.setBold(b.bold);
      painter.setFont(font);
      const Qt::Alignment h = b.align == 1 ? Qt::AlignHCenter : b.align == 2 ? Qt::AlignRight : Qt::AlignLeft;
      // The rectangle begins at the print position, so centring and right alignment work within
      // what is left of the line.
      painter.drawText(QRect(b.x, y, width - b.x, b.height), int(h | Qt::AlignVCenter | Qt::TextSingleLine), b.text);
    }
    y += b.height;
  }
  painter.end();
  return paper;
}

}  // namespace vtest
