/*
 * Builds the table order parts of the till and wires them to the main screen and the cart. The
 * coordinator drives both only through TillTableOrderPorts, which looks the cubits up in the
 * providers at each call; order outcomes come back the other way, from layout state changes to
 * placementOutcome signals. The tables client is shared by the order repository, the auto-free
 * step and the floor. A request for the table picker from the cart's sheets ends in the floor's
 * openPicker.
 */
#include "app_root/modules/tables_module.h"

#include <QtCore/QPointer>

#include "app_root/app_providers.h"
#include "app_root/modules/cart_module.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/tables_floor.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/http_helper.h"
#include "core/realtime/sync_listener.h"
#include "di/http_client_handle.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/tables/data/table_order_repository.h"
#include "features/tables/data/tables_repo.h"
#include "features/tables/domain/table_auto_free.h"
#include "features/tables/presentation/table_order_coordinator.h"
#include "features/tables/presentation/table_order_cubit.h"

namespace vel {

namespace {

// The feed is shared, so it can outlast the listener; the QPointer then reads null and live()
// answers false.
class TillTableOrderFeed final : public TableOrderFeed {
 public:
  explicit TillTableOrderFeed(SyncListener& sync) : sync_(&sync) {}
  bool live() override { return sync_ && sync_->active(); }

 private:
  QPointer<SyncListener> sync_;
};

// The main screen and the live cart as the coordination drives them.
class TillTableOrderPorts final : public TableOrderCoordinatorPorts {
 public:
  TillTableOrderPorts(AppProviders& providers, std::shared_ptr<TableOrderFeed> feed)
      : providers_(providers), feed_(std::move(feed)) {}

  // The holder is made from the locator when first read (the start-up fills
  // it); it takes the till's feed then.
  TableOrderCubit* tableOrder() override
  {
    TableOrderCubit* holder = providers_.tableOrderCubit();
    // The check keeps later reads from replacing a feed already in place.
    if (!holder->hasFeed()) holder->setFeed(feed_);
    return holder;
  }
  void followPlacements() override
  {
    // A filled seenEmission_ also marks that the connection exists, so calling this again does not
    // connect twice and repeat each outcome.
    if (seenEmission_) return;
    LayoutCubit* layout = providers_.layoutCubit();
    // Recorded before connecting, so an outcome already in the state is not announced as new. If
    // emission is 7 here, a state change still at 7 is ignored, and the first one at 8 is handled.
    seenEmission_ = layout->state().emission;
    QObject::connect(layout, &CubitBase::stateChanged, this, [this, layout] {
      const LayoutCubitState& s = layout->state();
      if (s.emission == seenEmission_) return;
      // Stored before the signal goes out: if a receiver changes the layout state without a new
      // emission, the nested call returns at the check above instead of announcing the same
      // outcome again.
      seenEmission_ = s.emission;
      switch (s.last.kind) {
        case LayoutStateKind::createOrderTableHasOpenOrder:
          emit placementOutcome(TablePlacementOutcome::tableHasOpenOrder);
          break;
        case LayoutStateKind::createOrderRoundPaymentFailed:
          emit placementOutcome(TablePlacementOutcome::roundPaymentFailed);
          break;
        case LayoutStateKind::createOrderTableClosed:
          emit placementOutcome(TablePlacementOutcome::tableClosed);
          break;
        // Other kinds signal nothing, yet their emission has been counted as seen.
        default: break;
      }
    });
  }
  void enterTableMode(const QString& tableId) override { providers_.layoutCubit()->setTableOrderMode(tableId); }
  void resetToTakeaway() override { providers_.layoutCubit()->resetToTakeawayMode(); }
  void fillCart(const std::optional<Orders>& order, const SelectedTableModel& table, bool merge) override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    CartTable t;
    t.id = table.id;
    t.nameAr = table.nameAr;
    t.nameEn = table.nameEn;
    // The English name wins and the Arabic one fills in when it is empty.
    t.name = table.nameEn.isEmpty() ? table.nameAr : table.nameEn;
    t.seats = table.seats;
    // The table is set only when it differs from the cart's, while the hydration below runs in
    // either case, with or without an order.
    if (cart->selectedTable() != t) cart->setTableDetails(t);
    cart->hydrateTableOrder(order, t, merge);
  }
  void clearCartTableContext() override { providers_.orderDetailsCubit()->clearTableOrderContext(); }
  void dropServerOrderLines() override { providers_.orderDetailsCubit()->dropServerOrderLines(); }
  QString cartTableId() override
  {
    // as_const picks the const cart(), so this stays a plain read; a cart with no table gives an
    // empty id.
    return std::as_const(*providers_.orderDetailsCubit()).cart().tableId.value_or(QString());
  }
  QString cartServerOrderId() override { return providers_.orderDetailsCubit()->serverOrderId(); }
  void showSalePage() override
  {
    providers_.layoutCubit()->selectWidget(LayoutCubit::firstSideBarPane(), false);
    providers_.orderDetailsCubit()->navIndex = 0;
  }
  bool screenShown() override { return true; }

 private:
  AppProviders& providers_;
  std::shared_ptr<TableOrderFeed> feed_;
  std::optional<int> seenEmission_;
};

}  // namespace

// The initialisers build on one another, so the members' declaration order in the header matters:
// the clients come first, then the coordinator, then the floor that refers to it. Destruction runs
// in reverse, so the floor goes before what it refers to. The HomeModule is not read, but the
// caller must have one to pass.
TablesModule::TablesModule(TillCore& core, HomeModule&, CartModule& cart)
    : TillModule(core),
      core_(core),
      tables_(std::make_shared<TablesRepo>(core.prefs(), HttpClientHandle(&core.http().client()))),
      orders_(std::make_shared<TableOrderRepositoryImpl>(tables_, core.prefs(), HttpClientHandle(&core.http().client()),
                                                         &core.kitchenSend())),
      feed_(std::make_shared<TillTableOrderFeed>(core.syncListener())),
      autoFree_(std::make_unique<TableAutoFree>(orders_, tables_)),
      ports_(std::make_unique<TillTableOrderPorts>(core.providers(), feed_)),
      coordinator_(std::make_unique<TableOrderCoordinator>(*ports_)),
      floor_(std::make_unique<TillFloorPorts>(core, tables_, *autoFree_, *coordinator_))
{
  core.qml().put<FloorPorts>(floor_.get());
  // The cart's table chip opens the floor as its picker.
  TillFloorPorts* floor = floor_.get();
  // The floor is the context object, so the connection ends with it and the captured pointer is
  // not used afterwards. Requests for other sheets are ignored.
  pickerRequests_ = QObject::connect(&cart.cartSheets(), &CartSheets::sheetRequested, floor,
                                     [floor](const QString& name, int) {
                                       if (name == u"tablePicker") floor->openPicker();
                                     });
}

FloorPorts& TablesModule::floor() { return *floor_; }

// Defaulted here, where the types the header only forward-declares are complete, as the unique_ptr
// members need.
TablesModule::~TablesModule() = default;

void TablesModule::listSeams(RootSeams& out) const
{
  // The feed the holder takes when the coordination first reads it.
  addSeam(out, "tableOrder.feed", feed_ != nullptr);
  addSeam(out, "tableOrder.coordinator", coordinator_ != nullptr);
  addSeam(out, "tables.floor", floor_ != nullptr);
  // The handle converts to true only if the connect succeeded, which is why it is kept.
  addSeam(out, "tables.pickerRequests", bool(pickerRequests_));
}

}  // namespace vel
