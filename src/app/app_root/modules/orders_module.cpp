#include "app_root/modules/orders_module.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/session/session_end.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/presentation/park_cart_action.h"

namespace vel {
namespace {

// Parked carts and the autosaved cart: the live cart they work on, the main
// screen's sell state and table service, for the life of the root.
class TillSellScreen final : public SellScreen {
 public:
  explicit TillSellScreen(AppProviders& providers) : providers_(providers) {}
  int sellMode() const override { return providers_.layoutCubit()->state().orderMode; }
  void setSellMode(int mode) override { providers_.layoutCubit()->setOrderMode(mode); }
  void setOrderType(const QString& type) override { providers_.layoutCubit()->setOrderType(type); }
  QString retailOrderType() const override {
    const auto user = CachingData::getCachedUserData(providers_.prefs());
    if (user && user->user && user->user->store && user->user->store->posOrderTypes)
      for (const auto& t : *user->user->store->posOrderTypes)
        if (t.code == QLatin1String("retail")) return QStringLiteral("retail");
    return QStringLiteral("take_away");
  }
  bool isPlacingOrder() const override { return providers_.layoutCubit()->isPlacingOrder(); }
  void resetPaymentFields() override { providers_.layoutCubit()->resetPaymentFields(); }

 private:
  AppProviders& providers_;
};
class TillTableService final : public TableService {
 public:
  explicit TillTableService(AppProviders& providers) : providers_(providers) {}
  bool isServingTable() const override { return providers_.tableOrderCubit()->isTableOrder(); }

 private:
  AppProviders& providers_;
};
// The till's parked carts over the live cart of the core's providers: the
// context the views QML makes read (ParkedCarts), with the autosaver and the
// park action it makes, which answers the cart panel's park request. It goes
// before the store and the sheets door it reaches.
class TillParkedCarts final : public ParkedCartsContext {
 public:
  TillParkedCarts(AppProviders& providers, LiveCart& cart, ParkedCartStore& parked, CartSheets& requests)
      : sell_(providers), tables_(providers), autosaver_{providers.prefs(), cart, sell_},
        park_{parked, cart, sell_, tables_} {
    setParts({&cart, &sell_, &tables_, &autosaver_, &parked});
    ParkCartAction* park = &park_;
    // The cart panel's "more" menu asks for parking through CartSheets.
    parkRequests_ = QObject::connect(&requests, &CartSheets::sheetRequested, park, [park](const QString& name, int) {
      if (name == u"park") park->parkCurrentCart();
    });
    autosaver_.attachLifecycle();
    QObject::connect(&park_, &ParkCartAction::notice, [](int kind, const QString& key, const QStringList& args) {
      AppNotice::showGlobal(translate(key, args), NoticeKind(kind));
    });
  }
  bool answersParkRequests() const { return bool(parkRequests_); }

 private:
  TillSellScreen sell_;
  TillTableService tables_;
  CartAutosaver autosaver_;
  ParkCartAction park_;
  QMetaObject::Connection parkRequests_;
};
}  // namespace

OrdersModule::OrdersModule(TillCore& core, CartModule& cart)
    : TillModule(core), core_(core), cart_(cart), parkedCarts_(std::make_unique<ParkedCartStore>(core.http(), core.prefs()))
{
  const QPointer<ParkedCartStore> parked(parkedCarts_.get());
  core.sessionEnd()->accountReset().addStep(AccountReset::Stage::parkedCarts, [parked]() -> QCoro::Task<void> {
    if (parked) co_await parked->prepareForSignOut();
  });
}

OrdersModule::~OrdersModule() = default;

// Over the live cart, made when first read: with the other modules' parts.
void OrdersModule::everyModuleMade()
{
  AppProviders& providers = core_.providers();
  parkedContext_ = std::make_unique<TillParkedCarts>(providers, providers.orderDetailsCubit()->liveCart(),
                                                     *parkedCarts_, cart_.cartSheets());
  core_.qml().put<ParkedCartsContext>(parkedContext_.get());
}

void OrdersModule::listSeams(RootSeams& out) const
{
  addSeam(out, "parkedCarts.context", parkedContext_ && parkedContext_->complete());
  addSeam(out, "parkedCarts.parkRequests",
          parkedContext_ && static_cast<const TillParkedCarts&>(*parkedContext_).answersParkRequests());
}

}  // namespace vel
