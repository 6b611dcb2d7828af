/*
 * Builds the pharmacy checks and barcode dialogs over the running till. Small adapters give the
 * checks the live cart and the network state, so the checks themselves don't depend on the till's
 * holders. The prescription gate is made from the dialogs and the reachability, and the check
 * after an add is made from that gate, the cart, the batch cache and the marks. That same marks
 * object is also given to QML.
 */
#include "app_root/modules/pharmacy_module.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/network/net_status.h"
#include "features/pharmacy/data/pharmacy_repo.h"
#include "features/pharmacy/presentation/link_barcode_dialog.h"

namespace vel {

namespace {

// The repository lives in the coroutine's frame, so it stays alive until the lookup has finished.
// The two helpers are references and must outlive the call.
QCoro::Task<std::optional<nlohmann::ordered_json>> pharmacyLookupCall(HttpHelper& http, CacheHelper& prefs, QString code)
{
  PharmacyRepo repo(http, prefs);
  co_return co_await repo.lookupBarcode(std::move(code));
}

// Read from the providers on every call, as the holders are made when first read.
class TillPharmacyCart final : public PharmacyCart {
 public:
  explicit TillPharmacyCart(AppProviders& providers) : providers_(providers) {}
  std::vector<SelectOrderProductModel> lines() const override
  {
    // No cart holder reads as an empty cart, and the changing methods below then do nothing.
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    return cart ? cart->cart().products : std::vector<SelectOrderProductModel>();
  }
  void removeLine(int index) override
  {
    if (OrderDetailsCubit* cart = providers_.orderDetailsCubit()) cart->removeOrder(index);
  }
  void decreaseLine(int index) override
  {
    if (OrderDetailsCubit* cart = providers_.orderDetailsCubit()) cart->minesCount(index);
  }
  void replaceLine(int index, const SelectOrderProductModel& line) override
  {
    if (OrderDetailsCubit* cart = providers_.orderDetailsCubit()) cart->replaceLine(index, line);
  }
  void setRunningTotal(const Decimal& total) override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    LayoutCubit* main = providers_.layoutCubit();
    // The total is handed over together with the cart's current lines, so the main state gets both
    // in one call. If either holder is absent, nothing is written.
    if (cart && main) main->setCartLines(cart->cart().products, total);
  }

 private:
  AppProviders& providers_;
};

class TillPharmacyReach final : public PharmacyReach {
 public:
  explicit TillPharmacyReach(NetStatus& net) : net_(&net) {}
  // A till whose monitor is gone behaves as the monitor starts: online.
  bool online() override { return !net_ || net_->isOnline(); }

 private:
  // Turns null by itself when the monitor is destroyed.
  QPointer<NetStatus> net_;
};

}  // namespace

PharmacyModule::PharmacyModule(TillCore& core)
    : TillModule(core),
      cart_(std::make_unique<TillPharmacyCart>(core.providers())),
      reach_(std::make_unique<TillPharmacyReach>(core.netStatus())),
      dialogs_(std::make_unique<WindowPharmacyDialogs>()),
      batches_(core.http()),
      gate_(std::make_unique<RxGate>(core.http(), core.prefs(), *dialogs_, *reach_, core.approvals())),
      checks_(std::make_unique<BatchAfterAdd>(*cart_, *gate_, batches_, *dialogs_, marks_)),
      links_(core.http()),
      lookup_([&http = core.http(), &prefs = core.prefs()](QString code) {
        // The lambda only starts the coroutine and isn't one itself. The suspended call holds the
        // code and the two references in its own frame, so it doesn't depend on the lambda's
        // captures.
        return pharmacyLookupCall(http, prefs, std::move(code));
      }),
      cameras_(core.platform().cameraCodes)
{
  core.qml().put<RxLineMarks>(&marks_);
}

PharmacyModule::~PharmacyModule() = default;

QCoro::Task<std::optional<nlohmann::ordered_json>> PharmacyModule::lookupBarcode(QPointer<QQuickItem> context,
                                                                                 QString initialCode)
{
  co_return co_await showBarcodeLookupDialog(context, lookup_, std::move(initialCode));
}

QCoro::Task<std::optional<QString>> PharmacyModule::linkBarcode(QPointer<QQuickItem> context,
                                                                HidBarcodeScanner& scanner, QString productId,
                                                                QString currentBarcode)
{
  // The parts are a temporary that lives until the awaited dialog is done, as the whole await is
  // one expression.
  co_return co_await showLinkBarcodeDialog(context, LinkBarcodeParts{links_, scanner, cameras_}, std::move(productId),
                                           std::move(currentBarcode));
}

}  // namespace vel
