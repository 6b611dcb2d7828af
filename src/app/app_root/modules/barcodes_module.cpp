/*
 * Sets the product-code ports over two repositories that use the till's HTTP helper. The
 * preference store answers what may be created, edited or weighed, and the reachability monitor
 * answers whether the till is online. Writes go straight to the repository and its task is
 * returned as it is, so results and failures reach the caller unchanged.
 */
#include "app_root/modules/barcodes_module.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/network/net_status.h"
#include "core/vertical/vertical_gate.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/product_barcode_ports.h"
#include "features/barcodes/presentation/scan_quick_add_ports.h"
#include "features/barcodes/product_barcode_repo.h"

namespace vel {
namespace {

class TillScanQuickAdd final : public ScanQuickAddPorts {
 public:
  // The preference store is held by reference and must outlive the ports; the monitor is held by a
  // QPointer and may go first.
  TillScanQuickAdd(HttpHelper& http, CacheHelper& prefs, NetStatus& net) : prefs_(prefs), net_(&net), repo_(http)
  {
    // Signal to signal: a view needs to watch only the ports. Qt drops the connection when either
    // end is destroyed.
    connect(&net, &NetStatus::onlineChanged, this, &ScanQuickAddPorts::onlineChanged);
  }
  // A monitor that is gone counts as online, so its loss alone does not block a quick add.
  bool online() const override { return !net_ || net_->isOnline(); }
  bool canCreateProducts() const override { return vel::canCreateProducts(prefs_); }
  bool sellsByWeight() const override { return VerticalGate::catalogProfile(prefs_).sellsByWeight(); }
  // Wider than sellsByWeight(): a profile with scaleEnabled set that does not sell by weight gives
  // true here and false there. The profile is read at each call, so nothing is cached here.
  bool weighs() const override
  {
    const CatalogProfile profile = VerticalGate::catalogProfile(prefs_);
    return profile.sellsByWeight() || profile.scaleEnabled;
  }
  // The key comes from the caller, so a retry of the same request can carry the same key.
  QCoro::Task<QuickAddOutcome> quickAdd(QuickAddRequest request, QString idempotencyKey) override
  {
    return repo_.quickAdd(std::move(request), std::move(idempotencyKey));
  }

 private:
  CacheHelper& prefs_;
  QPointer<NetStatus> net_;
  QuickAddProductRepo repo_;
};

class TillProductBarcodes final : public ProductBarcodePorts {
 public:
  TillProductBarcodes(HttpHelper& http, CacheHelper& prefs, NetStatus& net) : prefs_(prefs), net_(&net), repo_(http)
  {
    connect(&net, &NetStatus::onlineChanged, this, &ProductBarcodePorts::onlineChanged);
  }
  bool online() const override { return !net_ || net_->isOnline(); }
  bool canEditProducts() const override { return vel::canEditProducts(prefs_); }
  QCoro::Task<void> saveBarcode(QString productId, QString code) override
  {
    return repo_.save(std::move(productId), std::move(code));
  }
  QCoro::Task<QString> generateBarcode(QString productId) override { return repo_.generate(std::move(productId)); }
  QCoro::Task<std::vector<ProductBarcodeAlias>> aliases(QString productId) override
  {
    return repo_.aliases(std::move(productId));
  }
  QCoro::Task<AliasAddResult> addAlias(QString productId, QString code, QString kind) override
  {
    return repo_.addAlias(std::move(productId), std::move(code), std::move(kind));
  }
  QCoro::Task<void> removeAlias(QString productId, QString aliasId) override
  {
    return repo_.removeAlias(std::move(productId), std::move(aliasId));
  }
  // ordered_json keeps each pack's keys in the order they were inserted, which plain json would
  // not.
  QCoro::Task<std::vector<nlohmann::ordered_json>> packs(QString productId) override
  {
    return repo_.packs(std::move(productId));
  }
  QCoro::Task<std::vector<nlohmann::ordered_json>> savePackBarcode(QString productId, QString packId,
                                                                   QString code) override
  {
    return repo_.savePackBarcode(std::move(productId), std::move(packId), std::move(code));
  }

 private:
  CacheHelper& prefs_;
  QPointer<NetStatus> net_;
  ProductBarcodeRepo repo_;
};

}  // namespace

BarcodesModule::BarcodesModule(TillCore& core)
    : TillModule(core),
      scanQuickAdd_(std::make_unique<TillScanQuickAdd>(core.providers().http(), core.providers().prefs(), core.netStatus())),
      productBarcodes_(
          std::make_unique<TillProductBarcodes>(core.providers().http(), core.providers().prefs(), core.netStatus()))
{
}

// Defined here because the header only declares the two ports types, and unique_ptr needs the
// complete type to delete them.
BarcodesModule::~BarcodesModule() = default;

}  // namespace vel
