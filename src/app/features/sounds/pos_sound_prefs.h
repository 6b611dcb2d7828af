#pragma once
// The sound switches and the volume as the till keeps them.
#include <QtCore/QString>

#include <cmath>
#include <optional>

namespace vel {

struct PosSoundPrefs {
  static inline const QString kMasterKey = QStringLiteral("pos_sound_master_enabled");
  static inline const QString kTapsKey = QStringLiteral("pos_sound_taps_enabled");
  static inline const QString kOrdersKey = QStringLiteral("pos_sound_orders_enabled");
  static inline const QString kAlertsKey = QStringLiteral("pos_sound_alerts_enabled");
  static inline const QString kPrintKey = QStringLiteral("pos_sound_print_enabled");
  static inline const QString kNewOrderChimeKey = QStringLiteral("pos_sound_new_order_chime");
  static inline const QString kVolumeKey = QStringLiteral("pos_sound_volume");
  static constexpr double kDefaultVolume = 0.8;

  // Nothing, or no number (NaN), gives 0.8; otherwise within 0.1..1.0.
  static double clampVolume(std::optional<double> value)
  {
    if (!value || std::isnan(*value)) return kDefaultVolume;
    if (*value < 0.1) return 0.1;
    if (*value > 1.0) return 1.0;
    return *value;
  }
};

}  // namespace vel
