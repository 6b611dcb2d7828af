// Placing an order: the guards, the online placement under the sale's key,
// the outcome of every failure, the offline queue and the success path.
#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>

#include <cmath>

#include "core/helpers/caching_data.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/api_language.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/observability/report_caught.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/time/clock.h"
#include "core/utils/uuid_v4.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/domain/payment_amounts.h"
#include "features/home/domain/placement_ports.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/placement_report.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/orders/domain/order_placement.h"
#include "features/sale/place_order_request.h"
#include "features/shift/domain/shift_guard.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {

// What one placement carries from step to step.
struct LayoutCubit::Submission {
  // Stays empty when submitOrder asks for no plan (a held, completed or canceled order, or no
  // kitchen send) and when planFor gives none. The LAN ticket, the offline payload and the offline
  // notice are handed the optional as it is, while the online fire needs it filled.
  std::optional<KitchenFirePlan> plan;
  // Handed to both prepare and place, so the key is made for the same kitchen choice the request
  // goes out with.
  KitchenTickets kitchen = KitchenTickets::send;
  // A copy of the order taken once the key is known. The steps after an await read this and not
  // the cart, which may have changed while the coroutine was suspended.
  SelectedOrderModel snapshot;
  bool held = false;
  bool continuing = false;
  bool arabic = false;
  bool splitPayment = false;
  bool awaitKitchen = false;
  // The tendered field and the change as they stood when the cashier
  // confirmed: what the receipt and the change card tell.
  QString paidText;
  // Goes into a report only for a cash sale whose paidText parses. A tendered field that can't be
  // read leaves out the change as well.
  Decimal change;
  // For the cart's kitchen send.
  CartPlacement cart;
};

namespace {

// The args are for the {} marks of the text: place.offlineWaiting takes one, the queue's count as
// a string.
QString placeText(bool arabic, const char* key, const QStringList& args = {}) {
  return translateOnScreen(arabic, QString::fromLatin1(key), args);
}

// Coordinates a map pin can have; NaN and the infinities are no place.
bool placementCoordinatesValid(const std::optional<double>& lat, const std::optional<double>& lng) {
  // The optionals are tested before they are dereferenced, so the order of these tests matters.
  // The range below includes its ends: 90, -180 passes and 90.5, 0 does not.
  if (!lat || !lng || !std::isfinite(*lat) || !std::isfinite(*lng)) return false;
  return *lat >= -90.0 && *lat <= 90.0 && *lng >= -180.0 && *lng <= 180.0;
}

// Orders of another type pass without a look at the address. A delivery needs an address that is
// more than spaces and both coordinates, so an address typed without a map pin is refused.
bool placementDeliveryComplete(const SelectedOrderModel& draft) {
  if (draft.orderType != u"delivery") return true;
  if (!draft.deliveryAddress || draft.deliveryAddress->trimmed().isEmpty()) return false;
  return placementCoordinatesValid(draft.deliveryLat, draft.deliveryLng);
}

// The codes the back end answers for a table order that is closed.
bool placementClosedOrderCode(const std::optional<QString>& code, std::optional<int> status) {
  // A missing code turns into an empty string, which equals none of the listed codes and contains
  // no "closed", so the answer is then false whatever the status.
  const QString c = code.value_or(QString());
  for (const char* closed : {"table_closed", "table_order_closed", "order_closed", "order_not_open"})
    if (c == QLatin1String(closed)) return true;
  // Catches codes outside the list, but only with a 409: "bill_closed" counts with 409 and does
  // not with 400 or with no status at all.
  return status == 409 && c.contains(u"closed");
}

// A part payment counts as paid, because money is taken for it too. The offline path uses this for
// its shift guard and for the no_shift mark.
bool placementPaid(const SelectedOrderModel& draft) {
  return draft.paymentStatus == u"paid" || draft.paymentStatus == u"partially_paid";
}

std::optional<double> placementAmount(const Decimal& d) { return d.toDouble(); }

}  // namespace

// Without a net status the answer is true: the order is then sent, and a back end that can't be
// reached is dealt with by the failure branches of submitOrder. The members are read before the
// first suspension only, and callers check their own pointer afterwards.
QCoro::Task<bool> LayoutCubit::online() {
  QPointer<NetStatus> net = services_.net;
  if (!net) co_return true;
  co_return co_await net->checkInternet();
}

// Starts a placement that doesn't wait for the kitchen. An empty result means that no outcome was
// emitted: another placement was running, or the cubit was gone. The Submission made here is not
// read again, so its cart part is lost to this caller.
QCoro::Task<std::optional<LayoutState>> LayoutCubit::createOrder(SelectedOrderModel draft, bool splitPayment) {
  return runCreateOrder(QPointer<LayoutCubit>(this), std::move(draft), splitPayment, false,
                        std::make_shared<Submission>());
}

// Runs the same placement as createOrder but waits for the kitchen fire, then turns the final
// state into an outcome for the cart. The Submission is shared with the steps below, which leave
// the kitchen notice and the fired order in its cart part.
QCoro::Task<CartPlacement> LayoutCubit::placeCart(SelectedOrderModel draft) {
  QPointer<LayoutCubit> self(this);
  auto sub = std::make_shared<Submission>();
  const auto state = co_await runCreateOrder(self, std::move(draft), false, true, sub);
  CartPlacement out = sub->cart;
  // An empty state is told as busy. It comes from a second press during a placement, and also from
  // a cubit that went before an outcome could be emitted.
  if (!state) {
    out.outcome = CartPlacement::Outcome::busy;
    co_return out;
  }
  switch (state->kind) {
    case LayoutStateKind::createOrderSuccess:
      out.outcome = CartPlacement::Outcome::placed;
      if (state->report) out.placed = state->report->details;
      break;
    case LayoutStateKind::createOrderSavedOffline:
      out.outcome = CartPlacement::Outcome::savedOffline;
      break;
    default:
      // An unknown outcome reaches this point as an ordinary createOrderError state, so the mark
      // left by submitOrder is the only thing that tells it from a refusal. Overwriting it would
      // make the cart treat a sale that may exist as one that failed.
      if (state->isCreateOrderError() && out.outcome != CartPlacement::Outcome::unknown)
        out.outcome = CartPlacement::Outcome::error;
      else if (!state->isCreateOrderError())
        out.outcome = CartPlacement::Outcome::other;
      out.message = state->message;
      break;
  }
  co_return out;
}

// Holds the cubit by a QPointer and not by this, since it may be destroyed during an await. Code
// that touches self after a suspension has to test it again first. The guards run before
// submitOrder, so a refused order gets no key and sends nothing.
QCoro::Task<std::optional<LayoutState>> LayoutCubit::runCreateOrder(QPointer<LayoutCubit> self,
                                                                    SelectedOrderModel draft, bool splitPayment,
                                                                    bool awaitKitchen, std::shared_ptr<Submission> sub) {
  // Outside training nothing suspends between this test and the createOrderLoading state that sets
  // the flag, so two quick presses can't both get through. An await added in between would open
  // that gap.
  if (!self || self->isPlacingOrder()) co_return std::nullopt;
  const bool arabic = Keys::apiAcceptLanguage() == u"ar";
  // In training mode the order is only counted as practice: it returns before a key is prepared, a
  // request is sent or anything is queued.
  if (const QPointer<TrainingMode> training = self->services_.training; training && training->isOn()) {
    co_await training->recordPracticeOrder();
    if (!self) co_return std::nullopt;
    self->emitLayout(LayoutStateKind::createOrderTrainingDone);
    co_return self->state().last;
  }
  if (self->services_.syncOnly && self->services_.syncOnly->isActive()) {
    self->emitLayout(LayoutStateKind::createOrderError, StoreSyncOnly::saleBlockedMessage());
    co_return self->state().last;
  }
  if (!placementDeliveryComplete(draft)) {
    const QString text = placeText(arabic, "place.deliveryRequired");
    AppNotice::showGlobal(text, NoticeKind::error);
    self->emitLayout(LayoutStateKind::createOrderError, text);
    co_return self->state().last;
  }
  // Read before submitOrder, which clears the cart and suspends several times before it builds the
  // report. Reading them there could give the figures of a later state.
  sub->paidText = self->state().paidAmount;
  sub->change = self->state().change;
  self->emitLayout(LayoutStateKind::createOrderLoading);  // sets isPlacingOrder
  sub->arabic = arabic;
  sub->splitPayment = splitPayment;
  sub->awaitKitchen = awaitKitchen;
  std::optional<LayoutState> out;
  try {
    out = co_await submitOrder(self, std::move(draft), splitPayment, awaitKitchen, sub);
  } catch (...) {
    // A throw must not leave the flag set, or the guard at the top would refuse every later order.
    // The exception still goes on to the caller.
    if (self && self->isPlacingOrder()) {
      auto s = self->state();
      s.isPlacingOrder = false;
      self->emitState(s);
    }
    throw;
  }
  // Ends the placing state if the outcome's own state has not done so already. The test avoids a
  // second emission when there is nothing left to change.
  if (self && self->isPlacingOrder()) {
    auto s = self->state();
    s.isPlacingOrder = false;
    self->emitState(s);
  }
  co_return out;
}

// Prepares the key and the snapshot, checks the connection, places the order and then branches on
// the result. Self must be set on entry, since it is used before the first await. Each way out
// with a living cubit first emits the state it returns.
QCoro::Task<LayoutState> LayoutCubit::submitOrder(QPointer<LayoutCubit> self, SelectedOrderModel draft,
                                                  bool splitPayment, bool awaitKitchen,
                                                  std::shared_ptr<Submission> sub) {
  // No fire plan for an order held for approval or already closed.
  if (!draft.isHeldForApproval() && draft.status != u"completed" && draft.status != u"canceled")
    if (KitchenSend* kitchen = self->services_.kitchenSend) sub->plan = kitchen->planFor(CartKitchenSend::refsOf(draft));
  // With a plan that has fresh unticked lines the tickets are held; with no plan, or a plan
  // without such lines, they are sent.
  sub->kitchen = sub->plan && sub->plan->anyFreshUnticked() ? KitchenTickets::hold : KitchenTickets::send;
  // The copy keeps the placement alive across the await on place, even if the cubit and its
  // services go meanwhile.
  std::shared_ptr<OrderPlacement> placement = self->services_.placement;
  if (!placement) {
    // A main state made without the root's services places nothing.
    self->emitLayout(LayoutStateKind::createOrderError, AppNotice::genericText());
    co_return self->state().last;
  }
  // The key: kept for an unchanged body, new for a changed one. The
  // snapshot is the body as it goes out, its client order id included.
  const QString key = placement->prepare(draft, sub->kitchen);
  sub->snapshot = CartKitchenSend::placedCopy(self->services_.kitchenSend, draft);
  sub->snapshot.clientOrderId = key;
  sub->held = draft.isHeldForApproval();
  sub->continuing = draft.isContinuingServerOrder();
  const bool arabic = sub->arabic;

  const bool isOnline = co_await self->online();
  if (!self) co_return LayoutState{LayoutStateKind::createOrderError};
  // A held order and a split payment are refused here and never queued. Other orders go to
  // saveOrderOffline, which has refusals of its own.
  if (!isOnline) {
    if (sub->held) {
      self->emitLayout(LayoutStateKind::createOrderError, placeText(arabic, "holdApproval.needsInternet"));
      co_return self->state().last;
    }
    if (splitPayment) {
      self->emitLayout(LayoutStateKind::createOrderError, placeText(arabic, "splitPay.needsInternet"));
      co_return self->state().last;
    }
    co_return co_await saveOrderOffline(self, draft, sub);
  }

  // The unreachable branch queues this object and not draft, so it saves the order as it stands
  // after the call to place.
  auto shared = std::make_shared<SelectedOrderModel>(draft);
  const PlacementResult placed = co_await placement->place(shared, sub->kitchen);
  if (!self) co_return LayoutState{LayoutStateKind::createOrderError};

  if (!placed.ok()) {
    const Failures& f = *placed.failure;
    const bool timeout = f.kind == FailureKind::timeout;
    // Tested before unreachable on purpose: a result with both flags set must not be queued,
    // because the back end may already hold that sale.
    if (placed.outcomeUnknown) {
      // The back end may hold the sale: the key stays, so pressing again
      // is the same sale, and nothing is queued that could double it.
      sub->cart.outcome = CartPlacement::Outcome::unknown;
      const char* key = sub->held ? "holdApproval.noReply" : splitPayment ? "splitPay.noReply" : "place.outcomeUnknown";
      self->emitLayout(LayoutStateKind::createOrderError, placeText(arabic, key));
      co_return self->state().last;
    }
    if (placed.unreachable) {
      if (sub->held) {
        self->emitLayout(LayoutStateKind::createOrderError,
                         placeText(arabic, timeout ? "holdApproval.noReply" : "holdApproval.needsInternet"));
        co_return self->state().last;
      }
      if (splitPayment) {
        self->emitLayout(LayoutStateKind::createOrderError,
                         placeText(arabic, timeout ? "splitPay.noReply" : "splitPay.needsInternet"));
        co_return self->state().last;
      }
      // Never reached the back end: queued like a sale made offline, under
      // the same client order id.
      co_return co_await saveOrderOffline(self, *shared, sub);
    }
    // Only a ServerFailure carries a status. For another kind it stays empty, and the 409 rule for
    // closed orders can't match.
    const auto* server = dynamic_cast<const ServerFailure*>(&f);
    const std::optional<int> status = server ? server->statusCode : std::nullopt;
    const QString code = f.code.value_or(QString());
    const QString message = AppNotice::messageFor(f);
    // The first match wins. The round and closed-table answers count only for an order that
    // continues one on the server: "order_closed" for a new order falls through to the plain error
    // with the failure's message.
    if (sub->continuing && code == u"round_added_payment_failed")
      self->emitLayout(LayoutStateKind::createOrderRoundPaymentFailed, placeText(arabic, "place.roundPaymentFailed"));
    else if (code == u"table_has_open_order")
      self->emitLayout(LayoutStateKind::createOrderTableHasOpenOrder, placeText(arabic, "place.tableHasOpenOrder"));
    else if (sub->continuing && placementClosedOrderCode(f.code, status))
      self->emitLayout(LayoutStateKind::createOrderTableClosed, placeText(arabic, "place.tableClosed"));
    else if (code == u"shift_in_count")
      self->emitLayout(LayoutStateKind::createOrderShiftInCount, message);
    else if (code == u"shift_required")
      self->emitLayout(LayoutStateKind::createOrderShiftRequired, message);
    else if (code == u"branch_not_selected")
      self->emitLayout(LayoutStateKind::createOrderBranchRequired);
    else
      // A conflict too: the placement already sent the same key again
      // after a back-off, and says so in its message.
      self->emitLayout(LayoutStateKind::createOrderError, message);
    co_return self->state().last;
  }

  // ---- Success ----
  Data details = *placed.placed;
  const SelectedOrderModel& snapshot = sub->snapshot;
  // When the reply lists no discount lines, the confirmed offers of the snapshot fill them in, so
  // the report still tells which discounts were given.
  if (snapshot.offersConfirmed() && details.discountLines.empty()) details.discountLines = snapshot.offerLines;
  // A reply without an id gives an empty string. The sale still counts as placed, but holding the
  // later courses is skipped, as it needs an id.
  const QString orderId = details.id.value_or(QString());
  self->recordManualAdjustments(snapshot, orderId);
  {
    std::shared_ptr<CardPaymentBinding> cards = self->services_.cardPayments;
    // The order is already placed here, so a failed binding is reported and the success path goes
    // on. Letting the exception out would show a failure for a sale that exists.
    try {
      const std::optional<QString> serverId = orderId;
      const QString method = snapshot.method;
      if (cards) co_await cards->onOrderPlaced(key, method, serverId);
    } catch (...) {
      reportCaught(u"binding the card payment to the placed order");
    }
    if (!self) co_return LayoutState{LayoutStateKind::createOrderSuccess};
  }
  // Comes after the success is certain and before the kitchen fire is awaited. The steps below
  // must therefore use the snapshot, as the cart no longer has the lines.
  self->clearCartAfterPlacement();
  if (self->services_.kitchenAutoTicket)
    self->services_.kitchenAutoTicket->afterPlaced(snapshot, orderId, details.orderNo(),
                                                   details.items ? &*details.items : nullptr, false);
  // The kitchen screens have the sale before any of its lines are fired.
  if (self->services_.lanTicket)
    self->services_.lanTicket->recordPlaced(snapshot, sub->plan, false, orderId, details.orderNo());
  // The plan is the kitchen send's own; one gone with its till meanwhile
  // fires nothing.
  KitchenSend* const kitchen = self->services_.kitchenSend;
  if (sub->plan && kitchen) {
    if (awaitKitchen) {
      // The cart goes on from the fired order: wait for it.
      const KitchenFirePlan plan = *sub->plan;
      // This copy and the plan's live in the coroutine frame, so they stay valid while the kitchen
      // call is suspended.
      const std::optional<nlohmann::ordered_json> object = placed.placedObject;
      const KitchenSend::AfterPlaced after = co_await kitchen->afterPlaced(orderId, plan, object, arabic);
      if (!self) co_return LayoutState{LayoutStateKind::createOrderSuccess};
      sub->cart.kitchenNotice = after.text;
      sub->cart.order = after.order;
    } else {
      // The fire holds the helper, not the kitchen send, once it has started.
      const auto fire = [](KitchenSend& sender, QString id, KitchenFirePlan plan,
                           std::optional<nlohmann::ordered_json> object, bool ar) -> QCoro::Task<void> {
        // The lambda captures nothing and takes the id, plan and object by value: they then live
        // in its own coroutine frame. Captures would belong to the lambda object, which is gone
        // when submitOrder ends, possibly before this call returns.
        const KitchenSend::AfterPlaced after = co_await sender.afterPlaced(id, plan, object, ar);
        if (after.text) AppNotice::showGlobal(*after.text, NoticeKind::success);
      };
      fire(*kitchen, orderId, *sub->plan, placed.placedObject, arabic);
    }
  } else {
    // With nothing to fire, the cart goes on from the order as the placement returned it.
    sub->cart.order = placed.placedObject;
  }
  if (VerticalGate::showCourses(self->prefs_, self->services_.capabilities) && self->services_.courses &&
      !orderId.isEmpty())
    self->services_.courses->autoHoldLaterCourses(orderId, snapshot.products);
  // An order held for approval is not a finished sale: it gets its own notice and no order sound.
  if (sub->held) {
    AppNotice::showGlobal(placeText(arabic, "holdApproval.saved"), NoticeKind::success);
  } else {
    if (self->services_.sounds) self->services_.sounds->playOrderPlaced();
    AppNotice::showGlobal(placeText(arabic, "place.created"), NoticeKind::success);
  }
  auto report = std::make_shared<PlacementReport>();
  report->model = snapshot;
  report->details = details;
  report->splitPayment = splitPayment;
  report->kitchenSend = awaitKitchen;
  // Only an unsplit cash sale reports money tendered. For a card or a split payment both paid and
  // change stay unset.
  if (!splitPayment && snapshot.method == u"cash") {
    report->paid = PaymentAmounts::parsePaid(sub->paidText);
    if (report->paid) report->change = sub->change;
  }
  self->selectWidget(firstSideBarPane(), false);
  self->emitLayout(LayoutStateKind::createOrderSuccess, {}, report);
  co_return self->state().last;
}

// Queues the sale on the device. It is reached when there is no connection at the start and when
// place could not reach the back end. Refusals come before the queue is touched and leave the cart
// and its key alone; the cart is cleared only once the store has accepted the order.
QCoro::Task<LayoutState> LayoutCubit::saveOrderOffline(QPointer<LayoutCubit> self, SelectedOrderModel draft,
                                                       std::shared_ptr<Submission> sub) {
  const bool arabic = sub->arabic;
  const SelectedOrderModel& snapshot = sub->snapshot;
  const bool paid = placementPaid(snapshot);
  // Only paid orders are stopped by a missing shift. An unpaid one can still be saved.
  if (paid && self->services_.shift && self->services_.shift->paymentBlockedNoShift()) {
    self->emitLayout(LayoutStateKind::createOrderShiftRequired, placeText(arabic, "place.shiftFirst"));
    co_return self->state().last;
  }
  // A coupon field holding just spaces counts as no coupon. A real one blocks the save, like a
  // payment method that works online only.
  const bool couponSet = draft.couponCode && !draft.couponCode->trimmed().isEmpty();
  if (NetStatus::isOnlineOnlyMethod(draft.method) || NetStatus::isOnlineOnlyMethod(snapshot.method) || couponSet) {
    self->emitLayout(LayoutStateKind::createOrderError, placeText(arabic, "place.offlineNeedsInternet"));
    co_return self->state().last;
  }
  // Must be read before the cart is cleared further down, since it comes from the cart's invoice.
  // If that throws, the sale is still queued, without a local total.
  std::optional<OfflineSlipTotals> totals;
  try {
    if (self->services_.cart) totals = OfflineSlipTotals::fromInvoice(self->services_.cart->invoice());
  } catch (...) {
    reportCaught(u"the offline slip totals");
  }
  std::optional<Decimal> paidAmount;
  std::optional<Decimal> change;
  if (snapshot.method == u"cash") paidAmount = PaymentAmounts::parsePaid(sub->paidText);
  if (paidAmount) change = sub->change;

  // Taken once and used for both the payload and createdAt, so the two times can't differ.
  const QDateTime captured = Clock::now();
  std::optional<QString> shiftId;
  std::optional<QString> cashierId;
  std::optional<QString> storeId;
  std::optional<QString> branchId;
  try {
    // The sale goes up under the branch it was sold in, whatever is chosen
    // by the time the link is back.
    if (const auto branch = self->prefs_.getDataString(Keys::kBranchId); branch && !branch->trimmed().isEmpty())
      branchId = branch;
    // The reads are ordered so that a throw loses only what follows: if the cached user fails, the
    // branch and the shift are kept while the cashier and the store stay empty.
    if (self->services_.shift) shiftId = self->services_.shift->activeShiftId();
    if (const auto user = CachingData::getCachedUserData(self->prefs_); user && user->user) {
      cashierId = user->user->id;
      storeId = user->user->storeId;
    }
  } catch (...) {
    reportCaught(u"reading the shift or the user for an offline sale");
  }
  // Built from the snapshot: what the cart did meanwhile is not this sale.
  nlohmann::ordered_json payload = snapshot.toBatchSyncPayload(captured, cashierId, shiftId);
  // Marks a sale that was paid although no shift id is known, for instance when there is no shift
  // service to ask.
  if (paid && !shiftId) payload["no_shift"] = true;
  KitchenSend::decorateOffline(payload, sub->plan);

  // The draft's own id comes first, so a sale that failed to go out is queued under the key it was
  // tried with. The cubit's key is next, and a new UUID is made only when both are empty.
  QString clientId = draft.clientOrderId.value_or(QString());
  if (clientId.isEmpty()) clientId = self->idempotencyKey().value_or(QString());
  if (clientId.isEmpty()) clientId = generateUuidV4();

  QueuedOrder order;
  order.clientOrderId = clientId;
  order.payload = std::move(payload);
  order.createdAt = captured;
  if (storeId && !storeId->trimmed().isEmpty()) order.storeId = storeId;
  order.branchId = branchId;
  if (totals) order.localTotal = totals->total;
  std::shared_ptr<OfflineOrderStore> store = self->services_.offlineStore;
  EnqueueResult queued;
  // Set beforehand so that a missing store reads as failed storage: accepted is not set, and the
  // cashier gets the storage text with the sale still in the cart.
  queued.storageFailed = true;
  if (store) queued = co_await store->enqueue(std::move(order));
  if (!self) co_return LayoutState{LayoutStateKind::createOrderError};

  if (!queued.accepted) {
    // The sale stays in the cart with its key, for another try.
    const QString text = queued.storageFailed
                             ? placeText(arabic, "place.offlineNoStorage")
                             : placeText(arabic, "place.offlineQueueFull", {QString::number(queued.queued)});
    self->emitLayout(LayoutStateKind::createOrderError, text);
    co_return self->state().last;
  }
  {
    std::shared_ptr<CardPaymentBinding> cards = self->services_.cardPayments;
    try {
      // No server id exists yet, so the card payment is bound to the client id alone, the same one
      // the queued order carries.
      const std::optional<QString> noServerId;
      const QString method = snapshot.method;
      if (cards) co_await cards->onOrderPlaced(clientId, method, noServerId);
    } catch (...) {
      reportCaught(u"binding the card payment to an offline sale");
    }
    if (!self) co_return LayoutState{LayoutStateKind::createOrderSavedOffline};
  }
  // The next sale gets a key of its own.
  if (self->services_.placement) self->services_.placement->reset();
  self->clearCartAfterPlacement();
  if (self->services_.kitchenAutoTicket)
    self->services_.kitchenAutoTicket->afterPlaced(snapshot, std::nullopt, std::nullopt, nullptr, true);
  if (self->services_.lanTicket) {
    // Under the id the queue uploads it by, which the upload's back-end id
    // is later given for.
    SelectedOrderModel queued = snapshot.copy();
    // Inside this block queued is the order copy and hides the enqueue result of the same name.
    // The result is visible again after the block, where warn is read.
    queued.clientOrderId = clientId;
    self->services_.lanTicket->recordPlaced(queued, sub->plan, true, std::nullopt, std::nullopt);
  }
  QString detail;
  // One detail is shown, by priority: the warning about waiting orders, then the kitchen notice,
  // then the plain text. With 30 orders queued and warn set, the kitchen notice is not shown.
  if (queued.warn) {
    detail = placeText(arabic, "place.offlineWaiting", {QString::number(queued.queued)});
  } else if (const auto kitchen = KitchenSend::offlineNotice(sub->plan, arabic)) {
    detail = *kitchen;
  } else {
    detail = placeText(arabic, "place.offlineSavedDetail");
  }
  AppNotice::showGlobal(placeText(arabic, "place.offlineSavedTitle"), NoticeKind::offline, detail);
  auto report = std::make_shared<PlacementReport>();
  report->model = snapshot;
  // The snapshot may carry another id than the one chosen above, so the report takes the id the
  // order was queued under.
  report->model.clientOrderId = clientId;
  report->totals = totals;
  report->paid = paidAmount;
  report->change = change;
  self->selectWidget(firstSideBarPane(), false);
  self->emitLayout(LayoutStateKind::createOrderSavedOffline, {}, report);
  co_return self->state().last;
}

// Writes one risk event for the order's manual discount and one for each line with an overridden
// price. It does nothing without a risk queue.
void LayoutCubit::recordManualAdjustments(const SelectedOrderModel& snapshot, const QString& orderId) {
  QPointer<RiskEventQueue> risk = services_.riskEvents;
  if (!risk) return;
  // The figure the invoice and the place-order line shares carry.
  const Decimal manual = snapshot.manualDiscountTotal();
  // A total of zero or less is no discount and leaves no event.
  if (manual > Decimal()) {
    std::optional<double> value;
    if (snapshot.manualDiscountValue) value = snapshot.manualDiscountValue->toDouble();
    risk->manualDiscount(snapshot.discountApproverId, snapshot.manualDiscountMode, orderId,
                         snapshot.manualDiscountReason, value, placementAmount(manual));
  }
  for (const auto& line : snapshot.products) {
    if (!line.priceOverride) continue;
    const Decimal newPrice = *line.priceOverride;
    // A catalog price that is missing or can't be parsed falls back to the new price. An override
    // to 8.50 without a catalog price is then recorded as 8.50 to 8.50, so the event stays but
    // shows no difference.
    const Decimal oldPrice = Decimal::parse(line.catalogUnitPrice.value_or(QString())).value_or(newPrice);
    risk->priceOverride(snapshot.discountApproverId, line.name, orderId, line.productId,
                        line.priceReason, newPrice.toDouble(), oldPrice.toDouble());
  }
}

}  // namespace vel
