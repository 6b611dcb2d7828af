// Server orders and the records nested in them (lines, their chosen options
// and product snapshots, customers, payments, card payments, tax and discount
// lines), the store's customers and the paging parts of list answers and the decimal amounts in them: reading
// must never throw or crash, what a record writes must read back to a record
// that writes the same text, and a decimal must read back from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "core/catalog/product_model.h"
#include "core/models/card_payment.h"
#include "core/models/page_links.h"
#include "core/money/decimal.h"
#include "core/tax/tax_line.h"
#include "features/orders/data/models/customer_model.h"
#include "features/orders/data/models/order_records.h"
#include "features/orders/data/models/orders_record.h"
#include "features/sale/offer_receipt_line.h"

namespace {

using Json = nlohmann::ordered_json;

template <class Record>
void writesStably(const Json& input)
{
  const Json once = Record::fromJson(input).toJson();
  const Json twice = Record::fromJson(once).toJson();
  if (once.dump() != twice.dump()) std::abort();
}

void decimalText(std::string_view text)
{
  const auto d = vel::Decimal::parse(text);
  if (!d) return;
  const auto back = vel::Decimal::parse(d->toStdString());
  if (!back || !(*back == *d)) std::abort();
  if (!(vel::Decimal::parse(d->toFixed(6).toStdString()) == d)) std::abort();
  try {
    const vel::Decimal sum = *d + *d;
    if (!(sum - *d == *d)) std::abort();
    (void)(*d * *d);
    if (!d->isZero()) (void)(vel::Decimal(1) / *d);
  } catch (const std::overflow_error&) {
  }
  (void)d->roundHalfAwayFromZero(2);
  (void)d->roundHalfEven(3);
  (void)d->toJson().dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  decimalText(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto j = Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  for (bool manual : {false, true}) {
    const Json once = vel::orders::Items::fromJson(j, manual).toJson();
    const vel::orders::Items back = vel::orders::Items::fromJson(once, manual);
    if (back.toJson().dump() != once.dump()) std::abort();
    (void)back.optionsLabel(manual);
  }
  for (bool manual : {false, true}) {
    const Json once = vel::Orders::fromJson(j, manual).toJson();
    if (vel::Orders::fromJson(once, manual).toJson().dump() != once.dump()) std::abort();
  }
  writesStably<vel::orders::ChosenOption>(j);
  writesStably<vel::CardPayment>(j);
  writesStably<vel::Customer>(j);
  writesStably<vel::Links>(j);
  writesStably<vel::Meta>(j);
  (void)vel::CustomerModel::fromJson(j);
  writesStably<vel::orders::Customer>(j);
  writesStably<vel::orders::Payment>(j);
  for (vel::modeljson::Forms form : {vel::Products::orderLineForm, vel::Products::placedLineForm}) {
    const Json once = vel::Products::fromJson(j, form).toJson(form);
    if (vel::Products::fromJson(once, form).toJson(form).dump() != once.dump()) std::abort();
  }
  for (const auto& t : vel::TaxLine::listFrom(j)) (void)t.toJson().dump();
  for (const auto& l : vel::OfferReceiptLine::fromDiscountLines(j)) (void)l.toServerJson().dump();
  if (j.is_string()) decimalText(j.get_ref<const std::string&>());
  return 0;
}
