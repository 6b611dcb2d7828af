/*
 * Settles each display choice by a fixed fallback: the value saved on the device, then the store's
 * default, then a value derived from the catalog facts. View mode, card size and placement keep
 * only the saved value and are resolved again on each query, while the bar mode is resolved once
 * into mode_ and held there. A change updates the member before its signal goes out, so a slot
 * that reads the object back sees the new value. New store defaults arrive through
 * onStoreDefaults, which announces only what the device has not chosen.
 */
#include "features/menu/domain/menu_view_prefs.h"

#include <cmath>

#include "core/helpers/cache_helper.h"
#include "core/session/pos_display_defaults.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/domain/alpha_index.h"

namespace vel {
namespace {

// Each table is indexed by the enum's integer value, so its order must follow the enum's
// declaration. The same texts are stored on the device: a renamed entry makes a value saved
// earlier unreadable, and the choice falls back to the defaults.
constexpr const char* kViewNames[] = {"cards", "list", "compact"};
constexpr const char* kSizeNames[] = {"s", "m", "l"};
constexpr const char* kPlacementNames[] = {"top", "sideList", "sideCards"};

// N is deduced from the table, and the matching index is cast back to the enum: "list" is found at
// 1 and gives ProductViewMode::list. An unknown text gives none, which callers treat like nothing
// saved.
template <class E, size_t N>
std::optional<E> viewPrefsFromName(const QString& name, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (name == QLatin1String(names[i])) return E(i);
  return std::nullopt;
}

// A read that throws counts as nothing saved, so the constructor carries on with the fallbacks.
std::optional<QString> viewPrefsRead(const CacheHelper& prefs, const QString& key) {
  try {
    return prefs.getDataString(key);
  } catch (...) {
    return std::nullopt;
  }
}

// Lets no exception out, so the callers still reach the signal that follows the write.
void viewPrefsWrite(CacheHelper& prefs, const QString& key, const QString& value) {
  try {
    prefs.putString(key, value);
  } catch (...) {
    // A failed write keeps the choice for this run.
  }
}

class TillCatalogFacts final : public MenuCatalogFacts {
 public:
  explicit TillCatalogFacts(std::shared_ptr<LargeCatalog> large) : large_(std::move(large)) {}
  bool largeActive() const override { return large_->active(); }
  // A failed read gives none instead of false. The defaults test `tier && *tier`, so an unknown
  // tier ends up with the small-catalog choice.
  std::optional<bool> largeTier() const override {
    try {
      return large_->isLarge();
    } catch (...) {
      return std::nullopt;
    }
  }

 private:
  std::shared_ptr<LargeCatalog> large_;
};

}  // namespace

QString productViewModeName(ProductViewMode mode) { return QLatin1String(kViewNames[int(mode)]); }
QString cardSizeName(CardSize size) { return QLatin1String(kSizeNames[int(size)]); }
QString categoryBarModeName(CategoryBarMode mode) {
  return mode == CategoryBarMode::letters ? QStringLiteral("letters") : QStringLiteral("categories");
}
QString categoryPlacementName(CategoryPlacement placement) { return QLatin1String(kPlacementNames[int(placement)]); }
std::optional<ProductViewMode> productViewModeFromName(const QString& name) {
  return viewPrefsFromName<ProductViewMode>(name, kViewNames);
}
std::optional<CardSize> cardSizeFromName(const QString& name) { return viewPrefsFromName<CardSize>(name, kSizeNames); }
std::optional<CategoryPlacement> categoryPlacementFromName(const QString& name) {
  return viewPrefsFromName<CategoryPlacement>(name, kPlacementNames);
}

std::shared_ptr<MenuCatalogFacts> tillCatalogFacts(std::shared_ptr<LargeCatalog> large) {
  return std::make_shared<TillCatalogFacts>(std::move(large));
}

MenuViewPrefs::MenuViewPrefs(CacheHelper& prefs, std::shared_ptr<MenuCatalogFacts> facts, PosDisplayDefaults& defaults,
                             QObject* parent)
    : QObject(parent), prefs_(prefs), facts_(std::move(facts)), defaults_(defaults),
      letterIndex_(new AlphaIndexer(this)) {
  if (const auto v = viewPrefsRead(prefs_, kViewModeKey)) viewSaved_ = productViewModeFromName(*v);
  if (const auto v = viewPrefsRead(prefs_, kCardSizeKey)) sizeSaved_ = cardSizeFromName(*v);
  if (const auto v = viewPrefsRead(prefs_, kPlacementKey)) placementSaved_ = categoryPlacementFromName(*v);
  // Needs prefs_, facts_ and defaults_, which the initializer list has set by now; it may also
  // rewrite the stored keys.
  mode_ = readMode();
  storeDefaults_ = connect(&defaults_, &PosDisplayDefaults::dataChanged, this,
                           &MenuViewPrefs::onStoreDefaults);
}

// Disconnects before the members go away; QObject's own destructor would do it only after they are
// destroyed.
MenuViewPrefs::~MenuViewPrefs() { disconnect(storeDefaults_); }

// ---- Product view and card size ----

std::optional<ProductViewMode> MenuViewPrefs::storeViewMode() const {
  const auto& v = defaults_.value().viewMode;
  // A store text that matches no name counts as no default, so the next fallback applies.
  return v ? productViewModeFromName(*v) : std::nullopt;
}

ProductViewMode MenuViewPrefs::effectiveViewMode() const {
  if (viewSaved_) return *viewSaved_;
  if (const auto store = storeViewMode()) return *store;
  // Reached only when neither the device nor the store has a usable value.
  return facts_->largeActive() ? ProductViewMode::list : ProductViewMode::cards;
}

void MenuViewPrefs::pickViewMode(ProductViewMode mode) {
  // Compares with the saved value, not the effective one. Picking the mode that is already shown
  // by default therefore still stores it, and later store defaults no longer move it.
  if (viewSaved_ == mode) return;
  viewSaved_ = mode;
  viewPrefsWrite(prefs_, kViewModeKey, productViewModeName(mode));
  emit viewModeChanged();
}

// Starts from the effective mode, so the first press already changes what is shown even with
// nothing saved. Compact is 2, and (2 + 1) % 3 leads back to cards.
void MenuViewPrefs::cycleViewMode() { pickViewMode(ProductViewMode((int(effectiveViewMode()) + 1) % 3)); }

std::optional<CardSize> MenuViewPrefs::storeCardSize() const {
  const auto& v = defaults_.value().cardSize;
  return v ? cardSizeFromName(*v) : std::nullopt;
}

CardSize MenuViewPrefs::effectiveCardSize() const {
  if (sizeSaved_) return *sizeSaved_;
  if (const auto store = storeCardSize()) return *store;
  if (facts_->largeActive()) return CardSize::s;
  // Unlike the view mode, the size also looks at the recorded tier, so a large catalog that is not
  // active still gets small cards.
  const auto tier = facts_->largeTier();
  return tier && *tier ? CardSize::s : CardSize::m;
}

void MenuViewPrefs::cycleCardSize() {
  sizeSaved_ = CardSize((int(effectiveCardSize()) + 1) % 3);
  viewPrefsWrite(prefs_, kCardSizeKey, cardSizeName(*sizeSaved_));
  emit cardSizeChanged();
}

double MenuViewPrefs::tileWidthOf(CardSize size) {
  switch (size) {
    case CardSize::s: return 128;
    case CardSize::m: return 160;
    case CardSize::l: return 200;
  }
  return 160;
}

int MenuViewPrefs::columnsFor(CardSize size, double width, double gap) {
  if (!std::isfinite(width) || width <= 0) return 2;
  // n tiles need n * tile + (n - 1) * gap, hence the gap added to both sides. With size m, width
  // 800 and gap 10 this is 810 / 170 = 4.76, so 4 columns; a fifth would need 840.
  const double columns = std::floor((width + gap) / (tileWidthOf(size) + gap));
  // Catches a gap that makes the quotient infinite or not a number, for example -160 with size m.
  if (!std::isfinite(columns) || columns < 1) return 1;
  // The cap is tested on the double, before the cast, because converting a double too large for
  // int is undefined.
  return columns > 12 ? 12 : int(columns);
}

double MenuViewPrefs::tileTextScale(double screenScale, CardSize size) {
  const double factor = size == CardSize::s ? 0.92 : size == CardSize::l ? 1.12 : 1.0;
  // The clamp comes after the size factor: 1.2 with size l gives 1.344 and is cut to 1.3, while
  // 0.9 with size s gives 0.828 and is raised to 0.85.
  const double scale = screenScale * factor;
  return scale < 0.85 ? 0.85 : scale > 1.3 ? 1.3 : scale;
}

// ---- Bar mode and letter ----

std::optional<CategoryBarMode> MenuViewPrefs::storeMode() const {
  const auto& v = defaults_.value().navMode;
  if (v == QStringLiteral("letters")) return CategoryBarMode::letters;
  if (v == QStringLiteral("categories")) return CategoryBarMode::categories;
  return std::nullopt;
}

CategoryBarMode MenuViewPrefs::codeDefaultMode() const {
  const auto tier = facts_->largeTier();
  return tier && *tier ? CategoryBarMode::letters : CategoryBarMode::categories;
}

CategoryBarMode MenuViewPrefs::readMode() {
  try {
    // The legacy value is taken before its key is removed, so this migration happens once. A saved
    // bar mode wins over it; otherwise "alpha" becomes a stored "letters", and other legacy values
    // are dropped.
    const auto legacy = viewPrefsRead(prefs_, kLegacySortKey);
    if (legacy) prefs_.removeData(kLegacySortKey);
    const auto saved = viewPrefsRead(prefs_, kBarModeKey);
    // An empty optional compares unequal to a text, so a missing value passes both tests.
    if (saved == QStringLiteral("letters")) return CategoryBarMode::letters;
    if (saved == QStringLiteral("categories")) return CategoryBarMode::categories;
    if (legacy == QStringLiteral("alpha")) {
      viewPrefsWrite(prefs_, kBarModeKey, QStringLiteral("letters"));
      return CategoryBarMode::letters;
    }
    // A default is not written back, which leaves onStoreDefaults free to move it later.
    if (const auto store = storeMode()) return *store;
    return codeDefaultMode();
  } catch (...) {
    return CategoryBarMode::categories;
  }
}

void MenuViewPrefs::setMode(CategoryBarMode mode) {
  // Runs even when the mode stays the same, so choosing the current mode again works as a reset of
  // the letter and the scroll position.
  if (letter_) {
    letter_.reset();
    emit letterChanged();
  }
  // A mode equal to mode_ is not written, even if it came from a default.
  if (mode != mode_) {
    mode_ = mode;
    viewPrefsWrite(prefs_, kBarModeKey, categoryBarModeName(mode));
    emit modeChanged();
  }
  if (mode == CategoryBarMode::letters) emit clearCategoryRequested();
  emit scrollTopRequested();
}

void MenuViewPrefs::toggleMode() {
  setMode(lettersOn() ? CategoryBarMode::categories : CategoryBarMode::letters);
}

void MenuViewPrefs::pickLetter(std::optional<int> slot) {
  // None while a letter is set is a change too: it clears the letter, ticks and scrolls to the
  // top.
  if (slot == letter_) return;
  letter_ = slot;
  emit letterChanged();
  emit navigationTick();
  emit scrollTopRequested();
}

// Held in memory only; no preference is written for it.
void MenuViewPrefs::setAzRailOn(bool on) {
  if (on == azRailOn_) return;
  azRailOn_ = on;
  emit azRailChanged();
}

// ---- Placement ----

std::optional<CategoryPlacement> MenuViewPrefs::storePlacement() const {
  // The store's vocabulary differs from the device's: it says "side" where the device saves
  // "sideList", so categoryPlacementFromName would not do here. Side cards cannot come from the
  // store.
  const auto& v = defaults_.value().placement;
  if (v == QStringLiteral("top")) return CategoryPlacement::top;
  if (v == QStringLiteral("side")) return CategoryPlacement::sideList;
  return std::nullopt;
}

CategoryPlacement MenuViewPrefs::preferredPlacement() const {
  if (placementSaved_) return *placementSaved_;
  if (const auto store = storePlacement()) return *store;
  const auto tier = facts_->largeTier();
  return tier && *tier ? CategoryPlacement::sideList : CategoryPlacement::top;
}

void MenuViewPrefs::pickPlacement(CategoryPlacement placement) {
  if (placementSaved_ == placement) return;
  placementSaved_ = placement;
  viewPrefsWrite(prefs_, kPlacementKey, categoryPlacementName(placement));
  emit placementChanged();
}

void MenuViewPrefs::togglePlacement(bool sideFits) {
  if (!sideFits) return;
  pickPlacement(preferredPlacement() == CategoryPlacement::top ? CategoryPlacement::sideList : CategoryPlacement::top);
}

bool MenuViewPrefs::sideFits(double width, double textScale) {
  const double rail = textScale >= 1.3 ? 200 : 168;
  // The side needs the rail, 9 more and at least 340 for the rest: a width of 517, or 549 once the
  // text scale reaches 1.3.
  return width - rail - 9 >= 340;
}

// A side bar that does not fit is shown on top without touching the preference, so it returns when
// the width grows.
CategoryPlacement MenuViewPrefs::effectivePlacement(double width, double textScale) const {
  const CategoryPlacement preferred = preferredPlacement();
  if (preferred == CategoryPlacement::top) return preferred;
  return sideFits(width, textScale) ? preferred : CategoryPlacement::top;
}

// While nothing is saved the store's defaults move what is shown; a stored
// bar mode is never moved by the store.
void MenuViewPrefs::onStoreDefaults() {
  // These three are sent without comparing old and new values, so a slot may run with nothing
  // changed.
  if (!viewSaved_) emit viewModeChanged();
  if (!sizeSaved_) emit cardSizeChanged();
  if (!placementSaved_) emit placementChanged();
  try {
    // mode_ does not tell a saved mode from a default one, so the preference itself is asked.
    if (viewPrefsRead(prefs_, kBarModeKey)) return;
    const auto store = storeMode();
    const CategoryBarMode next = store ? *store : codeDefaultMode();
    if (next == mode_) return;
    if (letter_) {
      letter_.reset();
      emit letterChanged();
    }
    // Neither written nor followed by the category and scroll requests of setMode, so the next
    // change of defaults can move it again.
    mode_ = next;
    emit modeChanged();
  } catch (...) {
  }
}

}  // namespace vel
