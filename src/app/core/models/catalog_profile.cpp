/*
 * Turns the store's catalog profile JSON into a typed record and back. Reading goes member by
 * member through small helpers that check the JSON kind first, so an odd value falls back to a
 * default instead of throwing. Writing leaves out absent optional members, while the lists,
 * sell_by and scale_enabled are written every time, which lets a written profile read back equal.
 */
#include "core/models/catalog_profile.h"

#include "core/models/model_fields.h"
#include "core/utils/number_text.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

QStringList textList(const Json& v)
{
  // A value that is not a list gives an empty list. Elements without text are dropped, so ["S",
  // null, ""] yields just "S"; duplicates and order are kept.
  QStringList out;
  if (!v.is_array()) return out;
  for (const Json& e : v) {
    const QString t = coerceString(e).value_or(QString());
    if (!t.isEmpty()) out << t;
  }
  return out;
}

// A member that must be text: another kind is read as absent, with a warning.
std::optional<QString> textOnly(const Json& j, std::string_view key)
{
  const Json& v = jsonField(j, key);
  if (v.is_null()) return std::nullopt;
  if (v.is_string()) return QString::fromStdString(v.get_ref<const std::string&>());
  qCWarning(lcModel, "catalog profile: \"%.*s\" is a %s, not a text; read as absent", int(key.size()), key.data(),
            v.type_name());
  return std::nullopt;
}

std::optional<qint64> plainInteger(const Json& v)
{
  // Only whole JSON numbers pass here: 9600 is taken, but 9600.0 is a float and reads as absent.
  if (v.is_number_integer()) return coerceInt(v);
  if (!v.is_string()) return std::nullopt;
  // The bytes are held in a local because the string_view below points into them during the parse.
  // A text " 9600 " is parsed as "9600".
  const QByteArray t = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toUtf8();
  return numtext::parseInteger(std::string_view(t.constData(), static_cast<size_t>(t.size())));
}

}  // namespace

CatalogProfile CatalogProfile::fromJson(const Json& j)
{
  CatalogProfile p;
  p.variantAttributes = textList(jsonField(j, "variant_attributes"));
  // The default applies when the member is missing, null or not a text; an empty text is kept as
  // sent.
  p.sellBy = textOnly(j, "sell_by").value_or(QStringLiteral("unit"));
  p.sizeSystems = textList(jsonField(j, "size_systems"));
  p.defaultSizeSystem = textOnly(j, "default_size_system");
  p.unitSystem = textOnly(j, "unit_system");
  p.units = textList(jsonField(j, "units"));
  p.defaultUnit = textOnly(j, "default_unit");
  // The kind is checked before coercing, so a boolean, list or object leaves the step absent.
  if (const Json& step = jsonField(j, "weight_step"); step.is_number() || step.is_string()) p.weightStep = coerceDecimal(step);
  if (const Json& layout = jsonField(j, "variable_measure_barcode"); layout.is_object()) p.variableMeasureBarcode = layout;
  const Json& scale = jsonField(j, "scale_enabled");
  // The kind test must come first, since get<bool>() throws on a non-boolean. The number 1 or the
  // text "true" therefore reads as false.
  p.scaleEnabled = scale.is_boolean() && scale.get<bool>();
  p.scaleProtocol = textOnly(j, "scale_protocol");
  p.scaleBaudRate = plainInteger(jsonField(j, "scale_baud_rate"));
  return p;
}

Json CatalogProfile::toJson() const
{
  Json j = Json::object();
  j["variant_attributes"] = modeljson::write(variantAttributes);
  j["sell_by"] = modeljson::write(sellBy);
  j["size_systems"] = modeljson::write(sizeSystems);
  if (defaultSizeSystem) j["default_size_system"] = modeljson::write(defaultSizeSystem);
  if (unitSystem) j["unit_system"] = modeljson::write(unitSystem);
  j["units"] = modeljson::write(units);
  if (defaultUnit) j["default_unit"] = modeljson::write(defaultUnit);
  if (weightStep) j["weight_step"] = weightStep->toJson();
  if (variableMeasureBarcode) j["variable_measure_barcode"] = *variableMeasureBarcode;
  j["scale_enabled"] = scaleEnabled;
  if (scaleProtocol) j["scale_protocol"] = modeljson::write(scaleProtocol);
  if (scaleBaudRate) j["scale_baud_rate"] = *scaleBaudRate;
  return j;
}

}  // namespace vel
