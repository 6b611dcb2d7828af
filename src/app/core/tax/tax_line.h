#pragma once
// One tax line of a cart, an offers answer or a server order: the till's one
// tax line type. The tax engine makes them; offers answers and orders carry
// them in JSON; receipts and the cart print them with label()/labelWithRate().
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

struct TaxLine {
  static inline const QString kVatType = QStringLiteral("vat");
  static inline const QString kVatNameAr = QStringLiteral("ضريبة القيمة المضافة");
  static inline const QString kVatNameEn = QStringLiteral("VAT");

  QString type = kVatType;  // "vat", else the extra tax's type
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  Decimal rate;    // percent
  Decimal amount;  // tax amount

  bool isVat() const { return type == kVatType; }

  // The VAT line of the engine: type "vat" with the Arabic and English VAT names.
  static TaxLine vat(const Decimal& rate, const Decimal& amount);

  // A list's entries that read as lines, in order; anything but a list: none.
  static QList<TaxLine> listFrom(const nlohmann::ordered_json& v);
  // None unless an object with a readable "amount". A blank or missing
  // "type" is VAT; a missing or unreadable "rate" is 0.
  static std::optional<TaxLine> fromJson(const nlohmann::ordered_json& v);
  // "type", "name_ar" and "name_en" when set, "rate", "amount".
  nlohmann::ordered_json toJson() const;

  // The name in the asked language, else the other one, else the type; a
  // VAT line without names is "VAT" / its Arabic name.
  QString label(bool arabic) const;
  // label, then " (15%)" with the rate in at most two decimals; the label
  // alone for a rate of 0 or less.
  QString labelWithRate(bool arabic) const;

  // Lines are shown one by one only when there are at least two and they add
  // up to the shown tax total within 0.011.
  static bool shouldSplit(const QList<TaxLine>& lines, const Decimal& taxTotal);

  bool operator==(const TaxLine&) const = default;
};

}  // namespace vel
