#pragma once
// What one order card of the orders grid shows, worked out from the order
// record: the number, day tag, age, status pill, type line, first items,
// the one context line, the total, the payment tag and the quick action.
// The card keeps nothing: every field is recomputed from the record, so a
// row compares equal exactly when the card would draw the same.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include "features/orders/data/models/orders_record.h"
#include "features/orders/domain/order_filters.h"

namespace vel {

// A tone's name: "red", "orange", "slate", "green", "blue", "amber".
QString orderToneOfBucket(std::optional<OrderBucket> bucket);
// The ink and fill colours of a tone; in a dark theme the ink is blended
// 55 % towards white and the fill is the ink at 24 % opacity.
QString orderToneInk(const QString& tone, bool dark);
QString orderToneFill(const QString& tone, bool dark);
// The bucket's label ("Open", "New", ...) in the interface's language.
QString orderBucketLabel(OrderBucket bucket);

struct OrderCardContext {
  bool arabic = false;
  bool kitchenScreens = false;  // the store's kds capability
  bool kitchenUnreachable = false;  // the kitchen screens' presence is offline
  QString currencyCode;
  QDateTime now;
  bool selected = false;
};

// The kitchen's progress on an open order of a store with kitchen screens,
// and its tone; none otherwise.
struct OrderKitchenLine {
  QString text;
  QString tone;
};
std::optional<OrderKitchenLine> orderKitchenLine(const Orders& order, bool arabic, bool kitchenScreens);
// Whether the kitchen still has to make something of an open order of a
// store with kitchen screens: a line held or not yet ready, or a held course.
bool orderKitchenOwesWork(const Orders& order, bool kitchenScreens);
// Whether the card's context line is one the kitchen's presence never
// replaces: an arrived customer, an approval, an unpaid or failed delivery.
bool orderLineIsKitchenOverride(const Orders& order);

struct OrderCardRow {
  QString orderId;
  QString orderNo;
  QString dayTag;
  bool demo = false;
  QString age;
  QString pillText;
  QString pillTone;
  QString typeIcon;  // "table", "delivery", "bag"
  QString meta;
  QString slip;
  QString itemsText;
  QString moreTag;
  QString contextText;
  QString contextTone;
  QString contextIcon;  // "walk", "warning", "error", "chef", "key" or empty
  // The kitchen screens did not get the order: the line offers a paper ticket.
  bool printKitchen = false;
  bool kitchenPrinting = false;  // that ticket prints now
  QString total;
  bool cancelled = false;
  QString payText;
  QString payTone;
  bool payCheck = false;
  QString quick;  // "approve", "collect" or empty
  bool arrived = false;
  bool selected = false;

  static OrderCardRow of(const Orders& order, const OrderCardContext& context);
  bool operator==(const OrderCardRow&) const = default;
};

}  // namespace vel
