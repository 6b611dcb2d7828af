/*
 * Reads the branding document from JSON, writes it back, and finds the image for a variant and
 * slot in it, as a remote address or a built-in resource path. Reading is strict about version and
 * name, where a wrong type rejects the whole document, and lenient about preset and variants,
 * where unusable entries are passed over.
 */
#include "core/branding/branding_data.h"

#include <QtCore/QFile>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vel {

using json = nlohmann::ordered_json;

QString brandSlotName(BrandSlot slot) { return slot == BrandSlot::logo ? QStringLiteral("logo") : QStringLiteral("mark"); }
QString brandSurfaceName(BrandSurface s) {
  return s == BrandSurface::light ? QStringLiteral("light") : QStringLiteral("dark");
}

std::optional<BrandingData> BrandingData::fromJson(const json& doc) {
  if (!doc.is_object()) return std::nullopt;
  BrandingData d;
  // A null counts as absent, here and for the name, and leaves the field's default.
  if (auto it = doc.find("version"); it != doc.end() && !it->is_null()) {
    if (!it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    // Clamped first, since converting a double outside int's range is undefined: 3.9 becomes 3 and
    // 3000000000 becomes 2147483647.
    d.version = int(std::trunc(std::clamp(v, -2147483648.0, 2147483647.0)));
  }
  if (auto it = doc.find("name"); it != doc.end() && !it->is_null()) {
    if (!it->is_string()) return std::nullopt;
    d.name = QString::fromStdString(it->get<std::string>());
  }
  // Replaces the struct's built-in default, so a document that names no usable preset counts as
  // not built in and its own addresses are looked up.
  d.preset = QStringLiteral("custom");
  if (auto it = doc.find("preset"); it != doc.end() && it->is_string() && !it->get<std::string>().empty()) {
    d.preset = QString::fromStdString(it->get<std::string>());
  }
  if (auto it = doc.find("variants"); it != doc.end() && it->is_object()) {
    for (auto v = it->begin(); v != it->end(); ++v) {
      if (!v.value().is_object()) continue;
      QMap<QString, QString> slotMap;
      for (auto s = v.value().begin(); s != v.value().end(); ++s) {
        // An entry that is not text is left out, so remoteUrl() later treats it like a missing
        // slot.
        if (s.value().is_string()) slotMap.insert(QString::fromStdString(s.key()), QString::fromStdString(s.value().get<std::string>()));
      }
      d.variants.insert(QString::fromStdString(v.key()), slotMap);
    }
  }
  return d;
}

json BrandingData::toJson() const {
  json variantsJson = json::object();
  // QMap iterates in key order, so variants and slots are written sorted, whatever order the
  // document read had.
  for (auto v = variants.cbegin(); v != variants.cend(); ++v) {
    json slotMap = json::object();
    for (auto s = v.value().cbegin(); s != v.value().cend(); ++s) slotMap[s.key().toStdString()] = s.value().toStdString();
    variantsJson[v.key().toStdString()] = slotMap;
  }
  json out = json::object();
  out["version"] = version;
  out["name"] = name.toStdString();
  out["preset"] = preset.toStdString();
  out["variants"] = variantsJson;
  return out;
}

QString BrandingData::toJsonText() const { return QString::fromStdString(toJson().dump()); }

bool BrandingData::isBuiltInPreset(const QString& p) { return p == u"smile-ve" || p == u"dovik-tick"; }

std::optional<QString> BrandingData::remoteUrl(const QString& variant, BrandSlot slot) const {
  const auto v = variants.constFind(variant);
  if (v == variants.constEnd()) return std::nullopt;
  // A missing slot gives an empty text here and so ends as no address, just like an empty one.
  const QString url = v->value(brandSlotName(slot));
  if (url.isEmpty()) return std::nullopt;
  return url;
}

QString BrandingData::builtInAsset(const QString& preset, BrandSlot slot, const QString& variant) {
  // Swapped before the path is built, so "custom" with mark and "navy" ends in
  // dovik-tick/mark-navy.svg. The variant goes in unchecked and must be one that has an asset.
  const QString p = isBuiltInPreset(preset) ? preset : kDefaultPreset;
  return QStringLiteral(":/Velmora/assets/brand/%1/%2-%3.svg").arg(p, brandSlotName(slot), variant);
}

}  // namespace vel
