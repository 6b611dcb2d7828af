#pragma once
// Handing the till from one cashier to another without losing either one's
// cart: the leaving cashier's cart is parked in a slot of their own and comes
// back, into an empty cart only, when they next sign in on the same store.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

#include "features/orders/domain/live_cart.h"
#include "features/home/presentation/layout_cubit.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class Navigation;
class ShiftGuard;

// What the switch reaches of the views that started it.
struct SwitchView {
  QPointer<LiveCart> cart;
  QPointer<LayoutCubit> layout;
  // The till's shift guard, which a sign-in by another cashier clears.
  QPointer<ShiftGuard> shift;
  // Where the sign-in goes on to; none moves nothing.
  Navigation* navigation = nullptr;
  std::function<bool()> mounted = [] { return true; };
  bool isMounted() const { return mounted && mounted(); }
};

class EmployeeSwitch {
 public:
  static inline const QString kFromKey = QStringLiteral("pos_switch_from_v1");
  static inline const QString kCartPrefix = QStringLiteral("pos_switch_cart_v1");
  static inline const QString kAutosaveKey = QStringLiteral("pos_cart_autosave_v1");

  enum class BeginResult {
    noCart,       // nothing to park, nothing reset
    parked,       // parked, then emptied
    emptied,      // not parkable (server order, unknown store or user), emptied
    parkFailed,   // the parked copy could not be written and read back: cart kept
  };

  static QString slotKey(const QString& storeId, const QString& userId);

  // The note and the parked slots live in `prefs`.
  //
  // Never fails towards its caller. The cart is emptied only once its parked
  // copy is safely stored; on parkFailed the caller tells the cashier. Once
  // the store is gone no copy can be stored: a cart to park stays
  // (parkFailed).
  static QCoro::Task<BeginResult> begin(CacheHelper& prefs, SwitchView view);
  // Reads and removes the switch note; true when it was written for the
  // current store and branch. A different user clears `shift` (the till's
  // shift guard): the new cashier does not inherit the leaving one's shift.
  static bool takeSameStoreSwitch(CacheHelper& prefs, ShiftGuard* shift);
  static QCoro::Task<bool> restoreFor(CacheHelper& prefs, SwitchView view);
};

}  // namespace vel
