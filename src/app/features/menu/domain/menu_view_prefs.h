#pragma once
// How this till shows and browses the menu: the product view (cards, list
// rows, compact rows), the tile size, whether the category bar browses by
// category or by letter (with the picked letter and whether the in-grid
// letter rail may show), and whether that bar stands on top or at the side.
// Each choice is kept as a preference of the device; while the cashier has
// chosen nothing the store's display defaults apply, then a default that
// depends on the catalog size. The root owns one for the running till.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vel {

class AlphaIndexer;
class CacheHelper;
class LargeCatalog;
class PosDisplayDefaults;

enum class ProductViewMode { cards, list, compact };
enum class CardSize { s, m, l };
enum class CategoryBarMode { letters, categories };
enum class CategoryPlacement { top, sideList, sideCards };

QString productViewModeName(ProductViewMode mode);
QString cardSizeName(CardSize size);
QString categoryBarModeName(CategoryBarMode mode);
QString categoryPlacementName(CategoryPlacement placement);
// Exact (case-sensitive) value names only.
std::optional<ProductViewMode> productViewModeFromName(const QString& name);
std::optional<CardSize> cardSizeFromName(const QString& name);
std::optional<CategoryPlacement> categoryPlacementFromName(const QString& name);

// What the defaults ask of the catalog of the current store and branch.
class MenuCatalogFacts {
 public:
  virtual ~MenuCatalogFacts() = default;
  // The large catalog is loaded and shown for the scope.
  virtual bool largeActive() const = 0;
  // The tier recorded for the scope is "large"; none when it cannot be read.
  virtual std::optional<bool> largeTier() const = 0;
};

// The facts of the till's large catalog.
std::shared_ptr<MenuCatalogFacts> tillCatalogFacts(std::shared_ptr<LargeCatalog> large);

class MenuViewPrefs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the root")
  Q_PROPERTY(int viewMode READ viewModeIndex NOTIFY viewModeChanged)
  Q_PROPERTY(int cardSize READ cardSizeIndex NOTIFY cardSizeChanged)
  Q_PROPERTY(bool lettersMode READ lettersOn NOTIFY modeChanged)
  Q_PROPERTY(int letter READ letterSlot NOTIFY letterChanged)
  Q_PROPERTY(bool azRailOn READ azRailOn NOTIFY azRailChanged)
  Q_PROPERTY(int preferredPlacement READ preferredPlacementIndex NOTIFY placementChanged)

 public:
  static inline const QString kViewModeKey = QStringLiteral("pos_products_view_mode");
  static inline const QString kCardSizeKey = QStringLiteral("pos_card_size_v1");
  static inline const QString kBarModeKey = QStringLiteral("pos_category_bar_mode");
  static inline const QString kLegacySortKey = QStringLiteral("pos_products_sort_mode");
  static inline const QString kPlacementKey = QStringLiteral("pos_category_placement_v1");

  // Reads the choices from `prefs` once and keeps them there; follows the
  // store's display defaults (`prefs` and `defaults` outlive this object).
  MenuViewPrefs(CacheHelper& prefs, std::shared_ptr<MenuCatalogFacts> facts, PosDisplayDefaults& defaults,
                QObject* parent = nullptr);
  ~MenuViewPrefs() override;

  // ---- Product view and card size ----
  std::optional<ProductViewMode> savedViewMode() const { return viewSaved_; }
  std::optional<ProductViewMode> storeViewMode() const;
  ProductViewMode effectiveViewMode() const;
  // Stores the mode when it is not the saved one; nothing otherwise.
  void pickViewMode(ProductViewMode mode);
  Q_INVOKABLE void cycleViewMode();
  std::optional<CardSize> savedCardSize() const { return sizeSaved_; }
  std::optional<CardSize> storeCardSize() const;
  CardSize effectiveCardSize() const;
  // The next size after the effective one, always stored and announced.
  Q_INVOKABLE void cycleCardSize();
  int viewModeIndex() const { return int(effectiveViewMode()); }
  int cardSizeIndex() const { return int(effectiveCardSize()); }

  // Grid columns for a width and gap: 2 for a width that is not a positive
  // number, else as many tiles as fit, within 1..12.
  static int columnsFor(CardSize size, double width, double gap);
  static double tileWidthOf(CardSize size);
  // The tiles' text scale: the screen's times the size's factor, in 0.85..1.3.
  static double tileTextScale(double screenScale, CardSize size);

  // ---- Bar mode and letter ----
  CategoryBarMode mode() const { return mode_; }
  bool lettersOn() const { return mode_ == CategoryBarMode::letters; }
  // Clears the letter; stores a changed mode; letters mode asks for the
  // category filter to be cleared; the list goes to its top.
  void setMode(CategoryBarMode mode);
  Q_INVOKABLE void toggleMode();
  std::optional<int> letter() const { return letter_; }
  int letterSlot() const { return letter_.value_or(-1); }
  // Nothing when it is the current one; else the letter, a tick, the top.
  void pickLetter(std::optional<int> slot);
  bool azRailOn() const { return azRailOn_; }
  void setAzRailOn(bool on);
  // The letter index of the list on screen, shared by every letter view.
  AlphaIndexer* letterIndex() const { return letterIndex_; }

  // ---- Placement ----
  std::optional<CategoryPlacement> savedPlacement() const { return placementSaved_; }
  std::optional<CategoryPlacement> storePlacement() const;
  CategoryPlacement preferredPlacement() const;
  int preferredPlacementIndex() const { return int(preferredPlacement()); }
  void pickPlacement(CategoryPlacement placement);
  Q_INVOKABLE void pickPlacementAt(int placement) {
    if (placement >= 0 && placement <= 2) pickPlacement(CategoryPlacement(placement));
  }
  // Only when the side fits: top <-> side list (side cards go to top).
  Q_INVOKABLE void togglePlacement(bool sideFits);
  Q_INVOKABLE static bool sideFits(double width, double textScale);
  CategoryPlacement effectivePlacement(double width, double textScale) const;
  Q_INVOKABLE int effectivePlacementIndex(double width, double textScale) const {
    return int(effectivePlacement(width, textScale));
  }

 signals:
  void viewModeChanged();
  void cardSizeChanged();
  void modeChanged();
  void letterChanged();
  void azRailChanged();
  void placementChanged();
  // Letters mode asks for every category to be shown again.
  void clearCategoryRequested();
  // The product list goes back to its first row.
  void scrollTopRequested();
  // A pick in the navigation (the feedback tick).
  void navigationTick();

 private:
  CategoryBarMode readMode();
  CategoryBarMode codeDefaultMode() const;
  std::optional<CategoryBarMode> storeMode() const;
  void onStoreDefaults();

  CacheHelper& prefs_;
  std::shared_ptr<MenuCatalogFacts> facts_;
  PosDisplayDefaults& defaults_;
  std::optional<ProductViewMode> viewSaved_;
  std::optional<CardSize> sizeSaved_;
  std::optional<CategoryPlacement> placementSaved_;
  CategoryBarMode mode_ = CategoryBarMode::categories;
  std::optional<int> letter_;
  bool azRailOn_ = true;
  AlphaIndexer* letterIndex_ = nullptr;
  QMetaObject::Connection storeDefaults_;
};

}  // namespace vel
