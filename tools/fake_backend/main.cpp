// velmora-fake-backend: the test back end as a program, for running the till
// against it on one machine. Prints its address on one line, then logs.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "auth_routes.h"
#include "store_routes.h"
#include "catalog_routes.h"
#include "menu_catalog.h"
#include "stop_list_routes.h"
#include "fake_backend.h"
#include "order_routes.h"
#include "order_items_routes.h"
#include "kitchen_routes.h"
#include "parked_cart_routes.h"
#include "offers_routes.h"
#include "receipt_routes.h"
#include "printer_test_routes.h"
#include "delivery_routes.h"
#include "printer_settings_routes.h"
#include "checkout_routes.h"
#include "customer_qr_routes.h"
#include "instapay_routes.h"
#include "pay_token_routes.h"
#include "onboarding_routes.h"
#include "offline_sync_routes.h"
#include "pharmacy_routes.h"
#include "performance_routes.h"
#include "shift_routes.h"
#include "sync_feed_routes.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-fake-backend"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Fake Velmora back end on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed JSON file (default: the demo store)."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption menuOption(QStringLiteral("menu"),
                                      QStringLiteral("Serve a generated menu of N products instead of the seed's."),
                                      QStringLiteral("N"));
  parser.addOption(portOption);
  parser.addOption(seedOption);
  parser.addOption(menuOption);
  parser.process(app);

  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "invalid --port: %s\n", qPrintable(parser.value(portOption)));
    return 2;
  }

  vtest::FakeBackend backend;
  if (parser.isSet(seedOption) && !backend.loadSeed(parser.value(seedOption))) {
    std::fprintf(stderr, "cannot load seed %s\n", qPrintable(parser.value(seedOption)));
    return 2;
  }
  if (parser.isSet(menuOption)) backend.seed()["products"] = vtest::MenuCatalog::products(parser.value(menuOption).toInt());
  vtest::installAuthRoutes(backend);
  vtest::installTaxRoutes(backend);
  vtest::installStoreProfileRoute(backend);
  vtest::installDeviceHeartbeatRoute(backend);
  vtest::installCatalogRoutes(backend);
  vtest::installStopListRoutes(backend);
  vtest::installOrderRoutes(backend);
  vtest::installParkedCartRoutes(backend);
  vtest::installOffersRoutes(backend);
  vtest::installOrderItemsRoutes(backend);
  vtest::installKitchenRoutes(backend);
  vtest::installReceiptRoutes(backend);
  vtest::installPrinterTestRoutes(backend);
  vtest::installDeliveryRoutes(backend);
  vtest::installPrinterSettingsRoutes(backend);
  vtest::installCheckoutRoutes(backend);
  vtest::installInstapayRoutes(backend);
  vtest::installPayTokenRoutes(backend);
  vtest::installCustomerQrRoutes(backend);
  vtest::installOnboardingRoutes(backend);
  vtest::installOfflineSyncRoutes(backend);
  vtest::installPharmacyRoutes(backend);
  vtest::installShiftRoutes(backend);
  vtest::installSyncFeedRoutes(backend);
  vtest::installPerformanceRoutes(backend);
  if (!backend.start(quint16(port))) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
    return 1;
  }

  QObject::connect(&backend, &vtest::FakeBackend::responded, [](const vtest::FakeRequest& req, int status) {
    const QString query = req.query.isEmpty() ? QString() : QLatin1Char('?') + req.query.toString(QUrl::FullyEncoded);
    std::fprintf(stderr, "%s %s%s -> %d\n", req.method.isEmpty() ? "-" : req.method.constData(),
                 qPrintable(req.path), qPrintable(query), status);
    std::fflush(stderr);
  });

  std::printf("%s\n", qPrintable(backend.baseUrl()));
  std::fflush(stdout);
  return app.exec();
}
