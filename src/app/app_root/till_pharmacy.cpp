/*
 * Runs the prescription and batch checks after a medicine enters the cart. The two adapters give
 * the checks the live cart and the till's reachability, and TillPharmacy owns them together with
 * the dialogs, the batch cache, the gate and the marks. An add comes in through afterAdd(), which
 * may drop it when the cart did not change and otherwise hands it to BatchAfterAdd.
 */
#include "app_root/till_pharmacy.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/network/net_status.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"

namespace vel {
namespace {

// Read from the providers on every call, as the holders are made when first read.
class TillPharmacyCart final : public PharmacyCart {
 public:
  explicit TillPharmacyCart(AppProviders& providers) : providers_(providers) {}
  // Returns a copy: later cart changes do not show in it, so an index found here should be used
  // before the cart changes again. No cart reads as no lines.
  std::vector<SelectOrderProductModel> lines() const override
  {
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
    // The lines and the total go to the main state in one call, so they are taken from the same
    // moment. If either holder is absent, neither is updated.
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
  QPointer<NetStatus> net_;
};

}  // namespace

// Members are built in the order the header declares them, whatever the order written here. The
// gate takes references to the dialogs and the reach, and the checks to the cart, gate, batches,
// dialogs and marks, so those must stay declared first; destruction runs backwards and removes the
// checks before what they refer to.
TillPharmacy::TillPharmacy(AppProviders& providers, NetStatus& net, ManagerApprovalPrompt& approvals)
    : cart_(std::make_unique<TillPharmacyCart>(providers)),
      reach_(std::make_unique<TillPharmacyReach>(net)),
      dialogs_(std::make_unique<WindowPharmacyDialogs>()),
      batches_(providers.http()),
      gate_(std::make_unique<RxGate>(providers.http(), providers.prefs(), *dialogs_, *reach_, approvals)),
      checks_(std::make_unique<BatchAfterAdd>(*cart_, *gate_, batches_, *dialogs_, marks_))
{
}

TillPharmacy::~TillPharmacy() = default;

void TillPharmacy::afterAdd(const PharmacyAddFacts& facts)
{
  const CartAddMark mark = CartAddMark::of(facts.mark);
  // Applies to callers that set `onlyWhenAdded`; for the others the checks run without asking
  // whether the cart changed.
  if (facts.onlyWhenAdded && !mark.added(*cart_, facts.productId)) return;
  // An absent batch is passed as an empty string, so the checks cannot tell the two apart.
  checks_->checkBatchAfterAdd(facts.context, facts.displayName, facts.controlled, mark, facts.productId,
                              facts.prescription, facts.batch.value_or(QString()));
}

RxLineMarks* RxMarksForeign::create(QQmlEngine* engine, QJSEngine*)
{
  AppProviders* providers = AppProviders::servedTo(engine);
  RxLineMarks* marks = providers ? providers->rxLineMarks() : nullptr;
  // A QML engine takes ownership of what a singleton's create function returns unless told
  // otherwise, and would delete marks that belong to the till. With no providers for this engine
  // the result is null.
  if (marks) QQmlEngine::setObjectOwnership(marks, QQmlEngine::CppOwnership);
  return marks;
}

}  // namespace vel
