#pragma once
// The sale menu pane's view of the running till (QML: SalePanePorts): the
// main state's products and categories (the categories tab is its pane
// "categories"), the live cart's add path and the cart panel
// preferences; the options sheet, the weight entry sheet over the till's
// scale and the scan pipeline's ports over the root's keyboard-wedge scanner
// (until the product sheet is built, it tells the cashier so). And what a cart line's
// tap into the options sheet needs of the till.
#include <memory>

#include "core/scale/scale_service.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vel {

class AppProviders;
class CartPanelPrefs;
class SetupChecklist;
class NavFeedback;
class VelImageCache;
class HidBarcodeScanner;
class LabelSheetPorts;
class BarcodesModule;
class ProductBarcodeEditor;
class PharmacyModule;
class PosSoundService;
class PosDisplayDefaults;

// The till's scale service, the root's.
struct TillScale {
  ScaleService* service = nullptr;
};

// Over the root's holders, which outlive what these make; so do `sounds`
// (the scans' hit and miss), `displayDefaults` (which the menu's view
// preferences follow), `scanner`, the root's keyboard-wedge scanner, and
// `barcodes`, whose quick add takes a scanned code no product has and whose
// barcode sheet the product's action sheet opens; `labelSheet`, the label
// print sheet's view of the till the action sheet's labels open.
// `productQrDomain` is the public site's domain of signed product links.
std::unique_ptr<SalePanePorts> makeTillSalePane(AppProviders& providers, CartPanelPrefs& cartPanel, TillScale& scale,
                                               PharmacyModule& pharmacy, SetupChecklist& checklist,
                                               PosSoundService& sounds, PosDisplayDefaults& displayDefaults,
                                               VelImageCache& imageCache, NavFeedback& navFeedback,
                                               HidBarcodeScanner& scanner, BarcodesModule& barcodes,
                                               LabelSheetPorts& labelSheet, const QString& productQrDomain);
// The product barcode sheet as the stock screen opens it, over the
// barcodes module's writes, the code index and the till's scanner.
std::unique_ptr<ProductBarcodeEditor> makeTillProductBarcodeEditor(AppProviders& providers, BarcodesModule& barcodes,
                                                                   HidBarcodeScanner& scanner);

}  // namespace vel
