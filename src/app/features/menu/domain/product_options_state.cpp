/*
 * Keeps the choices for one product while the cashier changes them, and derives price, blocking
 * reason and result from them on each call. The constructor preselects what it can, then lays the
 * choices of an earlier line over that. Weight can come from a nudge, typed text, an amount of
 * money or a scale, and each path updates the number, its text and the scale flags together.
 * block() names the first thing that stands in the way, and confirm() gives a result only when
 * canConfirm() allows it.
 */
#include "features/menu/domain/product_options_state.h"

#include <algorithm>
#include <cmath>

#include "core/i18n/app_i18n.h"
#include "features/menu/data/models/size_chart_hints.h"
#include "features/menu/domain/variant_picker_logic.h"
#include "features/menu/domain/weight_helpers.h"
#include "features/menu/domain/weight_units.h"

namespace vel {
namespace {

// Variants give an axis as plain text, while size_ and color_ use none for "not chosen"; an empty
// axis must become none.
std::optional<QString> optionsNonEmpty(const QString& text) {
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A missing price and one that does not parse both count as 0.
Decimal optionsPriceText(const std::optional<QString>& text) {
  return Decimal::parse(text.value_or(QStringLiteral("0"))).value_or(Decimal());
}

Decimal optionsKg(double kg) { return Decimal::fromDouble(kg).value_or(Decimal()); }

}  // namespace

// The line's weight is not carried over, so a weighed product opens at the live scale weight or at
// one step.
ProductOptionsInitial ProductOptionsInitial::fromLine(const SelectOrderProductModel& line) {
  ProductOptionsInitial initial;
  initial.variantId = line.variantId;
  initial.sellUnitId = line.sellUnitId;
  initial.addonIds = line.optionIds;
  initial.quantity = line.quantity;
  initial.note = line.note;
  return initial;
}

ProductOptionsState::ProductOptionsState(ProductOptionsSetup setup)
    : setup_(std::move(setup)), variants_(setup_.product.activeVariants()) {
  // Size comes before color because the colors on offer depend on size_. With S/red sold out and
  // S/blue and M/red in stock, the first variant in stock gives size S, and the first one in stock
  // within S gives blue.
  if (hasVariants()) {
    const QStringList sizes = VariantPickerLogic::sizes(variants_);
    if (sizes.size() == 1) {
      size_ = sizes.front();
    } else if (sizes.size() > 1) {
      // Stays on the first variant when all are sold out, so a size is still shown and block() can
      // report the stock.
      const ProductVariant* first = &variants_.front();
      for (const ProductVariant& v : variants_)
        if (!VariantPickerLogic::isOutOfStock(v)) {
          first = &v;
          break;
        }
      size_ = optionsNonEmpty(first->axisSize());
    }
    const QStringList colors = VariantPickerLogic::colorsForSize(variants_, size_);
    if (colors.size() == 1) {
      color_ = colors.front();
    } else if (colors.size() > 1) {
      const ProductVariant* first = &variants_.front();
      // With no size chosen this is empty and matches the variants that have no size axis.
      const QString wanted = size_.value_or(QString());
      for (const ProductVariant& v : variants_)
        if (v.axisSize() == wanted && !VariantPickerLogic::isOutOfStock(v)) {
          first = &v;
          break;
        }
      color_ = optionsNonEmpty(first->axisColor());
    }
  }
  if (sellsByWeight()) {
    const double live = setup_.liveScaleWeightKg.value_or(0);
    // A positive live weight is taken as already stable, so the choice does not open in the
    // settling state.
    if (live > 0) {
      weightKg_ = WeightEntryLogic::snap(step(), live);
      scaleStable_ = true;
    } else {
      // One step, not 0: the cashier nudges from there.
      weightKg_ = WeightEntryLogic::snap(step(), step());
    }
    recentWeights_ = RecentWeights::decode(setup_.recentWeightTexts);
  }
  weightText_ = formatWeight(weightKg_);
  for (const ProductAddonGroup& g : addonGroups()) picked_.insert(g.id, {});
  // Must come last: it overrides the preselected size and color and the empty addon lists set
  // above.
  applyInitial();
}

void ProductOptionsState::applyInitial() {
  if (!setup_.initial) return;
  const ProductOptionsInitial& initial = *setup_.initial;
  // A quantity of 0 or less would price the line at nothing or below, so it becomes 1.
  qty_ = initial.quantity > 0 ? initial.quantity : 1;
  note_ = initial.note;
  if (initial.variantId && hasVariants()) {
    for (const ProductVariant& v : variants_) {
      // A variant that is no longer active is not found here, and the preselection stays. A
      // sold-out one is restored, and block() then reports it.
      if (v.id.value_or(QString()) != *initial.variantId) continue;
      size_ = optionsNonEmpty(v.axisSize());
      color_ = optionsNonEmpty(v.axisColor());
      break;
    }
  }
  if (initial.sellUnitId)
    for (const ProductSellUnit& u : activeSellUnits())
      if (u.id == *initial.sellUnitId) {
        sellUnit_ = u;
        break;
      }
  if (!initial.addonIds.isEmpty())
    for (const ProductAddonGroup& g : addonGroups()) {
      std::vector<ProductAddonOption> picks;
      // Walks the group's options, not the saved ids, so picks follow the group's order and ids no
      // longer offered drop out.
      for (const ProductAddonOption& o : g.options)
        if (initial.addonIds.contains(o.id)) picks.push_back(o);
      picked_[g.id] = picks;
    }
}

// ---- Derived ----

QStringList ProductOptionsState::sizes() const { return VariantPickerLogic::sizes(variants_); }

QStringList ProductOptionsState::colors() const { return VariantPickerLogic::colorsForSize(variants_, size_); }

bool ProductOptionsState::isColorDisabled(const QString& color) const {
  return VariantPickerLogic::isColorDisabledForSize(variants_, color, size_);
}

std::vector<ProductSellUnit> ProductOptionsState::activeSellUnits() const {
  std::vector<ProductSellUnit> out;
  for (const ProductSellUnit& u : setup_.product.lists.get().sellUnits)
    if (u.active) out.push_back(u);
  return out;
}

// The product's own setting wins, and the profile counts only when that is missing or empty.
// Anything but the exact text "weight" means sold by piece.
bool ProductOptionsState::sellsByWeight() const {
  const QString own = setup_.product.weighing.get().sellBy.value_or(QString());
  return (own.isEmpty() ? setup_.profile.sellBy : own) == QStringLiteral("weight");
}

double ProductOptionsState::step() const { return MoneyToWeight::sheetStep(setup_.profile); }

// Counts the digits after the point in the number's text: "0.05" gives 2, "1" gives 0.
int ProductOptionsState::decimalsOf(double x) {
  const QString t = weightNumberText(x);
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  return dot < 0 ? 0 : int(t.size() - dot - 1);
}

// Uses as many decimals as the step, so with a step of 0.05 a weight of 1 reads "1.00".
QString ProductOptionsState::formatWeight(double kg) const {
  return QString::number(kg, 'f', decimalsOf(step()));
}

QString ProductOptionsState::unit() const {
  const QString own = setup_.product.weighing.get().priceUnit.value_or(QString());
  if (!own.isEmpty()) return own;
  const QString profileUnit = setup_.profile.defaultUnit.value_or(QString());
  return profileUnit.isEmpty() ? QStringLiteral("kg") : profileUnit;
}

QString ProductOptionsState::recentWeightsKeyFor(const Products& product, const QString& title) {
  return RecentWeights::preferenceKey(product.id.value_or(QString()), title);
}

// Limits the minimum to the options that exist, or the group could never be satisfied: a minimum
// of 3 with 2 options asks for 2, and an empty group asks for none.
qint64 ProductOptionsState::groupMin(const ProductAddonGroup& g) {
  if (g.min < 1) return 0;
  return std::min<qint64>(g.min, qint64(g.options.size()));
}

// Raises the maximum to at least 1 and to the minimum, then cuts it to the option count. A maximum
// of 0 with minimum 2 and 5 options gives 2; a maximum of 9 with 4 options gives 4.
qint64 ProductOptionsState::groupMax(const ProductAddonGroup& g) {
  const qint64 m = std::max({g.max, qint64(1), groupMin(g)});
  const qint64 n = qint64(g.options.size());
  return n >= 1 && m > n ? n : m;
}

qint64 ProductOptionsState::pickedIn(const ProductAddonGroup& g) const {
  const auto it = picked_.constFind(g.id);
  return it == picked_.cend() ? 0 : qint64(it->size());
}

bool ProductOptionsState::groupSatisfied(const ProductAddonGroup& g) const {
  return g.min < 1 || pickedIn(g) >= groupMin(g);
}

bool ProductOptionsState::isPicked(const ProductAddonGroup& g, const QString& optionId) const {
  const auto it = picked_.constFind(g.id);
  if (it == picked_.cend()) return false;
  return std::any_of(it->begin(), it->end(), [&](const ProductAddonOption& o) { return o.id == optionId; });
}

const ProductAddonGroup* ProductOptionsState::firstUnmetGroup() const {
  for (const ProductAddonGroup& g : addonGroups())
    if (g.min >= 1 && pickedIn(g) < groupMin(g)) return &g;
  return nullptr;
}

// A single variant is taken whatever size_ and color_ hold; the match on both axes matters only
// from two variants on.
std::optional<ProductVariant> ProductOptionsState::matchedVariant() const {
  if (variants_.size() >= 2) return VariantPickerLogic::match(variants_, color_, size_);
  if (variants_.size() == 1) return variants_.front();
  return std::nullopt;
}

// A sell unit's price replaces the variant's and the product's. The product price is used only
// when the matched variant has no price text; a text that does not parse gives 0.
Decimal ProductOptionsState::baseUnitPrice() const {
  if (sellUnit_) return sellUnit_->price;
  if (const std::optional<ProductVariant> v = matchedVariant())
    if (const std::optional<QString> text = VariantPickerLogic::priceOf(*v))
      return Decimal::parse(*text).value_or(Decimal());
  return optionsPriceText(setup_.product.price);
}

Decimal ProductOptionsState::addonsDelta() const {
  Decimal sum;
  // QHash and QMap alike return an empty list for a group without an entry, so such a group adds
  // nothing.
  for (const ProductAddonGroup& g : addonGroups())
    for (const ProductAddonOption& o : picked_.value(g.id)) sum += o.priceDelta;
  return sum;
}

Decimal ProductOptionsState::lineTotal() const {
  const Decimal unit = baseUnitPrice() + addonsDelta();
  if (!sellsByWeight()) return unit * Decimal(qty_);
  const Decimal weight = weightInPriceUnit(weightKg_);
  if (unit > Decimal() && weight > Decimal()) return unit * weight * Decimal(qty_);
  return Decimal();
}

// Rounds with the decimals of the step; a failed conversion gives 0, which lineTotal and
// priceOfWeight turn into a price of 0.
Decimal ProductOptionsState::weightInPriceUnit(double kg) const {
  const QString priced = WeightUnits::unitOf(setup_.product.weighing.get().priceUnit, setup_.profile);
  return WeightUnits::inPriceUnit(optionsKg(kg), priced, WeightUnits::stepDecimals(step())).value_or(Decimal());
}

// Compares within a tolerance, since two doubles for the same weight may differ in their last
// digits.
bool ProductOptionsState::weighs(double kg) const { return std::abs(kg - weightKg_) <= RecentWeights::kSameWeight; }

// Base price only, without addons or quantity, so it can differ from lineTotal for the same
// weight.
Decimal ProductOptionsState::priceOfWeight(double kg) const {
  const Decimal unit = baseUnitPrice();
  const Decimal weight = weightInPriceUnit(kg);
  return unit > Decimal() && weight > Decimal() ? unit * weight : Decimal();
}

// The order decides which reason is shown when several apply: variant, then weight, then addon
// groups. A missing size or color is tested before the match, so that it is not reported as sold
// out.
OptionsBlock ProductOptionsState::block() const {
  if (hasVariants()) {
    if (!sizes().isEmpty() && !size_) return OptionsBlock::needSize;
    if (!colors().isEmpty() && !color_) return OptionsBlock::needColor;
    const std::optional<ProductVariant> v = matchedVariant();
    // A combination that matches no variant is reported the same way as one without stock.
    if (!v || VariantPickerLogic::isOutOfStock(*v)) return OptionsBlock::variantSoldOut;
  }
  if (sellsByWeight()) {
    if (scaleSettling_) return OptionsBlock::scaleSettling;
    // Written as a negation so that a weight that is not a number is refused too.
    if (!(weightKg_ > 0)) return OptionsBlock::needWeight;
  }
  if (firstUnmetGroup()) return OptionsBlock::missingGroup;
  return OptionsBlock::none;
}

QString ProductOptionsState::groupName(const ProductAddonGroup& g, bool arabic) {
  const QString ar = g.nameAr.value_or(QString());
  const QString en = g.nameEn.value_or(QString());
  return (arabic ? (ar.isEmpty() ? en : ar) : (en.isEmpty() ? ar : en)).trimmed();
}

std::optional<QString> ProductOptionsState::blockReason(bool arabic) const {
  switch (block()) {
    case OptionsBlock::none: return std::nullopt;
    case OptionsBlock::needSize: return translate(QStringLiteral("posOrders.needSize"));
    case OptionsBlock::needColor: return translate(QStringLiteral("posOrders.needColor"));
    case OptionsBlock::variantSoldOut: return translate(QStringLiteral("posOrders.variantSoldOut"));
    case OptionsBlock::scaleSettling: return translate(QStringLiteral("posOrders.scaleSettling"));
    case OptionsBlock::needWeight: return translate(QStringLiteral("posOrders.needWeight"));
    case OptionsBlock::missingGroup: {
      // The pointer is not null here: block() returns missingGroup only when firstUnmetGroup()
      // finds a group, and nothing changes in between.
      QString name = groupName(*firstUnmetGroup(), arabic);
      if (name.isEmpty()) name = translate(QStringLiteral("(required)"));
      return translateNamed(QStringLiteral("posOrders.missing"), {{QStringLiteral("name"), name}});
    }
  }
  return std::nullopt;
}

std::optional<QString> ProductOptionsState::sizeHintFor(const QString& size) const {
  if (!setup_.profile.hasSizeSystemHints()) return std::nullopt;
  const nlohmann::ordered_json* charts = setup_.sizeCharts ? &*setup_.sizeCharts : nullptr;
  // The size system is dereferenced only after hasSizeSystemHints() has passed; charts may be null
  // when the setup has none.
  const std::optional<QString> hint = SizeChartHints::hintFor(*setup_.profile.defaultSizeSystem, charts, size);
  if (!hint) return std::nullopt;
  return translate(QStringLiteral("approx.")) + QLatin1Char(' ') + *hint;
}

// ---- Operations ----

const ProductAddonGroup* ProductOptionsState::groupById(const QString& id) const {
  for (const ProductAddonGroup& g : addonGroups())
    if (g.id == id) return &g;
  return nullptr;
}

// Returns true only when a full multi-choice group refuses another option. With a maximum of 2 and
// two picked, a third tap leaves the list as it is, records the group in maxHitGroupId_ and
// returns true; an unknown id returns false.
bool ProductOptionsState::toggleAddon(const QString& groupId, const QString& optionId) {
  const ProductAddonGroup* g = groupById(groupId);
  if (!g) return false;
  const auto option = std::find_if(g->options.begin(), g->options.end(),
                                   [&](const ProductAddonOption& o) { return o.id == optionId; });
  if (option == g->options.end()) return false;
  // Works on a copy, which is put back into picked_ below once the tap is settled.
  std::vector<ProductAddonOption> list = picked_.value(g->id);
  const bool already =
      std::any_of(list.begin(), list.end(), [&](const ProductAddonOption& o) { return o.id == optionId; });
  bool hitMax = false;
  if (isMultiChoice(*g)) {
    if (already) {
      std::erase_if(list, [&](const ProductAddonOption& o) { return o.id == optionId; });
      maxHitGroupId_.reset();
    } else if (qint64(list.size()) < groupMax(*g)) {
      list.push_back(*option);
      maxHitGroupId_.reset();
    } else {
      maxHitGroupId_ = g->id;
      hitMax = true;
    }
  } else {
    // A tap on the picked option unpicks it, in a required group too.
    list = already ? std::vector<ProductAddonOption>{} : std::vector<ProductAddonOption>{*option};
    maxHitGroupId_.reset();
  }
  picked_[g->id] = list;
  // Ends the highlight set by explainBlocked as soon as this group has enough picks.
  if (groupSatisfied(*g) && flashGroupId_ == g->id) flashGroupId_.reset();
  return hitMax;
}

void ProductOptionsState::chooseSize(const QString& size) {
  size_ = size;
  const QStringList colors = VariantPickerLogic::colorsForSize(variants_, size_);
  // Keeps the color when the new size offers it, else takes the only color there is. Otherwise the
  // color is cleared, and block() asks for it if the size has colors.
  if (!color_ || !colors.contains(*color_)) color_ = colors.size() == 1 ? std::optional<QString>(colors.front()) : std::nullopt;
}

void ProductOptionsState::chooseColor(const QString& color) {
  if (!colors().contains(color) || isColorDisabled(color)) return;
  color_ = color;
}

// An id that is unknown or inactive leaves the current sell unit as it is.
void ProductOptionsState::chooseSellUnit(const QString& id) {
  for (const ProductSellUnit& u : activeSellUnits())
    if (u.id == id) {
      sellUnit_ = u;
      return;
    }
}

// A manual weight takes over from the scale: both flags are cleared, so a reading that was still
// settling no longer blocks the line.
void ProductOptionsState::setWeight(double kg) {
  const double w = WeightEntryLogic::snap(step(), kg);
  scaleStable_ = false;
  scaleSettling_ = false;
  typedGrams_.reset();
  weightKg_ = w;
  weightText_ = formatWeight(w);
}

void ProductOptionsState::onSmartWeightInput(const QString& text) {
  const SmartWeightInput parsed = SmartWeightInput::parse(text);
  scaleStable_ = false;
  scaleSettling_ = false;
  // Not snapped to the step, and the text stays as typed, so half-finished input is not rewritten
  // under the cashier. submitWeightText does the snapping.
  weightKg_ = parsed.kilograms;
  typedGrams_ = parsed.grams;
  weightText_ = text;
}

void ProductOptionsState::submitWeightText() { setWeight(SmartWeightInput::parse(weightText_).kilograms); }

void ProductOptionsState::onAmountInput(const QString& text) {
  amountText_ = text;
  // Text that does not parse counts as an amount of 0.
  const double amount = Decimal::parse(text).value_or(Decimal()).toDouble();
  // The price of one kilogram, whatever unit the product is priced in.
  const double perKgPrice =
      baseUnitPrice().toDouble() * WeightUnits::perKg(WeightUnits::unitOf(setup_.product.weighing.get().priceUnit, setup_.profile));
  // Uses the base price without addons. A price of 0.02 per gram, with perKg giving 1000, enters
  // as 20 per kilogram.
  const double w = MoneyToWeight::weightFor(amount, step(), perKgPrice);
  scaleStable_ = false;
  scaleSettling_ = false;
  typedGrams_.reset();
  weightKg_ = w;
  weightText_ = formatWeight(w);
}

void ProductOptionsState::onScaleReading(double kg, bool stable) {
  // While the weight is set by amount, scale readings must not overwrite it.
  if (byAmount_) return;
  scaleStable_ = stable;
  // Only a positive moving weight counts as settling and blocks with scaleSettling; an unstable
  // reading of 0 or less does not.
  scaleSettling_ = !stable && kg > 0;
  weightKg_ = WeightEntryLogic::snap(step(), kg);
  weightText_ = formatWeight(weightKg_);
  typedGrams_.reset();
}

// Covers addon groups only and gives none for the other blocks. The highlight stays until
// toggleAddon satisfies the group.
std::optional<QString> ProductOptionsState::explainBlocked() {
  const ProductAddonGroup* g = firstUnmetGroup();
  if (!g) return std::nullopt;
  flashGroupId_ = g->id;
  return g->id;
}

std::optional<ProductOptionsResult> ProductOptionsState::confirm() const {
  if (!canConfirm()) return std::nullopt;
  ProductOptionsResult result;
  result.variant = matchedVariant();
  // Stays in kilograms; buildOptionsCartLine converts it to the price unit.
  if (sellsByWeight()) result.weightKg = optionsKg(weightKg_);
  result.sellUnit = sellUnit_;
  // Addons come out in group order, and within a group in the order they are held in picked_.
  for (const ProductAddonGroup& g : addonGroups())
    for (const ProductAddonOption& o : picked_.value(g.id)) result.addons.push_back(o);
  result.quantity = qty_;
  result.note = note_.trimmed();
  return result;
}

// Gives none when there is no weight worth remembering. The list held here stays as it was; the
// caller gets the encoded new one to store.
std::optional<QStringList> ProductOptionsState::recentWeightsToStore() const {
  if (!sellsByWeight() || !(weightKg_ > 0)) return std::nullopt;
  return RecentWeights::encode(RecentWeights::push(recentWeights_, weightKg_));
}

}  // namespace vel
