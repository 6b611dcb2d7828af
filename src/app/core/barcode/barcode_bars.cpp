/*
 * Turns a code into a row of dark and light modules through libzint and paints that row, into an
 * image or as a QML item. A refused code travels as empty bars and not as an error, and both
 * render() and paint() draw nothing for them. The item encodes when its code or symbology changes;
 * paint() only lays out the modules kept from then.
 */
#include "core/barcode/barcode_bars.h"

#include <QtGui/QPainter>

#include <memory>

#include <zint.h>

namespace vel {

// The list holds no colours: a reader alternates them starting from dark, so it relies on the
// first module being dark. Modules dark, dark, light, dark give 2, 1, 1.
QVector<int> BarcodeBars::runs() const
{
  QVector<int> out;
  for (int i = 0; i < modules.size(); ++i) {
    if (i == 0 || modules[i] != modules[i - 1])
      out.push_back(1);
    else
      ++out.back();
  }
  return out;
}

BarcodeBars BarcodeEncoder::encode(BarcodeSymbology symbology, const QString& code)
{
  BarcodeBars out;
  const QByteArray bytes = code.toUtf8();
  if (bytes.isEmpty()) return out;
  std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
  if (!symbol) return out;
  symbol->symbology = symbology == BarcodeSymbology::ean13 ? BARCODE_EANX : BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  if (symbology == BarcodeSymbology::ean13) {
    // EANX also takes 7- and 8-digit codes and add-ons; a sticker's EAN-13 is
    // exactly 12 or 13 digits and nothing else.
    if (bytes.size() != 12 && bytes.size() != 13) return out;
    // Tested on the UTF-8 bytes, so digits of other scripts are refused too.
    for (char c : bytes)
      if (c < '0' || c > '9') return out;
  }
  const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                 int(bytes.size()));
  // Warnings (below ZINT_ERROR) still give a symbol; errors give none.
  if (rc >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1) return out;
  // A linear symbol's rows are all the same; its modules are packed eight to
  // a byte, lowest bit first.
  out.modules.resize(symbol->width);
  // x >> 3 picks the byte and x & 7 the bit in it: module 10 is bit 2 of byte 1.
  for (int x = 0; x < symbol->width; ++x)
    out.modules[x] = ((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0;
  // Trailing light modules are padding, not part of the symbol.
  while (!out.modules.isEmpty() && !out.modules.back()) out.modules.pop_back();
  return out;
}

QImage BarcodeEncoder::render(const BarcodeBars& bars, int moduleWidth, int height, int quiet, QColor dark,
                              QColor light)
{
  if (bars.isEmpty() || moduleWidth < 1 || height < 1) return {};
  // The quiet zone counts in modules, so it scales with the bars: 95 modules with 10 quiet each
  // side at 2 pixels make 230 pixels.
  QImage img((bars.moduleCount() + 2 * quiet) * moduleWidth, height, QImage::Format_RGB32);
  img.fill(light);
  QPainter p(&img);
  for (int x = 0; x < bars.moduleCount(); ++x)
    if (bars.modules[x]) p.fillRect((x + quiet) * moduleWidth, 0, moduleWidth, height, dark);
  return img;
}

BarcodeItem::BarcodeItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
  setAntialiasing(false);
}

void BarcodeItem::setCode(const QString& v)
{
  if (v == code_) return;
  code_ = v;
  reencode();
}

QString BarcodeItem::symbology() const
{
  return symbology_ == BarcodeSymbology::ean13 ? QStringLiteral("ean13") : QStringLiteral("code128");
}

void BarcodeItem::setSymbology(const QString& v)
{
  const BarcodeSymbology next = v == QLatin1String("code128") ? BarcodeSymbology::code128 : BarcodeSymbology::ean13;
  if (next == symbology_) return;
  symbology_ = next;
  reencode();
}

void BarcodeItem::reencode()
{
  // The bars are replaced before the signal, because codeChanged also announces moduleCount and
  // its readers must get the new count.
  bars_ = BarcodeEncoder::encode(symbology_, code_);
  emit codeChanged();
  update();
}

void BarcodeItem::paint(QPainter* painter)
{
  const int n = bars_.moduleCount();
  if (n == 0) return;
  // Rounded down to keep bars on whole pixels: 95 modules in a width of 200 get 2 pixels each and
  // start at 5. An item narrower than its module count draws nothing.
  const int unit = int(width()) / n;
  if (unit < 1) return;
  const int left = (int(width()) - unit * n) / 2;
  for (int x = 0; x < n; ++x)
    if (bars_.modules[x]) painter->fillRect(left + x * unit, 0, unit, int(height()), Qt::black);
}

}  // namespace vel
