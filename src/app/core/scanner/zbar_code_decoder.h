#pragma once
// The barcodes in one picture, read by libzbar from its grey levels: every
// symbol it finds, in its order, as the text the symbol holds.
#include <QtCore/QStringList>
#include <QtGui/QImage>

namespace vel {

struct ZbarCodeDecoder {
  // Nothing for a null picture or one without a readable code.
  static QStringList decode(const QImage& picture);
};

}  // namespace vel
