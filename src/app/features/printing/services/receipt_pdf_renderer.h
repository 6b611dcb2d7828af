#pragma once
// One composed receipt as a PDF as wide as the paper roll (58 or 80 mm),
// its height estimated so the whole receipt fits one page. Arabic receipts
// run right to left; Qt's text engine shapes them. Content the estimate did
// not foresee (or past the 2,200 mm cap) goes on to a next page of the same
// width, so nothing is ever cut. Rendering runs on a worker thread and falls
// back to the calling thread when the worker fails.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

#include "features/printing/models/receipt_data.h"
#include "features/printing/models/receipt_settings.h"
#include "features/printing/models/receipt_strings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ReceiptRenderContext {
  ReceiptData data;
  ReceiptSettings settings;  // after the country rules
  ReceiptStrings strings;
  bool arabic = false;
  double fontScale = 1.0;
  double paperWidthMm = 80;
  bool bilingual = false;
  bool callerArabic = false;

  bool widePaper() const { return !(paperWidthMm <= 58); }  // NaN counts as wide
  int charsPerLine() const { return widePaper() ? 42 : 30; }
  bool smallLogo() const { return !widePaper() || settings.logoSize == QStringLiteral("s"); }
  QString money(const Decimal& amount) const;

  // The settings after the country rules, the language and the label set.
  static ReceiptRenderContext make(const ReceiptData& data, bool callerArabic, const ReceiptSettings& settings,
                                   const ReceiptStrings& callerStrings, double paperWidthMm);
};

class ReceiptPdfRenderer {
 public:
  static constexpr double kPointsPerMm = 72.0 / 25.4;
  static constexpr double kMinHeight = 160;
  static constexpr double kMaxHeight = 6236.220472440946;  // 2,200 mm
  static inline const QString kProductName = QStringLiteral("Velmora POS");

  // Throws when the receipt fonts cannot be loaded.
  static QCoro::Task<QByteArray> build(ReceiptData data, bool callerArabic, ReceiptSettings settings,
                                       ReceiptStrings strings, double paperWidthMm);
  // The same rendering on the calling thread.
  static QByteArray render(const ReceiptData& data, bool callerArabic, const ReceiptSettings& settings,
                           const ReceiptStrings& strings, double paperWidthMm);

  static double estimateHeightPoints(const ReceiptRenderContext& ctx);
  static int wrapLines(const QString& text, int charsPerLine);
  static int currencyDecimals(const QString& currency);
  static QString formatQty(const Decimal& value);
  static QString formatDateTime(const QDateTime& t);
  static bool hasTender(const ReceiptData& data);
  static std::optional<QString> qrPayload(const ReceiptRenderContext& ctx);
  static std::optional<QString> secondaryQr(const ReceiptRenderContext& ctx);
  // The Noto Sans Arabic and Inter faces the receipt embeds; false when they
  // could not be loaded.
  static bool ensureFonts();
};

}  // namespace vel
