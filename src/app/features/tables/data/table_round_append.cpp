/*
 * Turns cart lines into a PATCH on an open order and sorts the outcome by whether the same round
 * may be sent again. append() finds or makes the key under the lines' signature, sends the body,
 * and drops the key once the outcome is final. The keys live in memory in this object, so a retry
 * must go through the same instance to reuse its key. Refusals surface as TableRoundAppendError,
 * whose flag tells a closed table from other failures.
 */
#include "features/tables/data/table_round_append.h"

#include <QCoroTask>
#include <QtCore/QStringList>

#include <utility>

#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/utils/uuid_v4.h"
#include "features/orders/data/order_remote_data_source.h"

namespace vel {

namespace {

QString roundText(bool arabic, const char* ar, const char* en) { return QString::fromUtf8(arabic ? ar : en); }

// Null, lists and objects give an empty string, while a numeric code such as 17 becomes "17".
QString roundJsonText(const nlohmann::ordered_json& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number() || v.is_boolean()) return QString::fromStdString(v.dump());
  return QString();
}

}  // namespace

bool TableRoundAppend::isClosedOrderCode(const std::optional<QString>& code, std::optional<int> status)
{
  // Without a code the order is not taken as closed, even on a 409.
  if (!code) return false;
  static const QStringList closed = {QStringLiteral("table_closed"), QStringLiteral("table_order_closed"),
                                     QStringLiteral("order_closed"), QStringLiteral("order_not_open")};
  if (closed.contains(*code)) return true;
  // Catches codes outside the list: "bill_closed" counts with a 409 but not with a 400 or with no
  // status.
  return status == 409 && code->contains(QStringLiteral("closed"));
}

nlohmann::ordered_json TableRoundAppend::body(const std::vector<SelectOrderProductModel>& lines)
{
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const SelectOrderProductModel& l : lines) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["product_id"] = l.productId.toStdString();
    item["quantity"] = l.quantity;
    item["note"] = l.wireNote().toStdString();
    // Optional fields are left out when unset rather than sent as null.
    if (l.variantId) item["variant_id"] = l.variantId->toStdString();
    if (l.weight) item["weight"] = l.weight->toJson();
    if (l.sellUnitId) item["sell_unit_id"] = l.sellUnitId->toStdString();
    if (!l.optionIds.isEmpty()) {
      nlohmann::ordered_json options = nlohmann::ordered_json::array();
      for (const QString& id : l.optionIds) options.push_back(id.toStdString());
      item["options"] = std::move(options);
    }
    // A course outside 1 to 9 is dropped and the line still goes out; 0 or 12 sends no "course".
    if (l.course && *l.course >= 1 && *l.course <= 9) item["course"] = *l.course;
    items.push_back(std::move(item));
  }
  // The inner braces form a name and value pair, which nlohmann reads as an object with one
  // member.
  return nlohmann::ordered_json{{"items", std::move(items)}};
}

QString TableRoundAppend::signature(const QString& orderId, const std::vector<SelectOrderProductModel>& lines)
{
  QStringList parts;
  // Order "42" with one line of key "p1", quantity 2 and note "no ice" gives "42|p1x2:no ice". The
  // lines join in cart order, so the same lines rearranged make another signature and get a new
  // key.
  for (const SelectOrderProductModel& l : lines)
    parts << l.lineKey() + u'x' + QString::number(l.quantity) + u':' + l.wireNote();
  return orderId + u'|' + parts.join(u',');
}

bool TableRoundAppend::keepsRoundKey(int status) { return status == 408 || status >= 500; }

std::optional<QString> TableRoundAppend::keyFor(const QString& signature) const
{
  const auto it = keys_.constFind(signature);
  return it == keys_.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<std::optional<Orders>> TableRoundAppend::append(QString orderId, std::vector<SelectOrderProductModel> lines,
                                                            bool arabic)
{
  // Returns before a key is made, so an empty cart leaves nothing in keys_.
  if (lines.empty()) co_return std::nullopt;
  const QString sig = signature(orderId, lines);
  // value() gives an empty string for an unknown signature, which marks a round with no key
  // waiting.
  QString key = keys_.value(sig);
  if (key.isEmpty()) {
    key = generateUuidV4();
    // Stored before the send, so a lost answer leaves the key in place for the retry.
    keys_.insert(sig, key);
  }
  // The order id is outside input: it goes into the path as one segment.
  const auto path = ApiPath::join(QStringLiteral("/store/order"), {orderId, QStringLiteral("items")});
  if (!path)
    throw TableRoundAppendError{roundText(arabic, "مقدرناش نزوّد الأصناف على الطلب — الكارت محفوظ.",
                                          "Couldn't add the lines to the order — cart kept."),
                                false};
  HttpHeaders headers = OrderRemoteDataSourceImpl::orderHeaders(prefs_);
  headers.set("Accept", "application/json");
  headers.set("Idempotency-Key", key.toUtf8());
  HttpRequestOptions request;
  request.method = "PATCH";
  request.path = *path;
  request.headers = headers;
  request.body = body(lines);
  const HttpResult r = co_await http_.client().send(std::move(request));
  if (r) {
    // Dropped before the answer is read: a success without a readable order still settled the
    // round, and the same lines sent later are a new one.
    keys_.remove(sig);
    const nlohmann::ordered_json& answer = r.data();
    if (!answer.is_object()) co_return std::nullopt;
    const nlohmann::ordered_json* order = nullptr;
    if (answer.contains("order")) order = &answer["order"];
    else if (answer.contains("data")) order = &answer["data"];
    if (!order || !order->is_object()) co_return std::nullopt;
    co_return Orders::fromJson(*order);
  }
  const TransportError& error = r.error();
  if (!error.response) {
    // No answer at all: the round may come again under the same key.
    throw TableRoundAppendError{
        roundText(arabic, "محتاج نت عشان تزوّد على طلب الترابيزة — الكارت محفوظ، جرّب تاني.",
                  "Internet is needed to add to the table order — cart kept, try again."),
        false};
  }
  // A time-out or a server fault may come after the back end applied the
  // round: the retry goes under the same key so the round is added once.
  // Any other answer settles the round.
  const int status = error.status().value_or(0);
  if (!keepsRoundKey(status)) keys_.remove(sig);
  const nlohmann::ordered_json& refusal = error.body();
  std::optional<QString> code;
  if (refusal.is_object() && refusal.contains("code")) code = roundJsonText(refusal["code"]);
  // Checked before the back end's message is read, so a closed table shows the fixed text that
  // tells the cashier to send a new order.
  if (isClosedOrderCode(code, error.status()))
    throw TableRoundAppendError{roundText(arabic,
                                          "الترابيزة دي اتقفلت — الأصناف الجديدة لسه في الكارت، ابعتها طلب جديد.",
                                          "This table was closed — the new lines are still in the cart; send them as "
                                          "a new order."),
                                true};
  // The back end's own message is preferred; one that is missing, blank or not plain text falls
  // back to the general wording.
  QString message = refusal.is_object() && refusal.contains("message") ? roundJsonText(refusal["message"]).trimmed()
                                                                       : QString();
  if (message.isEmpty())
    message = roundText(arabic, "مقدرناش نزوّد الأصناف على الطلب — الكارت محفوظ.",
                        "Couldn't add the lines to the order — cart kept.");
  throw TableRoundAppendError{message, false};
}

}  // namespace vel
