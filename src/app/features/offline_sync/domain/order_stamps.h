#pragma once
// The newest "updated_at" the back end reported for each order this till
// wrote, so that an older copy (a late realtime event, a stale list) can be
// told apart from a newer one. Memory only; the 500 most recently noted
// orders are kept. The till's is the root's, which its HTTP helper's answers
// fill; a test makes its own.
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
  // Records the order record found in a reply body: the body's "order", the
  // "order" inside its "data", its "data", or the body itself — the first that
  // is an object with "id" and "updated_at" and is one of the two "order"
  // entries or has a "status" or "payment_status". Never throws.
  void noteFromBody(const nlohmann::ordered_json& body);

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
