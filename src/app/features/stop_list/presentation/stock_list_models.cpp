/*
 * Flattens the screen's state into the product and option rows and the category chips that two
 * list models show. A state change or a language change makes each model compute its full list
 * again and hand it to replace(), with a key function to tell the entries apart. Both models keep
 * the link to their state holder in follow_, so that another holder can take its place.
 */
#include "features/stop_list/presentation/stock_list_models.h"

#include <algorithm>

#include "core/i18n/app_i18n.h"

namespace vel {

namespace {

// `resumeAt` must hold a value; both callers test it first.
QString stockBackAt(const std::optional<QString>& resumeAt) {
  return translate(QStringLiteral("Back at")) + QLatin1Char(' ') + stockResumeText(*resumeAt);
}

// Fills the fields that product and option rows share, on its own copy of the entry.
StockListEntry stockStateParts(StockListEntry e, ItemState state, bool busy) {
  e.stateWord = itemStateWire(state);
  e.stateLabel = translate(itemStateLabelKey(state));
  e.stateIcon = itemStateIcon(state);
  e.busy = busy;
  return e;
}

}  // namespace

// Only the parts that exist are joined, so no stray separator appears: a row without a price or a
// return time but with 3 options reads just "3" and the word for options.
QString stockRowSubtitle(const StockRow& row) {
  QStringList parts;
  if (row.price) parts << stockPriceText(*row.price);
  if (row.state == ItemState::soldOutToday && row.resumeAt) parts << stockBackAt(row.resumeAt);
  if (!row.options.empty())
    parts << QString::number(row.options.size()) + QLatin1Char(' ') + translate(QStringLiteral("Options"));
  return parts.join(QStringLiteral(" · "));
}

std::vector<StockListEntry> stockListEntries(const StockScreenState& state, bool arabic) {
  std::vector<StockListEntry> out;
  for (const StockRow& r : state.visibleRows()) {
    StockListEntry p;
    p.kind = QStringLiteral("product");
    p.id = r.id;
    p.productId = r.id;
    p.name = r.displayName(arabic);
    p.subtitle = stockRowSubtitle(r);
    p.hasOptions = !r.options.empty();
    // An id can stay in the expanded set after its product has lost its options; such a row
    // doesn't show as open.
    p.expanded = p.hasOptions && state.expanded.contains(r.id);
    p.kitchenRoute = r.kitchenRoute == QLatin1String("counter") ? QStringLiteral("counter") : QStringLiteral("kitchen");
    // The route has a key of its own: "route:7" and "product:7" can be busy independently, so a
    // route change doesn't mark the product's state as busy.
    p.routeBusy = state.busy.contains(StockScreenCubit::busyKey(QStringLiteral("route"), r.id));
    p.barcode = r.barcode.value_or(QString()).trimmed();
    p.picked = state.picking && state.picked.contains(r.id);
    out.push_back(stockStateParts(p, r.state, state.busy.contains(StockScreenCubit::busyKey(p.kind, r.id))));
    // While picking, the option rows are left out although the product's entry still says
    // expanded, so they come back when picking ends.
    if (!p.expanded || state.picking) continue;
    for (const StockOptionRow& o : r.options) {
      StockListEntry e;
      e.kind = QStringLiteral("option");
      e.id = o.id;
      // The owner's id is part of the row key: option 3 under products 7 and 8 gives "option:7:3"
      // and "option:8:3", two separate rows.
      e.productId = r.id;
      e.name = arabic ? (o.nameAr.isEmpty() ? o.nameEn : o.nameAr) : (o.nameEn.isEmpty() ? o.nameAr : o.nameEn);
      if (o.state == ItemState::soldOutToday && o.resumeAt) e.subtitle = stockBackAt(o.resumeAt);
      // This key holds no product id, so an option listed under several products shows as busy
      // under each of them.
      out.push_back(stockStateParts(e, o.state, state.busy.contains(StockScreenCubit::busyKey(e.kind, o.id))));
    }
  }
  return out;
}

namespace {

// Builds a role that reads one field of a row through a member pointer.
template <class Row, class Field>
typename ListModel<Row>::Role stockRole(const char* name, Field field) {
  return {name, [field](const Row& r) { return QVariant(r.*field); }};
}

}  // namespace

// The roles stand in the order of the Role enum, whose values count up from Qt::UserRole + 1. A
// new role needs the same place in both, or the later names would read the wrong fields.
StockRowsModel::StockRowsModel(StockScreenCubit* cubit, QObject* parent)
    : ListModel<StockListEntry>(
          [](const StockListEntry& e) { return e.kind + u':' + e.productId + u':' + e.id; },
          {stockRole<StockListEntry>("kind", &StockListEntry::kind),
           stockRole<StockListEntry>("entryId", &StockListEntry::id),
           stockRole<StockListEntry>("productId", &StockListEntry::productId),
           stockRole<StockListEntry>("name", &StockListEntry::name),
           stockRole<StockListEntry>("subtitle", &StockListEntry::subtitle),
           stockRole<StockListEntry>("stateWord", &StockListEntry::stateWord),
           stockRole<StockListEntry>("stateLabel", &StockListEntry::stateLabel),
           stockRole<StockListEntry>("stateIcon", &StockListEntry::stateIcon),
           stockRole<StockListEntry>("busy", &StockListEntry::busy),
           stockRole<StockListEntry>("hasOptions", &StockListEntry::hasOptions),
           stockRole<StockListEntry>("expanded", &StockListEntry::expanded),
           stockRole<StockListEntry>("kitchenRoute", &StockListEntry::kitchenRoute),
           stockRole<StockListEntry>("routeBusy", &StockListEntry::routeBusy),
           stockRole<StockListEntry>("barcode", &StockListEntry::barcode),
           stockRole<StockListEntry>("picked", &StockListEntry::picked)},
          parent),
      cubit_(cubit) {
  if (cubit) follow_ = connect(cubit, &CubitBase::stateChanged, this, &StockRowsModel::rebuild);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &StockRowsModel::rebuild);
  rebuild();
}

void StockRowsModel::setCubit(StockScreenCubit* cubit) {
  if (cubit == cubit_) return;
  // Without this the former state holder would go on triggering rebuilds. When there was none,
  // follow_ is an empty connection and the call does nothing. The language connection stays.
  disconnect(follow_);
  cubit_ = cubit;
  if (cubit) follow_ = connect(cubit, &CubitBase::stateChanged, this, &StockRowsModel::rebuild);
  rebuild();
}

void StockRowsModel::rebuild() {
  // cubit_ turns null when the state holder is destroyed, so a later rebuild gives an empty list
  // instead of reading a dead object.
  replace(cubit_ ? stockListEntries(cubit_->state(), isArabicUi()) : std::vector<StockListEntry>{});
}

// The prefix keeps the "All" chip apart from the categories: even a category with the id "*" gets
// the key "c*".
StockCategoriesModel::StockCategoriesModel(StockScreenCubit* cubit, QObject* parent)
    : ListModel<StockCategoryChip>(
          [](const StockCategoryChip& c) { return c.isAll ? QStringLiteral("*") : u'c' + c.id; },
          {stockRole<StockCategoryChip>("chipId", &StockCategoryChip::id),
           stockRole<StockCategoryChip>("label", &StockCategoryChip::label),
           stockRole<StockCategoryChip>("selected", &StockCategoryChip::selected),
           stockRole<StockCategoryChip>("isAll", &StockCategoryChip::isAll)},
          parent),
      cubit_(cubit) {
  if (cubit) follow_ = connect(cubit, &CubitBase::stateChanged, this, &StockCategoriesModel::rebuild);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &StockCategoriesModel::rebuild);
  rebuild();
}

void StockCategoriesModel::setCubit(StockScreenCubit* cubit) {
  if (cubit == cubit_) return;
  disconnect(follow_);
  cubit_ = cubit;
  if (cubit) follow_ = connect(cubit, &CubitBase::stateChanged, this, &StockCategoriesModel::rebuild);
  rebuild();
}

void StockCategoriesModel::rebuild() {
  // Stands in when there is no state holder, and must live as long as the reference `s` below.
  const StockScreenState none;
  const StockScreenState& s = cubit_ ? cubit_->state() : none;
  const bool arabic = isArabicUi();
  std::vector<StockCategoryChip> next;
  // "All" is selected exactly when no category is chosen; the chips below compare their id with an
  // empty optional then, which never matches.
  next.push_back({QString(), translate(QStringLiteral("All")), !s.selectedCategory, true});
  for (const StockCategory& c : s.categories)
    next.push_back({c.id, c.label(arabic), s.selectedCategory == c.id, false});
  replace(std::move(next));
}

}  // namespace vel
