#include "features/stop_list/presentation/stock_list_models.h"

#include <algorithm>

#include "core/i18n/app_i18n.h"

namespace vel {

namespace {

QString stockBackAt(const std::optional<QString>& resumeAt) {
  return translate(QStringLiteral("Back at")) + QLatin1Char(' ') + stockResumeText(*resumeAt);
}

StockListEntry stockStateParts(StockListEntry e, ItemState state, bool busy) {
  e.stateWord = itemStateWire(state);
  e.stateLabel = translate(itemStateLabelKey(state));
  e.stateIcon = itemStateIcon(state);
  e.busy = busy;
  return e;
}

}  // namespace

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
    p.expanded = p.hasOptions && state.expanded.contains(r.id);
    p.kitchenRoute = r.kitchenRoute == QLatin1String("counter") ? QStringLiteral("counter") : QStringLiteral("kitchen");
    p.routeBusy = state.busy.contains(StockScreenCubit::busyKey(QStringLiteral("route"), r.id));
    out.push_back(stockStateParts(p, r.state, state.busy.contains(StockScreenCubit::busyKey(p.kind, r.id))));
    if (!p.expanded) continue;
    for (const StockOptionRow& o : r.options) {
      StockListEntry e;
      e.kind = QStringLiteral("option");
      e.id = o.id;
      e.productId = r.id;
      e.name = arabic ? (o.nameAr.isEmpty() ? o.nameEn : o.nameAr) : (o.nameEn.isEmpty() ? o.nameAr : o.nameEn);
      if (o.state == ItemState::soldOutToday && o.resumeAt) e.subtitle = stockBackAt(o.resumeAt);
      out.push_back(stockStateParts(e, o.state, state.busy.contains(StockScreenCubit::busyKey(e.kind, o.id))));
    }
  }
  return out;
}

StockRowsModel::StockRowsModel(StockScreenCubit* cubit, QObject* parent) : QAbstractListModel(parent), cubit_(cubit) {
  connect(cubit, &CubitBase::stateChanged, this, &StockRowsModel::rebuild);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &StockRowsModel::rebuild);
  rebuild();
}

void StockRowsModel::rebuild() {
  if (!cubit_) return;
  auto next = stockListEntries(cubit_->state(), isArabicUi());
  if (next == entries_) return;
  const bool sameShape = next.size() == entries_.size() &&
                         std::equal(next.begin(), next.end(), entries_.begin(), [](const auto& a, const auto& b) {
                           return a.kind == b.kind && a.id == b.id && a.productId == b.productId;
                         });
  if (sameShape) {
    // Same rows, new content (a state, a spinner): the list keeps its place.
    for (size_t i = 0; i < next.size(); ++i) {
      if (next[i] == entries_[i]) continue;
      entries_[i] = next[i];
      const QModelIndex at = index(int(i));
      emit dataChanged(at, at);
    }
    return;
  }
  beginResetModel();
  entries_ = std::move(next);
  endResetModel();
  emit countChanged();
}

int StockRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant StockRowsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const StockListEntry& e = entries_[size_t(index.row())];
  switch (role) {
    case KindRole: return e.kind;
    case IdRole: return e.id;
    case ProductIdRole: return e.productId;
    case Qt::DisplayRole:
    case NameRole: return e.name;
    case SubtitleRole: return e.subtitle;
    case StateWordRole: return e.stateWord;
    case StateLabelRole: return e.stateLabel;
    case StateIconRole: return e.stateIcon;
    case BusyRole: return e.busy;
    case HasOptionsRole: return e.hasOptions;
    case ExpandedRole: return e.expanded;
    case KitchenRouteRole: return e.kitchenRoute;
    case RouteBusyRole: return e.routeBusy;
    default: return {};
  }
}

QHash<int, QByteArray> StockRowsModel::roleNames() const {
  return {{KindRole, "kind"},           {IdRole, "entryId"},          {ProductIdRole, "productId"},
          {NameRole, "name"},           {SubtitleRole, "subtitle"},   {StateWordRole, "stateWord"},
          {StateLabelRole, "stateLabel"}, {StateIconRole, "stateIcon"}, {BusyRole, "busy"},
          {HasOptionsRole, "hasOptions"}, {ExpandedRole, "expanded"},
          {KitchenRouteRole, "kitchenRoute"}, {RouteBusyRole, "routeBusy"}};
}

StockCategoriesModel::StockCategoriesModel(StockScreenCubit* cubit, QObject* parent)
    : QAbstractListModel(parent), cubit_(cubit) {
  connect(cubit, &CubitBase::stateChanged, this, &StockCategoriesModel::rebuild);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &StockCategoriesModel::rebuild);
  rebuild();
}

void StockCategoriesModel::rebuild() {
  if (!cubit_) return;
  const StockScreenState& s = cubit_->state();
  const bool arabic = isArabicUi();
  std::vector<Chip> next;
  next.push_back({QString(), translate(QStringLiteral("All")), !s.selectedCategory, true});
  for (const StockCategory& c : s.categories)
    next.push_back({c.id, c.label(arabic), s.selectedCategory == c.id, false});
  if (next == chips_) return;
  beginResetModel();
  chips_ = std::move(next);
  endResetModel();
}

int StockCategoriesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(chips_.size()); }

QVariant StockCategoriesModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Chip& c = chips_[size_t(index.row())];
  switch (role) {
    case IdRole: return c.id;
    case Qt::DisplayRole:
    case LabelRole: return c.label;
    case SelectedRole: return c.selected;
    case IsAllRole: return c.isAll;
    default: return {};
  }
}

QHash<int, QByteArray> StockCategoriesModel::roleNames() const {
  return {{IdRole, "chipId"}, {LabelRole, "label"}, {SelectedRole, "selected"}, {IsAllRole, "isAll"}};
}

}  // namespace vel
