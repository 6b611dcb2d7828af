/*
 * Assembles the till's sale menu: the scanner, scale, label sheets, sale pane and order types are
 * built here, lent to one another by reference and then published to QML under their port types.
 * TillOrderTypes turns the order-type segment's reads and switches into calls on the main state,
 * the live cart and the pay page. It follows those holders from the first read of the mode or the
 * delivery setting, and passes their state changes on as one changed signal. MenuModule owns every
 * part it publishes, so QML gets plain pointers that hold while the module lives.
 */
#include "app_root/modules/menu_module.h"

#include <QtCore/QPointer>

#include "app_root/modules/menu_label_sheet.h"
#include "app_root/modules/menu_sale_pane.h"
#include "app_root/modules/menu_setup_checklist.h"
#include "core/env/app_environment.h"
#include "core/routes/app_router.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "features/labels/presentation/label_print_sheet_model.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/menu/domain/scan_pipeline.h"

namespace vel {
namespace {

// The order-type segment's view of the till: the main state's mode and type,
// the live cart, the table order, the pay page and the delivery settings of
// the delivery module's repository. Read from the providers on every call, as the
// holders are made when first read.
class TillOrderTypes final : public OrderTypePorts {
 public:
  TillOrderTypes(AppProviders& providers, DeliveryModule& delivery) : providers_(providers), delivery_(delivery) {}
  int orderMode() const override
  {
    // Reading the mode is also what starts the following; a view that reads neither this nor
    // storeDeliveryModule() gets no changed signal from here.
    follow();
    return layout()->orderMode();
  }
  bool tableOrderActive() const override { return providers_.tableOrderCubit()->isTableOrder(); }
  bool placingOrder() const override { return layout()->isPlacingOrder(); }
  // False while the store profile is not loaded.
  bool storeDeliveryModule() const override
  {
    follow();
    return providers_.settingCubit()->deliveryModuleEnabled();
  }
  std::shared_ptr<DeliveryRepository> deliveryRepository() const override
  {
    return delivery_.deliveryRepository();
  }
  StoreCapabilities* capabilities() const override { return providers_.capabilities(); }
  CacheHelper* prefs() const override { return &providers_.prefs(); }
  void setOrderMode(int mode) override { layout()->setOrderMode(mode); }
  void setOrderType(const QString& type) override { layout()->setOrderType(type); }
  void emptyCart() override { cart()->deleteAllOrder(); }
  void leaveTable() override { cart()->leaveTable(); }
  void setCartOrderType(const QString& type) override { cart()->cart().orderType = type; }
  void clearDeliveryDropoff() override { cart()->clearDeliveryDropoff(); }
  void setCashOnDelivery() override
  {
    // A reference into the live cart, so the three fields are written in place and together: a
    // cash order that stays pending until the money is collected.
    SelectedOrderModel& draft = cart()->cart();
    draft.method = QStringLiteral("cash");
    draft.paymentStatus = QStringLiteral("pending");
    draft.isCod = true;
  }
  void showCashPayPage() override { providers_.paymentCubit()->changeState(int(PayPage::cash)); }
  void reloadProducts(int mode) override
  {
    LayoutCubit* main = layout();
    // The load is started and not awaited, so this returns before the new products are there; they
    // show through the main state's later changes.
    const QString query;
    main->products(query, mode);
  }

 private:
  LayoutCubit* layout() const { return providers_.layoutCubit(); }
  OrderDetailsCubit* cart() const { return providers_.orderDetailsCubit(); }
  // The holders are made when first read (the table order needs the
  // locator, filled by the start-up after the wiring): followed from the
  // segment's first read on, and again when one was made anew.
  void follow() const
  {
    AppProviders& p = providers_;
    auto* self = const_cast<TillOrderTypes*>(this);
    // The signal carries no values: whichever holder changed, the listener reads again what it
    // needs.
    const auto changed = [self] { emit self->changed(); };
    // Adding a holder here is enough to have its changes passed on. A destroyed holder leaves a
    // null entry in the list, so its successor is seen as new and connected, even at the same
    // address.
    for (CubitBase* holder : {static_cast<CubitBase*>(p.layoutCubit()), static_cast<CubitBase*>(p.tableOrderCubit()),
                              static_cast<CubitBase*>(p.settingCubit())})
      if (!followed_.contains(holder)) {
        followed_.append(holder);
        connect(holder, &CubitBase::stateChanged, self, changed);
      }
  }
  mutable QList<QPointer<CubitBase>> followed_;
  AppProviders& providers_;
  DeliveryModule& delivery_;
};

}  // namespace

// Members are built in the order the header declares them, not in the order of this list. The
// scale, scanner and label sheet must stay declared before the sale pane, and the opener before
// the receipt labels, as each is dereferenced here. Destruction runs in reverse, so borrowers go
// first.
MenuModule::MenuModule(TillCore& core, HomeModule& home, PharmacyModule& pharmacy, PrintingModule& printing,
                       NotificationsModule& notifications, SoundsModule& sounds, BarcodesModule& barcodes,
                       LabelsModule& labels, DeliveryModule& delivery)
    : TillModule(core),
      tillScale_(std::make_unique<TillScale>(TillScale{&core.scaleService()})),
      scanner_(std::make_unique<HidBarcodeScanner>()),
      labelSheet_(makeTillLabelSheet(core, labels, barcodes, *scanner_)),
      orderTypes_(std::make_unique<TillOrderTypes>(core.providers(), delivery)),
      salePane_(makeTillSalePane(core.providers(), home.cartPanel(), *tillScale_, pharmacy, core.setupChecklist(),
                                 core.sounds(), core.displayDefaults(), core.imageCache(), sounds.navFeedback(),
                                 *scanner_, barcodes, *labelSheet_, PublicSite::domain())),
      checklistTill_(makeTillSetupChecklist(core.providers(), core.router(), printing, notifications,
                                            core.setupChecklist())),
      barcodeEditor_(makeTillProductBarcodeEditor(core.providers(), barcodes, *scanner_)),
      labelSheets_(makeTillLabelSheetOpener(*labelSheet_)),
      receiptLabels_(makeTillReceiptLabels(core, barcodes, *scanner_, *labelSheets_))
{
  // The type named in each put is the one the header's QML singletons ask for in servedToQml, so
  // the two must match.
  core.qml().put<OrderTypePorts>(orderTypes_.get());
  core.qml().put<SalePanePorts>(salePane_.get());
  core.qml().put<SetupChecklistCardPorts>(checklistTill_.get());
  core.qml().put<ProductBarcodeEditor>(barcodeEditor_.get());
  core.qml().put<LabelSheetOpener>(labelSheets_.get());
  core.qml().put<ReceiptLabelsOpener>(receiptLabels_.get());
  // Every scan tells the devices' health when the scanner last read.
  QObject::connect(scanner_.get(), &HidBarcodeScanner::scans, &printing.devices().peripherals(),
                   [lines = &printing.devices().peripherals()](const QString&) { lines->markScan(); });
}

// Defined here because the header only forward-declares some of the owned types, and a unique_ptr
// needs the complete type to delete it.
MenuModule::~MenuModule() = default;

ScaleService& MenuModule::scaleService() { return *tillScale_->service; }

void MenuModule::listSeams(RootSeams& out) const
{
  // The scan ports are tested before their scanner is read, so the seam counts as present only
  // with both.
  addSeam(out, "salePane.scanPorts", salePane_->scanPorts() && salePane_->scanPorts()->scanner());
  addSeam(out, "salePane.scale", salePane_->scale() != nullptr);
}

}  // namespace vel
