#pragma once
// Picture bytes for the image tests.
#include <QtCore/QBuffer>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace itest {

inline QByteArray pngBytes(int w = 8, int h = 8, QColor color = QColor(200, 30, 40)) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

// PNG signature followed by padding: passes the cache's content check, does
// not decode.
inline QByteArray fakePngOfSize(qint64 size) {
  QByteArray b("\x89PNG\r\n\x1a\n", 8);
  b.append(QByteArray(size - b.size(), 'x'));
  return b;
}

}  // namespace itest
