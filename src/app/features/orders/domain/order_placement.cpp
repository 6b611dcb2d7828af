#include "features/orders/domain/order_placement.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

bool orderPlacementUnanswered(FailureKind kind) {
  return kind == FailureKind::connectivity || kind == FailureKind::timeout || kind == FailureKind::serverUnavailable ||
         kind == FailureKind::serverError;
}

// The capture time of a card block, which the pay press writes anew.
nlohmann::ordered_json* orderPlacementCapturedAt(nlohmann::ordered_json& body) {
  if (!body.is_object() || !body.contains("card_payment")) return nullptr;
  auto& card = body["card_payment"];
  if (!card.is_object() || !card.contains("captured_at")) return nullptr;
  return &card["captured_at"];
}

// Every status an order can have: a read-back must find the sale whatever
// happened to it since.
const char* const kAllStatuses =
    "pending,pos_review,placed,preparing,ready,served,out_for_delivery,delivered,delivery_failed,canceled,completed";

// The placed order as the place-order answer would have had it, from the
// order the read-back found. The order record's wire form leaves out what
// the answer holds besides (e-invoice, buyer, payment notes, QR link,
// delivery): they are taken from the record itself, so a receipt printed
// from a read-back lacks nothing.
Data orderPlacementDataOf(const Orders& o) {
  Data d = Data::fromJson(o.toJson());
  d.paymentNotes = o.paymentNotes;
  d.zatcaPhase2 = o.zatcaPhase2;
  d.buyer = o.buyer;
  d.qrUrl = o.qrUrl;
  d.deliveryUuid = o.deliveryUuid;
  d.deliveryStatus = o.deliveryStatus;
  return d;
}

}  // namespace

OrderPlacement::OrderPlacement(std::shared_ptr<OrderModelRepo> repo, std::shared_ptr<OrderRemoteDataSource> orders)
    : OrderPlacement(std::move(repo), std::move(orders), Options{}) {}

OrderPlacement::OrderPlacement(std::shared_ptr<OrderModelRepo> repo, std::shared_ptr<OrderRemoteDataSource> orders,
                               Options options)
    : repo_(std::move(repo)), orders_(std::move(orders)), options_(std::move(options)) {
  if (!options_.newKey) options_.newKey = [] { return generateUuidV4(); };
}

void OrderPlacement::reset() { *state_ = State{}; }

QCoro::Task<PlacementResult> OrderPlacement::place(std::shared_ptr<SelectedOrderModel> draft, KitchenTickets kitchen) {
  return run(state_, repo_, orders_, options_, std::move(draft), kitchen);
}

QCoro::Task<OrderPlacement::ReadBack> OrderPlacement::readBack(std::shared_ptr<OrderRemoteDataSource> orders,
                                                               QString key) {
  ReadBack out;
  if (!orders) co_return out;
  GetOrdersParams q;
  q.status = QString::fromLatin1(kAllStatuses);
  q.page = 1;
  q.perPage = 20;
  q.search = key;
  q.slim = false;
  const auto page = co_await orders->fetchOrders(q);
  if (!page) co_return out;
  out.reached = true;
  if (!page.value().orders) co_return out;
  for (const Orders& o : *page.value().orders)
    if (o.clientOrderId == key) {
      out.found = orderPlacementDataOf(o);
      break;
    }
  co_return out;
}

PlaceOrderRequest OrderPlacement::prepareRequest(State& state, const Options& options, SelectedOrderModel& draft,
                                                 KitchenTickets kitchen) {
  // Serialised with a stand-in key so "client_order_id" keeps its place in
  // the body; the signature leaves it out, and the real key replaces it.
  draft.clientOrderId = state.key.value_or(QStringLiteral("-"));
  PlaceOrderRequest request = PlaceOrderRequest::of(draft, kitchen);
  std::optional<nlohmann::ordered_json> capturedAt;
  if (auto* at = orderPlacementCapturedAt(request.body)) {
    capturedAt = *at;
    *at = nullptr;  // not part of what makes the sale another one
  }
  const QString signature = orderBodySignature(request.body);
  if (shouldRotateIdempotencyKey(state.key.has_value(), state.lastSignature, signature)) {
    state.key = options.newKey();
    state.capturedAt = capturedAt;
  } else if (!state.capturedAt) {
    state.capturedAt = capturedAt;
  }
  state.lastSignature = signature;
  if (auto* at = orderPlacementCapturedAt(request.body)) {
    *at = state.capturedAt.value_or(*capturedAt);
    if (draft.cardPayment && draft.cardPayment->is_object()) (*draft.cardPayment)["captured_at"] = *at;
  }
  const QString key = *state.key;
  draft.clientOrderId = key;
  request.body["client_order_id"] = key.toStdString();
  request.idempotencyKey = key;
  return request;
}

QString OrderPlacement::prepare(SelectedOrderModel& draft, KitchenTickets kitchen) {
  prepareRequest(*state_, options_, draft, kitchen);
  return *state_->key;
}

QCoro::Task<PlacementResult> OrderPlacement::run(std::shared_ptr<State> state, std::shared_ptr<OrderModelRepo> repo,
                                                 std::shared_ptr<OrderRemoteDataSource> orders, Options options,
                                                 std::shared_ptr<SelectedOrderModel> draft, KitchenTickets kitchen) {
  PlaceOrderRequest request = prepareRequest(*state, options, *draft, kitchen);
  const QString key = *state->key;

  PlacementResult out;
  qint64 backoff = options.conflictBackoffMs;
  bool resent = false;
  for (int attempt = 0;; ++attempt) {
    auto r = co_await repo->createOrder(request);
    if (r && r.value().data) {
      out.placed = r.value().data;
      out.placedObject = r.value().dataObject;
      if (state->key == key) *state = State{};
      co_return out;
    }
    if (r) {
      // A success without the placed order: as unreadable as a broken body.
      r = Result<OrderDetails>(LocalFailures(friendlyFailureMessage(FailureKind::local), FailureKind::local,
                                             OrderModelRepo::kOutcomeUnknown));
    }
    const Failures& f = r.failure();
    if (f.code == OrderModelRepo::kOutcomeUnknown) {
      const ReadBack back = co_await readBack(orders, key);
      if (back.found) {
        out.placed = back.found;
        if (state->key == key) *state = State{};
        co_return out;
      }
      out.failure = r.failurePtr();
      out.outcomeUnknown = true;
      co_return out;
    }
    if (options.resolveUnanswered && orderPlacementUnanswered(f.kind)) {
      // The sale may be on the back end: look it up by its key first.
      const ReadBack back = co_await readBack(orders, key);
      if (back.found) {
        out.placed = back.found;
        if (state->key == key) *state = State{};
        co_return out;
      }
      if (back.reached && !resent) {
        // Not there: the same body under the same key once more, which the
        // back end answers from its first answer if it took it meanwhile.
        resent = true;
        continue;
      }
      out.failure = r.failurePtr();
      out.unreachable = !back.reached;
      // A time-out or a 5xx may have reached a back end that is now out of
      // reach: it may hold the sale.
      out.outcomeUnknown = !back.reached && f.kind != FailureKind::connectivity;
      co_return out;
    }
    if (isIdempotencyConflictCode(f.code)) {
      // The same sale under the same key: the first attempt may still be
      // running on the back end. A new key here could place it twice.
      if (attempt < options.conflictRetries) {
        co_await Clock::sleep(backoff);
        backoff *= 2;
        continue;
      }
      out.failure = std::make_shared<const LocalFailures>(translate(QStringLiteral("A conflict occurred, please try again")),
                                                          FailureKind::rejected, f.code);
      co_return out;
    }
    out.failure = r.failurePtr();
    co_return out;
  }
}

}  // namespace vel
