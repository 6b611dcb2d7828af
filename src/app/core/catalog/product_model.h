#pragma once
// The one in-memory form of a sellable product: the menu, the cart, scans,
// the stop list, labels and the pharmacy checks all read it, and an order
// line embeds it as its product snapshot. Built from the back end's product
// map (menu pages, catalog feed, a single fetch, stored code-index bodies,
// order lines) or filled directly from the large catalog's rows.
//
// Holders share one record (std::shared_ptr) rather than copying it: live
// availability changes patch isAvailable and the stock block in place, and
// everyone sees them.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/catalog/category_model.h"
#include "core/models/field_table.h"
#include "core/models/optional_text.h"
#include "core/models/rare_fields.h"
#include "core/models/shared_text.h"
#include "core/money/decimal.h"

namespace vel {

class ProductKitchenRoutes;

// "stopped" and "sold_out_today" take a product off sale until resumed.
bool isHardStopStatus(const std::optional<QString>& stockStatus);

// One choice in an option group.
struct ProductAddonOption {
  QString id;
  std::optional<QString> nameAr;  // falls back to "name"
  std::optional<QString> nameEn;  // falls back to "name"
  Decimal priceDelta;             // 0 when missing or not a number

  static ProductAddonOption fromJson(const nlohmann::ordered_json& j);
  bool operator==(const ProductAddonOption&) const = default;
};

// An option group of a product. The options sheet turns min and max into
// the bounds it enforces; a min below 1 means optional.
struct ProductAddonGroup {
  QString id;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  qint64 min = 0;
  qint64 max = 1;
  std::vector<ProductAddonOption> options;

  static ProductAddonGroup fromJson(const nlohmann::ordered_json& j);
  bool operator==(const ProductAddonGroup&) const = default;
};

// A pack or unit the product is also sold in.
struct ProductSellUnit {
  QString id;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  Decimal factor = 1;  // base units per sell unit; never 0
  Decimal price;
  std::optional<QString> barcode;
  bool active = true;  // false only for the boolean false

  static ProductSellUnit fromJson(const nlohmann::ordered_json& j);
  bool operator==(const ProductSellUnit&) const = default;
};

// One variant of a product: a size and colour with their own SKU, barcode,
// price and stock. Read once with the product; the pickers, the options
// sheet, the scan and the cart line read its members.
struct ProductVariant {
  std::optional<QString> id;
  std::optional<QString> size;   // as sent; compared trimmed (axisSize)
  std::optional<QString> color;  // as sent; compared trimmed (axisColor)
  std::optional<QString> sku;
  std::optional<QString> barcode;
  std::optional<QString> price;  // the catalog's own digits, as text
  std::optional<Decimal> stock;  // a number or a numeric text; absent otherwise
  // The verdict of the first of "is_active", "active" and "status" that was
  // sent (written back as "is_active"); none sent means active.
  std::optional<bool> active;

  static ProductVariant fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;

  bool isActive() const { return active.value_or(true); }
  // The size and colour as the pickers compare them: trimmed, missing empty.
  QString axisSize() const { return size.value_or(QString()).trimmed(); }
  QString axisColor() const { return color.value_or(QString()).trimmed(); }
  // A stock at or below 0; a missing or unreadable stock is in stock.
  bool isOutOfStock() const { return stock && *stock <= Decimal(); }
  bool operator==(const ProductVariant&) const = default;
};

// One extra barcode of a product (a manufacturer's, a supplier's, ...).
struct ProductBarcode {
  nlohmann::ordered_json id;  // a number or a text: written back as sent
  std::optional<QString> barcode;
  std::optional<QString> kind;

  static ProductBarcode fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const ProductBarcode&) const = default;
};

// A product's stock as the back end counts it, and the state a stop or a
// sell-out put it in. Live availability changes patch it in place; a menu
// that counts no stock sends none of it.
struct ProductStock {
  std::optional<qint64> quantity;    // stock or servings left
  OptionalText availabilityStatus;   // "low", "out_of_stock", ...
  OptionalText stockStatus;          // manual state; see isHardStopStatus
  OptionalText resumeAt;
  bool operator==(const ProductStock&) const = default;
};

// How a weighed product is sold: "weight" in sellBy, the unit its price is
// for, and the reference a scale prints on its label.
struct ProductWeighing {
  OptionalText sellBy;
  OptionalText priceUnit;
  OptionalText scaleItemRef;
  bool operator==(const ProductWeighing&) const = default;
};

// A medicine's details, as a pharmacy shows them (each trimmed, absent when
// blank).
struct ProductPharmacyDetails {
  OptionalText strength;
  OptionalText dosageFormAr;
  OptionalText dosageFormEn;
  OptionalText packSize;
  bool operator==(const ProductPharmacyDetails&) const = default;
};

// The lists a product may carry: its variants, extra barcodes, packs,
// option groups and (an order line's) allergens. Most products of a menu
// carry none of them.
struct ProductLists {
  std::vector<ProductVariant> variants;
  std::vector<ProductBarcode> barcodes;
  std::vector<ProductSellUnit> sellUnits;
  std::vector<ProductAddonGroup> optionGroups;
  QStringList allergens;  // known allergen codes, in their fixed order (order lines only)
  bool operator==(const ProductLists&) const = default;
};

struct Products {
  // The forms a product is read and written in. The catalog's is stored (the
  // catalog cache, the code index); an order line's snapshot is what orders,
  // receipts, kitchen tickets and tables read back; the place-order answer's
  // line is the snapshot without the weighed-sale fields.
  static constexpr modeljson::Forms catalogForm = 1;
  static constexpr modeljson::Forms orderLineForm = 2;
  static constexpr modeljson::Forms placedLineForm = 4;

  OptionalText id;
  OptionalText name;
  OptionalText nameAr;
  OptionalText nameEn;
  OptionalText photo;
  OptionalText thumbUrl;
  SharedText imageFallback;
  std::optional<qint64> isRetail;
  OptionalText productCode;
  SharedText pricingMethod;
  // Kept as the text the back end sent ("12.50" stays, 12.0 becomes "12");
  // Decimal::parse reads it.
  OptionalText price;
  SharedText taxGroup;
  SharedText costCalculationMethod;
  SharedText cost;
  SharedText sellingUnit;
  SharedCategory category;
  std::optional<qint64> status;
  SharedText createdAt;
  SharedText updatedAt;
  RareFields<ProductStock> stock;
  OptionalText barcode;  // not trimmed
  // The flags side by side: each alone between two texts took 8 bytes.
  std::optional<bool> isAvailable;  // read as true unless refused
  std::optional<bool> requiresPrescription;
  std::optional<bool> isControlled;
  std::optional<bool> isDelivery;
  RareFields<ProductWeighing> weighing;
  RareFields<ProductPharmacyDetails> pharmacy;
  RareFields<ProductLists> lists;

  // Never fails: a member of the wrong kind gives its default (a non-object
  // "category" is read as absent with a warning). An order line's snapshot
  // reads only the members it writes. Read in the catalog's form on the UI
  // thread with `routes`, it also notes the product's kitchen route there;
  // reads on a worker thread do not.
  static Products fromJson(const nlohmann::ordered_json& j, modeljson::Forms form = catalogForm);
  static Products fromJson(const nlohmann::ordered_json& j, modeljson::Forms form, ProductKitchenRoutes* routes);
  // The catalog's stored form: no variants, sell units, option groups,
  // "is_delivery" or availability status (the code index adds the lists it
  // needs). An order line's snapshot: the names, codes, price and cost
  // texts, category, status and times, the weighed-sale fields when set and
  // the allergens when any.
  nlohmann::ordered_json toJson(modeljson::Forms form = catalogForm) const;

  bool sellsByWeight() const { return weighing.get().sellBy == QStringLiteral("weight"); }
  // The active variants, in catalog order.
  std::vector<ProductVariant> activeVariants() const;
  // The thumbnail when it is not blank, else the photo.
  std::optional<QString> tileImage() const;
  bool hasAddonGroups() const { return !lists.get().optionGroups.empty(); }
  bool hasSellUnits() const;
  // Strength, dosage form (in the interface's language first) and pack size
  // joined by " · "; none when all are blank.
  std::optional<QString> detailLine(bool arabic) const;

  bool operator==(const Products&) const = default;
};

}  // namespace vel
