#pragma once
// One discount line of an applied offers evaluation, as the receipt prints it
// and the order carries it back to the server.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

struct OfferReceiptLine {
  QString labelAr;
  std::optional<QString> labelEn;
  Decimal amount;
  // "delivery", "free_item", "coupon", "voucher", "campaign", "points" or
  // "promotion".
  QString kind = QStringLiteral("promotion");
  int quantity = 1;

  // The English label when asked for a non-Arabic one and it is not blank,
  // else the Arabic label.
  QString label(bool arabic) const
  {
    if (!arabic && labelEn && !labelEn->trimmed().isEmpty()) return *labelEn;
    return labelAr;
  }

  // The evaluation's discount lines; anything but a list gives none.
  static std::vector<OfferReceiptLine> fromDiscountLines(const nlohmann::ordered_json& v);
  // "type", "label_ar", "label_en", "amount", "source".
  nlohmann::ordered_json toServerJson() const;
  bool operator==(const OfferReceiptLine&) const = default;
};

}  // namespace vel
