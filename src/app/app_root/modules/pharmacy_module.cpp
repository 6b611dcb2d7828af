#include "app_root/modules/pharmacy_module.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/network/net_status.h"

namespace vel {
namespace {

// Read from the providers on every call, as the holders are made when first read.
class TillPharmacyCart final : public PharmacyCart {
 public:
  explicit TillPharmacyCart(AppProviders& providers) : providers_(providers) {}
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

PharmacyModule::PharmacyModule(TillCore& core)
    : TillModule(core),
      cart_(std::make_unique<TillPharmacyCart>(core.providers())),
      reach_(std::make_unique<TillPharmacyReach>(core.netStatus())),
      dialogs_(std::make_unique<WindowPharmacyDialogs>()),
      batches_(core.http()),
      gate_(std::make_unique<RxGate>(core.http(), core.prefs(), *dialogs_, *reach_, core.approvals())),
      checks_(std::make_unique<BatchAfterAdd>(*cart_, *gate_, batches_, *dialogs_, marks_))
{
  core.qml().put<RxLineMarks>(&marks_);
}

PharmacyModule::~PharmacyModule() = default;

}  // namespace vel
