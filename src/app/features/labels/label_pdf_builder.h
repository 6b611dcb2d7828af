#pragma once
// Stickers as PDF pages, one page a sticker, as wide as the printer's paper
// and as high as the label stock, the sticker centred on white. The same
// pages are the sheet's preview, what receipt printers print, what a TSPL
// label printer gets as rasters, and what a queued label job keeps. A page
// is either the full layout (texts, price, bars and QR drawn here) or, for
// a hybrid TSPL label, the text and price only, where the hybrid layout
// puts them, the printer drawing the codes itself.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <vector>

#include "features/labels/label_job.h"

namespace vel {

class LabelPdfBuilder {
 public:
  static constexpr double kPointsPerMm = 72.0 / 25.4;

  // One page per item in order, at most 500; no items: one blank page 10 mm
  // high. With `hybrid` each item whose hybrid layout exists gets the
  // text-only page.
  static QByteArray buildLabels(const LabelContent& content, const QString& currencyCode, PrinterPaperSize paper,
                                const std::vector<LabelItem>& items, LabelTemplate t, int dotsPerMm = 8,
                                bool hybrid = false, const QString& storeName = {});
  // The preview: the first item only, full layout, 8 dots a millimetre.
  static QByteArray build(const LabelContent& content, const QString& currencyCode, PrinterPaperSize paper,
                          const std::vector<LabelItem>& items, const QString& storeName, LabelTemplate t);

  // The price as printed: the currency's decimals and its label, the
  // Arabic one when the Arabic name shows or the English one does not.
  static QString priceText(const Decimal& price, const QString& currencyCode, const LabelContent& content);
  // The bars' drawn width in mm: whole printer dots a module, at most `widthMm`.
  static double barsWidthMm(int modules, int dotsPerMm, double widthMm);
};

}  // namespace vel
