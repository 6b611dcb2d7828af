#include "app_root/modules/tables_module.h"

#include <QtCore/QPointer>

#include "app_root/app_providers.h"
#include "app_root/modules/home_module.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/http_helper.h"
#include "core/realtime/sync_listener.h"
#include "di/http_client_handle.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/tables/data/table_order_repository.h"
#include "features/tables/data/tables_repo.h"
#include "features/tables/domain/table_auto_free.h"
#include "features/tables/presentation/table_order_coordinator.h"
#include "features/tables/presentation/table_order_cubit.h"

namespace vel {

namespace {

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
  explicit TillTableOrderPorts(AppProviders& providers) : providers_(providers) {}

  // The main screen's place-order outcomes of a table order.
  void follow()
  {
    LayoutCubit* layout = providers_.layoutCubit();
    seenEmission_ = layout->state().emission;
    QObject::connect(layout, &CubitBase::stateChanged, this, [this, layout] {
      const LayoutCubitState& s = layout->state();
      if (s.emission == seenEmission_) return;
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
        default: break;
      }
    });
  }
  bool following() const { return seenEmission_.has_value(); }

  TableOrderCubit* tableOrder() override { return providers_.tableOrderCubit(); }
  void enterTableMode(const QString& tableId) override { providers_.layoutCubit()->setTableOrderMode(tableId); }
  void resetToTakeaway() override { providers_.layoutCubit()->resetToTakeawayMode(); }
  void fillCart(const std::optional<Orders>& order, const SelectedTableModel& table, bool merge) override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    CartTable t;
    t.id = table.id;
    t.nameAr = table.nameAr;
    t.nameEn = table.nameEn;
    t.name = table.nameEn.isEmpty() ? table.nameAr : table.nameEn;
    t.seats = table.seats;
    if (cart->selectedTable() != t) cart->setTableDetails(t);
    cart->hydrateTableOrder(order, t, merge);
  }
  void clearCartTableContext() override { providers_.orderDetailsCubit()->clearTableOrderContext(); }
  void dropServerOrderLines() override { providers_.orderDetailsCubit()->dropServerOrderLines(); }
  QString cartTableId() override
  {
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
  std::optional<int> seenEmission_;
};

}  // namespace

TablesModule::TablesModule(TillCore& core, HomeModule&)
    : TillModule(core),
      core_(core),
      tables_(std::make_shared<TablesRepo>(core.prefs(), HttpClientHandle(&core.http().client()))),
      orders_(std::make_shared<TableOrderRepositoryImpl>(tables_, core.prefs(), HttpClientHandle(&core.http().client()),
                                                         &core.kitchenSend())),
      feed_(std::make_shared<TillTableOrderFeed>(core.syncListener())),
      autoFree_(std::make_unique<TableAutoFree>(orders_, tables_)),
      ports_(std::make_unique<TillTableOrderPorts>(core.providers())),
      coordinator_(std::make_unique<TableOrderCoordinator>(*ports_))
{
}

TablesModule::~TablesModule() = default;

// The holder is made from the locator, which the start-up fills before the
// root view: the holder's feed and the coordination's listening wait for it.
void TablesModule::rootViewMade()
{
  if (feedInstalled_) return;
  core_.providers().tableOrderCubit()->setFeed(feed_);
  feedInstalled_ = true;
  static_cast<TillTableOrderPorts*>(ports_.get())->follow();
  coordinator_->follow();
}

void TablesModule::listSeams(RootSeams& out) const
{
  addSeam(out, "tableOrder.feed", feedInstalled_);
  addSeam(out, "tableOrder.placements", static_cast<const TillTableOrderPorts*>(ports_.get())->following());
  addSeam(out, "tableOrder.coordinator", coordinator_->following());
}

}  // namespace vel
