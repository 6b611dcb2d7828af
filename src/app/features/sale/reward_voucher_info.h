#pragma once
// A reward voucher as the server knows it, as the voucher lookup answers it.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

struct RewardVoucherInfo {
  QString code;
  QString status = QStringLiteral("active");
  std::optional<QString> title;
  std::optional<QString> customerName;

  // The body's "data" when that is an object, else the body itself.
  static RewardVoucherInfo fromJson(const nlohmann::ordered_json& body);
  bool operator==(const RewardVoucherInfo&) const = default;
};

}  // namespace vel
