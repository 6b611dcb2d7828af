/*
 * Answers the shift requests from one wildcard handler that checks the token, splits the path and
 * picks the action. Shifts, orders, used keys, carried orders and planned faults live in the
 * shared seed. A shift goes from open to reconciliation and back, or from either to closed. Its
 * money is not kept as running totals: each count, close, movement and report tallies it again
 * from the seed's orders and the shift's own movements. Writes pass through one gate that replays
 * earlier answers and plays the faults.
 */
#include "shift_routes.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "auth_routes.h"
#include "fake_backend.h"
#include "order_routes.h"

namespace vtest {
namespace {

using ShiftJson = nlohmann::ordered_json;

// Makes ids, statuses and PINs comparable whether the seed holds text or numbers: 12 and "12" both
// give "12", null gives empty text.
std::string shiftRoutesText(const ShiftJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

// Reads never add members: operator[] on a missing key would insert into the
// shared seed tree and move what other references point at.
const ShiftJson& shiftRoutesMember(const ShiftJson& j, const char* key)
{
  // A static null, because callers keep the returned reference; it also answers for a value that
  // is no object, so lookups can be chained without checks.
  static const ShiftJson none;
  if (!j.is_object()) return none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// Amounts in millionths, so sums are exact; none for what is no amount.
std::optional<long long> shiftRoutesMicros(const ShiftJson& v)
{
  // Numbers and numeric text both count: 12.35 and " 12.35 " give 12350000. Rounding matters, as a
  // binary fraction can land just below the whole millionth. Callers that validate input refuse on
  // none, those that sum take it as 0.
  if (v.is_number_integer()) return v.get<long long>() * 1000000;
  if (v.is_number()) return (long long)std::llround(v.get<double>() * 1000000.0);
  if (v.is_string()) {
    bool ok = false;
    const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
    if (ok) return (long long)std::llround(d * 1000000.0);
  }
  return std::nullopt;
}

// Back to a plain JSON number for answers and stored records: 12350000 gives 12.35.
ShiftJson shiftRoutesAmount(long long micros) { return double(micros) / 1000000.0; }

FakeResponse shiftRoutesRefusal(int status, const std::string& code, const std::string& message,
                                ShiftJson extra = ShiftJson::object())
{
  ShiftJson body = {{"code", code}, {"message", message}};
  // Extra members are added beside the code and message, and one of the same name would replace
  // them.
  for (auto it = extra.begin(); it != extra.end(); ++it) body[it.key()] = it.value();
  return FakeResponse::json(status, body);
}

std::string shiftRoutesNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }

ShiftJson& shiftRoutesList(FakeBackend& b)
{
  ShiftJson& list = b.seed()["shifts"];
  if (!list.is_array()) list = ShiftJson::array();
  return list;
}

// The one test for a shift that still takes writes; a shift under reconciliation passes, so it can
// be counted again, closed or given movements.
bool shiftRoutesActive(const ShiftJson& s)
{
  const std::string status = shiftRoutesText(shiftRoutesMember(s, "status"));
  return status == "open" || status == "reconciliation";
}

// The pointer goes straight into the list and is good only until the list grows, so it is looked
// up again for each write.
ShiftJson* shiftRoutesById(FakeBackend& b, const std::string& id)
{
  for (auto& s : shiftRoutesList(b))
    if (shiftRoutesText(shiftRoutesMember(s, "id")) == id) return &s;
  return nullptr;
}

// Searches from the newest record back; null means that a new shift may be opened.
ShiftJson* shiftRoutesCurrent(FakeBackend& b)
{
  ShiftJson& list = shiftRoutesList(b);
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (shiftRoutesActive(*it)) return &*it;
  return nullptr;
}

// The record as the till reads it: the seed's bookkeeping left out.
ShiftJson shiftRoutesPublic(const ShiftJson& s)
{
  // Copies by an allow-list, so "movements" and "card_reconciliation" never reach the client this
  // way, and a new member must be named here to be seen.
  ShiftJson out = ShiftJson::object();
  for (const char* key : {"id", "status", "opening_cash", "counted_cash", "closing_cash", "cash_expected", "variance",
                          "opened_at", "reconciled_at", "closed_at", "opened_by", "note"})
    if (s.contains(key)) out[key] = s[key];
  return out;
}

// The orders of the seed booked on the shift that are still open.
ShiftJson shiftRoutesOpenOrders(FakeBackend& b, const std::string& shiftId)
{
  ShiftJson out = ShiftJson::array();
  const ShiftJson& orders = shiftRoutesMember(b.seed(), "orders");
  if (!orders.is_array()) return out;
  for (const auto& o : orders) {
    if (shiftRoutesText(shiftRoutesMember(o, "shift_id")) != shiftId) continue;
    const std::string status = shiftRoutesText(shiftRoutesMember(o, "status"));
    const std::string paid = shiftRoutesText(shiftRoutesMember(o, "payment_status"));
    // Either side can finish an order: a completed one that is still unpaid is not listed, nor is
    // a paid one that is still being prepared.
    if (status == "completed" || status == "canceled" || status == "cancelled" || paid == "paid") continue;
    // The list goes out in the refusal, and the close reads "id" and "total_price" from it again,
    // so both members must stay.
    out.push_back({{"id", shiftRoutesMember(o, "id")},
                   {"order_number", shiftRoutesMember(o, "order_number")},
                   {"status", status},
                   {"total_price", shiftRoutesMember(o, "total_price")},
                   {"created_at", shiftRoutesMember(o, "created_at")}});
  }
  return out;
}

// One payment method's money on a shift: what was taken, in how many
// payments.
struct ShiftRoutesMethod {
  long long amount = 0;
  int count = 0;
};

// The sums of one shift in millionths, filled in a single pass over its orders and movements.
// `refund` starts with the drawer's refund movements and takes in `orderRefunds` at the end;
// `cashRefunds` is then the same figure.
struct ShiftRoutesTally {
  long long cashSales = 0, cashRefunds = 0, payIn = 0, payOut = 0, refund = 0, expected = 0;
  // Cash given back on the shift's orders through their refunds.
  long long orderRefunds = 0;
  int orders = 0;
  long long gross = 0, tax = 0, discount = 0;
  // Every refund of the shift in any method: its orders' and the drawer's.
  long long refundTotal = 0;
  // Payments and refunds by method, in the order each method first came.
  std::vector<std::pair<std::string, ShiftRoutesMethod>> payments, refunds;
};

void shiftRoutesAddTo(std::vector<std::pair<std::string, ShiftRoutesMethod>>& byMethod, const std::string& method,
                      long long amount)
{
  // Zero and negative amounts add neither money nor to the count, so they cannot make an empty
  // method row appear.
  if (amount <= 0) return;
  // A linear search over a vector instead of a map keeps the methods in the order they first came.
  auto it = std::find_if(byMethod.begin(), byMethod.end(), [&](const auto& m) { return m.first == method; });
  if (it == byMethod.end()) it = byMethod.insert(byMethod.end(), {method, ShiftRoutesMethod{}});
  it->second.amount += amount;
  ++it->second.count;
}

// The read-only counterpart of the overload above: a missing or mistyped list reads as empty and
// the order is not changed.
const ShiftJson& shiftRoutesList(const ShiftJson& o, const char* key)
{
  static const ShiftJson none = ShiftJson::array();
  const ShiftJson& list = shiftRoutesMember(o, key);
  return list.is_array() ? list : none;
}

// Money without a named method is still counted, under "other", so the rows by method do not lose
// it.
std::string shiftRoutesMethodOf(const ShiftJson& v)
{
  const std::string method = shiftRoutesText(shiftRoutesMember(v, "method"));
  return method.empty() ? std::string("other") : method;
}

// What an order was paid with, by method: its settled tenders when it was
// paid in parts, its "paid_tenders" when it lists them, else all of it in
// its one method. Cash counts what the drawer kept, never the change handed
// back over the total.
std::vector<std::pair<std::string, long long>> shiftRoutesTendered(const ShiftJson& o, long long total)
{
  std::vector<std::pair<std::string, long long>> out;
  const auto read = [&](const ShiftJson& list, bool settledOnly) {
    // Cash is gathered over the whole list first, as its share depends on what the other methods
    // paid. Several cash tenders therefore come out as one payment.
    long long cash = 0, other = 0;
    for (const auto& t : list) {
      if (settledOnly && shiftRoutesText(shiftRoutesMember(t, "status")) != "settled") continue;
      const long long amount = shiftRoutesMicros(shiftRoutesMember(t, "amount")).value_or(0);
      const std::string method = shiftRoutesMethodOf(t);
      if (method == "cash") {
        cash += amount;
        continue;
      }
      other += amount;
      out.emplace_back(method, amount);
    }
    // With a total of 80, 50 by card and 50 in cash, the drawer kept min(50, 80 - 50) = 30 and 20
    // was change. The inner max stops a negative share when the other methods alone exceed the
    // total.
    if (cash > 0) out.emplace_back("cash", std::min(cash, std::max(0LL, total - other)));
  };
  // The first list that is not empty decides alone: an order whose tenders are all unsettled
  // yields nothing and does not fall back to the next source.
  if (!shiftRoutesList(o, "tenders").empty()) read(shiftRoutesList(o, "tenders"), true);
  else if (!shiftRoutesList(o, "paid_tenders").empty()) read(shiftRoutesList(o, "paid_tenders"), false);
  else out.emplace_back(shiftRoutesMethodOf(o), total);
  return out;
}

// Works from the stored orders and movements alone and changes nothing in the shift, so it can be
// asked before a close, after it or for a report, and gives the same result while they stay the
// same.
ShiftRoutesTally shiftRoutesTallyOf(FakeBackend& b, const ShiftJson& s)
{
  ShiftRoutesTally t;
  const std::string id = shiftRoutesText(shiftRoutesMember(s, "id"));
  const ShiftJson& orders = shiftRoutesMember(b.seed(), "orders");
  // As a real back end counts the shift: every tender an order of the
  // shift was paid with, whatever was refunded of it since, and every
  // refund given on them, by the method it went back on.
  if (orders.is_array())
    for (const auto& o : orders) {
      if (shiftRoutesText(shiftRoutesMember(o, "shift_id")) != id) continue;
      const std::string paid = shiftRoutesText(shiftRoutesMember(o, "payment_status"));
      // An order refunded in part or whole stays in the sales with its full total; the refund is
      // counted beside it. Dropping it here would take the money off twice, as the net sales
      // subtract the refunds.
      if (paid != "paid" && paid != "partially_refunded" && paid != "refunded") continue;
      const long long total = shiftRoutesMicros(shiftRoutesMember(o, "total_price")).value_or(0);
      ++t.orders;
      t.gross += total;
      t.tax += shiftRoutesMicros(shiftRoutesMember(o, "tax_amount")).value_or(0);
      t.discount += shiftRoutesMicros(shiftRoutesMember(o, "discount")).value_or(0);
      // This order's cash is kept apart because a full refund without listed tenders gives exactly
      // this sum back to the customer.
      long long cash = 0;
      for (const auto& [method, amount] : shiftRoutesTendered(o, total)) {
        shiftRoutesAddTo(t.payments, method, amount);
        if (method == "cash") cash += amount;
      }
      t.cashSales += cash;
      const ShiftJson& given = shiftRoutesList(o, "refund_tenders");
      long long back = 0;
      for (const auto& r : given) {
        const long long amount = shiftRoutesMicros(shiftRoutesMember(r, "amount")).value_or(0);
        const std::string method = shiftRoutesMethodOf(r);
        shiftRoutesAddTo(t.refunds, method, amount);
        back += amount;
        // Only cash leaves the drawer; a refund to a card enters the refund total but not the
        // expected cash.
        if (method == "cash") t.orderRefunds += amount;
      }
      // Refunded whole by its cancel: the money went back as it came.
      if (paid == "refunded" && given.empty()) {
        // An order of 80 paid with 50 by card and 30 in cash gives back 50 and 30 the same way,
        // and the drawer is 30 lower. Tenders that are listed switch this off, or the refund would
        // count twice.
        for (const auto& [method, amount] : shiftRoutesTendered(o, total)) {
          shiftRoutesAddTo(t.refunds, method, amount);
          back += amount;
        }
        t.orderRefunds += cash;
      }
      t.refundTotal += back;
    }
  const ShiftJson& moves = shiftRoutesMember(s, "movements");
  if (moves.is_array())
    for (const auto& m : moves) {
      const long long amount = shiftRoutesMicros(shiftRoutesMember(m, "amount")).value_or(0);
      const std::string type = shiftRoutesText(shiftRoutesMember(m, "type"));
      // The movement route below takes only pay-ins and pay-outs; refund movements are read as
      // they stand in the seed and always treated as cash.
      if (type == "pay_in") t.payIn += amount;
      else if (type == "pay_out") t.payOut += amount;
      else if (type == "refund") {
        t.refund += amount;
        t.refundTotal += amount;
        shiftRoutesAddTo(t.refunds, "cash", amount);
      }
    }
  // Must come after both loops, when the drawer's refunds and the orders' cash refunds are
  // complete, and before the expected cash that uses the sum.
  t.refund += t.orderRefunds;
  t.cashRefunds = t.refund;
  // Opening 100, cash sales 250, refunds 30, pay-in 20 and pay-out 50 give 100 + 250 - 30 + 20 -
  // 50 = 290. An unreadable opening amount counts as 0.
  t.expected = shiftRoutesMicros(shiftRoutesMember(s, "opening_cash")).value_or(0) + t.cashSales - t.cashRefunds +
               t.payIn - t.payOut;
  return t;
}

ShiftJson shiftRoutesTallyJson(const ShiftRoutesTally& t)
{
  return {{"cash_sales", shiftRoutesAmount(t.cashSales)},
          {"cash_refunds", shiftRoutesAmount(t.cashRefunds)},
          {"pay_in_total", shiftRoutesAmount(t.payIn)},
          {"pay_out_total", shiftRoutesAmount(t.payOut)},
          {"expected_cash", shiftRoutesAmount(t.expected)}};
}

// The running totals shown with the movements; "refund" also holds the cash given back on orders,
// so it can exceed the sum of the refund movements listed.
ShiftJson shiftRoutesTotals(const ShiftRoutesTally& t)
{
  return {{"pay_in", shiftRoutesAmount(t.payIn)},
          {"pay_out", shiftRoutesAmount(t.payOut)},
          {"refund", shiftRoutesAmount(t.refund)}};
}

// Tallied afresh, so the report of a shift still open shows its state at this moment, with a null
// variance until a first count or close.
ShiftJson shiftRoutesZreport(FakeBackend& b, const ShiftJson& s)
{
  const ShiftRoutesTally t = shiftRoutesTallyOf(b, s);
  ShiftJson payments = ShiftJson::array();
  for (const auto& [method, m] : t.payments)
    payments.push_back({{"method", method}, {"amount", shiftRoutesAmount(m.amount)}, {"count", m.count}});
  // Refunds are an object keyed by method, while payments are an array of rows.
  ShiftJson refunds = ShiftJson::object();
  for (const auto& [method, m] : t.refunds)
    refunds[method] = {{"amount", shiftRoutesAmount(m.amount)}, {"count", m.count}};
  return {{"shift", shiftRoutesPublic(s)},
          {"summary",
           {{"gross_sales", shiftRoutesAmount(t.gross)},
            {"net_sales", shiftRoutesAmount(t.gross - t.refundTotal)},
            {"tax_total", shiftRoutesAmount(t.tax)},
            {"refund_total", shiftRoutesAmount(t.refundTotal)},
            {"order_count", t.orders},
            {"discount_total", shiftRoutesAmount(t.discount)},
            {"void_count", 0},
            {"void_total", 0},
            {"refunds_by_method", refunds}}},
          {"tally", shiftRoutesTallyJson(t)},
          {"payments", payments},
          {"variance", shiftRoutesMember(s, "variance")}};
}

// A manager's approval for `right`: none when it holds; the refusal otherwise.
std::optional<FakeResponse> shiftRoutesRefusedApproval(FakeBackend& b, const ShiftJson& body, const char* right)
{
  const std::string who = shiftRoutesText(shiftRoutesMember(body, "approver_id"));
  const std::string pin = shiftRoutesText(shiftRoutesMember(body, "supervisor_pin"));
  ShiftJson approver;
  const ShiftJson& own = shiftRoutesMember(b.seed(), "shift_approvers");
  // A "shift_approvers" map in the seed takes the place of the general managers entirely. An id it
  // does not hold gives null, which is refused below like a wrong PIN.
  if (own.is_object()) {
    approver = shiftRoutesMember(own, who.c_str());
  } else {
    // The store's managers with the PINs they approve everything else with;
    // its owner holds every right.
    for (const auto& a : statusApprovers(b)) {
      if (shiftRoutesText(shiftRoutesMember(a, "id")) != who) continue;
      // A copy, so the owner's added rights exist for this check only and are not written into the
      // approver's record.
      ShiftJson rights = shiftRoutesMember(a, "permissions").is_array() ? shiftRoutesMember(a, "permissions")
                                                                        : ShiftJson::array();
      const ShiftJson& owner = shiftRoutesMember(a, "is_owner");
      // The flag may be a boolean or the number 1, and JSON compares the two as different values,
      // hence both tests.
      if (owner == true || owner == 1)
        for (const char* r : {"shift_close_others", "treasury_pay_in_out"}) rights.push_back(r);
      approver = {{"pin", shiftRoutesMember(a, "supervisor_pin")}, {"permissions", rights}};
    }
  }
  // An empty PIN is refused before comparing, as an approver without a stored PIN also reads as
  // empty text and would match. The PIN comes before the right, so rights are answered only to who
  // knows it.
  if (!approver.is_object() || pin.empty() || shiftRoutesText(shiftRoutesMember(approver, "pin")) != pin)
    return shiftRoutesRefusal(422, "invalid_supervisor_pin", "The manager PIN is wrong.");
  const ShiftJson& rights = shiftRoutesMember(approver, "permissions");
  bool holds = false;
  if (rights.is_array())
    for (const auto& r : rights) holds = holds || shiftRoutesText(r) == right;
  if (!holds)
    return shiftRoutesRefusal(403, "approver_not_authorized", "This manager may not approve that.",
                              {{"required_permission", right}});
  return std::nullopt;
}

// One of the two members is enough to count as an attempt. It separates the answer that asks for a
// manager from the one that says the PIN is wrong.
bool shiftRoutesHasApproval(const ShiftJson& body)
{
  return !shiftRoutesText(shiftRoutesMember(body, "supervisor_pin")).empty() ||
         !shiftRoutesText(shiftRoutesMember(body, "approver_id")).empty();
}

int shiftRoutesNextNumber(FakeBackend& b)
{
  // A value that is no integer restarts the numbering at 1. The next number is stored at once, so
  // the caller must have passed its refusals already.
  const ShiftJson n = b.seed().value("next_shift_number", ShiftJson(1));
  const int number = n.is_number_integer() ? n.get<int>() : 1;
  b.seed()["next_shift_number"] = number + 1;
  return number;
}

FakeResponse shiftRoutesOpen(FakeBackend& b, const ShiftJson& user, const ShiftJson& body)
{
  // Checked before the body, so a till that asks while a shift runs gets that shift back even when
  // its amount is unreadable.
  if (ShiftJson* open = shiftRoutesCurrent(b))
    return shiftRoutesRefusal(422, "shift_already_open", "A shift is already open for this branch.",
                              {{"shift", shiftRoutesPublic(*open)}});
  const auto cash = shiftRoutesMicros(shiftRoutesMember(body, "opening_cash"));
  if (!body.is_object() || !cash || *cash < 0)
    return shiftRoutesRefusal(422, "invalid_body", "opening_cash must be an amount of 0 or more");
  // With no sales yet, the expected cash equals the opening cash; the members not known yet are
  // null, so the record has its full shape from the start.
  ShiftJson shift = {{"id", "shf-" + std::to_string(shiftRoutesNextNumber(b))},
                     {"status", "open"},
                     {"opening_cash", shiftRoutesAmount(*cash)},
                     {"counted_cash", nullptr},
                     {"closing_cash", nullptr},
                     {"cash_expected", shiftRoutesAmount(*cash)},
                     {"variance", nullptr},
                     {"opened_at", shiftRoutesNow()},
                     {"reconciled_at", nullptr},
                     {"closed_at", nullptr},
                     {"opened_by", shiftRoutesMember(user, "id")},
                     {"movements", ShiftJson::array()}};
  if (body.contains("note")) shift["note"] = body["note"];
  // Taken as a copy and then emptied, so the orders pass to one new shift and not to the next one
  // as well.
  ShiftJson carried = b.seed().value("carried_order_ids", ShiftJson::array());
  b.seed()["carried_order_ids"] = ShiftJson::array();
  // The carried orders are booked on the new shift.
  const std::string newId = shift["id"].get<std::string>();
  // Uses find instead of operator[], so a seed without orders does not gain the key here.
  if (const auto orders = b.seed().find("orders"); orders != b.seed().end() && orders->is_array())
    for (auto& o : *orders)
      for (const auto& c : carried)
        if (shiftRoutesText(shiftRoutesMember(o, "id")) == shiftRoutesText(c)) o["shift_id"] = newId;
  shiftRoutesList(b).push_back(shift);
  return FakeResponse::json(201, {{"shift", shiftRoutesPublic(shift)}, {"carried_order_ids", carried}});
}

// Moves the shift to reconciliation with its counted cash. Counting again is allowed and
// overwrites the earlier figures.
FakeResponse shiftRoutesCount(FakeBackend& b, ShiftJson& s, const ShiftJson& body)
{
  if (!shiftRoutesActive(s)) return shiftRoutesRefusal(409, "shift_closed", "This shift is closed.");
  const auto counted = shiftRoutesMicros(shiftRoutesMember(body, "counted_cash"));
  if (!counted || *counted < 0) return shiftRoutesRefusal(422, "invalid_body", "counted_cash must be an amount");
  const ShiftRoutesTally t = shiftRoutesTallyOf(b, s);
  s["status"] = "reconciliation";
  s["counted_cash"] = shiftRoutesAmount(*counted);
  s["cash_expected"] = shiftRoutesAmount(t.expected);
  // Negative means cash is missing: 285 counted against 290 expected gives -5.
  s["variance"] = shiftRoutesAmount(*counted - t.expected);
  s["reconciled_at"] = shiftRoutesNow();
  return FakeResponse::json(200, {{"shift", shiftRoutesPublic(s)}, {"tally", shiftRoutesTallyJson(t)}});
}

// Closes from open or reconciliation, with no count required first. The refusals come before the
// first write, so a refused close leaves the shift and the carried orders as they were.
FakeResponse shiftRoutesClose(FakeBackend& b, ShiftJson& s, const ShiftJson& user, const ShiftJson& body)
{
  if (!shiftRoutesActive(s)) return shiftRoutesRefusal(409, "shift_closed", "This shift is closed.");
  const auto closing = shiftRoutesMicros(shiftRoutesMember(body, "closing_cash"));
  if (!closing || *closing < 0) return shiftRoutesRefusal(422, "invalid_body", "closing_cash must be an amount");
  // Ids are compared as text, so a number in the shift matches the same id as text in the user.
  const bool others = shiftRoutesText(shiftRoutesMember(s, "opened_by")) != shiftRoutesText(shiftRoutesMember(user, "id"));
  if (others && !shiftRoutesHasApproval(body))
    return shiftRoutesRefusal(403, "shift_close_others_required", "Another cashier opened this shift.",
                              {{"message_ar", "الوردية دي فتحها كاشير تاني، محتاجة موافقة مدير."},
                               {"message_en", "Another cashier opened this shift: a manager must approve."}});
  // The opener needs no approval, and one sent along anyway is not checked.
  if (others)
    if (auto refused = shiftRoutesRefusedApproval(b, body, "shift_close_others")) return *refused;
  // Only the JSON boolean true carries the orders; the text "true" does not.
  const bool carry = shiftRoutesMember(body, "carry_open_orders") == true;
  const std::string id = shiftRoutesText(shiftRoutesMember(s, "id"));
  // Collected once, for both the refusal and the carrying, so the client sees the same orders that
  // would be carried.
  const ShiftJson open = shiftRoutesOpenOrders(b, id);
  if (!open.empty() && !carry) {
    long long total = 0;
    for (const auto& o : open) total += shiftRoutesMicros(shiftRoutesMember(o, "total_price")).value_or(0);
    return shiftRoutesRefusal(409, "shift_has_open_orders", "The shift has open orders.",
                              {{"message_ar", "فيه طلبات مفتوحة على الوردية."},
                               {"message_en", "The shift has open orders."},
                               {"open_orders", open},
                               {"open_orders_total", QString::number(double(total) / 1000000.0, 'f', 2).toStdString()}});
  }
  // The orders keep the old shift's id until the next opening books them anew. The list is
  // replaced, not extended, and is emptied when nothing is open.
  if (carry) {
    ShiftJson ids = ShiftJson::array();
    for (const auto& o : open) ids.push_back(o["id"]);
    b.seed()["carried_order_ids"] = ids;
  }
  const ShiftRoutesTally t = shiftRoutesTallyOf(b, s);
  s["status"] = "closed";
  s["closing_cash"] = shiftRoutesAmount(*closing);
  s["cash_expected"] = shiftRoutesAmount(t.expected);
  // Measured against the cash handed in at closing and overwriting the variance of an earlier
  // count.
  s["variance"] = shiftRoutesAmount(*closing - t.expected);
  s["closed_at"] = shiftRoutesNow();
  if (body.contains("card_reconciliation")) s["card_reconciliation"] = body["card_reconciliation"];
  // Built after the writes above, so the report shows the closed status and the final variance.
  return FakeResponse::json(200, {{"shift", shiftRoutesPublic(s)}, {"z_report", shiftRoutesZreport(b, s)}});
}

// Only a shift under reconciliation changes; an open or closed one is answered as it stands. The
// counted cash and variance of the stopped count stay in the record.
FakeResponse shiftRoutesResume(ShiftJson& s)
{
  if (shiftRoutesText(shiftRoutesMember(s, "status")) == "reconciliation") {
    s["status"] = "open";
    s["reconciled_at"] = nullptr;
  }
  return FakeResponse::json(200, {{"shift", shiftRoutesPublic(s)}});
}

FakeResponse shiftRoutesAddMovement(FakeBackend& b, ShiftJson& s, const ShiftJson& user, const ShiftJson& body)
{
  if (!shiftRoutesActive(s)) return shiftRoutesRefusal(409, "shift_closed", "This shift is closed.");
  const std::string type = shiftRoutesText(shiftRoutesMember(body, "type"));
  const auto amount = shiftRoutesMicros(shiftRoutesMember(body, "amount"));
  // The direction lies in the type, so the amount must be above 0; a negative pay-in is refused,
  // not read as a pay-out.
  if ((type != "pay_in" && type != "pay_out") || !amount || *amount <= 0)
    return shiftRoutesRefusal(422, "invalid_body", "type pay_in or pay_out and a positive amount are required");
  if (type == "pay_out") {
    // The limit itself is still free: with the default of 100, a pay-out of 100 passes and 100.01
    // needs a manager. A limit that cannot be read becomes 0, so each pay-out then needs one.
    const long long limit = shiftRoutesMicros(b.seed().value("pay_out_pin_limit", ShiftJson(100))).value_or(0);
    if (*amount > limit) {
      if (!shiftRoutesHasApproval(body))
        return shiftRoutesRefusal(403, "pay_out_pin_required", "A pay-out this large needs a manager PIN.");
      if (auto refused = shiftRoutesRefusedApproval(b, body, "treasury_pay_in_out")) return *refused;
    }
  }
  ShiftJson& moves = s["movements"];
  if (!moves.is_array()) moves = ShiftJson::array();
  // Ids count within the shift: the third movement of a shift is "mv-3", and another shift may
  // have an "mv-3" too.
  ShiftJson movement = {{"id", "mv-" + std::to_string(moves.size() + 1)},
                        {"type", type},
                        {"amount", shiftRoutesAmount(*amount)},
                        {"reason", shiftRoutesMember(body, "reason")},
                        {"created_at", shiftRoutesNow()},
                        {"created_by", {{"id", shiftRoutesMember(user, "id")}, {"name", shiftRoutesMember(user, "name")}}}};
  moves.push_back(movement);
  // Tallied after the append, so the totals already include this movement.
  return FakeResponse::json(201, {{"movement", movement}, {"totals", shiftRoutesTotals(shiftRoutesTallyOf(b, s))}});
}

// Takes the first planned fault off the list, so each is played once and in order. Text the caller
// does not know is used up without effect.
std::string shiftRoutesNextFault(FakeBackend& b)
{
  const auto found = b.seed().find("shift_faults");
  if (found == b.seed().end() || !found->is_array() || found->empty()) return {};
  const std::string fault = shiftRoutesText(found->front());
  found->erase(found->begin());
  return fault;
}

// A write taken once per key: the first answer for the same body again,
// 422 for another body under a used key.
FakeResponse shiftRoutesOnce(FakeBackend& b, const FakeRequest& req, const std::function<FakeResponse()>& write)
{
  const std::string key = req.header("Idempotency-Key").trimmed().toStdString();
  // Method, path and body together make the request's identity, so one key used for a count and
  // then a close is refused even with equal bodies.
  const std::string signature = req.method.toStdString() + " " + req.encodedPath.toStdString() + " " + req.json().dump();
  ShiftJson& seen = b.seed()["shift_writes"];
  if (!seen.is_object()) seen = ShiftJson::object();
  // A request without a key skips the replay and is carried out each time it is sent.
  if (!key.empty() && seen.contains(key)) {
    const ShiftJson kept = seen[key];
    if (kept["signature"] != signature)
      return shiftRoutesRefusal(422, "idempotency_key_reused", "This key was used for another request.");
    FakeResponse again = FakeResponse::json(kept["status"].get<int>(), kept["body"]);
    return again.withHeader("Idempotent-Replayed", "true");
  }
  // Drawn only after the replay check, so a repeated request uses up no fault.
  const std::string fault = shiftRoutesNextFault(b);
  // Fails before the write and keeps nothing under the key, so the same request sent again is
  // carried out as new.
  if (fault == "5xx") return shiftRoutesRefusal(503, "server_unavailable", "Service unavailable");
  FakeResponse resp = write();
  // Only successes are kept. A pay-out refused for want of a PIN can therefore come again under
  // the same key with the approval added, although its body differs.
  if (!key.empty() && resp.status >= 200 && resp.status < 300)
    b.seed()["shift_writes"][key] = {{"signature", signature},
                                     {"status", resp.status},
                                     {"body", ShiftJson::parse(resp.body.toStdString())}};
  // Cut after the answer was stored, so the retry under the same key gets that answer, and the
  // write is not done twice.
  if (fault == "lose") resp.closeAfterBytes = 0;
  return resp;
}

// Every top-level key the routes write, made before any reference into the
// seed is taken: adding a key to the seed's map moves its other values.
void shiftRoutesPrepare(FakeBackend& b)
{
  ShiftJson& seed = b.seed();
  const std::pair<const char*, ShiftJson> keys[] = {{"shifts", ShiftJson::array()},
                                                    {"shift_writes", ShiftJson::object()},
                                                    {"carried_order_ids", ShiftJson::array()},
                                                    {"next_shift_number", 1}};
  // Values the seed already brings are left alone; only missing keys get their empty start.
  for (const auto& [key, empty] : keys)
    if (!seed.contains(key)) seed[key] = empty;
}

FakeResponse shiftRoutesAnswer(FakeBackend& b, const FakeRequest& req)
{
  // Has to stay first, before the user or a shift is looked up, as those lookups hand out pointers
  // into the seed.
  shiftRoutesPrepare(b);
  const ShiftJson* found = userByToken(b, req);
  if (!found) return shiftRoutesRefusal(401, "unauthenticated", "Unauthenticated.");
  // A copy, since the writes below change the seed while they still read the user's id and name.
  const ShiftJson user = *found;
  const QString prefix = QStringLiteral("/api/store/shift/");
  // "/api/store/shift/shf-1/close" leaves "shf-1" and "close"; "current" and "open" stand alone as
  // a single part.
  const QStringList rest = req.encodedPath.mid(prefix.size()).split(u'/');
  const ShiftJson body = req.json();
  const bool post = req.method == "POST";
  if (rest.size() == 1 && rest[0] == u"current" && req.method == "GET") {
    const ShiftJson* open = shiftRoutesCurrent(b);
    // No running shift is a normal answer here, 200 with a null shift, not a 404.
    return FakeResponse::json(200, {{"shift", open ? shiftRoutesPublic(*open) : ShiftJson()}});
  }
  if (rest.size() == 1 && rest[0] == u"open" && post)
    return shiftRoutesOnce(b, req, [&] { return shiftRoutesOpen(b, user, body); });
  if (rest.size() != 2 || rest[0].isEmpty()) return shiftRoutesRefusal(404, "not_found", "Not found");
  // Decoded after the split, so an encoded slash stays inside the id instead of starting a new
  // part.
  const std::string id = QUrl::fromPercentEncoding(rest[0].toUtf8()).toStdString();
  const QString action = rest[1];
  // An unknown shift is refused before the write gate, so it uses up neither a fault nor a key. It
  // also lets the lookup below dereference its pointer without a check.
  if (!shiftRoutesById(b, id)) return shiftRoutesRefusal(404, "shift_not_found", "No such shift.");
  // Found again inside each write: the seed may have grown meanwhile.
  const auto shift = [&b, id]() -> ShiftJson& { return *shiftRoutesById(b, id); };
  if (action == u"count" && post) return shiftRoutesOnce(b, req, [&] { return shiftRoutesCount(b, shift(), body); });
  if (action == u"close" && post) return shiftRoutesOnce(b, req, [&] { return shiftRoutesClose(b, shift(), user, body); });
  if (action == u"resume" && post) return shiftRoutesOnce(b, req, [&] { return shiftRoutesResume(shift()); });
  if (action == u"cash-movements" && post)
    return shiftRoutesOnce(b, req, [&] { return shiftRoutesAddMovement(b, shift(), user, body); });
  if (action == u"cash-movements" && req.method == "GET") {
    const ShiftJson& s = shift();
    const ShiftJson& moves = shiftRoutesMember(s, "movements");
    return FakeResponse::json(200, {{"data", moves.is_array() ? moves : ShiftJson::array()},
                                    {"totals", shiftRoutesTotals(shiftRoutesTallyOf(b, s))}});
  }
  if (action == u"zreport" && req.method == "GET")
    return FakeResponse::json(200, {{"z_report", shiftRoutesZreport(b, shift())}});
  // Reached by an unknown action and by a known one under the wrong method, such as a GET on
  // "close".
  return shiftRoutesRefusal(404, "not_found", "Not found");
}

}  // namespace

// One wildcard for every method and path below the prefix: the handler sorts them itself, so a new
// action is added there and not here.
void installShiftRoutes(FakeBackend& b)
{
  b.on("*", "/api/store/shift/*", [&b](const FakeRequest& req) { return shiftRoutesAnswer(b, req); });
}

}  // namespace vtest
