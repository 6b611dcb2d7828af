/*
 * Mirrors the till's categories into rail, chip and card rows and sends picks back to the till.
 * Attaching a till connects its signals to rebuild(), which takes a snapshot of list, filter and
 * load state and derives all three row lists from it. Picks resolve their row or position against
 * that snapshot and then set the till's filter; the rows' selected flags change only at a rebuild.
 * CategorySizes holds no state and passes layout sizes and fling targets to QML.
 */
#include "features/menu/presentation/category_nav_model.h"

#include <limits>

#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

ListModel<CategoryNavRow>::Key categoryNavRowKey() {
  return [](const CategoryNavRow& r) { return r.key; };
}

std::vector<ListModel<CategoryNavRow>::Role> categoryNavRoles() {
  return {{"categoryKey", [](const CategoryNavRow& r) { return QVariant(r.key); }},
          {"categoryId", [](const CategoryNavRow& r) { return QVariant(r.categoryId); }},
          {"label", [](const CategoryNavRow& r) { return QVariant(r.label); }},
          {"selected", [](const CategoryNavRow& r) { return QVariant(r.selected); }},
          {"allEntry", [](const CategoryNavRow& r) { return QVariant(r.all); }},
          {"position", [](const CategoryNavRow& r) { return QVariant(r.position); }},
          {"countText", [](const CategoryNavRow& r) { return QVariant(r.countText); }},
          {"countBox", [](const CategoryNavRow& r) { return QVariant(r.countBox); }}};
}

// Leaves the count fields at their defaults; only the cards fill them in.
CategoryNavRow categoryNavRowOf(const CategoryEntry& e) {
  CategoryNavRow row;
  row.key = e.key;
  row.categoryId = e.categoryId;
  row.label = e.label;
  row.selected = e.selected;
  row.all = e.all;
  row.position = e.position;
  return row;
}

}  // namespace

CategoryNavModel::CategoryNavModel(QObject* parent)
    : QObject(parent),
      railRows_(categoryNavRowKey(), categoryNavRoles()),
      chipRows_(categoryNavRowKey(), categoryNavRoles()),
      cardRows_(categoryNavRowKey(), categoryNavRoles()) {}

CategoryNavModel::~CategoryNavModel() = default;

void CategoryNavModel::setTillObject(QObject* object) {
  // An object of another type casts to null and so detaches the current till, just as passing null
  // does.
  auto* till = qobject_cast<SalePanePorts*>(object);
  if (till == till_) return;
  // The links also cover the feedback and the view prefs, which are separate senders. Left
  // connected, the old till's objects would go on triggering this model.
  for (const auto& c : links_) disconnect(c);
  links_.clear();
  till_ = till;
  if (till_) {
    links_ << connect(till_, &SalePanePorts::catalogChanged, this, &CategoryNavModel::rebuild);
    if (NavFeedback* f = till_->navFeedback())
      links_ << connect(f, &NavFeedback::showCountsChanged, this, &CategoryNavModel::rebuild);
    // A mode change alters no rows, so nothing is rebuilt. changed() is still needed because
    // tabLook depends on the mode but is notified through that signal.
    if (MenuViewPrefs* p = till_->viewPrefs()) links_ << connect(p, &MenuViewPrefs::modeChanged, this, [this] {
      emit modeChanged();
      emit changed();
    });
  }
  rebuild();
  // Sent after the rebuild, so that listeners already read the new till's data.
  emit tillChanged();
  emit modeChanged();
}

MenuViewPrefs* CategoryNavModel::prefs() const { return till_ ? till_->viewPrefs() : nullptr; }

bool CategoryNavModel::lettersMode() const {
  const MenuViewPrefs* p = prefs();
  return p && p->lettersOn();
}

// Letters mode wins over every load state. After that a non-empty list keeps the grid up: in the
// error state with 12 categories held this gives 3, with none it gives 2.
int CategoryNavModel::tabLook() const {
  if (lettersMode()) return 3;
  const bool empty = !list_ || list_->empty();
  if (state_ == MenuCategoriesState::loading && empty) return 0;
  if (empty && state_ == MenuCategoriesState::offline) return 1;
  if (empty && state_ == MenuCategoriesState::error) return 2;
  return 3;
}

void CategoryNavModel::rebuild() {
  list_ = till_ ? till_->categories() : std::nullopt;
  filter_ = till_ ? till_->categoryFilter() : std::nullopt;
  state_ = till_ ? till_->categoriesState() : MenuCategoriesState::initial;
  // Without a till the state is initial, so reaching the error branch means till_ is set.
  errorText_ = state_ == MenuCategoriesState::error ? AppNotice::messageForText(till_->categoriesMessage()) : QString();

  const std::vector<Categories> none;
  // Binds to the held list or to the empty one without copying, so none has to live as long as
  // list does.
  const std::vector<Categories>& list = list_ ? *list_ : none;
  rail_ = railCategories(list, filter_);
  std::vector<CategoryNavRow> railRows;
  for (const CategoryEntry& e : rail_.listed) railRows.push_back(categoryNavRowOf(e));
  railRows_.replace(std::move(railRows));

  // The previous index is an input here and the new one is an input to the chips below, so this
  // has to come first.
  selectedChip_ = stripSelectedIndex(list, filter_, selectedChip_);
  std::vector<CategoryNavRow> chipRows;
  for (const CategoryEntry& e : stripChips(list, filter_, selectedChip_)) chipRows.push_back(categoryNavRowOf(e));
  chipRows_.replace(std::move(chipRows));

  const std::optional<CategoryCounts> large = till_ ? till_->largeCategoryCounts() : std::nullopt;
  NavFeedback* feedback = till_ ? till_->navFeedback() : nullptr;
  const bool counts = feedback && feedback->showCounts();
  std::vector<CategoryNavRow> cardRows;
  for (const CategoryEntry& e : tabCards(list, filter_)) {
    CategoryNavRow row = categoryNavRowOf(e);
    // position indexes the full category list, not the row among the cards.
    const CardCount count = categoryCardCount(list[size_t(e.position)], counts, large, e.selected);
    row.countText = count.text;
    row.countBox = count.box;
    cardRows.push_back(std::move(row));
  }
  cardRows_.replace(std::move(cardRows));
  emit changed();
}

void CategoryNavModel::loadIfMissing() {
  // A held but empty list is not requested again here, whereas loadOnce() does ask again for an
  // empty one.
  if (till_ && !till_->categories()) till_->loadCategories();
}

void CategoryNavModel::loadOnce() {
  // The flag is set only once a till is there, so a call made too early does not use up the single
  // attempt. It is used up even when the list is already filled.
  if (requested_ || !till_) return;
  requested_ = true;
  const auto list = till_->categories();
  if (!list || list->empty()) till_->loadCategories();
}

void CategoryNavModel::reload() {
  if (till_) till_->loadCategories();
}

void CategoryNavModel::pickFilter(const std::optional<QString>& id, bool ticks) {
  if (!till_) return;
  if (NavFeedback* feedback = till_->navFeedback(); ticks && feedback) feedback->tick();
  // A category without an id selects "0", the same filter pickRailAll() uses for every product.
  till_->setCategoryFilter(id.value_or(QStringLiteral("0")));
}

void CategoryNavModel::pickRail(int row) {
  if (!list_ || row < 0 || row >= int(rail_.listed.size())) return;
  // The row counts listed entries only and is mapped through position: if the first listed entry
  // has position 1, row 0 picks the second category.
  const Categories& c = (*list_)[size_t(rail_.listed[size_t(row)].position)];
  pickFilter(c.id, railPickTicks(c.id, filter_));
}

void CategoryNavModel::pickRailAll() {
  if (!till_) return;
  // An All entry in the list is picked by its own id and may tick. The fallback below sets the
  // filter without a tick.
  if (list_ && rail_.allPosition) {
    const Categories& c = (*list_)[size_t(*rail_.allPosition)];
    pickFilter(c.id, railPickTicks(c.id, filter_));
    return;
  }
  // Without an All entry the filter goes straight to every product.
  till_->setCategoryFilter(QStringLiteral("0"));
}

void CategoryNavModel::pickChip(int position) {
  if (!till_ || !list_ || position < 0 || position >= int(list_->size())) return;
  const Categories& c = (*list_)[size_t(position)];
  // Decided against the filter held before the pick, ahead of the signal below, whose handlers may
  // run other code.
  const bool ticks = railPickTicks(c.id, filter_);
  // The chip's index moves at once instead of waiting for the next rebuild.
  if (selectedChip_ != position) {
    selectedChip_ = position;
    emit changed();
  }
  pickFilter(c.id, ticks);
}

void CategoryNavModel::pickCard(int position) {
  if (!till_ || !list_ || position < 0 || position >= int(list_->size())) return;
  const Categories& c = (*list_)[size_t(position)];
  // The local guarded pointer lets the last step run without reading a member after the filter
  // change, and it turns null if the till is destroyed meanwhile.
  QPointer<SalePanePorts> till = till_;
  pickFilter(c.id, tabPickTicks(c.id, filter_));
  if (till) till->returnToMenu();
}

void CategoryNavModel::openTab() {
  if (till_) till_->openCategoriesTab();
}

void CategoryNavModel::returnToMenu() {
  if (till_) till_->returnToMenu();
}

void CategoryNavModel::clearCategoryForLetters() {
  if (!till_ || !lettersMode()) return;
  // Reads the till's current filter rather than the snapshot, and sets nothing when there is no
  // filter or it is already "0".
  const auto filter = till_->categoryFilter();
  if (filter && *filter != QStringLiteral("0")) till_->setCategoryFilter(QStringLiteral("0"));
}

void CategoryNavModel::setLettersMode(bool letters) {
  // Emits nothing itself; modeChanged() is relayed from the prefs' own signal.
  if (MenuViewPrefs* p = prefs()) p->setMode(letters ? CategoryBarMode::letters : CategoryBarMode::categories);
}

QVariantMap CategorySizes::dockShape(bool cards, bool letters, double textScale) {
  const DockListShape s = letters ? letterDockShape(cards, textScale) : categoryDockShape(cards, textScale);
  return {{QStringLiteral("columns"), s.columns},
          {QStringLiteral("extent"), s.extent},
          {QStringLiteral("gap"), s.gap},
          {QStringLiteral("maxScale"), s.maxScale},
          {QStringLiteral("stride"), s.stride()}};
}

namespace {

// NaN stands for "no target", since any real number could be a valid position. It compares unequal
// even to itself, so callers have to test with isNaN.
double categorySizesFlingResult(const SnapFling& fling) {
  return fling.kind == SnapFlingKind::settle ? fling.target : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double CategorySizes::rowFlingTarget(double pixels, double velocity, double minExtent, double maxExtent, double pitch) {
  return categorySizesFlingResult(snapFling({pixels, minExtent, maxExtent}, velocity, rowSnap(pitch)));
}

double CategorySizes::chipFlingTarget(double pixels, double velocity, double minExtent, double maxExtent,
                                      const QList<double>& chipOffsets) {
  return categorySizesFlingResult(
      snapFling({pixels, minExtent, maxExtent}, velocity, chipsSnap({chipOffsets.begin(), chipOffsets.end()})));
}

}  // namespace vel
