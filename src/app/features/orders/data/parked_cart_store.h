#pragma once
// Parked carts. Small form: the parked cart record and the store id carts are
// filed under.
#include <QtCore/QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ParkedCart {
  QString id;
  std::optional<QString> storeId;
  QString createdAt;
  int mode = 1;  // 2 = delivery
  double couponDiscount = 0;
  std::optional<QString> label;
  nlohmann::ordered_json customer;  // null when none
  nlohmann::ordered_json order = nlohmann::ordered_json::object();

  // Throws nlohmann::json::exception when `j` is not an object.
  static ParkedCart fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
};

class ParkedCartStore {
 public:
  // The "id" of the cached signed-in user's store; nothing without one.
  static std::optional<QString> storeId();
  // The "id" of the cached signed-in user.
  static std::optional<QString> userId();
  // Before the account's preferences go. The parked carts are kept keys and
  // nothing of them is held in memory yet, so there is nothing to write.
  static QCoro::Task<void> prepareForSignOut();
};

}  // namespace vel
