/*
 * Reads and writes a store's catalog profile, and looks up the hint line for a size in the store's
 * size charts. Profile reading is lenient: a member of the wrong kind becomes absent, an empty
 * list or a default. The size lookup tries the charts made of parallel columns first and the shoe
 * rows after them, and the first size that matches with something to show gives the hint.
 */
#include "features/menu/data/models/catalog_profile.h"

#include "core/models/model_fields.h"
#include "core/utils/number_text.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Anything but an array gives an empty list. Entries with no text or an empty one are dropped, so
// positions in the result need not match those in the array.
QStringList textList(const Json& v)
{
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

// Takes an integer number or a text that parses as one once trimmed, so 9600 and " 9600 " read
// alike. A number with a fraction part, even 9600.0, is neither and gives nothing.
std::optional<qint64> plainInteger(const Json& v)
{
  if (v.is_number_integer()) return coerceInt(v);
  if (!v.is_string()) return std::nullopt;
  const QByteArray t = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toUtf8();
  return numtext::parseInteger(std::string_view(t.constData(), static_cast<size_t>(t.size())));
}

}  // namespace

CatalogProfile CatalogProfile::fromJson(const Json& j)
{
  CatalogProfile p;
  p.variantAttributes = textList(jsonField(j, "variant_attributes"));
  // The one text with a default: sellBy is set even when the member is missing or of another kind.
  p.sellBy = textOnly(j, "sell_by").value_or(QStringLiteral("unit"));
  p.sizeSystems = textList(jsonField(j, "size_systems"));
  p.defaultSizeSystem = textOnly(j, "default_size_system");
  p.unitSystem = textOnly(j, "unit_system");
  p.units = textList(jsonField(j, "units"));
  p.defaultUnit = textOnly(j, "default_unit");
  // The kind is checked first, so a boolean, list or object leaves the step absent instead of
  // reaching coerceDecimal.
  if (const Json& step = jsonField(j, "weight_step"); step.is_number() || step.is_string()) p.weightStep = coerceDecimal(step);
  // Kept as the raw object and written back as it came; its members are not looked at here.
  if (const Json& layout = jsonField(j, "variable_measure_barcode"); layout.is_object()) p.variableMeasureBarcode = layout;
  const Json& scale = jsonField(j, "scale_enabled");
  // Only a JSON true turns the scale on; 1 or "true" leaves it off. The kind must be tested first,
  // since get<bool> throws on any other.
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
  // An absent optional leaves its key out rather than writing null. The three lists, sell_by and
  // scale_enabled are written in every case.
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

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

std::optional<double> asNumber(const QString& t)
{
  const QByteArray b = t.trimmed().toUtf8();
  return numtext::parseDecimal(std::string_view(b.constData(), static_cast<size_t>(b.size())));
}

// Numbers compare by value (38 equals 38.0), anything else by its text.
bool sameSize(const Json& entry, const QString& size)
{
  const QString t = coerceString(entry).value_or(QString());
  const auto a = asNumber(t);
  const auto b = asNumber(size);
  if (a && b) return *a == *b;
  return t == size;
}

QString catalogProfileEntryText(const Json& v) { return coerceString(v).value_or(QStringLiteral("null")); }

// The chart's arrays are parallel: one index is one size in all of them. With {"EU": [36, 38],
// "US_CA": [6, 8]}, system "EU" and size "38", the match is at index 1 and the hint is "US/CA 8".
std::optional<QString> alignedHint(const Json& chart, const QString& system, const QString& size)
{
  const Json* column = nullptr;
  std::string columnKey;
  for (auto it = chart.begin(); it != chart.end(); ++it) {
    if (QString::fromStdString(it.key()).toUpper() == system) {
      column = &it.value();
      columnKey = it.key();
      break;
    }
  }
  if (!column || !column->is_array()) return std::nullopt;
  size_t index = 0;
  bool found = false;
  for (; index < column->size(); ++index) {
    if (sameSize((*column)[index], size)) {
      found = true;
      break;
    }
  }
  if (!found) return std::nullopt;
  QStringList parts;
  for (auto it = chart.begin(); it != chart.end(); ++it) {
    if (it.key() == columnKey || it.key() == "note") continue;
    // A column too short to reach the index is left out, which also keeps the access below within
    // bounds.
    if (!it.value().is_array() || it.value().size() <= index) continue;
    parts << QString::fromStdString(it.key()).replace(u'_', u'/') + u' ' + catalogProfileEntryText(it.value()[index]);
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(kDot);
}

// Here a single object holds one size in every system: {"eu": 42, "uk": 8, "cm": 27} asked for
// "EU" gives "UK 8 · CM 27".
std::optional<QString> rowHint(const Json& row, const QString& system)
{
  QStringList parts;
  for (auto it = row.begin(); it != row.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (key.toUpper() == system || it.key() == "note") continue;
    parts << key.toUpper() + u' ' + catalogProfileEntryText(it.value());
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(kDot);
}

}  // namespace

std::optional<QString> SizeChartHints::hintFor(const QString& sizeSystem, const Json* charts, const QString& rawSize)
{
  const QString size = rawSize.trimmed();
  if (!charts || charts->is_null() || size.isEmpty()) return std::nullopt;
  // Upper-cased once here because the helpers upper-case only the chart's keys before comparing.
  const QString system = sizeSystem.trimmed().toUpper();
  for (const char* name : {"women_numeric", "men_chest_waist"}) {
    const Json& chart = jsonField(*charts, name);
    if (!chart.is_object()) continue;
    if (auto hint = alignedHint(chart, system, size)) return hint;
  }
  const Json& shoes = jsonField(*charts, "shoes");
  if (!shoes.is_object()) return std::nullopt;
  for (const char* who : {"men", "women"}) {
    const Json& rows = jsonField(shoes, who);
    if (!rows.is_array()) continue;
    for (const Json& row : rows) {
      if (!row.is_object()) continue;
      for (auto it = row.begin(); it != row.end(); ++it) {
        if (QString::fromStdString(it.key()).toUpper() != system) continue;
        // The first key naming the system decides this row.
        if (sameSize(it.value(), size)) return rowHint(row, system);
        break;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vel
