#pragma once
// Placing the open cart exactly once. The placement holds the sale's
// idempotency key: a retry of an unchanged cart (after a lost answer, a
// time-out or a conflict while the first attempt still runs) sends the same
// key, so the back end answers it again instead of taking a second order;
// only a changed cart gets a new key. A success answer that cannot be read
// is never reported as a failed sale: the order is read back by its client
// order id. With resolveUnanswered, so is a sale whose answer never came (a
// lost answer, a time-out, a 5xx): read back first, then sent once more
// under the same key; only when the back end cannot be reached at all is
// it left to the caller (`unreachable`), to be queued offline under that
// same id.
//
// A manual card block's "captured_at" is written when the cashier presses
// pay, so it differs on every press: it is left out of the body signature,
// and a kept key sends the time of its first body, so a retry is the same
// body under the same key.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/errors/failures.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/place_order.h"
#include "features/orders/data/order_model_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class OrderRemoteDataSource;

struct PlacementResult {
  std::optional<Data> placed;
  // The placed order's object as the place-order answer sent it (none after
  // a read-back).
  std::optional<nlohmann::ordered_json> placedObject;
  FailurePtr failure;  // set when not placed
  // The back end may hold the sale: do not report it as failed, and try
  // again (the key is kept).
  bool outcomeUnknown = false;
  // The failure was a connection failure and neither the placement nor its
  // read-back reached the back end.
  bool unreachable = false;
  bool ok() const { return placed.has_value(); }
};

class OrderPlacement {
 public:
  struct Options {
    int conflictRetries = 3;        // same key, after a back-off
    qint64 conflictBackoffMs = 800;  // doubled on each retry
    std::function<QString()> newKey;  // a UUID v4 by default
    // Resolve a sale whose answer never came online (read back, then the
    // same key once more) before reporting it.
    bool resolveUnanswered = false;
  };

  OrderPlacement(std::shared_ptr<OrderModelRepo> repo, std::shared_ptr<OrderRemoteDataSource> orders);
  OrderPlacement(std::shared_ptr<OrderModelRepo> repo, std::shared_ptr<OrderRemoteDataSource> orders, Options options);

  // `draft`'s client order id is set to the key it was sent with. The draft
  // is serialised once: every attempt sends that body.
  QCoro::Task<PlacementResult> place(std::shared_ptr<SelectedOrderModel> draft,
                                     KitchenTickets kitchen = KitchenTickets::send);

  // The key the draft goes out under, without sending it: written into the
  // draft's client order id (a new key when the body changed). place()
  // does the same first.
  QString prepare(SelectedOrderModel& draft, KitchenTickets kitchen = KitchenTickets::send);

  const std::optional<QString>& key() const { return state_->key; }
  // After the cart was abandoned or replaced.
  void reset();

 private:
  struct State {
    std::optional<QString> key;
    std::optional<QString> lastSignature;
    // The card block's capture time the key was first sent with.
    std::optional<nlohmann::ordered_json> capturedAt;
  };
  struct ReadBack {
    std::optional<Data> found;
    bool reached = false;  // the orders list answered
  };
  static QCoro::Task<PlacementResult> run(std::shared_ptr<State> state, std::shared_ptr<OrderModelRepo> repo,
                                          std::shared_ptr<OrderRemoteDataSource> orders, Options options,
                                          std::shared_ptr<SelectedOrderModel> draft, KitchenTickets kitchen);
  static PlaceOrderRequest prepareRequest(State& state, const Options& options, SelectedOrderModel& draft,
                                          KitchenTickets kitchen);
  static QCoro::Task<ReadBack> readBack(std::shared_ptr<OrderRemoteDataSource> orders, QString key);

  std::shared_ptr<OrderModelRepo> repo_;
  std::shared_ptr<OrderRemoteDataSource> orders_;
  Options options_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vel
