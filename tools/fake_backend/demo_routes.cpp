/*
 * Puts the route groups of the demo on a single FakeBackend, one install call after another. The
 * groups share that back end's seed, so what one path writes there another can read. Installing is
 * not free of effects: the devices hub, for one, adds its empty lists to the seed at that moment.
 * The demo control paths are not among these calls, because their install function also needs the
 * channel server's application.
 */
#include "demo_routes.h"

#include "auth_routes.h"
#include "barcode_routes.h"
#include "branch_availability_routes.h"
#include "catalog_routes.h"
#include "checkout_routes.h"
#include "course_routes.h"
#include "customer_qr_routes.h"
#include "delivery_routes.h"
#include "devices_hub_routes.h"
#include "display_routes.h"
#include "fake_backend.h"
#include "instapay_routes.h"
#include "kitchen_presence_routes.h"
#include "kitchen_routes.h"
#include "offers_routes.h"
#include "offline_sync_routes.h"
#include "order_issues_routes.h"
#include "order_change_routes.h"
#include "onboarding_routes.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "parked_cart_routes.h"
#include "pay_token_routes.h"
#include "performance_routes.h"
#include "app_update_routes.h"
#include "pharmacy_routes.h"
#include "printer_settings_routes.h"
#include "receipt_labels_routes.h"
#include "printer_test_routes.h"
#include "receipt_routes.h"
#include "reservations_routes.h"
#include "salon_routes.h"
#include "shift_routes.h"
#include "stop_list_routes.h"
#include "notification_routes.h"
#include "scale_label_routes.h"
#include "store_routes.h"
#include "sync_feed_routes.h"
#include "tables_routes.h"

namespace vtest {

// Meant to be called once for a back end, after its seed is in place. At least the devices hub
// handlers keep the back end's address, so it has to outlive its use of them.
void installDemoRoutes(FakeBackend& backend)
{
  installAuthRoutes(backend);
  installTaxRoutes(backend);
  installStoreProfileRoute(backend);
  installDeviceHeartbeatRoute(backend);
  installCatalogRoutes(backend);
  installStopListRoutes(backend);
  installOrderRoutes(backend);
  installParkedCartRoutes(backend);
  installOffersRoutes(backend);
  installOrderItemsRoutes(backend);
  installKitchenRoutes(backend);
  installKitchenPresenceRoute(backend);
  installReceiptRoutes(backend);
  installPrinterTestRoutes(backend);
  installDeliveryRoutes(backend);
  // Goes with the delivery routes above: the fleet settings path keeps its change in
  // "delivery_settings", which the delivery settings path serves.
  installFleetRoutes(backend);
  installPrinterSettingsRoutes(backend);
  installReceiptLabelsRoutes(backend);
  installCheckoutRoutes(backend);
  installInstapayRoutes(backend);
  installPayTokenRoutes(backend);
  installCustomerQrRoutes(backend);
  installDisplayRoutes(backend);
  installDevicesHubRoutes(backend);
  installOnboardingRoutes(backend);
  installOfflineSyncRoutes(backend);
  installPharmacyRoutes(backend);
  installShiftRoutes(backend);
  installSyncFeedRoutes(backend);
  installPerformanceRoutes(backend);
  installAppUpdateRoutes(backend);
  installCourseRoutes(backend);
  installTablesRoutes(backend);
  installBarcodeRoutes(backend);
  installOrderIssuesRoutes(backend);
  installReservationsRoutes(backend);
  installSalonRoutes(backend);
  installOrderChangeRoutes(backend);
  installBranchAvailabilityRoutes(backend);
  installScaleLabelRoutes(backend);
  installNotificationRoutes(backend);
}

}  // namespace vtest
