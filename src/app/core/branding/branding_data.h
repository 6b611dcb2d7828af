#pragma once
// The platform's own brand as the back end describes it: a version, a name,
// a preset and image addresses per variant ("light", "dark", "navy") and
// slot ("logo", "mark").
#include <QtCore/QMap>
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace vel {

enum class BrandSlot { logo, mark };
enum class BrandSurface { light, dark };

QString brandSlotName(BrandSlot slot);
QString brandSurfaceName(BrandSurface surface);

struct BrandingData {
  static inline const QString kDefaultName = QStringLiteral("Dovik Tick");
  static inline const QString kDefaultPreset = QStringLiteral("dovik-tick");

  int version = 0;
  QString name = kDefaultName;
  QString preset = kDefaultPreset;
  QMap<QString, QMap<QString, QString>> variants;

  // Nothing when "version" is present but not a number, or "name" is present
  // but not a text; the document must be an object.
  static std::optional<BrandingData> fromJson(const nlohmann::ordered_json& doc);
  // "version", "name", "preset", "variants", in this order.
  nlohmann::ordered_json toJson() const;
  QString toJsonText() const;

  static bool isBuiltInPreset(const QString& preset);
  // The address at variants[variant][slot] when it is a non-empty text.
  std::optional<QString> remoteUrl(const QString& variant, BrandSlot slot) const;
  std::optional<QString> remoteUrl(BrandSurface surface, BrandSlot slot) const {
    return remoteUrl(brandSurfaceName(surface), slot);
  }
  // ":/..." resource path of a built-in image; a preset that is not built in
  // uses "dovik-tick".
  static QString builtInAsset(const QString& preset, BrandSlot slot, const QString& variant);

  bool operator==(const BrandingData&) const = default;
};

}  // namespace vel
