#pragma once
// The one place where the till is put together: the core of shared services
// first, then one module per feature, each taking by constructor the core
// and the modules it uses, so the order below is the order they are made
// in (and gone in reverse). Adding a subsystem is a module of its own and
// one member line here.
//
// The program's entry routine makes one root for the life of the process
// over the platform's parts (TillPlatform::native()) and hands it to the
// start-up (vel::main); a test of the assembled till makes a root of its own
// the same way, over a platform of fakes. The root's phases:
//  - every module made: wire() runs once per root, before the start-up
//    steps, and lets every module install what reaches into another's;
//  - the root view made: the core starts what waited for the preferences,
//    then every module does (TillModule::rootViewMade);
//  - seams listed: seams() lists every installation with whether it is in
//    place, the core's and then each module's, so a test can walk them.
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>

#include "app_root/modules/auth_module.h"
#include "app_root/modules/card_terminal_module.h"
#include "app_root/modules/cart_module.h"
#include "app_root/modules/checkout_module.h"
#include "app_root/modules/customer_display_module.h"
#include "app_root/modules/delivery_module.h"
#include "app_root/modules/home_module.h"
#include "app_root/modules/barcodes_module.h"
#include "app_root/modules/labels_module.h"
#include "app_root/modules/lan_link_module.h"
#include "app_root/modules/menu_module.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/notifications_routing.h"
#include "app_root/modules/offline_sync_module.h"
#include "app_root/modules/orders_alerts_module.h"
#include "app_root/modules/orders_module.h"
#include "app_root/modules/orders_screen_module.h"
#include "app_root/modules/performance_module.h"
#include "app_root/modules/pharmacy_module.h"
#include "app_root/modules/printing_hub_module.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/reservations_module.h"
#include "app_root/modules/salon_module.h"
#include "app_root/modules/settings_module.h"
#include "app_root/modules/settings_page.h"
#include "app_root/modules/shift_module.h"
#include "app_root/modules/shift_zreport_module.h"
#include "app_root/modules/sounds_module.h"
#include "app_root/modules/tables_module.h"
#include "app_root/modules/tables_actions_module.h"
#include "app_root/till_core.h"
#include "app_root/till_platform.h"
#include "core/startup/startup_sequence.h"

class QQmlEngine;

namespace vel {

class CompositionRoot {
 public:
  // Makes the till over `prefs` (a store of its own, opened by the
  // start-up, when none is given: a test hands one it has seeded) and the
  // platform's parts.
  CompositionRoot(std::unique_ptr<CacheHelper> prefs, TillPlatform platform);
  ~CompositionRoot();
  CompositionRoot(const CompositionRoot&) = delete;
  CompositionRoot& operator=(const CompositionRoot&) = delete;

  TillCore& core() { return core_; }
  PharmacyModule& pharmacy() { return pharmacy_; }
  CardTerminalModule& cardTerminal() { return cardTerminal_; }
  LanLinkModule& lanLink() { return lanLink_; }
  SettingsModule& settings() { return settings_; }
  SettingsPageModule& settingsPage() { return settingsPage_; }
  OfflineSyncModule& offlineSync() { return offlineSync_; }
  SoundsModule& sounds() { return sounds_; }
  NotificationsModule& notifications() { return notifications_; }
  NotificationsRoutingModule& notificationsRouting() { return notificationsRouting_; }
  PrintingModule& printing() { return printing_; }
  LabelsModule& labels() { return labels_; }
  DevicesHubModule& devicesHub() { return devicesHub_; }
  CartModule& cart() { return cart_; }
  OrdersModule& orders() { return orders_; }
  OrdersAlertsModule& ordersAlerts() { return ordersAlerts_; }
  OrdersScreenModule& ordersScreen() { return ordersScreen_; }
  AuthModule& auth() { return auth_; }
  HomeModule& home() { return home_; }
  DeliveryModule& delivery() { return delivery_; }
  MenuModule& menu() { return menu_; }
  TablesModule& tables() { return tables_; }
  CustomerDisplayModule& customerDisplay() { return customerDisplay_; }
  CheckoutModule& checkout() { return checkout_; }
  ShiftModule& shift() { return shift_; }
  ZReportModule& zreport() { return zreport_; }
  PerformanceModule& performance() { return performance_; }
  ReservationsModule& reservations() { return reservations_; }
  SalonModule& salon() { return salon_; }

  // The root answers the QML singletons of `engine` (the window's, or a
  // test's view): before the engine loads its first view.
  void serve(QQmlEngine& engine) { core_.serve(engine); }

  // Every module made: installs every seam; later calls do nothing.
  void wire();
  bool isWired() const { return wired_; }

  // The sequence the start-up runs: the till's own steps
  // (defaultStartupSteps), made when first asked and watched by the UI
  // root, or the steps a start-up was given (vel::main), made anew then.
  StartupSequence& startupSequence();
  StartupSequence& startupSequence(QList<StartupStep> steps);

  // Every seam of the till in the order wire() installs them.
  QList<RootSeam> seams() const;
  QStringList unsetSeams() const;

 private:
  // First of all, and gone last.
  TillCore core_;
  PharmacyModule pharmacy_{core_};
  SettingsModule settings_{core_};
  CardTerminalModule cardTerminal_{core_, settings_};
  LanLinkModule lanLink_{core_};
  OfflineSyncModule offlineSync_{core_, cardTerminal_, settings_};
  SoundsModule sounds_{core_, settings_};
  NotificationsModule notifications_{core_};
  CartModule cart_{core_};
  OrdersModule orders_{core_, cart_};
  PrintingModule printing_{core_, sounds_, orders_};
  LabelsModule labels_{core_, printing_};
  DevicesHubModule devicesHub_{core_, printing_, labels_, settings_, cardTerminal_};
  HomeModule home_{core_, printing_, offlineSync_, cardTerminal_, orders_, notifications_};
  AuthModule auth_{core_, offlineSync_, home_, settings_, notifications_};
  SettingsPageModule settingsPage_{core_, settings_, printing_, auth_, sounds_, notifications_};
  BarcodesModule barcodes_{core_};
  DeliveryModule delivery_{core_, cart_, home_};
  MenuModule menu_{core_, home_, pharmacy_, printing_, notifications_, sounds_, barcodes_, labels_, delivery_};
  TablesModule tables_{core_, home_, cart_};
  CustomerDisplayModule customerDisplay_{core_, cart_};
  CheckoutModule checkout_{core_, home_, printing_, cardTerminal_, tables_, customerDisplay_};
  ShiftModule shift_{core_, home_, cart_, offlineSync_, cardTerminal_};
  // After the checkout and the shift: the order details dialog collects
  // through the split tender sheet and pays back through a shift pay-out.
  OrdersAlertsModule ordersAlerts_{core_, orders_, printing_, home_, checkout_, shift_};
  OrdersScreenModule ordersScreen_{core_, orders_, ordersAlerts_, printing_, delivery_};
  // After the orders screen: an opened notification lands on its pane or
  // the order details dialog.
  NotificationsRoutingModule notificationsRouting_{core_, notifications_, home_, orders_, ordersAlerts_};
  ZReportModule zreport_{core_, printing_};
  PerformanceModule performance_{core_};
  TablesActionsModule tablesActions_{core_, tables_, checkout_, zreport_};
  ReservationsModule reservations_{core_};
  SalonModule salon_{core_, checkout_, shift_};

  bool wired_ = false;
  std::unique_ptr<StartupSequence> startup_;
};

}  // namespace vel
