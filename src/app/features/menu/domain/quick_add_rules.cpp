/*
 * Stateless rules, mostly working on plain values: user input goes into request bodies, and JSON
 * answers come back as typed values or none. A new product's text passes through price() before
 * productBody(), which takes the parsed Decimal, while referenceNumber() feeds categoryBody() and
 * createdCategoryId() reads the id out of the answer. Malformed answers give an empty result
 * instead of an exception. errorFor() and outcomeUnknown() look at the same failed request from
 * two sides, the text to show and whether the write is in doubt.
 */
#include "features/menu/domain/quick_add_rules.h"

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

bool QuickAddRules::arabicTexts() { return currentUiLanguage() != QStringLiteral("en"); }

std::vector<QuickAddCategory> QuickAddRules::choices(const std::vector<QuickAddCategory>& categories)
{
  std::vector<QuickAddCategory> out;
  for (const QuickAddCategory& c : categories)
    if (!c.id.isEmpty() && c.id != QStringLiteral("0")) out.push_back(c);
  return out;
}

std::optional<QString> QuickAddRules::startCategory(const std::vector<QuickAddCategory>& choices,
                                                    const std::optional<QString>& selected)
{
  // A selected id that is no longer among the choices is dropped: with choices "3" and "5", a
  // selected "7" starts on "3".
  if (selected)
    for (const QuickAddCategory& c : choices)
      if (c.id == *selected) return c.id;
  if (!choices.empty()) return choices.front().id;
  return std::nullopt;
}

QString QuickAddRules::categoryLabel(const QuickAddCategory& c, bool arabic)
{
  const QString local = arabic ? c.nameAr : c.nameEn;
  // A name made only of spaces counts as missing. Trimming is for this test alone; the name is
  // returned as stored.
  return local.trimmed().isEmpty() ? c.name : local;
}

std::optional<Decimal> QuickAddRules::price(const QString& text)
{
  const auto value = Decimal::parse(text.trimmed());
  // Text that does not parse is treated like zero or a negative: " 12.50 " gives 12.50, while "",
  // "0" and "-3" give none.
  if (!value || value->isNegative() || value->isZero()) return std::nullopt;
  return value;
}

nlohmann::ordered_json QuickAddRules::productBody(const QString& name, const Decimal& price, const QString& categoryId)
{
  const std::string n = name.trimmed().toStdString();
  // The back end takes the price as a JSON real; 9 digits and 2 decimals
  // are exact in a double's text form.
  const double p = price.toDouble();
  nlohmann::ordered_json body;
  // One typed name fills both languages, and the one price below serves as the delivery price too.
  body["name_ar"] = n;
  body["name_en"] = n;
  body["is_retail"] = 1;
  body["pricing_method"] = "fixed";
  body["price"] = p;
  body["cost_calculation_method"] = "fixed";
  body["cost"] = 0;
  body["selling_unit"] = "unit";
  body["category_id"] = categoryId.toStdString();
  body["is_delivery"] = 1;
  body["delivery_price"] = p;
  return body;
}

// For a time of 0 or later the result lies between 1000000 and 1899999, so it has seven digits.
// 1700000000 leaves 800000 and gives 1800000. Two calls in the same second give the same number,
// and the values repeat after 900000 seconds.
qint64 QuickAddRules::referenceNumber(qint64 nowSeconds) { return nowSeconds % 900000 + 1000000; }

nlohmann::ordered_json QuickAddRules::categoryBody(qint64 referenceNumber)
{
  nlohmann::ordered_json body;
  body["name_ar"] = "منتجاتنا";
  body["name_en"] = "Our products";
  body["reference_number"] = referenceNumber;
  body["is_delivery"] = 1;
  return body;
}

std::optional<QString> QuickAddRules::createdCategoryId(const nlohmann::ordered_json& answer)
{
  if (!answer.is_object()) return std::nullopt;
  const auto& category = jsonField(answer, "category");
  if (!category.is_object()) return std::nullopt;
  const auto& id = jsonField(category, "id");
  // A null id must stop here, and an id whose text is empty is refused below, so a caller that
  // gets a value has a non-empty id.
  if (id.is_null()) return std::nullopt;
  const QString text = coerceString(id).value_or(QString());
  if (text.isEmpty()) return std::nullopt;
  return text;
}


std::vector<StarterPreset> QuickAddRules::presets(const nlohmann::ordered_json& answer)
{
  std::vector<StarterPreset> out;
  if (!answer.is_object()) return out;
  const auto& data = jsonField(answer, "data");
  if (!data.is_array()) return out;
  const auto textOf = [](const nlohmann::ordered_json& j, std::string_view k) {
    return coerceString(jsonField(j, k)).value_or(QString());
  };
  for (const auto& p : data) {
    // A bad entry is skipped on its own, so the presets around it still get listed.
    if (!p.is_object()) continue;
    StarterPreset preset;
    preset.key = textOf(p, "key");
    if (preset.key.isEmpty()) continue;
    preset.labelAr = textOf(p, "label_ar");
    preset.labelEn = textOf(p, "label_en");
    preset.descriptionAr = textOf(p, "description_ar");
    preset.descriptionEn = textOf(p, "description_en");
    const auto& count = jsonField(p, "product_count");
    // Anything but a number leaves the count unset, which keeps an unknown count apart from a
    // count of 0. A fraction is cut off.
    if (count.is_number()) preset.productCount = qint64(count.get<double>());
    const auto& applied = jsonField(p, "applied");
    // Only a JSON true counts as applied; a 1 or the text "true" does not.
    preset.applied = applied.is_boolean() && applied.get<bool>();
    out.push_back(std::move(preset));
  }
  return out;
}

QString QuickAddRules::errorFor(const HttpResult& failed, bool arabic)
{
  // The result must be a failed one, since its error is read without a check.
  const TransportError& e = failed.error();
  const std::optional<int> status = e.status();
  if (status == 403) return translateOnScreen(arabic, QStringLiteral("quickAdd.denied"));
  if (status == 422 && e.body().is_object()) {
    const auto& body = e.body();
    const auto& errors = jsonField(body, "errors");
    if (errors.is_object() && !errors.empty()) {
      // A field's errors may be a list or a single value, so a list is unwrapped to its first
      // entry: {"price": ["Too low", "Not a number"]} shows "Too low". The copy keeps the response
      // body unchanged.
      nlohmann::ordered_json first = errors.begin().value();
      if (first.is_array() && !first.empty()) first = first.front();
      const QString text = coerceString(first).value_or(QString());
      if (const auto clean = AppNotice::sanitize(text, NoticeKind::error, arabic); clean && !clean->isEmpty())
        return *clean;
    }
    // Reached when there are no field errors or when sanitizing left nothing of the first one. If
    // the message is also unusable, the general text at the end is used.
    const QString message = coerceString(jsonField(body, "message")).value_or(QString());
    if (const auto clean = AppNotice::sanitize(message, NoticeKind::error, arabic); clean && !clean->isEmpty())
      return *clean;
  }
  return AppNotice::messageFor(failed.failure(), arabic);
}

QString QuickAddRules::errorForText(const QString& text, bool arabic) { return AppNotice::messageForText(text, arabic); }

bool QuickAddRules::outcomeUnknown(const HttpResult& failed)
{
  if (failed.ok()) return false;
  const std::optional<int> status = failed.error().status();
  // 429 is counted as unknown along with the time-out and the 5xx range. Other statuses, such as
  // 403 or 422, are definite refusals.
  return !status || *status >= 500 || *status == 408 || *status == 429;
}

}  // namespace vel
