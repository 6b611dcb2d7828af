#include "app_root/modules/menu_setup_checklist.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>

#include <QCoroFuture>
#include <QCoroTask>

#include "app_root/app_providers.h"
#include "app_root/modules/menu_quick_add.h"
#include "core/catalog/category_model.h"
#include "core/observability/report_caught.h"
#include "core/routes/app_router.h"
#include "features/menu/presentation/quick_add_sheets.h"
#include "features/menu/presentation/quick_add_ports.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/printing_module.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_ports.h"

namespace vel {
namespace {

class TillSetupChecklist final : public SetupChecklistCardPorts {
 public:
  TillSetupChecklist(AppProviders& providers, AppRouter& router, PrintingModule& printing,
                     NotificationsModule& notifications, SetupChecklist& checklist)
      : providers_(providers),
        router_(&router),
        printing_(printing),
        notifications_(notifications),
        quickAdd_(makeTillQuickAdd(providers, checklist)) {}

  bool productsLoaded() const override
  {
    // The main state is made once the root is wired, so it is followed from
    // the first question on, which a shown card asks.
    LayoutCubit* main = providers_.layoutCubit();
    if (!main) return false;
    if (main != followed_) {
      QObject::disconnect(follow_);
      followed_ = main;
      auto* self = const_cast<TillSetupChecklist*>(this);
      follow_ = QObject::connect(main, &CubitBase::stateChanged, self, &SetupChecklistCardPorts::productsChanged);
    }
    if (main->largeCatalogShown()) return true;
    if (const auto& products = main->productsModel(); products && !products->isEmpty()) return true;
    if (const auto& categories = main->categoriesModel())
      for (const Categories& c : *categories)
        if (c.productsCount.value_or(0) > 0) return true;
    return false;
  }

  QCoro::Task<bool> hasConfiguredPrinter() override { return printing_.printerConfigured(); }

  QCoro::Task<bool> notificationsGranted() override { return notifications_.permissionGranted(); }

  QCoro::Task<void> requestNotifications() override { return notifications_.requestPermission(); }

  QCoro::Task<void> openHardwareHub() override
  {
    const QPointer<AppRouter> router = router_;
    if (!router) co_return;
    // Done when the page is popped (or could not be pushed).
    co_await router->pushUntilGone(QStringLiteral("/hardware-hub"));
  }

  void addProducts(QQuickItem* context) override
  {
    try {
      if (quickAdd_->canQuickAdd()) {
        QuickAddSheets::showQuickAdd(context, quickAdd_.get());
        return;
      }
      const QUrl page(newProductDashboardUrl(*quickAdd_), QUrl::StrictMode);
      if (!page.isValid() || page.host().isEmpty() || !quickAdd_->openExternal(page))
        qWarning("setup checklist: the dashboard's new-product page could not be opened");
    } catch (...) {
      reportCaught(u"setup checklist add products");
    }
  }

 private:
  // The root's holders, which outlive this.
  AppProviders& providers_;
  QPointer<AppRouter> router_;
  // The modules, which outlive this.
  PrintingModule& printing_;
  NotificationsModule& notifications_;
  // Its own, so that a sheet it opens never outlives the till it reads.
  std::unique_ptr<QuickAddPorts> quickAdd_;
  mutable QPointer<LayoutCubit> followed_;
  mutable QMetaObject::Connection follow_;
};

}  // namespace

std::unique_ptr<SetupChecklistCardPorts> makeTillSetupChecklist(AppProviders& providers, AppRouter& router,
                                                               PrintingModule& printing,
                                                               NotificationsModule& notifications,
                                                               SetupChecklist& checklist)
{
  return std::make_unique<TillSetupChecklist>(providers, router, printing, notifications, checklist);
}

}  // namespace vel
