#pragma once
// Whether the sale screen shows the cart panel expanded (at one of three snap
// widths), collapsed to the mini column or hidden behind the pill; kept across
// restarts ("pos_cart_panel_v1", "pos_cart_snap_v1"). The composition root
// owns the till's one and registers it for QML as `CartPanelPrefs`; the
// arithmetic that turns a snap into a width is static, so it tests as tables.
#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace vel {

class CacheHelper;

enum class CartPanelState { expanded, collapsed, hidden };

struct CartLayout {
  CartPanelState state = CartPanelState::expanded;
  int snap = 1;  // 0 small, 1 medium, 2 large

  // That state, with `snap` when given, else the snap kept.
  CartLayout copyWith(CartPanelState newState, std::optional<int> newSnap = std::nullopt) const
  {
    return {newState, newSnap.value_or(snap)};
  }
  bool operator==(const CartLayout&) const = default;
};

inline size_t qHash(const CartLayout& layout, size_t seed = 0)
{
  return qHashMulti(seed, int(layout.state), layout.snap);
}

QString cartPanelStateName(CartPanelState state);

// Where the layout is kept. Reading may throw (an unreadable store); a write
// that fails is the store's own business.
class CartPanelStore {
 public:
  virtual ~CartPanelStore() = default;
  virtual std::optional<QString> panelState() = 0;
  // None when absent or not stored as an integer.
  virtual std::optional<qint64> snap() = 0;
  virtual void write(const QString& state, int snap) = 0;
};

// The till's preference store, which outlives this.
class CacheHelperCartPanelStore final : public CartPanelStore {
 public:
  explicit CacheHelperCartPanelStore(CacheHelper& prefs) : prefs_(prefs) {}
  std::optional<QString> panelState() override;
  std::optional<qint64> snap() override;
  void write(const QString& state, int snap) override;

 private:
  CacheHelper& prefs_;
};

class CartPanelPrefs : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool expanded READ expanded NOTIFY layoutChanged)
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY layoutChanged)
  Q_PROPERTY(bool hidden READ hidden NOTIFY layoutChanged)
  Q_PROPERTY(int snap READ snap NOTIFY layoutChanged)

 public:
  static inline const QString kPanelKey = QStringLiteral("pos_cart_panel_v1");
  static inline const QString kSnapKey = QStringLiteral("pos_cart_snap_v1");

  static constexpr double kSnapFractions[3] = {0.28, 0.36, 0.44};
  static constexpr double kSeamWidth = 24;
  static constexpr double kMinContentWidth = 480;
  static constexpr double kLargeTextScale = 1.3;

  explicit CartPanelPrefs(std::shared_ptr<CartPanelStore> store, QObject* parent = nullptr);

  // Read from the store at the first use.
  CartLayout layout() const;
  CartPanelState state() const { return layout().state; }
  int snap() const { return layout().snap; }
  bool expanded() const { return state() == CartPanelState::expanded; }
  bool collapsed() const { return state() == CartPanelState::collapsed; }
  bool hidden() const { return state() == CartPanelState::hidden; }

  Q_INVOKABLE void collapse();
  // Expanded; a given snap (0 and up) is kept within 0..2, a negative one
  // keeps the snap.
  Q_INVOKABLE void expand(int snap = -1);
  Q_INVOKABLE void hide();
  Q_INVOKABLE void toggleCollapse();
  Q_INVOKABLE void toggleHidden();
  // A cart hidden by the previous cashier comes back as the strip.
  Q_INVOKABLE void revealIfHidden();
  Q_INVOKABLE void resetToDefault() { expand(1); }

  // The minimum expanded and the collapsed widths at a text scale.
  static double minExpandedWidth(double textScale);
  static double collapsedWidth(double textScale);
  // A snap's width (snap kept within 0..2) in the available width, never
  // below the minimum expanded width.
  static double snapWidth(int snap, double available, double textScale);
  // Ascending; snap 0 always, 1 and 2 when the content beside the seam keeps
  // at least 480.
  static QList<int> allowedSnaps(double available, double textScale);
  // The largest allowed snap not above the preferred one.
  static int effectiveSnap(int preferred, double available, double textScale);

 signals:
  void layoutChanged();

 private:
  void set(CartLayout next);

  std::shared_ptr<CartPanelStore> store_;
  mutable std::optional<CartLayout> layout_;
};

}  // namespace vel
