/*
 * Turns a picture into the texts of its barcodes: the pixels go to 8-bit grey, then into a tightly
 * packed buffer, then through a zbar scanner whose symbols are walked into a list. Nothing is kept
 * between calls.
 */
#include "core/scanner/zbar_code_decoder.h"

#include <zbar.h>

#include <memory>
#include <vector>

namespace vel {

QStringList ZbarCodeDecoder::decode(const QImage& picture)
{
  if (picture.isNull()) return {};
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  const int width = grey.width();
  const int height = grey.height();
  // zbar reads one packed plane; a QImage pads each row to four bytes.
  std::vector<unsigned char> plane(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(grey.constScanLine(y), width, plane.begin() + std::ptrdiff_t(y) * width);

  const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
      zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
  const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> image(zbar::zbar_image_create(),
                                                                                 zbar::zbar_image_destroy);
  if (!scanner || !image) return {};
  // ZBAR_NONE stands for all symbologies at once, so no code type has to be enabled by itself.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), unsigned(width), unsigned(height));
  // The null cleanup handler leaves the buffer with this function; plane is declared before image
  // and so outlives it.
  zbar::zbar_image_set_data(image.get(), plane.data(), plane.size(), nullptr);
  // Zero means no symbol and a negative result an error; both end as an empty list.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return {};

  QStringList codes;
  for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(image.get()); s; s = zbar::zbar_symbol_next(s))
    codes << QString::fromUtf8(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s)));
  return codes;
}

}  // namespace vel
