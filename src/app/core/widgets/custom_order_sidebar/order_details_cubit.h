#pragma once
// The live cart, provided above every screen. Small form: an empty cart on
// the process-wide offers repository, holding the draft as JSON with the few
// operations the employee switch needs; pricing arrives with the cart.
#include <nlohmann/json.hpp>

#include "core/state/cubit.h"
#include "core/widgets/custom_order_sidebar/offers_source.h"

namespace vel {

struct OrderDetailsState {
  int lineCount = 0;
  // The cart draft: "lines", "order_id" (a server order it continues),
  // "client_order_id", "order_type", "notes", "table_qr_code", ...
  nlohmann::ordered_json draft = nlohmann::ordered_json::object();
  nlohmann::ordered_json customer;  // null when none is attached
  double couponDiscount = 0;
  QString kitchenNote;
  bool operator==(const OrderDetailsState&) const = default;
};

class OrderDetailsCubit : public Cubit<OrderDetailsState> {
  Q_OBJECT
  Q_PROPERTY(int lineCount READ lineCount NOTIFY stateChanged)

 public:
  explicit OrderDetailsCubit(OffersSource& offers, QObject* parent = nullptr)
      : Cubit(OrderDetailsState{}, parent), offers_(&offers) {}
  int lineCount() const { return state().lineCount; }
  OffersSource& offers() const { return *offers_; }

  // Replaces the cart as it stands (used where a whole cart is loaded).
  void setCart(nlohmann::ordered_json draft, nlohmann::ordered_json customer = {}, double couponDiscount = 0,
               QString kitchenNote = {});
  // The kitchen-note field, trimmed and not empty, becomes the order note.
  void flushKitchenNotesForSubmit();
  // Clears customer, notes, table and fields, then every line.
  void resetAfterOrderCompleted();
  // False and no change when the cart has lines or the draft has none.
  bool restoreParkedCart(const nlohmann::ordered_json& draft, const nlohmann::ordered_json& customer,
                         double couponDiscount);

 private:
  static int linesIn(const nlohmann::ordered_json& draft);
  OffersSource* offers_;
};

}  // namespace vel
