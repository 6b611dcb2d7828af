#pragma once
// The customers last attached to a cart, newest first, at most six, per
// store: the preference "recent_customers_v1" holds a JSON object from store
// id to that store's list, so a customer attached in one store is never
// offered in another. A plain list (the first form of the preference) is
// read as the signed-in store's.
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/orders/data/models/customer_model.h"

namespace vel {

class CacheHelper;

class RecentCustomers {
 public:
  static inline const QString kKey = QStringLiteral("recent_customers_v1");
  static constexpr int kMax = 6;

  // Puts the customer first in the signed-in store's list in `prefs`. A
  // customer without id, or with no store signed in, is not remembered.
  // Never fails: the future gives false when nothing was stored.
  static QFuture<bool> remember(CacheHelper& prefs, const Customer& customer);
  static QFuture<bool> remember(CacheHelper& prefs, const Customer& customer, const QString& storeId);
  // The signed-in store's list; empty when missing or unreadable.
  static std::vector<Customer> load(const CacheHelper& prefs);
  static std::vector<Customer> load(const CacheHelper& prefs, const QString& storeId);

  // The signed-in store's id: the store record's, else the user's.
  static std::optional<QString> signedInStoreId(const CacheHelper& prefs);
};

}  // namespace vel
