#pragma once
// Money held as whole minor units (halalas, fils, cents): exact arithmetic,
// decimal text only at the edges.
#include <QtCore/QString>

#include <optional>

namespace vel {

class MinorUnits {
 public:
  // Decimal places of the currency the code resolves to.
  static int exponentFor(const QString& code);
  // 1250 in SAR -> "12.50 SAR"; -5 in KWD -> "-0.005 KWD"; 7 in JPY -> "7 JPY".
  static QString format(qint64 minor, const QString& code, bool includeCode = true);
  // format without the code.
  static QString toInputText(qint64 minor, const QString& code);
  // A typed amount to minor units: Arabic-Indic and Persian digits accepted,
  // "٫" and "," as the decimal point, blanks ignored; no sign, no grouping,
  // no more fraction digits than the currency has. None otherwise or when it
  // does not fit.
  static std::optional<qint64> tryParse(const QString& text, const QString& code);
};

}  // namespace vel
