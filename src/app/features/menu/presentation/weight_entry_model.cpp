/*
 * Holds one weight in kilograms and derives the text, the price and the chips' selection from it
 * in the product's unit. Steps, nudges, chips, amounts and submitted text all go through
 * setWeightKg, which snaps the weight, rewrites the field and announces the change. typeWeight and
 * onReading write the weight themselves: the first must leave the typed text alone, the second
 * must keep the scale's own stable flag. confirm and dismiss both end in finish, which lets only
 * the first answer through.
 */
#include "features/menu/presentation/weight_entry_model.h"

#include <cmath>

#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/scale/weight_unit_label.h"
#include "features/menu/domain/weight_helpers.h"
#include "features/menu/domain/weight_units.h"

namespace vel {
namespace {

ListModel<WeightChipRow>::Key weightChipKey() { return [](const WeightChipRow& r) { return r.key; }; }

std::vector<ListModel<WeightChipRow>::Role> weightChipRoles()
{
  return {{"label", [](const WeightChipRow& r) { return QVariant(r.label); }},
          {"priceLine", [](const WeightChipRow& r) { return QVariant(r.priceLine); }},
          {"selected", [](const WeightChipRow& r) { return QVariant(r.selected); }}};
}

}  // namespace

WeightEntryModel::WeightEntryModel(CacheHelper& prefs, WeightSheetInput input, ScaleService* scale, QObject* parent)
    : QObject(parent),
      prefs_(prefs),
      input_(std::move(input)),
      scale_(scale),
      quickRows_(weightChipKey(), weightChipRoles()),
      recentRows_(weightChipKey(), weightChipRoles())
{
  // The step comes first, because the decimals, the snapped weight and the weight's text below all
  // depend on it.
  step_ = MoneyToWeight::sheetStep(input_.profile);
  decimals_ = WeightUnits::stepDecimals(step_);
  unit_ = WeightUnits::unitOf(input_.priceUnit, input_.profile);
  if (input_.liveScaleWeightKg && *input_.liveScaleWeightKg > 0) {
    stable_ = true;
    weightKg_ = WeightEntryLogic::snap(step_, *input_.liveScaleWeightKg);
  } else {
    // Without a live weight above 0 the sheet starts from one step rather than from 0, which
    // canConfirm refuses.
    weightKg_ = WeightEntryLogic::snap(step_, step_);
  }
  weightText_ = formatWeight(weightInUnit());
  const QString id = input_.productId.value_or(QString());
  recentKey_ = RecentWeights::preferenceKey(id, input_.name);
  recent_ = RecentWeights::decode(prefs_.getDataStringList(recentKey_).value_or(QStringList()));
  // Both the store's profile and the scale's configuration must enable the scale. This is checked
  // once, so a later change does not reach a sheet already open.
  if (scale_ && input_.profile.scaleEnabled && scale_->config().enabled)
    connect(scale_, &ScaleService::readings, this, &WeightEntryModel::onReading);
  showChips();
}

double WeightEntryModel::weightInUnit() const { return WeightUnits::fromKg(weightKg_, unit_); }

QString WeightEntryModel::formatWeight(double inUnit) const { return formatFixed(inUnit, decimals_); }

QString WeightEntryModel::currencyLabelText() const { return currencyLabel(input_.currencyCode); }

QString WeightEntryModel::moneyText(double inUnit) const
{
  const int places = AppCurrency::decimalsForCode(input_.currencyCode);
  Decimal amount;
  const auto quantity = Decimal::fromDouble(inUnit);
  // The quantity is rounded to the step's decimals before multiplying, so the price fits the
  // weight as displayed: with 3 decimals and a unit price of 40, 0.1234 counts as 0.123 and costs
  // 4.92. Without a positive price and quantity the amount stays 0.
  if (input_.unitPrice > Decimal() && quantity && *quantity > Decimal())
    amount = input_.unitPrice * quantity->roundHalfAwayFromZero(decimals_);
  return amount.roundHalfAwayFromZero(places).toFixed(places) + QLatin1Char(' ') + currencyLabel(input_.currencyCode);
}

QString WeightEntryModel::unitLabel() const { return weightUnitLabel(unit_, I18n::instance().isArabic()); }

QString WeightEntryModel::unitPriceLine() const
{
  const int places = AppCurrency::decimalsForCode(input_.currencyCode);
  return input_.unitPrice.roundHalfAwayFromZero(places).toFixed(places) + QLatin1Char(' ') +
         currencyLabel(input_.currencyCode) + QStringLiteral(" / ") + unitLabel();
}

QString WeightEntryModel::estimatedPrice() const { return moneyText(weightInUnit()); }

QString WeightEntryModel::gramsHint() const
{
  // Only an entry parsed as grams has a hint: 250 with 3 decimals gives "250 g = 0.250 kg" in
  // English.
  if (!grams_ || amountMode_) return {};
  return translateNamed(QStringLiteral("{grams} g = {kg} kg"),
                        {{QStringLiteral("grams"), QString::number(*grams_)},
                         {QStringLiteral("kg"), formatFixed(weightKg_, decimals_)}});
}

void WeightEntryModel::showChips()
{
  const bool arabic = isArabicUi();
  const double here = weightInUnit();
  std::vector<WeightChipRow> quick;
  const std::vector<QuickWeightChip>& chips = quickWeightChips();
  for (int i = 0; i < int(chips.size()); ++i) {
    const QuickWeightChip& c = chips[size_t(i)];
    // Snapped here because pickQuick snaps too; compared unsnapped, a chip just picked might not
    // show as selected.
    const double inUnit = WeightUnits::fromKg(WeightEntryLogic::snap(step_, c.kg), unit_);
    quick.push_back({QString::number(i), QString::fromUtf8(arabic ? c.labelAr : c.labelEn), moneyText(inUnit),
                     std::abs(inUnit - here) < RecentWeights::kSameWeight});
  }
  quickRows_.replace(quick);
  std::vector<WeightChipRow> recent;
  for (qsizetype i = 0; i < recent_.size(); ++i) {
    const double inUnit = WeightUnits::fromKg(recent_[i], unit_);
    recent.push_back({QString::number(i), formatWeight(inUnit) + QLatin1Char(' ') + unitLabel(), moneyText(inUnit),
                      std::abs(inUnit - here) < RecentWeights::kSameWeight});
  }
  recentRows_.replace(recent);
}

void WeightEntryModel::setWeightKg(double kg)
{
  weightKg_ = WeightEntryLogic::snap(step_, kg);
  // A weight set by hand is not a scale reading, so the stable flag is dropped along with the
  // typed grams.
  stable_ = false;
  grams_.reset();
  weightText_ = formatWeight(weightInUnit());
  showChips();
  emit weightTextSet(weightText_);
  emit changed();
}

void WeightEntryModel::typeWeight(const QString& text)
{
  // The parsed weight is not snapped and weightTextSet is not emitted, so the field is not
  // rewritten under the cashier's typing. submitWeight parses the text again and does both.
  const SmartWeightInput in = SmartWeightInput::parse(text);
  stable_ = false;
  grams_ = in.grams;
  // A typed number is in the product's unit; grams are a mass of their own.
  weightKg_ = in.grams ? in.kilograms : WeightUnits::toKg(in.kilograms, unit_);
  weightText_ = text;
  showChips();
  emit changed();
}

void WeightEntryModel::submitWeight(const QString& text)
{
  const SmartWeightInput in = SmartWeightInput::parse(text);
  setWeightKg(in.grams ? in.kilograms : WeightUnits::toKg(in.kilograms, unit_));
}

void WeightEntryModel::typeAmount(const QString& text)
{
  amountText_ = text;
  bool ok = false;
  double amount = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(amount)) amount = 0;
  // An amount of 10 at a unit price of 40 makes 0.25 of the unit. A unit price of 0 makes 0
  // instead of dividing by zero.
  const double unitPrice = input_.unitPrice.toDouble();
  // amount / unit price is a quantity of the unit; the step is in kilograms.
  const double inUnit = amount > 0 && unitPrice > 0 ? amount / unitPrice : 0;
  setWeightKg(WeightUnits::toKg(inUnit, unit_));
}

// Any direction below 0 steps down; everything else, 0 included, steps up.
void WeightEntryModel::stepBy(int direction) { setWeightKg(weightKg_ + (direction < 0 ? -step_ : step_)); }

void WeightEntryModel::nudge(int index)
{
  const std::vector<double>& nudges = weightNudgesKg();
  if (index < 0 || index >= int(nudges.size())) return;
  setWeightKg(weightKg_ + nudges[size_t(index)]);
}

void WeightEntryModel::pickQuick(int index)
{
  const std::vector<QuickWeightChip>& chips = quickWeightChips();
  if (index < 0 || index >= int(chips.size())) return;
  setWeightKg(chips[size_t(index)].kg);
}

void WeightEntryModel::pickRecent(int index)
{
  if (index < 0 || index >= recent_.size()) return;
  setWeightKg(recent_[index]);
}

void WeightEntryModel::setAmountMode(bool on)
{
  if (on == amountMode_) return;
  // The weight is kept across the switch; the mode affects the grams hint and whether scale
  // readings replace the weight.
  amountMode_ = on;
  emit changed();
}

void WeightEntryModel::onReading(const ScaleReading& reading)
{
  // The settling flag follows the scale alone: a weight the cashier set by
  // hand does not make an unsettled scale confirmable.
  settling_ = !reading.stable && reading.weightKg > 0;
  // In amount mode a reading only updates settling_; taking its weight would overwrite the one
  // made from the amount.
  if (!amountMode_) {
    stable_ = reading.stable;
    weightKg_ = WeightEntryLogic::snap(step_, reading.weightKg);
    grams_.reset();
    weightText_ = formatWeight(weightInUnit());
    showChips();
    emit weightTextSet(weightText_);
  }
  emit changed();
}

void WeightEntryModel::confirm()
{
  if (!canConfirm() || answered_) return;
  const auto kg = Decimal::fromDouble(weightKg_);
  // A weight that Decimal cannot represent leaves the sheet open and unanswered.
  if (!kg) return;
  // Without a product id nothing is remembered, but the sheet still finishes. Storing comes before
  // finish(), whose listener may schedule this model for deletion.
  if (input_.productId && !input_.productId->isEmpty())
    prefs_.putStringList(recentKey_, RecentWeights::encode(RecentWeights::push(recent_, weightKg_)));
  finish(kg);
}

void WeightEntryModel::dismiss() { finish(std::nullopt); }

void WeightEntryModel::finish(std::optional<Decimal> result)
{
  if (answered_) return;
  answered_ = true;
  // Set before the signal, because listeners read result() while handling it.
  result_ = result;
  emit finished();
}

}  // namespace vel
