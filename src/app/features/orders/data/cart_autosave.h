#pragma once
// The open cart's one autosave slot: the cart survives the till being
// closed, killed or restarted. The slot holds a parked-cart record with the
// id "autosave", filed under the signed-in store.
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>

#include "features/orders/data/parked_cart_store.h"

namespace vel {

class CacheHelper;

class CartAutosave {
 public:
  static inline const QString kKey = QStringLiteral("pos_cart_autosave_v1");

  // Writes the cart into the slot of `prefs`, or empties the slot for a
  // cart without lines or one that continues a server order. Never fails
  // towards the caller; the future tells when the write is on disk.
  static QFuture<bool> save(CacheHelper& prefs, std::optional<Customer> customer, int mode,
                            const SelectedOrderModel& draft, double couponDiscount);
  // Reads the slot once and empties it.
  static std::optional<ParkedCart> take(CacheHelper& prefs);
  // Reads the slot and leaves it, so a cart whose restore does not go
  // through is still there; a slot that cannot be read or belongs to
  // another store is emptied.
  static std::optional<ParkedCart> peek(CacheHelper& prefs);
  static void clear(CacheHelper& prefs);
};

}  // namespace vel
