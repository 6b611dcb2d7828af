/*
 * Builds TSPL commands as bytes and decides how a label is split between raster and printer-drawn
 * codes. LabelHybridLayout::of works out in millimetres whether the codes fit and where they go;
 * TsplCommands::hybrid turns that layout into dots, cutting the text and price bands out of the
 * page raster with bitmap(). When of() returns none, the caller sends the whole page through
 * bitmap() instead. The set-up, the buffer clear and the print command are separate pieces that
 * the caller puts in order around a label body.
 */
#include "features/labels/tspl_commands.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace vel {

namespace {

// Byte capacities of QR versions 1 to 20 at error level M.
constexpr std::array<int, 20> kTsplQrCapacity{14,  26,  42,  62,  84,  106, 122, 152, 180, 213,
                                              251, 287, 331, 362, 412, 450, 504, 560, 624, 666};

// The pixel is laid over white before its brightness is taken, so a transparent black pixel gives
// 255 and stays blank, while an opaque grey of 139 prints and 140 does not. Points outside the
// page or the buffer count as blank. The quint8 cast matters because char may be signed.
bool tsplInk(const RasterizedPdfPage& page, int x, int y)
{
  if (x < 0 || y < 0 || x >= page.width || y >= page.height) return false;
  const qsizetype at = (qsizetype(y) * page.width + x) * 4;
  if (at + 3 >= page.pixels.size()) return false;
  const auto ch = [&page, at](int i) { return double(quint8(page.pixels[at + i])); };
  const double a = ch(3) / 255.0;
  const auto over = [a](double c) { return c * a + (1 - a) * 255; };
  const double lum = 0.299 * over(ch(0)) + 0.587 * over(ch(1)) + 0.114 * over(ch(2));
  return std::round(lum) < 140;
}

// The printer reads code data between double quotes: only printable ASCII
// without the quote itself may go there.
bool tsplSafe(const QString& s)
{
  if (s.isEmpty()) return false;
  for (const QChar c : s) {
    const ushort u = c.unicode();
    if (!(u == ' ' || u == '!' || (u >= 35 && u <= 126))) return false;
  }
  return true;
}

QByteArray tsplLine(const QString& s) { return (s + QStringLiteral("\r\n")).toLatin1(); }

}  // namespace

// Other values are rounded to one decimal, so 40.0 gives "40" and 57.5 gives "57.5".
QString TsplCommands::mm(double v)
{
  if (v == std::floor(v)) return QString::number(qint64(v));
  return QString::number(v, 'f', 1);
}

int TsplCommands::dots(double mmValue, int dotsPerMm) { return int(std::round(mmValue * dotsPerMm)); }

QByteArray TsplCommands::setupText(LabelTemplate t, PrinterPaperSize paper, bool flip)
{
  const QString gap = LabelTemplateX::isGap(t) ? QStringLiteral("2 mm,0 mm") : QStringLiteral("0 mm,0 mm");
  // The leading line end closes any unfinished command line the printer still holds, so that SIZE
  // starts on a line of its own.
  return QStringLiteral("\r\nSIZE %1 mm,%2 mm\r\nGAP %3\r\nDIRECTION %4,0\r\nREFERENCE 0,0\r\n")
      .arg(mm(LabelTemplateX::widthMm(t, paper)), mm(LabelTemplateX::heightMm(t)), gap,
           flip ? QStringLiteral("0") : QStringLiteral("1"))
      .toLatin1();
}

QByteArray TsplCommands::calibrate(LabelTemplate t, PrinterPaperSize paper, bool flip)
{
  QByteArray out = setup(t, paper, flip);
  if (LabelTemplateX::isGap(t)) out += "GAPDETECT\r\n";
  return out;
}

QByteArray TsplCommands::bitmap(const RasterizedPdfPage& page, int rows, int width, int srcY, int y)
{
  width = std::clamp(width, 8, std::max(page.width, 8));
  // srcY is settled before rows, since the rows left depend on it.
  srcY = std::clamp(srcY, 0, std::max(page.height - 1, 0));
  rows = std::clamp(rows, 1, std::max(page.height - srcY, 1));
  const int x0 = std::clamp(int(std::floor((page.width - width) / 2.0)), 0, std::max(page.width - width, 0));
  const int rowBytes = (width + 7) / 8;
  // All bits start at 1, which is blank, so the spare bits at the end of a row print nothing. The
  // header must give exactly this size, as the printer takes that many raw bytes. With a page 576
  // dots wide and a width of 320, x0 is 128 and a row takes 40 bytes; ink at j = 10 clears bit
  // 0x20 of byte 1.
  QByteArray raster(qsizetype(rowBytes) * rows, char(0xFF));
  for (int i = 0; i < rows && srcY + i < page.height; ++i)
    for (int j = 0; j < width && x0 + j < page.width; ++j)
      if (tsplInk(page, x0 + j, srcY + i)) {
        char& b = raster[qsizetype(i) * rowBytes + j / 8];
        b = char(quint8(b) & ~(0x80 >> (j % 8)));
      }
  QByteArray out = QStringLiteral("BITMAP 0,%1,%2,%3,0,").arg(y).arg(rowBytes).arg(rows).toLatin1();
  out += raster;
  out += "\r\n";
  return out;
}

QByteArray TsplCommands::hybrid(const RasterizedPdfPage& page, const LabelHybridLayout& layout, int e, bool gap,
                                int b, int c)
{
  QByteArray out;
  // The band covers the top margin, the text and 0.4 mm of slack: 6.2 mm of text at 8 dots per mm
  // gives 8.1 mm, or 65 rows.
  const int textRows = std::clamp(dots(1.5 + layout.textHeightMm + 0.4, e), 0, b);
  if (layout.textHeightMm > 0 && textRows > 0) out += bitmap(page, textRows, c);
  if (layout.priceHeightMm > 0) {
    // The band is read from and printed at the same row, so the price stays where the page has it.
    // On die-cut stock it runs to the label's end: a price at 24.3 mm on a 30 mm label at 8 dots
    // starts at row 193 and takes 47 rows. The clamps keep at least one row.
    const int start = std::clamp(dots(layout.priceTopMm - 0.2, e), 0, std::max(b - 1, 0));
    const int end = gap ? b : dots(layout.priceTopMm + layout.priceHeightMm + 0.6, e);
    const int rows = std::clamp(end, start + 1, std::max(b, start + 1)) - start;
    out += bitmap(page, rows, c, start, start);
  }
  // The data goes in as the last arg() because a code may hold text such as "%2", which a later
  // arg() would replace.
  if (!layout.barcodeData.isEmpty())
    out += tsplLine(QStringLiteral("BARCODE %1,%2,\"%3\",%4,2,0,%5,%5,\"%6\"")
                        .arg(dots(layout.barcodeXMm, e))
                        .arg(dots(layout.barcodeYMm, e))
                        .arg(layout.barcodeType)
                        .arg(dots(layout.barcodeHeightMm, e))
                        .arg(layout.barcodeModuleDots)
                        .arg(layout.barcodeData));
  // Level M is the one kTsplQrCapacity is given for; another level could change the symbol's size
  // from what of() made room for.
  if (!layout.qrData.isEmpty())
    out += tsplLine(QStringLiteral("QRCODE %1,%2,M,%3,A,0,\"%4\"")
                        .arg(dots(layout.qrXMm, e))
                        .arg(dots(layout.qrYMm, e))
                        .arg(layout.qrCellDots)
                        .arg(layout.qrData));
  return out;
}

QByteArray TsplCommands::printCopies(int n) { return QStringLiteral("PRINT 1,%1\r\n").arg(std::max(n, 1)).toLatin1(); }

std::optional<int> TsplCommands::dpiFromModel(const std::optional<QString>& model)
{
  const QString m = model.value_or(QString()).trimmed();
  if (m.isEmpty()) return std::nullopt;
  // The leading word boundary keeps the series letters from matching inside a longer word; there
  // is none at the end, so suffixes are accepted.
  static const QRegularExpression p(QStringLiteral(R"(300\s*DPI|\b(TE|TX|ME|MB|MH|DA|TA)3\d\d|\b(TTP|TDP)-?34\d)"),
                                    QRegularExpression::CaseInsensitiveOption);
  return p.match(m).hasMatch() ? 300 : 203;
}

RasterizedPdfPage TsplCommands::pageOf(const QImage& image)
{
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  RasterizedPdfPage page;
  page.width = rgba.width();
  page.height = rgba.height();
  page.pixels.reserve(qsizetype(page.width) * page.height * 4);
  // Rows are copied at exactly four bytes per pixel, because tsplInk finds a pixel by width alone
  // and has no room for row padding.
  for (int y = 0; y < rgba.height(); ++y)
    page.pixels.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype(page.width) * 4);
  return page;
}

int TsplCommands::moduleCount(const QString& code)
{
  const BarcodeBars bars = BarcodeEncoder::encode(symbologyFor(code), code);
  if (bars.isEmpty()) return 0;
  const QVector<int> runs = bars.runs();
  if (runs.isEmpty()) return 0;
  // Laid 1000 units wide, the narrowest bar is 1000 / (modules / narrowest
  // run) units; the symbol is 1000 divided by that many narrow modules.
  const int narrowest = *std::min_element(runs.cbegin(), runs.cend());
  if (narrowest <= 0) return 0;
  const double unit = 1000.0 * narrowest / bars.moduleCount();
  return int(std::lround(1000.0 / unit));
}

std::optional<LabelHybridLayout> LabelHybridLayout::of(const LabelContent& content, int dpm, PrinterPaperSize paper,
                                                       const LabelItem& item, const QString& storeName,
                                                       LabelTemplate t)
{
  if (dpm < 1) dpm = 8;
  const double W = LabelTemplateX::widthMm(t, paper);
  const double H = LabelTemplateX::heightMm(t);
  const bool gap = LabelTemplateX::isGap(t);
  const QString store = storeName.trimmed();
  const QString ar = item.nameAr().trimmed();
  const QString en = item.nameEn().trimmed();
  const bool showStore = content.storeName && !store.isEmpty();
  const bool showAr = content.nameAr && !ar.isEmpty();
  // An English name equal to the Arabic one is not counted twice.
  const bool showEn = content.nameEn && !en.isEmpty() && en != ar;
  const bool showPrice = content.price && item.effectivePrice().has_value();
  const QString code = item.code();
  const bool showBar = content.barcode && !code.isEmpty();
  const QString qr = item.qrData(content.qrSource).trimmed();
  const bool showQr = content.qr && !qr.isEmpty();
  if (!showBar && !showQr) return std::nullopt;
  if ((showBar && !tsplSafe(code)) || (showQr && !tsplSafe(qr))) return std::nullopt;

  double l = 0;
  if (showStore) l += 2.6;
  if (showAr) l += 3.4 * ((gap && showEn) ? 1 : 2);
  if (showEn) l += 2.8;
  const double o = showPrice ? 4.2 : 0;
  // What is left for the codes after margins, text and price. On a 30 mm die-cut label with both
  // names (3.4 + 2.8) and a price (4.2) it is 30 - 3 - 6.2 - 4.2 - 0.6 = 16 mm.
  double zone = H - 3 - l - o - 0.6;
  if (!gap) zone = std::min(zone, (showQr && !showBar) ? 20.0 : 14.0);
  if (zone < 6) return std::nullopt;
  double u = W - 3;
  double v = 0;
  if (showQr) v = std::min(showBar ? 0.38 * u : u, zone);
  const double w = l + 1.5 + 0.4;

  LabelHybridLayout out;
  out.widthMm = W;
  if (showQr) {
    int version = 0;
    // Takes the smallest version that holds the text; tsplSafe has limited it to ASCII, so
    // characters equal bytes. Twenty characters need version 2, which is 25 modules; in a 14.06 mm
    // box at 8 dots that gives 4-dot cells and a 12.5 mm symbol.
    for (int i = 0; i < int(kTsplQrCapacity.size()); ++i)
      if (kTsplQrCapacity[size_t(i)] >= qr.size()) {
        version = i + 1;
        break;
      }
    if (version == 0) return std::nullopt;
    const int modules = 17 + 4 * version;
    const int cell = std::clamp(int(std::floor(v * dpm / modules)), 0, 10);
    if (cell < 1) return std::nullopt;
    const double s = double(modules) * cell / dpm;
    out.qrData = qr;
    out.qrCellDots = cell;
    out.qrXMm = (showBar ? 1.5 : (u - v) / 2 + 1.5) + (v - s) / 2;
    out.qrYMm = (zone - s) / 2 + w;
  }
  if (showBar) {
    const int n = TsplCommands::moduleCount(code);
    if (n <= 0) return std::nullopt;
    if (showQr) u = u - v - 1.2;
    // The factor 1.1 keeps a tenth of the symbol's width spare. A 95-module code on 37 mm at 8
    // dots gives 296 / 104.5, so 2 dots per module.
    const int md = std::clamp(int(std::floor(dpm * u / (n * 1.1))), 0, dpm >= 12 ? 6 : 4);
    if (md == 0) return std::nullopt;
    const bool ean = symbologyFor(code) == BarcodeSymbology::ean13;
    out.barcodeModuleDots = md;
    out.barcodeHeightMm = std::clamp(zone - 2.6, 4.0, 15.0);
    out.barcodeXMm = (showQr ? v + 2.7 : 1.5) + (u - double(n) * md / dpm) / 2;
    // 2.6 mm under the bars counts in the centring. In the smallest zone, 6 mm, the bars still get
    // 4 mm, and max() keeps them from moving up into the text.
    out.barcodeYMm = w + std::max(0.0, (zone - out.barcodeHeightMm - 2.6) / 2);
    out.barcodeType = ean ? QStringLiteral("EAN13") : QStringLiteral("128");
    // The thirteenth EAN digit is a check digit, which the printer works out from the first
    // twelve.
    out.barcodeData = ean ? code.left(12) : code;
  }
  // Both cases put the price 0.2 mm below the code zone; on die-cut stock that is the same as
  // measuring up from the bottom edge.
  out.priceTopMm = gap ? H - 1.5 - o : w + zone + 0.2;
  out.priceHeightMm = o;
  out.textHeightMm = l;
  return out;
}

}  // namespace vel
