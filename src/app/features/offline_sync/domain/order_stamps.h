#pragma once
// The newest "updated_at" the till has seen for each order (the answers to
// its own writes, the realtime order events, the list's local patches), so
// that an older copy (a late event, a stale list) can be told apart from a
// newer one and a guarded write carries the newest stamp. Memory only; the
// 500 most recently noted orders are kept. The till's is the root's, which
// its HTTP helper's answers and the main screen fill; a test makes its own.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/network/http_helper.h"

namespace vel {

class OrderStamps {
 public:
  static constexpr int kMaxOrders = 500;

  struct Stamp {
    QString text;                  // "updated_at" as the back end wrote it
    std::optional<QDateTime> at;   // parsed; absent when unparsable
    bool operator==(const Stamp&) const = default;
  };

  OrderStamps();
  ~OrderStamps();
  OrderStamps(const OrderStamps&) = delete;
  OrderStamps& operator=(const OrderStamps&) = delete;

  // A request that writes an order: not a GET, its path holds "/store/order"
  // but not "batch-sync".
  static bool isOrderWrite(const QByteArray& method, const QString& path);
  // The newer of two stamps, compared by the instant they name (trimmed,
  // ISO 8601, a zone honoured, local time without one): b when it is
  // strictly later, else a. A stamp that does not parse loses; of two that
  // do not, a unless it is none.
  static std::optional<QString> newest(const std::optional<QString>& a, const std::optional<QString>& b);
  // Remembers the newer of the stamp known for the order and this one, and
  // makes the order the most recently noted. An empty id or a stamp that
  // does not parse changes nothing.
  void note(const std::optional<QString>& orderId, const std::optional<QString>& stamp);
  // Records the order record found in a reply body: the body's "order", the
  // "order" inside its "data", its "data", or the body itself — the first that
  // is an object with "id" and "updated_at" and is one of the two "order"
  // entries or has a "status" or "payment_status". Never throws.
  void noteFromBody(const nlohmann::ordered_json& body);
  // The stamp remembered for the order, or none.
  std::optional<QString> latest(const std::optional<QString>& orderId) const;
  // The newest of this stamp and the one remembered for the order: what a
  // write that guards against a stale copy carries.
  std::optional<QString> freshest(const std::optional<QString>& orderId, const std::optional<QString>& stamp) const;

  std::optional<Stamp> stampFor(const QString& orderId) const;
  int size() const;

 private:
  struct Map;
  std::unique_ptr<Map> map_;
};

// Notes the stamp of every order this till writes, from the shared client's
// answers, into the stamps it shares.
class OrderStampNoter final : public HttpReplyListener {
 public:
  explicit OrderStampNoter(std::shared_ptr<OrderStamps> stamps) : stamps_(std::move(stamps)) {}
  void onReply(const HttpResponse& response) override;

 private:
  std::shared_ptr<OrderStamps> stamps_;
};

}  // namespace vel
