#pragma once
// One line of the till's cart: a product (or a variant, sell unit, weighed
// amount or server line of it) with its quantity, prices as text, add-on
// choices, note and per-line adjustments; its wire form inside the
// place-order, offers and offline bodies; and the merge key that decides
// whether adding a product grows an existing line or opens a new one.
//
// Identity: every line has a number of its own, which makes weighed,
// overridden, prescription and unidentified server lines unique in the merge
// key and lets other subsystems keep per-line state keyed by it. A C++ copy
// or move is the same line (the cart's state is copied whole on every
// change), so it keeps the number; copy() makes a new line with a new one.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

class SelectOrderProductModel {
 public:
  QString productId;  // may be empty for a server line without a product
  QString name;
  QString price;       // line total, decimal text
  QString image;
  qint64 quantity = 1;
  QString note;
  QStringList addonLabels;
  QString addonsPrefix;  // heading before the add-on labels in the note
  QString initialPrice;  // unit price with add-ons (the override while one is set)
  bool isServerLine = false;
  std::optional<QString> serverItemId;
  std::optional<QString> variantId;
  std::optional<QString> variantSku;
  std::optional<QString> variantSize;
  std::optional<QString> variantColor;
  std::optional<Decimal> weight;  // in weightUnit
  std::optional<QString> weightUnit;
  std::optional<QString> sellUnitId;
  std::optional<QString> sellUnitName;
  std::optional<Decimal> sellUnitFactor;
  QStringList optionIds;
  Decimal manualDiscount;  // money
  std::optional<QString> discountReason;
  std::optional<Decimal> priceOverride;  // unit price set by hand
  std::optional<QString> priceReason;
  std::optional<QString> catalogUnitPrice;  // remembered while overridden
  std::optional<qint64> course;             // 1..9 when valid
  std::optional<QString> productBatchId;
  std::optional<nlohmann::ordered_json> rx;  // prescription record (object)
  // Kept off the kitchen's paper by the placement that copied this line: an
  // unticked line the back end holds. The copy has no tick of its own.
  bool offKitchenTicket = false;

  SelectOrderProductModel() : identity_(nextIdentity()) {}

  quint64 identity() const { return identity_; }
  // A new line with the same fields and a new identity.
  SelectOrderProductModel copy() const;

  // The wire form; `offline` adds the captured catalog unit price.
  // Amounts the till computed (the manual discount share, a price override)
  // are written at `decimals`, the store currency's places.
  nlohmann::ordered_json toJson(bool offline = false, int decimals = 2) const;
  // The note as the back end receives it: add-on labels, then the note.
  QString wireNote() const;
  // Equal keys merge: same product, variant, sell unit, batch, option set
  // and trimmed note, and none of weight, override, server line or rx.
  QString lineKey() const;

  bool operator==(const SelectOrderProductModel&) const = default;

 private:
  static quint64 nextIdentity();
  quint64 identity_;
};

}  // namespace vel
