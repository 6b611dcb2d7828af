#include "app_root/modules/menu_scan_ports.h"

#include "app_root/modules/pharmacy_module.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/errors/server_message_locale.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/scanner/product_qr.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/dialogs/window_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/barcodes/presentation/scan_quick_add_model.h"
#include "features/barcodes/presentation/scan_quick_add_ports.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/presentation/quick_add_ports.h"
#include "features/menu/presentation/scan_dialogs.h"
#include "features/pharmacy/data/pharmacy_repo.h"

namespace vel {

TillScanPorts::TillScanPorts(HttpHelper& http, CacheHelper& prefs, ScanQuickAddPorts& scanQuickAdd, QuickAddPorts& quickAdd,
                             PharmacyModule& pharmacy, PosSoundService& sounds,
                             std::shared_ptr<ProductCatalogIndex> codeIndex, HidBarcodeScanner& scanner,
                             QString productQrDomain)
    : http_(http), prefs_(prefs), quickAdd_(quickAdd), scanQuickAdd_(scanQuickAdd),
      pharmacy_(pharmacy), sounds_(sounds), codeIndex_(std::move(codeIndex)),
      scanner_(scanner), productQrDomain_(std::move(productQrDomain)) {}

TillScanPorts::~TillScanPorts() = default;

ProductKitchenRoutes* TillScanPorts::productRoutes() { return codeIndex_ ? codeIndex_->productRoutes().get() : nullptr; }

ScannerSettings TillScanPorts::settings() const { return ScannerSettings::current(prefs_); }

CatalogProfile TillScanPorts::catalogProfile() const { return VerticalGate::catalogProfile(prefs_); }

bool TillScanPorts::pharmacy() const { return VerticalGate::isPharmacy(prefs_); }

std::optional<nlohmann::ordered_json> TillScanPorts::indexLookup(const QString& code)
{
  return codeIndex_->lookup(code);
}

std::optional<nlohmann::ordered_json> TillScanPorts::scaleProduct(const QString& itemRef)
{
  return codeIndex_->scaleProduct(itemRef);
}

std::optional<nlohmann::ordered_json> TillScanPorts::productBodyById(const QString& id)
{
  return codeIndex_->productBodyById(id);
}

QCoro::Task<void> TillScanPorts::syncIndex()
{
  // Held to the end: the ports may go while the sync runs.
  const std::shared_ptr<ProductCatalogIndex> index = codeIndex_;
  const Result<Unit> synced = co_await index->sync(true);
  if (!synced) qWarning("POS code index sync after a scan failed");
}

QCoro::Task<void> TillScanPorts::prepareIndex()
{
  const std::shared_ptr<ProductCatalogIndex> index = codeIndex_;
  try {
    co_await index->load();
    const Result<Unit> synced = co_await index->sync(false);
    if (!synced) qWarning("POS code index sync at the menu's start failed");
  } catch (...) {
    reportCaught(u"code index start");
  }
}

QCoro::Task<std::optional<nlohmann::ordered_json>> TillScanPorts::lookupBarcode(QString code)
{
  PharmacyRepo repo(http_, prefs_);
  std::optional<nlohmann::ordered_json> found = co_await repo.lookupBarcode(code);
  co_return found;
}

std::optional<QString> TillScanPorts::productQrToken(const QString& text) const
{
  return ProductQrResolver::tokenOf(text, productQrDomain_);
}

QCoro::Task<ProductQrResult> TillScanPorts::resolveQr(QString text)
{
  co_return co_await ProductQrResolver::resolve(http_, prefs_, text);
}

void TillScanPorts::playScanHit() { sounds_.playScanHit(); }

void TillScanPorts::playScanMiss() { sounds_.playScanMiss(); }

QCoro::Task<std::optional<int>> TillScanPorts::confirmQuantity(QPointer<QQuickItem> context, QString name,
                                                               int proposed)
{
  co_return co_await ScanDialogs::confirmQuantity(context, name, proposed);
}

// The quick add sheet for the code: the product made for it (or the one
// the back end already had under it), which the pipeline then adds. While
// it is open a further scan goes nowhere: not into the menu behind it, not
// into its fields.
QCoro::Task<std::optional<nlohmann::ordered_json>> TillScanPorts::quickAdd(QPointer<QQuickItem> context, QString code)
{
  if (!context) co_return std::nullopt;
  const bool arabic = I18n::instance().isArabic();
  std::vector<ScanQuickAddCategory> categories;
  for (const QuickAddCategory& c : quickAdd_.categories()) {
    const QString own = arabic ? c.nameAr : c.nameEn;
    categories.push_back({c.id, own.trimmed().isEmpty() ? c.name : own, false});
  }
  auto* model = new ScanQuickAddModel(scanQuickAdd_, code, std::move(categories));
  QPointer<ScanQuickAddModel> held(model);
  std::optional<QVariant> answer;
  {
    const HeldScanCapture capture(scanner_, [](const QString&) {});
    answer = co_await runWindowDialog(context, "ScanQuickAddSheet", {}, QPointer<QObject>(model));
  }
  std::optional<nlohmann::ordered_json> body;
  if (held) {
    if (answer && answer->toBool()) body = held->created();
    held->deleteLater();
  }
  co_return body;
}

QCoro::Task<std::optional<nlohmann::ordered_json>> TillScanPorts::manualLookup(QPointer<QQuickItem> context)
{
  co_return co_await pharmacy_.lookupBarcode(context, QString());
}

// A medicine was added (the scan path, or the grid's add with
// `onlyWhenAdded`, which first asks whether the add changed the cart).
void tillPharmacyAfterAdd(PharmacyModule& pharmacy, const PharmacyAddFacts& facts)
{
  const CartAddMark mark = CartAddMark::of(facts.mark);
  if (facts.onlyWhenAdded && !mark.added(pharmacy.cart(), facts.productId)) return;
  pharmacy.checks().checkBatchAfterAdd(facts.context, facts.displayName, facts.controlled, mark, facts.productId,
                                       facts.prescription, facts.batch.value_or(QString()));
}

void TillScanPorts::afterPharmacyAdd(PharmacyAddFacts facts) { tillPharmacyAfterAdd(pharmacy_, facts); }

}  // namespace vel
