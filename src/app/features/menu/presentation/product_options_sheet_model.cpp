/*
 * Turns the options state into list rows and display texts for QML, and turns the controls' calls
 * back into operations on that state. Nearly every control goes through change(), which applies
 * the operation, rebuilds all lists with refresh() and then notifies the properties. Chip keys
 * make the round trip: refresh() writes them and the choose and pick methods read them back. A
 * confirm or a dismissal sets finished_, after which controls no longer alter the state and
 * finished is not emitted again.
 */
#include "features/menu/presentation/product_options_sheet_model.h"

#include <algorithm>
#include <iterator>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/scale/weight_unit_label.h"
#include "features/menu/domain/weight_helpers.h"

namespace vel {
namespace {

const std::vector<ListModel<OptionsChipRow>::Role>& optionsChipRoles() {
  static const std::vector<ListModel<OptionsChipRow>::Role> roles = {
      {"key", [](const OptionsChipRow& r) { return QVariant(r.key); }},
      {"label", [](const OptionsChipRow& r) { return QVariant(r.label); }},
      {"second", [](const OptionsChipRow& r) { return QVariant(r.second); }},
      {"selected", [](const OptionsChipRow& r) { return QVariant(r.selected); }},
      {"disabled", [](const OptionsChipRow& r) { return QVariant(r.disabled); }},
  };
  return roles;
}

// Picks the name in the interface language and falls back to the other one when it is absent or
// empty. With only an English name "Large", the Arabic interface shows "Large" too; with neither,
// the result is empty.
QString optionsLocalName(const std::optional<QString>& ar, const std::optional<QString>& en, bool arabic) {
  const QString a = ar.value_or(QString());
  const QString e = en.value_or(QString());
  return arabic ? (a.isEmpty() ? e : a) : (e.isEmpty() ? a : e);
}

}  // namespace

OptionsChipsModel::OptionsChipsModel(QObject* parent)
    : ListModel<OptionsChipRow>([](const OptionsChipRow& r) { return r.key; }, optionsChipRoles(), parent) {}

// A row carries its option chips as a pointer to a nested list model, so QML can show a list of
// chips inside each group's block.
AddOnGroupsModel::AddOnGroupsModel(QObject* parent)
    : ListModel<AddOnGroupRow>([](const AddOnGroupRow& r) { return r.id; },
                               {{"groupId", [](const AddOnGroupRow& r) { return QVariant(r.id); }},
                                {"name", [](const AddOnGroupRow& r) { return QVariant(r.name); }},
                                {"badge", [](const AddOnGroupRow& r) { return QVariant(r.badge); }},
                                {"unmet", [](const AddOnGroupRow& r) { return QVariant(r.unmet); }},
                                {"isRequired", [](const AddOnGroupRow& r) { return QVariant(r.required); }},
                                {"remaining", [](const AddOnGroupRow& r) { return QVariant(r.remaining); }},
                                {"counter", [](const AddOnGroupRow& r) { return QVariant(r.counter); }},
                                {"flash", [](const AddOnGroupRow& r) { return QVariant(r.flash); }},
                                {"maxReached", [](const AddOnGroupRow& r) { return QVariant(r.maxReached); }},
                                {"options", [](const AddOnGroupRow& r) { return QVariant::fromValue(r.options); }}},
                               parent) {}

// One chip list per add-on group must exist before the first refresh(), which indexes
// groupOptions_ by group position. refresh() does not use changes_, so that can be made
// afterwards, but it must exist before any control calls change().
ProductOptionsSheetModel::ProductOptionsSheetModel(ProductOptionsSetup setup, QString currencyCode, QObject* parent)
    : QObject(parent), state_(std::move(setup)), currencyCode_(std::move(currencyCode)) {
  for (size_t i = 0; i < state_.addonGroups().size(); ++i)
    groupOptions_.push_back(std::make_unique<OptionsChipsModel>());
  refresh();
  changes_ = std::make_unique<PropertyChanges>(this);
  // The texts follow the interface language while the sheet is open.
  connect(&I18n::instance(), &I18n::localeChanged, this, [this] {
    refresh();
    changes_->notify();
  });
}

// Pads or rounds to the currency's own number of decimals, then adds its label: at two decimals,
// 12.5 becomes "12.50" followed by a space and the label.
QString ProductOptionsSheetModel::amount(const Decimal& value) const {
  return value.toFixed(AppCurrency::fromCode(currencyCode_).decimals()) + QLatin1Char(' ') + currencyLabel(currencyCode_);
}

QString ProductOptionsSheetModel::unitLabel() const { return weightUnitLabel(unit(), I18n::instance().isArabic()); }

QString ProductOptionsSheetModel::currencySuffix() const { return currencyLabel(currencyCode_); }

// Stable is tested first, so it wins if the state reports both.
QString ProductOptionsSheetModel::scaleStatus() const {
  if (state_.scaleStable()) return QStringLiteral("stable");
  if (state_.scaleSettling()) return QStringLiteral("settling");
  return {};
}

// Shown only in weight mode and only while the state holds a typed gram value; otherwise empty,
// which leaves the line with nothing to show.
QString ProductOptionsSheetModel::gramsLine() const {
  if (state_.byAmount() || !state_.typedGrams()) return {};
  return translateNamed(QStringLiteral("{grams} g = {kg} kg"),
                        {{QStringLiteral("grams"), QString::number(*state_.typedGrams())},
                         {QStringLiteral("kg"), state_.formatWeight(state_.weightKg())}});
}

QString ProductOptionsSheetModel::totalText() const { return amount(state_.lineTotal()); }

// Splits the unit price into base and add-ons. When the add-ons sum to zero there is nothing to
// split, and the text is empty.
QString ProductOptionsSheetModel::breakdownText() const {
  const Decimal extras = state_.addonsDelta();
  if (extras.isZero()) return {};
  return translateNamed(QStringLiteral("posOrders.totalBreakdown"),
                        {{QStringLiteral("base"), amount(state_.baseUnitPrice())}, {QStringLiteral("extras"), amount(extras)}});
}

// While something blocks the confirm, the button shows that reason in place of its action.
// Otherwise the wording depends on whether a cart line is being edited or a new one added.
QString ProductOptionsSheetModel::confirmLabel() const {
  if (const std::optional<QString> reason = state_.blockReason(isArabicUi())) return *reason;
  return translate(state_.editing() ? QStringLiteral("posOrders.saveEdit") : QStringLiteral("Add to cart"));
}

// Rebuilds every list from the state, without looking at what changed. The rows vector is reused
// and cleared before each section, so a section that does not apply replaces its list with an
// empty one rather than keeping old chips.
void ProductOptionsSheetModel::refresh() {
  const bool arabic = isArabicUi();
  std::vector<OptionsChipRow> rows;
  if (state_.hasVariants())
    for (const QString& s : state_.sizes())
      rows.push_back({s, s, state_.sizeHintFor(s).value_or(QString()), state_.size() == s, false});
  sizes_.replace(rows);

  rows.clear();
  if (state_.hasVariants())
    for (const QString& c : state_.colors())
      rows.push_back({c, c, {}, state_.color() == c, state_.isColorDisabled(c)});
  colors_.replace(rows);

  rows.clear();
  if (state_.sellsByWeight())
    for (const QuickWeightChip& chip : quickWeightChips())
      rows.push_back({weightNumberText(chip.kg), QString::fromUtf8(arabic ? chip.labelAr : chip.labelEn),
                      amount(state_.priceOfWeight(chip.kg)), state_.weighs(chip.kg), false});
  quickWeights_.replace(rows);

  rows.clear();
  for (double w : state_.recentWeights())
    rows.push_back({weightNumberText(w), state_.formatWeight(w) + QLatin1Char(' ') + state_.unit(),
                    amount(state_.priceOfWeight(w)), state_.weighs(w), false});
  recentWeights_.replace(rows);

  rows.clear();
  const std::vector<ProductSellUnit> units = state_.activeSellUnits();
  // The base unit chip is added only next to real sell units, so a product without active units
  // gets an empty list. Its key is empty, the value chooseSellUnit() takes as the base unit; the
  // others carry the "unit:" prefix, which keeps them distinct from it.
  if (!units.empty()) {
    rows.push_back({QString(), translate(QStringLiteral("Base unit")), {}, !state_.sellUnit(), false});
    for (const ProductSellUnit& u : units)
      rows.push_back({QStringLiteral("unit:") + u.id, optionsLocalName(u.nameAr, u.nameEn, arabic), amount(u.price),
                      state_.sellUnit() && state_.sellUnit()->id == u.id, false});
  }
  sellUnits_.replace(rows);

  std::vector<AddOnGroupRow> groups;
  for (size_t i = 0; i < state_.addonGroups().size(); ++i) {
    const ProductAddonGroup& g = state_.addonGroups()[i];
    const qint64 min = ProductOptionsState::groupMin(g);
    const qint64 max = ProductOptionsState::groupMax(g);
    const qint64 picked = state_.pickedIn(g);
    const bool required = ProductOptionsState::isRequired(g);
    // For a required group with minimum 2, maximum 3 and one pick, unmet is true, the badge states
    // the range, one pick remains, and a multi-choice counter reads "1/3". An optional group is
    // never unmet.
    const bool unmet = required && picked < min;
    AddOnGroupRow row;
    row.id = g.id;
    row.name = optionsLocalName(g.nameAr, g.nameEn, arabic);
    if (!required)
      row.badge = translateNamed(QStringLiteral("posOrders.ruleUpTo"), {{QStringLiteral("max"), QString::number(max)}});
    else if (min == max)
      row.badge = translateNamed(QStringLiteral("posOrders.ruleExact"), {{QStringLiteral("n"), QString::number(min)}});
    else
      row.badge = translateNamed(QStringLiteral("posOrders.ruleRange"),
                                 {{QStringLiteral("min"), QString::number(min)}, {QStringLiteral("max"), QString::number(max)}});
    row.unmet = unmet;
    row.required = required;
    if (required && min - picked > 0)
      row.remaining = translateNamed(QStringLiteral("posOrders.remaining"), {{QStringLiteral("n"), QString::number(min - picked)}});
    if (ProductOptionsState::isMultiChoice(g)) row.counter = QString::number(picked) + QLatin1Char('/') + QString::number(max);
    // The outline needs both the state's mark and an unmet rule, so it disappears as soon as
    // enough options are picked, even if the mark is still set.
    row.flash = state_.flashGroupId() == g.id && unmet;
    if (state_.maxHitGroupId() == g.id)
      row.maxReached = translateNamed(QStringLiteral("posOrders.maxReached"), {{QStringLiteral("max"), QString::number(max)}});
    // groupOptions_ owns the chip list and keeps the same object across refreshes. Rows compare
    // this pointer, not the chips behind it, so a changed chip reaches the view through the nested
    // list.
    row.options = groupOptions_[i].get();
    groups.push_back(row);

    std::vector<OptionsChipRow> options;
    for (const ProductAddonOption& o : g.options) {
      QString label = optionsLocalName(o.nameAr, o.nameEn, arabic);
      // Only a positive surcharge is written after the name; a free option shows its name alone.
      if (o.priceDelta > Decimal()) label += QStringLiteral(" +") + amount(o.priceDelta);
      options.push_back({o.id, label, {}, state_.isPicked(g, o.id), false});
    }
    groupOptions_[i]->replace(options);
  }
  groups_.replace(groups);
}

// ---- Controls ----

void ProductOptionsSheetModel::chooseSize(const QString& size) { change([&] { state_.chooseSize(size); }); }

void ProductOptionsSheetModel::chooseColor(const QString& color) { change([&] { state_.chooseColor(color); }); }

// Accepts the chip key or a bare id: "unit:7" and "7" both choose unit 7, since only the
// five-character prefix is cut off.
void ProductOptionsSheetModel::chooseSellUnit(const QString& id) {
  change([&] {
    if (id.isEmpty()) state_.chooseBaseUnit();
    else state_.chooseSellUnit(id.startsWith(QStringLiteral("unit:")) ? id.mid(5) : id);
  });
}

void ProductOptionsSheetModel::toggleAddon(const QString& groupId, const QString& optionId) {
  // A tap into a full group only shows its limit: desktops have no haptics.
  change([&] { (void)state_.toggleAddon(groupId, optionId); });
}

void ProductOptionsSheetModel::raiseQuantity() { change([&] { state_.raiseQuantity(); }); }

void ProductOptionsSheetModel::lowerQuantity() { change([&] { state_.lowerQuantity(); }); }

void ProductOptionsSheetModel::setByAmount(bool byAmount) { change([&] { state_.setByAmount(byAmount); }); }

void ProductOptionsSheetModel::weightEdited(const QString& text) {
  // Text equal to the state's own is ignored, so a field echoing a value the state has just set
  // does not count as new typing.
  if (text == state_.weightText()) return;
  change([&] { state_.onSmartWeightInput(text); });
}

void ProductOptionsSheetModel::weightSubmitted() { change([&] { state_.submitWeightText(); }); }

void ProductOptionsSheetModel::amountEdited(const QString& text) {
  if (text == state_.amountText()) return;
  change([&] { state_.onAmountInput(text); });
}

void ProductOptionsSheetModel::stepWeight(int direction) {
  // Only the sign matters: any negative direction is one step down, and zero or above is one step
  // up.
  change([&] { state_.stepWeight(direction < 0 ? -1 : 1); });
}

void ProductOptionsSheetModel::nudgeWeight(int index) {
  const std::vector<double>& nudges = weightNudgesKg();
  // An index outside the nudge table is ignored, and the check must come before the cast to
  // size_t, where a negative index would become huge.
  if (index < 0 || index >= int(nudges.size())) return;
  change([&] { state_.nudgeWeight(nudges[size_t(index)]); });
}

// Takes the number from a chip's key, so "0.25" sets 0.25 kg. A key that is not a number leaves
// the state untouched.
void ProductOptionsSheetModel::pickWeight(const QString& key) {
  bool ok = false;
  const double kg = key.toDouble(&ok);
  if (!ok) return;
  change([&] { state_.setWeight(kg); });
}

void ProductOptionsSheetModel::setNote(const QString& note) {
  if (note == state_.note()) return;
  change([&] { state_.setNote(note); });
}

void ProductOptionsSheetModel::onScaleReading(double kg, bool stable) {
  change([&] { state_.onScaleReading(kg, stable); });
}

// On success the result and finished_ are set before the signal, because the opener's handler
// reads result() while it is being emitted. When blocked, the state marks what is unmet and the
// lists and properties are updated first, so the group is already outlined when the view is told
// to scroll to it. The index sent is the group's row in the groups list.
void ProductOptionsSheetModel::pressConfirm() {
  if (finished_) return;
  if (std::optional<ProductOptionsResult> confirmed = state_.confirm()) {
    result_ = std::move(confirmed);
    finished_ = true;
    emit finished();
    return;
  }
  const std::optional<QString> groupId = state_.explainBlocked();
  refresh();
  changes_->notify();
  if (!groupId) return;
  for (size_t i = 0; i < state_.addonGroups().size(); ++i)
    if (state_.addonGroups()[i].id == *groupId) emit scrollToGroup(int(i));
}

// Leaves result_ empty, which is how the opener's handler tells a dismissal from a confirm. After
// a confirm this does nothing, so the view may call it while closing.
void ProductOptionsSheetModel::dismiss() {
  if (finished_) return;
  finished_ = true;
  emit finished();
}

// Holds a dragged extent within the limits: 0.2 becomes 0.35 and 0.95 becomes 0.92. dismissesAt()
// needs the raw extent, since a clamped one never falls below the minimum.
double ProductOptionsSheetModel::clampExtent(double extent) const { return std::clamp(extent, kMinExtent, kMaxExtent); }

}  // namespace vel
