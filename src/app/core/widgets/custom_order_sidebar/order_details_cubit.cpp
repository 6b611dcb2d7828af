#include "core/widgets/custom_order_sidebar/order_details_cubit.h"

namespace vel {

using Json = nlohmann::ordered_json;

int OrderDetailsCubit::linesIn(const Json& draft)
{
  if (!draft.is_object()) return 0;
  const auto it = draft.find("lines");
  return it != draft.end() && it->is_array() ? int(it->size()) : 0;
}

void OrderDetailsCubit::setCart(Json draft, Json customer, double couponDiscount, QString kitchenNote)
{
  OrderDetailsState s;
  s.draft = draft.is_object() ? std::move(draft) : Json::object();
  s.lineCount = linesIn(s.draft);
  s.customer = std::move(customer);
  s.couponDiscount = couponDiscount;
  s.kitchenNote = std::move(kitchenNote);
  emitState(std::move(s));
}

void OrderDetailsCubit::flushKitchenNotesForSubmit()
{
  const QString note = state().kitchenNote.trimmed();
  if (note.isEmpty()) return;
  OrderDetailsState s = state();
  s.draft["notes"] = note.toStdString();
  emitState(std::move(s));
}

void OrderDetailsCubit::resetAfterOrderCompleted() { emitState(OrderDetailsState{}); }

bool OrderDetailsCubit::restoreParkedCart(const Json& draft, const Json& customer, double couponDiscount)
{
  if (state().lineCount > 0 || linesIn(draft) == 0) return false;
  OrderDetailsState s;
  s.draft = draft;
  s.draft.erase("order_id");
  s.draft.erase("client_order_id");
  if (s.draft.contains("notes") && s.draft["notes"].is_string())
    s.kitchenNote = QString::fromStdString(s.draft["notes"].get<std::string>());
  s.lineCount = linesIn(s.draft);
  s.couponDiscount = couponDiscount;
  const bool hasCustomer = customer.is_object() && customer.contains("id") && !customer["id"].is_null() &&
                           !(customer["id"].is_string() && customer["id"].get<std::string>().empty());
  s.customer = hasCustomer ? customer : Json();
  emitState(std::move(s));
  return true;
}

}  // namespace vel
