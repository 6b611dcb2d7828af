#pragma once
// The public receipt link of an order, for the order QR code of a receipt.
// The back end knows each order's link; answers are kept in memory (at most
// 300, oldest out first) so reprints do not ask again. Only https links with
// a host are ever kept or given; any failure gives none within 2.5 s.
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class ReceiptLinkResolver {
 public:
  static constexpr qint64 kTimeoutMs = 2500;
  static constexpr int kMaxEntries = 300;

  // `http` outlives the resolver.
  explicit ReceiptLinkResolver(HttpHelper& http) : http_(http) {}

  // The kept link, else GET "/store/receipt/<id>" (the id as one encoded
  // path segment) with the stored token, waiting at most 2.5 s of clock time.
  QCoro::Task<std::optional<QString>> resolve(std::optional<QString> orderId);
  // Never asks the back end.
  std::optional<QString> cached(const std::optional<QString>& orderId) const;
  // Keeps the link when the id is not blank and the value is an https link
  // with a host (trimmed); anything else changes nothing.
  void remember(const std::optional<QString>& orderId, const nlohmann::ordered_json& value);

  // The trimmed link when the value is one the till may print.
  static std::optional<QString> acceptedLink(const nlohmann::ordered_json& value);
  // The answer's "public_receipt_url", else the one inside "data".
  static nlohmann::ordered_json linkOfAnswer(const nlohmann::ordered_json& answer);

  int size() const { return int(order_.size()); }

 private:
  HttpHelper& http_;
  QStringList order_;  // ids, oldest first
  QHash<QString, QString> links_;
};

}  // namespace vel
