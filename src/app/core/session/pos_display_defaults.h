#pragma once
// The store owner's default look of the sale screen (product view, card
// size, navigation, category bar placement), from the profile answer; kept
// in "pos_display_defaults_v1". The device's own choice wins over it. The
// composition root makes the till's one: the profile refresh feeds it and the
// menu's view preferences follow it.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace vel {

class CacheHelper;

struct PosDisplayDefaultsData {
  std::optional<QString> viewMode;        // "cards", "list", "compact"
  std::optional<QString> cardSize;        // "s", "m", "l"
  std::optional<QString> navMode;         // "categories", "letters"
  std::optional<QString> placement;       // "top", "side"

  // Nothing when the value is not an object; unknown values read as absent.
  static std::optional<PosDisplayDefaultsData> tryParse(const nlohmann::ordered_json& value);
  nlohmann::ordered_json toJson() const;
  bool operator==(const PosDisplayDefaultsData&) const = default;
};

class PosDisplayDefaults : public QObject {
  Q_OBJECT

 public:
  static inline const QString kPrefKey = QStringLiteral("pos_display_defaults_v1");

  explicit PosDisplayDefaults(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}

  const PosDisplayDefaultsData& value();
  // Takes the defaults from a decoded answer when it carries
  // "pos_display_defaults" (null resets them); otherwise nothing changes.
  void applyFrom(const nlohmann::ordered_json& answer);

  // The value under "pos_display_defaults" at the top or under "data",
  // "user", "store", "branch" or "settings", at most four levels down.
  static const nlohmann::ordered_json* find(const nlohmann::ordered_json& answer, int depth = 0);

 signals:
  void dataChanged();

 private:
  CacheHelper& prefs_;
  std::optional<PosDisplayDefaultsData> data_;
};

}  // namespace vel
