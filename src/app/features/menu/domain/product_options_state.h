#pragma once
// Everything the product options sheet decides, without a view: the size
// and colour of a product with variants, its weight (typed, stepped, from a
// scale reading or worked out from money), the sell unit, the add-on picks
// under each group's minimum and maximum, the quantity and the note; the
// prices they give, the first reason that keeps the sheet from confirming,
// and the result of a confirm. The sheet's view model shows it; tests drive
// it directly.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/models/catalog_profile.h"
#include "core/money/decimal.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/options_cart_line.h"
#include "features/sale/cart_line.h"

namespace vel {

// The choices of a cart line being edited, to open the sheet with.
struct ProductOptionsInitial {
  std::optional<QString> variantId;
  std::optional<QString> sellUnitId;
  QStringList addonIds;
  qint64 quantity = 1;
  QString note;

  static ProductOptionsInitial fromLine(const SelectOrderProductModel& line);
  bool operator==(const ProductOptionsInitial&) const = default;
};

// What the sheet opens with.
struct ProductOptionsSetup {
  Products product;
  QString title;
  CatalogProfile profile;
  std::optional<ProductOptionsInitial> initial;
  std::optional<double> liveScaleWeightKg;
  // The stored recent weights of this product (read by the opener from the
  // preference under recentWeightsKey()).
  QStringList recentWeightTexts;
  // The store's size charts, for the size hints.
  std::optional<nlohmann::ordered_json> sizeCharts;
};

// The reasons that keep the sheet from confirming, in the order they are
// checked.
enum class OptionsBlock { none, needSize, needColor, variantSoldOut, scaleSettling, needWeight, missingGroup };

class ProductOptionsState {
 public:
  using Json = nlohmann::ordered_json;

  explicit ProductOptionsState(ProductOptionsSetup setup);

  // ---- Derived ----
  const Products& product() const { return setup_.product; }
  const CatalogProfile& profile() const { return setup_.profile; }
  const QString& title() const { return setup_.title; }
  bool editing() const { return setup_.initial.has_value(); }
  const std::vector<ProductVariant>& variants() const { return variants_; }
  // Two or more active variants; a single one is used without a choice.
  bool hasVariants() const { return variants_.size() >= 2; }
  QStringList sizes() const;
  QStringList colors() const;  // of the chosen size
  bool isColorDisabled(const QString& color) const;
  const std::vector<ProductAddonGroup>& addonGroups() const { return setup_.product.lists.get().optionGroups; }
  std::vector<ProductSellUnit> activeSellUnits() const;
  bool sellsByWeight() const;
  double step() const;
  // Digits after the point of the number's shortest text (a whole number
  // counts one: 1.0 gives 1; 0.005 gives 3).
  static int decimalsOf(double x);
  // With as many decimals as the step has (0.25 at 0.005 is "0.250").
  QString formatWeight(double kg) const;
  QString unit() const;
  QString recentWeightsKey() const { return recentWeightsKeyFor(setup_.product, setup_.title); }
  // The product id, or the title for a product without one.
  static QString recentWeightsKeyFor(const Products& product, const QString& title);

  static qint64 groupMin(const ProductAddonGroup& g);
  static qint64 groupMax(const ProductAddonGroup& g);
  static bool isMultiChoice(const ProductAddonGroup& g) { return groupMax(g) > 1; }
  static bool isRequired(const ProductAddonGroup& g) { return g.min >= 1; }
  qint64 pickedIn(const ProductAddonGroup& g) const;
  bool groupSatisfied(const ProductAddonGroup& g) const;
  bool isPicked(const ProductAddonGroup& g, const QString& optionId) const;
  const ProductAddonGroup* firstUnmetGroup() const;

  std::optional<ProductVariant> matchedVariant() const;
  Decimal baseUnitPrice() const;
  Decimal addonsDelta() const;
  Decimal lineTotal() const;
  // The price of a weight at the base unit price (0 unless both are above 0).
  Decimal priceOfWeight(double kg) const;
  // A weight in kilograms as the line is priced by it: in the price unit,
  // by the weight entry's rule.
  Decimal weightInPriceUnit(double kg) const;
  // The sheet's weight is this one (a chip shows selected).
  bool weighs(double kg) const;

  OptionsBlock block() const;
  // The text of the first block reason; none when the sheet may confirm.
  std::optional<QString> blockReason(bool arabic) const;
  bool canConfirm() const { return block() == OptionsBlock::none; }
  // "approx." and the hint for a size, when the profile has size systems.
  std::optional<QString> sizeHintFor(const QString& size) const;
  // A group's name in the interface's language, falling back to the other.
  static QString groupName(const ProductAddonGroup& g, bool arabic);

  // ---- Fields ----
  const std::optional<QString>& size() const { return size_; }
  const std::optional<QString>& color() const { return color_; }
  double weightKg() const { return weightKg_; }
  const std::optional<ProductSellUnit>& sellUnit() const { return sellUnit_; }
  qint64 quantity() const { return qty_; }
  const std::optional<QString>& flashGroupId() const { return flashGroupId_; }
  const std::optional<QString>& maxHitGroupId() const { return maxHitGroupId_; }
  const QString& note() const { return note_; }
  const QString& weightText() const { return weightText_; }
  const QString& amountText() const { return amountText_; }
  bool byAmount() const { return byAmount_; }
  std::optional<qint64> typedGrams() const { return typedGrams_; }
  bool scaleStable() const { return scaleStable_; }
  bool scaleSettling() const { return scaleSettling_; }
  const QList<double>& recentWeights() const { return recentWeights_; }

  // ---- Operations ----
  // True when the tap ran into a full group's maximum (the view ticks).
  bool toggleAddon(const QString& groupId, const QString& optionId);
  void chooseSize(const QString& size);
  // Only colours offered as enabled are taken.
  void chooseColor(const QString& color);
  void chooseBaseUnit() { sellUnit_.reset(); }
  void chooseSellUnit(const QString& id);
  void raiseQuantity() { ++qty_; }
  void lowerQuantity() { if (qty_ > 1) --qty_; }
  void setByAmount(bool byAmount) { byAmount_ = byAmount; }
  void setWeight(double kg);
  void onSmartWeightInput(const QString& text);
  void submitWeightText();
  void onAmountInput(const QString& text);
  void stepWeight(int direction) { setWeight(weightKg_ + direction * step()); }
  void nudgeWeight(double deltaKg) { setWeight(weightKg_ + deltaKg); }
  // A scale reading; ignored while the weight is entered as money.
  void onScaleReading(double kg, bool stable);
  void setNote(const QString& note) { note_ = note; }
  // The unmet group the confirm button points at (now outlined), if any.
  std::optional<QString> explainBlocked();
  // The result of a confirm; none while a reason blocks it.
  std::optional<ProductOptionsResult> confirm() const;
  // The recent weights to store after a confirm of a weighed product; none
  // when nothing is to be stored.
  std::optional<QStringList> recentWeightsToStore() const;

 private:
  void applyInitial();
  const ProductAddonGroup* groupById(const QString& id) const;

  ProductOptionsSetup setup_;
  std::vector<ProductVariant> variants_;
  std::optional<QString> size_;
  std::optional<QString> color_;
  double weightKg_ = 0;
  std::optional<ProductSellUnit> sellUnit_;
  qint64 qty_ = 1;
  QHash<QString, std::vector<ProductAddonOption>> picked_;
  std::optional<QString> flashGroupId_;
  std::optional<QString> maxHitGroupId_;
  QString note_;
  QString weightText_;
  QString amountText_;
  bool byAmount_ = false;
  std::optional<qint64> typedGrams_;
  bool scaleStable_ = false;
  bool scaleSettling_ = false;
  QList<double> recentWeights_;
};

}  // namespace vel
