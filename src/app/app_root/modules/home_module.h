#pragma once
// The main screen as the till runs it: the order placement the main state
// places every sale through (its key, the offline queue for what cannot
// reach the back end, the automatic kitchen ticket, the card binding), the
// visible side bar entries (QML: SideBar), refreshed with the profile
// refresh, sign-in and sign-out, the navigation (QML: AdaptiveNavigation),
// its collapse (PosNavCollapse), whether the sale page is shown
// (SaleTabVisibility), what the main screen's live machinery reaches
// (MainScreenPorts), the orders that arrived while the orders pane was not
// shown, what it prints by itself, the first-run gates and how the sale
// screen shows the cart panel (QML: CartPanelPrefs).
#include <QtCore/QList>
#include <QtCore/QMetaObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/card_terminal_module.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/offline_sync_module.h"
#include "app_root/modules/orders_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/till_core.h"
#include "features/home/domain/side_bar_list_model.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "features/home/presentation/main_screen_parts.h"
#include "features/home/presentation/pos_nav_collapse.h"
#include "features/home/presentation/sale_tab_visibility.h"
#include "features/orders/domain/order_filters.h"

namespace vel {

class FirstRunGates;
class ShiftPaymentGate;
class TillMainScreenPorts;
class TillScreenPaper;

class HomeModule final : public TillModule {
 public:
  HomeModule(TillCore& core, PrintingModule& printing, OfflineSyncModule& offlineSync, CardTerminalModule& cards,
             OrdersModule& orders, NotificationsModule& notifications);
  ~HomeModule() override;

  void everyModuleMade() override;
  void listSeams(RootSeams& out) const override;

  CartPanelPrefs& cartPanel() { return *cartPanel_; }
  SideBarListModel& sideBar() { return *sideBar_; }
  // A user has just signed in: the side bar lists that user's entries at
  // once, and the selected entry stays when the user may open it, else the
  // sale pane is selected. A switch within the store resets no main state,
  // which the side bar follows otherwise.
  void followSignedInUser();
  AdaptiveNavigation& navigation() { return *navigation_; }
  PosNavCollapse& navCollapse() { return *navCollapse_; }
  SaleTabVisibility& saleTab() { return *saleTab_; }
  MainScreenPorts& mainScreenParts() { return *mainScreenParts_; }
  // The shift's payment gate the main screen's prompts and first-run
  // warning go through; set by the shift module.
  void setShiftGate(std::shared_ptr<ShiftPaymentGate> gate);
  OrdersUnseen& ordersUnseen() { return *ordersUnseen_; }

 private:
  TillCore& core_;
  PrintingModule& printing_;
  OfflineSyncModule& offlineSync_;
  CardTerminalModule& cards_;
  NotificationsModule& notifications_;
  std::unique_ptr<CartPanelPrefs> cartPanel_;
  std::unique_ptr<SideBarListModel> sideBar_;
  std::unique_ptr<OrdersUnseen> ordersUnseen_;
  std::unique_ptr<AdaptiveNavigation> navigation_;
  std::unique_ptr<PosNavCollapse> navCollapse_;
  std::unique_ptr<SaleTabVisibility> saleTab_;
  // The receipt and kitchen ticket of a sale kept offline.
  std::shared_ptr<TillScreenPaper> screenPaper_;
  // Whether the first-run gates ran; before the main screen's parts that
  // run them.
  std::shared_ptr<FirstRunGates> firstRunGates_;
  std::unique_ptr<MainScreenPorts> mainScreenParts_;
  // The same parts, as the till's.
  TillMainScreenPorts* tillMainScreen_ = nullptr;
  QList<QMetaObject::Connection> follows_;
};

// The visible side bar entries.
struct SideBarForeign {
  Q_GADGET
  QML_FOREIGN(vel::SideBarListModel)
  QML_NAMED_ELEMENT(SideBar)
  QML_SINGLETON
 public:
  static SideBarListModel* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SideBarListModel>(engine); }
};
// How the sale screen shows the cart panel.
struct CartPanelPrefsForeign {
  Q_GADGET
  QML_FOREIGN(vel::CartPanelPrefs)
  QML_NAMED_ELEMENT(CartPanelPrefs)
  QML_SINGLETON
 public:
  static CartPanelPrefs* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<CartPanelPrefs>(engine); }
};
// The main screen's navigation, its collapse, whether the sale page is
// shown and what its live machinery reaches.
struct AdaptiveNavigationForeign {
  Q_GADGET
  QML_FOREIGN(vel::AdaptiveNavigation)
  QML_NAMED_ELEMENT(AdaptiveNavigation)
  QML_SINGLETON
 public:
  static AdaptiveNavigation* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<AdaptiveNavigation>(engine); }
};
struct PosNavCollapseForeign {
  Q_GADGET
  QML_FOREIGN(vel::PosNavCollapse)
  QML_NAMED_ELEMENT(PosNavCollapse)
  QML_SINGLETON
 public:
  static PosNavCollapse* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PosNavCollapse>(engine); }
};
struct SaleTabVisibilityForeign {
  Q_GADGET
  QML_FOREIGN(vel::SaleTabVisibility)
  QML_NAMED_ELEMENT(SaleTabVisibility)
  QML_SINGLETON
 public:
  static SaleTabVisibility* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SaleTabVisibility>(engine); }
};
struct MainScreenPartsForeign {
  Q_GADGET
  QML_FOREIGN(vel::MainScreenPorts)
  QML_NAMED_ELEMENT(MainScreenParts)
  QML_SINGLETON
 public:
  static MainScreenPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<MainScreenPorts>(engine); }
};

}  // namespace vel
