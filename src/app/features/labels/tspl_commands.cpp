#include "features/labels/tspl_commands.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vel {

LabelTemplate LabelTemplateX::fromKey(const std::optional<QString>& key)
{
  const QString k = key.value_or(QString());
  if (k == QLatin1String("gap50x30")) return LabelTemplate::gap50x30;
  if (k == QLatin1String("roll58")) return LabelTemplate::roll58;
  if (k == QLatin1String("roll80")) return LabelTemplate::roll80;
  return LabelTemplate::gap40x30;
}

double LabelTemplateX::widthMm(LabelTemplate t, PrinterPaperSize paper)
{
  const double paperMm = PrinterPaperSizeX::dotsWidth(paper) / 8.0;
  switch (t) {
    case LabelTemplate::gap40x30: return std::min(40.0, paperMm);
    case LabelTemplate::gap50x30: return std::min(50.0, paperMm);
    case LabelTemplate::roll58: return std::min(48.0, paperMm);
    case LabelTemplate::roll80: return paperMm;
  }
  return paperMm;
}

double LabelTemplateX::heightMm(LabelTemplate t) { return isGap(t) ? 30.0 : 46.0; }

QString TsplCommands::mm(double v)
{
  if (v == std::floor(v)) return QString::number(qint64(v));
  return QString::number(v, 'f', 1);
}

namespace {

bool tsplInk(const QImage& page, int x, int y)
{
  if (x < 0 || y < 0 || x >= page.width() || y >= page.height()) return false;
  const QRgb p = page.pixel(x, y);
  const double a = qAlpha(p) / 255.0;
  const auto over = [a](int c) { return c * a + (1 - a) * 255; };
  const double lum = 0.299 * over(qRed(p)) + 0.587 * over(qGreen(p)) + 0.114 * over(qBlue(p));
  return std::round(lum) < 140;
}

}  // namespace

QByteArray TsplCommands::setupText(LabelTemplate t, PrinterPaperSize paper, bool flip)
{
  const QString gap = LabelTemplateX::isGap(t) ? QStringLiteral("2 mm,0 mm") : QStringLiteral("0 mm,0 mm");
  return QStringLiteral("\r\nSIZE %1 mm,%2 mm\r\nGAP %3\r\nDIRECTION %4,0\r\nREFERENCE 0,0\r\n")
      .arg(mm(LabelTemplateX::widthMm(t, paper)), mm(LabelTemplateX::heightMm(t)), gap,
           flip ? QStringLiteral("0") : QStringLiteral("1"))
      .toLatin1();
}

QByteArray TsplCommands::bitmap(const QImage& page, int rows, int width, int srcY, int y)
{
  const QImage img = page.convertToFormat(QImage::Format_ARGB32);
  width = std::clamp(width, 8, std::max(img.width(), 8));
  srcY = std::clamp(srcY, 0, std::max(img.height() - 1, 0));
  rows = std::clamp(rows, 1, std::max(img.height() - srcY, 1));
  const int x0 = std::clamp((img.width() - width) / 2, 0, std::max(img.width() - width, 0));
  const int rowBytes = (width + 7) / 8;
  QByteArray raster(rowBytes * rows, char(0xFF));
  for (int i = 0; i < rows && srcY + i < img.height(); ++i)
    for (int j = 0; j < width && x0 + j < img.width(); ++j)
      if (tsplInk(img, x0 + j, srcY + i)) raster[i * rowBytes + j / 8] = char(quint8(raster[i * rowBytes + j / 8]) & ~(0x80 >> (j % 8)));
  QByteArray out = QStringLiteral("BITMAP 0,%1,%2,%3,0,").arg(y).arg(rowBytes).arg(rows).toLatin1();
  out += raster;
  out += "\r\n";
  return out;
}

QByteArray TsplCommands::printCopies(int n) { return QStringLiteral("PRINT 1,%1\r\n").arg(std::max(n, 1)).toLatin1(); }

std::optional<int> TsplCommands::dpiFromModel(const std::optional<QString>& model)
{
  const QString m = model.value_or(QString()).trimmed();
  if (m.isEmpty()) return std::nullopt;
  static const QRegularExpression p(QStringLiteral(R"(300\s*DPI|\b(TE|TX|ME|MB|MH|DA|TA)3\d\d|\b(TTP|TDP)-?34\d)"),
                                    QRegularExpression::CaseInsensitiveOption);
  return p.match(m).hasMatch() ? 300 : 203;
}

}  // namespace vel
