#pragma once
// How the fake back end prices an order it takes, as a back end does: from
// its own catalog and the store's tax rules, never from an amount the body
// names (the till sends none). Place-order and the offline batch upload both
// price through it.
//
// A line: the seed product's "price", else its variant's own "price" (an
// empty one is the product's), else its sell unit's "price"; plus each
// chosen option's "price_delta" (options found by id in "option_groups");
// "price_override" replaces that unit price, and an offline sale's
// "captured_unit_price" (the price the till sold at, add-ons included) is
// kept in place of today's catalog. The line costs unit x "quantity" x
// "weight" (the weight comes in the product's price unit), less its
// "manual_discount" share (never more than the line).
//
// The order: the lines' sum, less the discounts, then the branch's service
// charge ("service_charge_pct" of the seed branch) and tax by the seed's
// "tax_rules" as the till reckons them: the branch's own VAT rule, else the
// latest store-wide one, else the store's "vat" fraction; extra taxes per
// type, a branch rule before a store-wide one; prices exclusive of tax unless
// the branch has "vat_inclusive_pricing". Every step is rounded half away
// from zero at the store currency's decimals, in exact micro-units; a
// delivery order adds its "delivery_fee" untaxed.
//
// An order placed with the offers the till applied ("apply_offers": true) is
// priced by the offers answer the back end gave the till (the seed's
// "offers"."evaluate", offers_routes.h) when that answer took something off:
// its "total" and "tax" less the lines' manual discount, capped at what the
// offers left, with its service charge and tax, as the till takes it off;
// its "discount" is the offers' "discount_total" and the manual discount.
// Coupons are not priced here.
//
// A line whose product, variant, sell unit or option the catalog does not
// hold, or whose quantity or weight is no positive number, refuses the whole
// order. A seed without "products" has no catalog: its lines cost 0.
#include <nlohmann/json.hpp>

#include <string>

namespace vtest {

struct OrderPricing {
  // Empty when the order is priced; else the refusal's code
  // ("unknown_product", "unknown_variant", "unknown_sell_unit",
  // "unknown_option", "invalid_quantity", "invalid_weight") and message.
  std::string refusal;
  std::string message;
  // One per object of the body's "products", in order, without ids: the
  // unit "price", "discount", "total_price" and "sub_total" (before the
  // discount), the product's names, the weight and its unit, the sell unit,
  // the variant id and the variant sold ("variant": its id, size and colour)
  // and the options with their "price_delta".
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  // "sub_total", "discount", "tax_rate", "tax_amount", "tax_lines",
  // "total_price", amounts as text at the currency's decimals.
  nlohmann::ordered_json totals = nlohmann::ordered_json::object();

  bool priced() const { return refusal.empty(); }
};

// Prices `body` (a place-order or offline sale body) for the branch
// `branchId` (empty: store-wide rules only) against `seed`, which is only
// read.
OrderPricing priceOrder(const nlohmann::ordered_json& seed, const nlohmann::ordered_json& body,
                        const std::string& branchId);

}  // namespace vtest
