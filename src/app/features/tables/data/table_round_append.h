#pragma once
// Sends the cart's new lines as a round to a table's open order, under one
// idempotency key per set of lines: the same lines, quantities and notes on
// the same order reuse the key until the back end settles the round (a
// success or a 4xx other than 408), so a retry after a lost answer, a
// time-out or a server fault never adds the round twice.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/sale/cart_line.h"
#include "features/orders/data/models/orders_record.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

// A round the back end did not take; `message` is ready to show in the UI
// language. `tableClosed`: the table's order is closed, so the new lines
// must go out as a new order.
struct TableRoundAppendError {
  QString message;
  bool tableClosed = false;
};

class TableRoundAppend {
 public:
  // `http`: the helper whose shared client each round goes on, read at the
  // send; `prefs`: the store its headers are read from. Both outlive the
  // rounds.
  TableRoundAppend(HttpHelper& http, CacheHelper& prefs) : http_(http), prefs_(prefs) {}

  static bool isClosedOrderCode(const std::optional<QString>& code, std::optional<int> status);
  // The body: {"items": [...]} with each line's product, quantity, note and
  // what identifies its variant, weight, sell unit, options and course.
  static nlohmann::ordered_json body(const std::vector<SelectOrderProductModel>& lines);
  // A refusal with this status leaves the round's key for its retry: 408 and
  // every 5xx, which may come after the round was applied.
  static bool keepsRoundKey(int status);
  static QString signature(const QString& orderId, const std::vector<SelectOrderProductModel>& lines);

  // The updated order, or none when there are no lines or the answer holds
  // no order. Throws TableRoundAppendError.
  QCoro::Task<std::optional<Orders>> append(QString orderId, std::vector<SelectOrderProductModel> lines, bool arabic);
  // The key a round waits under (tests).
  std::optional<QString> keyFor(const QString& signature) const;

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  QHash<QString, QString> keys_;
};

}  // namespace vel
