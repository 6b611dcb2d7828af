#pragma once
// The rules of the empty menu's two sheets, as plain values: which
// categories the quick add offers and which it starts on, the bodies it
// sends (the product, the default category), the price it reads, the text
// a failed request shows, and the starter menu's presets as the back end
// lists them.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

class HttpResult;

struct QuickAddCategory {
  QString id;
  QString name;
  QString nameAr;
  QString nameEn;
  bool operator==(const QuickAddCategory&) const = default;
};

struct StarterPreset {
  QString key;
  QString labelAr, labelEn;
  QString descriptionAr, descriptionEn;
  std::optional<qint64> productCount;
  bool applied = false;
  bool operator==(const StarterPreset&) const = default;
};

struct QuickAddRules {
  // The texts of these views are Arabic unless the UI language is English.
  static bool arabicTexts();
  // The categories a product may be filed under: none whose id is empty or
  // "0" (the "All" entry).
  static std::vector<QuickAddCategory> choices(const std::vector<QuickAddCategory>& categories);
  // The selected category when it is one of the choices, else the first
  // choice, else none.
  static std::optional<QString> startCategory(const std::vector<QuickAddCategory>& choices,
                                              const std::optional<QString>& selected);
  // A category's name in the chosen language, falling back to its name.
  static QString categoryLabel(const QuickAddCategory& c, bool arabic);
  // The trimmed text as a price above 0, else none.
  static std::optional<Decimal> price(const QString& text);
  // POST "/store/product".
  static nlohmann::ordered_json productBody(const QString& name, const Decimal& price, const QString& categoryId);
  // (now in whole seconds modulo 900000) + 1000000.
  static qint64 referenceNumber(qint64 nowSeconds);
  static nlohmann::ordered_json categoryBody(qint64 referenceNumber);
  // The category id of a create answer ("category" → "id" as text), or none.
  static std::optional<QString> createdCategoryId(const nlohmann::ordered_json& answer);
  // The presets of a list answer: "data"'s objects whose "key" is not empty,
  // in server order; none for any other answer.
  static std::vector<StarterPreset> presets(const nlohmann::ordered_json& answer);
  // What a failed request shows: the fixed text for 403, the first field
  // error or the message of a 422, else the notice system's text.
  static QString errorFor(const HttpResult& failed, bool arabic);
  // The text of a failure that is not a request's ("category not created").
  static QString errorForText(const QString& text, bool arabic);
  // Whether a failed write may have reached the back end (no answer, a
  // time-out, a 5xx): its retry must carry the same key.
  static bool outcomeUnknown(const HttpResult& failed);
};

}  // namespace vel
