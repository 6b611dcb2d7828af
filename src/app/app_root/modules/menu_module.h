#pragma once
// The sale menu as the till runs it: the sale menu pane's view of the till
// (QML: SalePanePorts) with the scan pipeline's ports, quick add and the
// weight entry over the scale service, the till's keyboard-wedge scanner, the order types as the cart
// header's segment switches them (QML: OrderTypePorts), and the setup
// checklist card's view of the till (QML: SetupChecklistTill), and the
// product barcode sheet the stock screen opens (QML: ProductBarcodes), and the
// label print sheet its label bar opens (QML: LabelSheets) and its goods-receipt
// labels sheet (QML: ReceiptLabelSheets). A scanned
// code no product has goes to the barcodes module's quick add.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/barcodes_module.h"
#include "app_root/modules/delivery_module.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/labels_module.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/pharmacy_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/sounds_module.h"
#include "app_root/till_core.h"
#include "features/barcodes/presentation/product_barcode_editor.h"
#include "features/labels/presentation/label_sheet_opener.h"
#include "features/labels/presentation/receipt_labels_sheet_model.h"
#include "features/menu/presentation/order_type_segment_model.h"
#include "features/menu/presentation/sale_pane_ports.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_ports.h"

namespace vel {

struct TillScale;
class ScaleService;
class HidBarcodeScanner;
class LabelSheetPorts;

class MenuModule final : public TillModule {
 public:
  MenuModule(TillCore& core, HomeModule& home, PharmacyModule& pharmacy, PrintingModule& printing,
             NotificationsModule& notifications, SoundsModule& sounds, BarcodesModule& barcodes,
             LabelsModule& labels, DeliveryModule& delivery);
  ~MenuModule() override;

  void listSeams(RootSeams& out) const override;

  SalePanePorts& salePane() { return *salePane_; }
  OrderTypePorts& orderTypes() { return *orderTypes_; }
  SetupChecklistCardPorts& setupChecklistTill() { return *checklistTill_; }
  // The scale service the weight entry follows (the core's).
  ScaleService& scaleService();
  // The till's one keyboard-wedge scanner: the sale pane's scans, and
  // whatever else takes scans, come from it.
  HidBarcodeScanner& scanner() { return *scanner_; }

 private:
  std::unique_ptr<TillScale> tillScale_;
  std::unique_ptr<HidBarcodeScanner> scanner_;
  std::unique_ptr<LabelSheetPorts> labelSheet_;
  std::unique_ptr<OrderTypePorts> orderTypes_;
  std::unique_ptr<SalePanePorts> salePane_;
  std::unique_ptr<SetupChecklistCardPorts> checklistTill_;
  std::unique_ptr<ProductBarcodeEditor> barcodeEditor_;
  std::unique_ptr<LabelSheetOpener> labelSheets_;
  std::unique_ptr<ReceiptLabelsOpener> receiptLabels_;
};

// The order types as the cart header's segment switches them.
struct OrderTypeTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::OrderTypePorts)
  QML_NAMED_ELEMENT(OrderTypeTill)
  QML_SINGLETON
 public:
  static OrderTypePorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<OrderTypePorts>(engine); }
};
// The sale menu pane's view of the till.
struct SalePaneTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SalePanePorts)
  QML_NAMED_ELEMENT(SalePaneTill)
  QML_SINGLETON
 public:
  static SalePanePorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SalePanePorts>(engine); }
};
// The product barcode sheet as the stock screen's barcode button opens it.
struct ProductBarcodesForeign {
  Q_GADGET
  QML_FOREIGN(vel::ProductBarcodeEditor)
  QML_NAMED_ELEMENT(ProductBarcodes)
  QML_SINGLETON
 public:
  static ProductBarcodeEditor* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<ProductBarcodeEditor>(engine);
  }
};
// The label print sheet as the stock screen's label bar opens it.
struct LabelSheetsForeign {
  Q_GADGET
  QML_FOREIGN(vel::LabelSheetOpener)
  QML_NAMED_ELEMENT(LabelSheets)
  QML_SINGLETON
 public:
  static LabelSheetOpener* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<LabelSheetOpener>(engine); }
};
// The goods-receipt labels sheet as the stock screen's "Receiving labels"
// opens it.
struct ReceiptLabelSheetsForeign {
  Q_GADGET
  QML_FOREIGN(vel::ReceiptLabelsOpener)
  QML_NAMED_ELEMENT(ReceiptLabelSheets)
  QML_SINGLETON
 public:
  static ReceiptLabelsOpener* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<ReceiptLabelsOpener>(engine);
  }
};
// What the setup checklist card reads of the till and opens there.
struct SetupChecklistTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SetupChecklistCardPorts)
  QML_NAMED_ELEMENT(SetupChecklistTill)
  QML_SINGLETON
 public:
  static SetupChecklistCardPorts* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<SetupChecklistCardPorts>(engine);
  }
};

}  // namespace vel
