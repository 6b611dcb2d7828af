// The main state's pane, modes, payment fields and account reset.
#include "features/home/presentation/layout_cubit.h"

#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/domain/payment_amounts.h"
#include "features/checkout/presentation/payment_origin.h"
#include "features/home/domain/side_bar.h"
#include "features/home/presentation/placement_report.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "features/orders/domain/order_placement.h"

namespace vel {

bool LayoutState::isShellQuiet() const {
  switch (kind) {
    case LayoutStateKind::createOrderLoading:
    case LayoutStateKind::productsLoading:
    case LayoutStateKind::productsSuccess:
    case LayoutStateKind::productsError:
    case LayoutStateKind::productsOffline:
    case LayoutStateKind::categoryFilterChanged:
    case LayoutStateKind::categoriesLoading:
    case LayoutStateKind::categoriesSuccess:
    case LayoutStateKind::categoriesOffline:
    case LayoutStateKind::categoriesError:
    case LayoutStateKind::changeResult:
    case LayoutStateKind::selectNumUser:
      return true;
    default:
      return false;
  }
}

LayoutCubit::LayoutCubit(HttpHelper& http, CacheHelper& prefs, LayoutServices services, TillCatalogs catalogs,
                         QObject* parent)
    : Cubit(LayoutCubitState{}, parent),
      http_(http),
      prefs_(prefs),
      services_(std::move(services)),
      catalogs_(std::move(catalogs)),
      catalog_(std::make_shared<MenuCatalogRepo>(http, catalogs_.codeIndex)) {}

LayoutCubit::~LayoutCubit() = default;

void LayoutCubit::emitLayout(LayoutStateKind kind, QString message, std::shared_ptr<const PlacementReport> report) {
  auto s = state();
  s.last = LayoutState{kind, std::move(message), std::move(report)};
  ++s.emission;
  // A placement's report ends it: the flag drops in the same emission, so
  // a listener of the report sees the till ready for the next sale.
  if (kind == LayoutStateKind::createOrderLoading) s.isPlacingOrder = true;
  else if (kind >= LayoutStateKind::createOrderSuccess) s.isPlacingOrder = false;
  emitState(s);
}

// The side bar's first entry is the sale page. The side bar model, once it
// is built, is what names it; until then it is the menu.
// The sale page: the side bar list's first entry.
QString LayoutCubit::firstSideBarPane() { return sideBarList().front().id; }

void LayoutCubit::selectWidget(const QString& pane, bool hideOrder) {
  auto s = state();
  s.pane = pane;
  s.hideOrder = hideOrder;
  s.last = LayoutState{LayoutStateKind::selectWidget};
  ++s.emission;
  emitState(s);
}

void LayoutCubit::setOrderMode(int mode) {
  auto s = state();
  s.orderMode = mode;
  emitState(s);
}

void LayoutCubit::setOrderType(const QString& type) {
  auto s = state();
  s.orderType = type;
  emitState(s);
}

void LayoutCubit::setTableOrderMode(const QString& tableCode) {
  auto s = state();
  const int was = s.orderMode;
  s.orderMode = 0;
  s.orderType = QStringLiteral("table");
  s.tableCode = tableCode;
  s.last = LayoutState{LayoutStateKind::selectWidget};
  ++s.emission;
  emitState(s);
  showMenuForMode(was);
}

void LayoutCubit::resetToTakeawayMode() {
  auto s = state();
  const int was = s.orderMode;
  s.orderMode = 1;
  s.orderType = QStringLiteral("take_away");
  s.tableCode.reset();
  s.last = LayoutState{LayoutStateKind::selectWidget};
  ++s.emission;
  emitState(s);
  showMenuForMode(was);
}

// The products kept off the counter are a table's: a small menu shown for
// one mode is shown again for the new one, or a table would be served from
// the counter's menu until the next reload. The large tier narrows for
// delivery alone, which neither switch enters.
void LayoutCubit::showMenuForMode(int previousMode) {
  if (previousMode == state().orderMode || !productsModel_ || largeCatalogShown_) return;
  products(searchQuery_, state().orderMode);
}

void LayoutCubit::selectNumUser() { emitLayout(LayoutStateKind::selectNumUser); }

void LayoutCubit::setPaymentMethod(const QString& method) {
  auto s = state();
  s.paymentMethod = method;
  emitState(s);
}

void LayoutCubit::setPaidAmount(const QString& text) {
  auto s = state();
  s.paidAmount = text;
  emitState(s);
}

void LayoutCubit::setPaymentNote(const QString& text) {
  auto s = state();
  s.paymentNote = text;
  emitState(s);
}

Decimal LayoutCubit::orderTotalDue() const {
  if (!services_.cart) return {};
  try {
    return services_.cart->invoice().getTotalPriceWithVetAndDiscount();
  } catch (...) {
    return {};
  }
}

void LayoutCubit::changeResult() {
  const Decimal due = orderTotalDue();
  const auto paid = PaymentAmounts::parsePaid(state().paidAmount);
  auto s = state();
  s.remainingDue = paid ? PaymentAmounts::remainingDue(*paid, due) : due;
  s.change = paid ? PaymentAmounts::change(*paid, due) : Decimal();
  s.last = LayoutState{LayoutStateKind::changeResult};
  ++s.emission;
  emitState(s);
}

bool LayoutCubit::hasValidPaidAmount() const {
  const auto paid = PaymentAmounts::parsePaid(state().paidAmount);
  return paid && *paid > Decimal() && PaymentAmounts::coversTotal(*paid, orderTotalDue());
}

void LayoutCubit::resetPaymentFields() {
  auto s = state();
  s.paidAmount.clear();
  s.paymentNote.clear();
  s.paymentMethod = QStringLiteral("credit");
  emitState(s);
  changeResult();
}

void LayoutCubit::setCartLines(std::vector<SelectOrderProductModel> lines, Decimal total) {
  cartLines_ = std::move(lines);
  cartTotal_ = total;
}

bool LayoutCubit::payScreenShown() const { return state().pane == PaymentOrigin::kPayPane; }

std::optional<PlacementReportKind> completionResetKind(const LayoutState& last) {
  switch (last.kind) {
    case LayoutStateKind::createOrderSuccess:
      if (last.report && last.report->kitchenSend) return std::nullopt;
      return PlacementReportKind::placed;
    case LayoutStateKind::createOrderSavedOffline: return PlacementReportKind::savedOffline;
    case LayoutStateKind::createOrderTrainingDone: return PlacementReportKind::trainingDone;
    default: return std::nullopt;
  }
}

void LayoutCubit::clearCartAfterPlacement() {
  cartLines_.clear();
  cartTotal_ = Decimal();
}

std::optional<QString> LayoutCubit::idempotencyKey() const {
  return services_.placement ? services_.placement->key() : std::nullopt;
}

void LayoutCubit::resetAccountScopedState() {
  if (services_.cart) services_.cart->resetForSession();
  // The sale of the last account is not this one's: its key and body go.
  if (services_.placement) services_.placement->reset();
  clearCartAfterPlacement();
  categoriesModel_.reset();
  productsModel_.reset();
  loadedScope_.reset();
  visibleProducts_ = MenuList();
  catalog_->clearMemory();
  catalogs_.large->clearMemory();
  largeCatalogShown_ = false;
  largeVisible_.reset();
  categoryFilter_.reset();
  shownCategoryFilter_.reset();
  availabilityPatches_.clear();
  serverSearchResults_.reset();
  searchQuery_.clear();
  ++searchSeq_;  // a search still running is not shown
  LayoutCubitState s;
  s.pane = firstSideBarPane();
  s.accountResets = state().accountResets + 1;
  s.session = state().session;
  s.isPlacingOrder = state().isPlacingOrder;
  s.last = LayoutState{LayoutStateKind::initial};
  s.emission = state().emission + 1;
  emitState(s);
}

}  // namespace vel
