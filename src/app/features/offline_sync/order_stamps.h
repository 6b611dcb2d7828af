#pragma once
// The newest "updated_at" the back end reported for each order this till
// wrote, so that an older copy (a late realtime event, a stale list) can be
// told apart from a newer one. Memory only; the 500 most recently noted
// orders are kept.
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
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

  // A request that writes an order: not a GET, its path holds "/store/order"
  // but not "batch-sync".
  static bool isOrderWrite(const QByteArray& method, const QString& path);
  // Records the order record found in a reply body: the body's "order", the
  // "order" inside its "data", its "data", or the body itself — the first that
  // is an object with "id" and "updated_at" and is one of the two "order"
  // entries or has a "status" or "payment_status". Never throws.
  static void noteFromBody(const nlohmann::ordered_json& body);

  static std::optional<Stamp> stampFor(const QString& orderId);
  static int size();
  static void clear();
};

// Notes the stamp of every order this till writes, from the shared client's
// answers.
class OrderStampNoter final : public HttpReplyListener {
 public:
  void onReply(const HttpResponse& response) override;
};

}  // namespace vel
