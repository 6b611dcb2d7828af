#pragma once
// The till's knowledge of the current shift. Small form: what the sign-out
// confirmation asks of it (is a shift open, forget it); the shift subsystem
// brings the back-end sync. It keeps nothing of its own: every answer is read
// from the preference store it is given ("current_shift_data").
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

class ShiftGuard {
 public:
  // The signed-in store asks for an open shift before selling
  // ("require_open_shift"); false without a cached store.
  static bool storeRequiresShift(const CacheHelper& prefs);
  // GET "/store/shift/current" through `http`: the current shift is kept in
  // `prefs` (the stored one removed when there is none) and returned.
  // Without an answer the locally known shift is returned; once the store
  // is gone, nothing is kept and none is returned.
  static QCoro::Task<std::optional<nlohmann::ordered_json>> syncFromBackend(HttpHelper& http, CacheHelper& prefs);
  static inline const QString kShiftKey = QStringLiteral("current_shift_data");
  // A known current shift whose status is "open" or "reconciliation".
  static bool hasActiveShift(const CacheHelper& prefs);
  static void clear(CacheHelper& prefs);
  // A paid sale may not be queued offline: the shift state is known (a
  // current shift record is stored) and no shift with an id is active.
  static bool paymentBlockedNoShift(const CacheHelper& prefs);
  // The id of the active current shift, none without one.
  static std::optional<QString> activeShiftId(const CacheHelper& prefs);

  // The stored current shift checked before a sale is placed. `corrupt`: a
  // record was stored that is not an object or has no id; it has been
  // removed, and the sale must not go out on it.
  struct Loaded {
    std::optional<nlohmann::ordered_json> shift;
    bool corrupt = false;
  };
  static Loaded loadValidated(CacheHelper& prefs);
};

}  // namespace vel
