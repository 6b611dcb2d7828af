#pragma once
// The main POS state holder, provided above every screen for the life of the
// process (the root makes it with the services it places orders through).
// It holds the shown main pane, the order mode and type, the pay pages'
// payment fields, the menu's catalog state, and places every order: online
// under one idempotency key per request body, or into the offline queue
// when the back end cannot be reached, reporting each outcome as a state.
//
// Placement: layout_cubit_placement.cpp; catalog and categories:
// layout_cubit_catalog.cpp; pane, modes and payment fields:
// layout_cubit.cpp; sign-out: layout_cubit_logout.cpp.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/money/decimal.h"
#include "core/state/cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "features/menu/domain/menu_list.h"
#include "core/catalog/category_model.h"
#include "features/sale/cart_draft.h"
#include "features/orders/domain/cart_order_placer.h"
#include "features/checkout/domain/order_completion_reset.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AppRouter;
class CacheHelper;
class CardPaymentBinding;
class HttpHelper;
class KitchenAutoTicket;
class LanKitchenTicket;
class KitchenSend;
class LargeProductsView;
class LaterCourseHolds;
class MenuCatalogRepo;
class NetStatus;
class OfflineOrderStore;
class OrderDetailsCubit;
class OrderPlacement;
class RiskEventQueue;
class ShiftGuard;
class SessionEnd;
class TrainingMode;
class PosSoundService;
class StoreSyncOnly;
class StoreCapabilities;
struct PlacementReport;

// The kinds of state the holder emits (its LayoutState family).
enum class LayoutStateKind {
  initial,
  selectWidget,
  selectNumUser,
  changeResult,
  logoutLoading,
  logoutSuccess,
  categoriesLoading,
  categoriesSuccess,
  categoriesOffline,
  categoryFilterChanged,
  categoriesError,
  productsLoading,
  productsSuccess,
  productsError,
  productsOffline,
  createOrderLoading,
  createOrderSuccess,
  createOrderSavedOffline,
  createOrderTrainingDone,
  createOrderBranchRequired,
  // The refusals, every one a kind of createOrderError.
  createOrderError,
  createOrderShiftRequired,
  createOrderShiftInCount,  // a kind of createOrderShiftRequired too
  createOrderTableHasOpenOrder,
  createOrderRoundPaymentFailed,
  createOrderTableClosed,
};

struct LayoutState {
  LayoutState() = default;
  explicit LayoutState(LayoutStateKind k, QString m = {}, std::shared_ptr<const PlacementReport> r = {})
      : kind(k), message(std::move(m)), report(std::move(r)) {}
  LayoutStateKind kind = LayoutStateKind::initial;
  QString message;
  // For createOrderSuccess and createOrderSavedOffline.
  std::shared_ptr<const PlacementReport> report;

  bool isCreateOrderError() const { return kind >= LayoutStateKind::createOrderError; }
  bool isShiftRequired() const
  {
    return kind == LayoutStateKind::createOrderShiftRequired || kind == LayoutStateKind::createOrderShiftInCount;
  }
  // States on which the shell and the main pane do not rebuild.
  bool isShellQuiet() const;
  bool operator==(const LayoutState&) const = default;
};

// The placements after which the till starts a new sale: a sale placed
// (paid, kept as pay later, or placed unpaid for its split tenders, which
// then pay the placed order and never the cart again), saved offline or
// practised. Only the cart's kitchen send keeps its order open on the cart.
std::optional<PlacementReportKind> completionResetKind(const LayoutState& last);

struct LayoutCubitState {
  // The shown main pane as the side bar entry's id ("menu", "orders", ...).
  QString pane = QStringLiteral("menu");
  bool hideOrder = false;
  int orderMode = 1;  // 0 table service, 1 take-away (or retail), 2 delivery
  QString orderType = QStringLiteral("take_away");
  std::optional<QString> tableCode;
  QString paymentMethod = QStringLiteral("credit");
  QString paidAmount;   // the tendered field, as typed
  QString paymentNote;  // the payment note field
  Decimal remainingDue;
  Decimal change;
  bool isPlacingOrder = false;
  // Raised by every reset of the account-scoped state.
  int accountResets = 0;
  // Sign-out progress.
  enum class Session { active, loggingOut, loggedOut };
  Session session = Session::active;
  // The last state of the family and a count of emissions, so two states of
  // one kind in a row both reach the listeners.
  LayoutState last;
  int emission = 0;
  bool operator==(const LayoutCubitState&) const = default;
};

// Deletes this till's push-messaging token, the last step of the back end's
// side of a sign-out. No push-messaging service exists on this build, so the
// base completes at once.
class PushTokenDrop {
 public:
  virtual ~PushTokenDrop() = default;
  virtual QCoro::Task<void> deleteToken();
};

// What the holder places orders through, made by the composition root.
struct LayoutServices {
  std::shared_ptr<OrderPlacement> placement;
  std::shared_ptr<OfflineOrderStore> offlineStore;
  std::shared_ptr<KitchenAutoTicket> kitchenAutoTicket;
  std::shared_ptr<LanKitchenTicket> lanTicket;
  std::shared_ptr<CardPaymentBinding> cardPayments;
  std::shared_ptr<LaterCourseHolds> courses;
  // The root's services; the holder may outlive them and then does without
  // (no link check: online; no risk queue: no audit event; no training
  // mode: real sales; no sounds: silent; no paused-store flag: never paused;
  // no store capabilities: as they start; no router: the sign-out leaves the
  // screen state to the page that is gone).
  QPointer<NetStatus> net;
  QPointer<RiskEventQueue> riskEvents;
  QPointer<TrainingMode> training;
  QPointer<PosSoundService> sounds;
  QPointer<StoreSyncOnly> syncOnly;
  QPointer<StoreCapabilities> capabilities;
  QPointer<AppRouter> router;
  // The till's kitchen send: the fire plan of each placement (none: no plan,
  // every line goes to the kitchen at once).
  QPointer<KitchenSend> kitchenSend;
  // The live cart: its totals, its reset at sign-in and sign-out.
  QPointer<OrderDetailsCubit> cart;
  // The till's shift guard, which a paid offline sale asks for an open shift
  // and stamps with its id (none: the shift state is unknown, nothing is
  // blocked and no shift is stamped).
  QPointer<ShiftGuard> shift;
  std::shared_ptr<PushTokenDrop> pushToken = std::make_shared<PushTokenDrop>();
  // The till's session end, whose account reset the sign-out runs (held
  // while it runs); none: the sign-out resets only the main state's own.
  std::shared_ptr<SessionEnd> sessionEnd;
};

class LayoutCubit : public Cubit<LayoutCubitState>, public CartOrderPlacer {
  Q_OBJECT
  Q_PROPERTY(int orderMode READ orderMode NOTIFY stateChanged)
  Q_PROPERTY(QString pane READ pane NOTIFY stateChanged)
  // The pay screen is the shown main pane: the cart's own Pay and its seam
  // give way to it.
  Q_PROPERTY(bool payScreenShown READ payScreenShown NOTIFY stateChanged)
  Q_PROPERTY(bool hideOrder READ hideOrder NOTIFY stateChanged)
  Q_PROPERTY(bool isPlacingOrder READ isPlacingOrder NOTIFY stateChanged)
  Q_PROPERTY(QString paymentMethod READ paymentMethod WRITE setPaymentMethod NOTIFY stateChanged)
  Q_PROPERTY(QString paidAmount READ paidAmount WRITE setPaidAmount NOTIFY stateChanged)
  Q_PROPERTY(QString paymentNote READ paymentNote WRITE setPaymentNote NOTIFY stateChanged)

 public:
  // Makes its own menu repository over the catalogs' code index; shows the
  // large catalog of the pair on a large store. The categories, the tables,
  // the menu and the sign-out's calls go through `http`; the scope, the
  // branch and the signed-in user are read from `prefs`, and the sign-out
  // forgets the session there.
  LayoutCubit(HttpHelper& http, CacheHelper& prefs, LayoutServices services, TillCatalogs catalogs,
              QObject* parent = nullptr);
  MenuCatalogRepo& catalogRepo() { return *catalog_; }
  const TillCatalogs& catalogs() const { return catalogs_; }
  ~LayoutCubit() override;

  // ---- Pane, modes and payment fields (layout_cubit.cpp) ----
  QString pane() const { return state().pane; }
  bool payScreenShown() const;
  bool hideOrder() const { return state().hideOrder; }
  Q_INVOKABLE void selectWidget(const QString& pane, bool hideOrder = false);
  // The page of the first side bar entry: the sale page.
  static QString firstSideBarPane();
  int orderMode() const { return state().orderMode; }
  QString orderType() const { return state().orderType; }
  void setOrderMode(int mode);
  void setOrderType(const QString& type);
  void setTableOrderMode(const QString& tableCode);
  void resetToTakeawayMode();
  void selectNumUser();
  QString paymentMethod() const { return state().paymentMethod; }
  void setPaymentMethod(const QString& method);
  QString paidAmount() const { return state().paidAmount; }
  void setPaidAmount(const QString& text);
  QString paymentNote() const { return state().paymentNote; }
  void setPaymentNote(const QString& text);
  Decimal remainingDue() const { return state().remainingDue; }
  Decimal change() const { return state().change; }
  // The cart's total due (0 without a cart).
  Decimal orderTotalDue() const;
  void changeResult();
  bool hasValidPaidAmount() const;
  void resetPaymentFields();
  // On sign-in, sign-out or a change of store or branch.
  void resetAccountScopedState();

  // ---- Order placement (layout_cubit_placement.cpp) ----
  bool isPlacingOrder() const { return state().isPlacingOrder; }
  // The last state the placement emitted, or none when it did nothing (a
  // placement was already running).
  QCoro::Task<std::optional<LayoutState>> createOrder(SelectedOrderModel draft, bool splitPayment = false);
  // The cart's kitchen send: the same placement, the kitchen fire awaited.
  QCoro::Task<CartPlacement> placeCart(SelectedOrderModel draft) override;
  // The key of the draft being placed and the body it was made for.
  std::optional<QString> idempotencyKey() const;
  // Lines and the running total written by the menu's add paths.
  const std::vector<SelectOrderProductModel>& cartLines() const { return cartLines_; }
  void setCartLines(std::vector<SelectOrderProductModel> lines, Decimal total);
  Decimal cartTotal() const { return cartTotal_; }

  // ---- Catalog and categories (layout_cubit_catalog.cpp) ----
  // The branch's floor is the tables feature's (its memory of each branch's
  // floor, which the cart's table chip reads), not this holder's.
  QCoro::Task<void> products(QString query, int mode, bool refresh = false);
  void setCategoryFilter(const QString& categoryId);
  QCoro::Task<void> categories();
  // Realtime availability records; true when a shown product changed.
  bool applyAvailability(const std::vector<nlohmann::ordered_json>& records);
  // Re-reads the large catalog into the shown list.
  void repaintLargeCatalog();
  // The shown list: the small catalog's (visibleProducts), or, while the
  // large catalog is shown, its lazy view (largeVisible).
  bool largeCatalogShown() const { return largeCatalogShown_; }
  // None unless the large catalog is shown.
  std::shared_ptr<const LargeProductsView> largeVisible() const { return largeVisible_; }
  const MenuList& visibleProducts() const { return visibleProducts_; }
  const std::optional<MenuList>& productsModel() const { return productsModel_; }
  const std::optional<std::vector<Categories>>& categoriesModel() const { return categoriesModel_; }
  const std::optional<QString>& categoryFilter() const { return categoryFilter_; }
  const std::optional<QString>& shownCategoryFilter() const { return shownCategoryFilter_; }
  const QString& searchQuery() const { return searchQuery_; }
  const std::optional<QString>& loadedScope() const { return loadedScope_; }

  // ---- Sign-out (layout_cubit_logout.cpp) ----
  // Signs the device out: resets the account-scoped state, tells the back
  // end in the background, forgets the session's preferences, the store
  // theme and the offline PIN verifier.
  QCoro::Task<void> logout();

 private:
  struct Submission;
  void emitLayout(LayoutStateKind kind, QString message = {}, std::shared_ptr<const PlacementReport> report = {});
  static QCoro::Task<std::optional<LayoutState>> runCreateOrder(QPointer<LayoutCubit> self, SelectedOrderModel draft,
                                                                bool splitPayment, bool awaitKitchen,
                                                                std::shared_ptr<Submission> out);
  static QCoro::Task<LayoutState> submitOrder(QPointer<LayoutCubit> self, SelectedOrderModel draft, bool splitPayment,
                                              bool awaitKitchen, std::shared_ptr<Submission> out);
  static QCoro::Task<LayoutState> saveOrderOffline(QPointer<LayoutCubit> self, SelectedOrderModel snapshot,
                                                   std::shared_ptr<Submission> sub);
  void recordManualAdjustments(const SelectedOrderModel& snapshot, const QString& orderId);
  void clearCartAfterPlacement();
  QCoro::Task<bool> online();
  void showProducts(const QString& scope, bool channelFilter);
  void showMenuForMode(int previousMode);
  void applyMenuFilter();
  void patchTiles(const QList<ProductRef>& products, bool& changed) const;
  void patchTiles(const MenuList& products, bool& changed) const;
  void patchTile(const ProductRef& p, bool& changed) const;
  static QCoro::Task<void> runProducts(QPointer<LayoutCubit> self, QString query, int mode, bool refresh);
  static QCoro::Task<void> runProductsLarge(QPointer<LayoutCubit> self, QString query, int mode, bool refresh);
  static QCoro::Task<void> checkTier(QPointer<LayoutCubit> self, QString query, int mode);
  static QCoro::Task<void> reportNoProducts(QPointer<LayoutCubit> self, std::optional<QString> filterAtStart);
  void showLarge();
  bool applyCategoriesAnswer(const nlohmann::ordered_json& answer);

  HttpHelper& http_;
  CacheHelper& prefs_;
  LayoutServices services_;
  TillCatalogs catalogs_;
  // The menu lists this holder shows; shared with a fetch still running.
  std::shared_ptr<MenuCatalogRepo> catalog_;
  std::vector<SelectOrderProductModel> cartLines_;
  Decimal cartTotal_;

  // Catalog state.
  std::optional<QString> categoryFilter_;
  std::optional<QString> shownCategoryFilter_;
  std::optional<std::vector<Categories>> categoriesModel_;
  std::optional<MenuList> productsModel_;
  std::map<QString, nlohmann::ordered_json> availabilityPatches_;
  MenuList visibleProducts_;
  bool largeCatalogShown_ = false;
  bool tileHookInstalled_ = false;
  std::shared_ptr<const LargeProductsView> largeVisible_;
  std::optional<MenuList> serverSearchResults_;
  QString searchQuery_;
  int searchSeq_ = 0;
  std::optional<QString> loadedScope_;
};

}  // namespace vel
