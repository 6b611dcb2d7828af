/*
 * Encodes text into a square matrix of modules and draws it, either to an image at a fixed scale
 * or in a Quick item that fits itself to its size. The item encodes when its text changes and
 * keeps the matrix, so a repaint or a colour change costs no new encoding. An empty matrix is the
 * one sign of failure, and both drawing paths test for it first.
 */
#include "core/qr/qr_code.h"

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>

#include <cmath>

#include <qrencode.h>

namespace vel {

namespace {
QRecLevel toLevel(QrErrorLevel level)
{
  switch (level) {
    case QrErrorLevel::low: return QR_ECLEVEL_L;
    case QrErrorLevel::medium: return QR_ECLEVEL_M;
    case QrErrorLevel::quartile: return QR_ECLEVEL_Q;
    case QrErrorLevel::high: return QR_ECLEVEL_H;
  }
  // Reached by a value outside the enum, such as a cast integer.
  return QR_ECLEVEL_M;
}
}  // namespace

QrMatrix QrEncoder::encode(const QString& text, QrErrorLevel level)
{
  QrMatrix out;
  const QByteArray bytes = text.toUtf8();
  if (bytes.isEmpty()) return out;
  // Byte mode keeps any text (links with lower case, Arabic) as it is.
  QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                                   toLevel(level));
  // Null when libqrencode cannot encode the bytes, for one when they exceed the largest version.
  if (!code) return out;
  out.size = code->width;
  out.modules.resize(code->width * code->width);
  // libqrencode keeps flags in the other bits of each byte; the lowest bit alone is the colour.
  for (int i = 0; i < code->width * code->width; ++i) out.modules[i] = (code->data[i] & 1) != 0;
  QRcode_free(code);
  return out;
}

QImage QrEncoder::render(const QrMatrix& matrix, int scale, int quiet, QColor dark, QColor light)
{
  if (matrix.isEmpty() || scale < 1) return {};
  // The quiet zone counts on both sides: 21 modules with quiet 4 and scale 3 give (21 + 8) * 3 =
  // 87 pixels.
  const int side = (matrix.size + 2 * quiet) * scale;
  QImage img(side, side, QImage::Format_RGB32);
  img.fill(light);
  QPainter p(&img);
  for (int y = 0; y < matrix.size; ++y)
    for (int x = 0; x < matrix.size; ++x)
      if (matrix.dark(x, y)) p.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, dark);
  return img;
}

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
  setAntialiasing(false);
}

void QrCodeItem::setText(const QString& v)
{
  if (v == text_) return;
  text_ = v;
  // Encoded before the signal, because moduleCount shares textChanged and its readers must find
  // the new matrix.
  matrix_ = QrEncoder::encode(v);
  emit textChanged();
  update();
}

void QrCodeItem::setDarkColor(const QColor& c)
{
  if (c == dark_) return;
  dark_ = c;
  emit styleChanged();
  update();
}

void QrCodeItem::setLightColor(const QColor& c)
{
  if (c == light_) return;
  light_ = c;
  emit styleChanged();
  update();
}

void QrCodeItem::paint(QPainter* painter)
{
  painter->fillRect(boundingRect(), light_);
  if (matrix_.isEmpty()) return;
  const qreal side = std::min(width(), height());
  // Whole device pixels a module keep every module the same size, so a
  // phone camera reads it at the first try.
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  // Works in device pixels and converts back: side 200, ratio 1.5 and 29 modules give floor(300 /
  // 29) = 10 device pixels, or 6.67 logical units. The lower bound of one device pixel means that
  // an item too small for its code is overdrawn at the edges.
  const qreal module = std::max<qreal>(1.0, std::floor(side * dpr / matrix_.size)) / dpr;
  const qreal drawn = module * matrix_.size;
  // The origin is rounded to a device pixel too, or whole-pixel modules would still straddle pixel
  // borders.
  const qreal ox = std::round((width() - drawn) / 2 * dpr) / dpr;
  const qreal oy = std::round((height() - drawn) / 2 * dpr) / dpr;
  for (int y = 0; y < matrix_.size; ++y)
    for (int x = 0; x < matrix_.size; ++x)
      if (matrix_.dark(x, y)) painter->fillRect(QRectF(ox + x * module, oy + y * module, module, module), dark_);
}

}  // namespace vel
