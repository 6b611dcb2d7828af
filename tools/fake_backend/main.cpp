// velmora-fake-backend: the test back end as a program, for running the till
// against it on one machine. Prints its address on one line, then logs.
// With --realtime it signs the till's channel subscriptions for that fake
// realtime server and its demo control announces there, with the
// application the environment names (FakeRealtimeCredentials).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "demo_control_routes.h"
#include "demo_routes.h"
#include "notification_routes.h"
#include "store_routes.h"
#include "fake_backend.h"
#include "menu_catalog.h"
#include "store_kinds.h"

// Loads the seed first, because loadSeed() replaces all of it and would wipe the edits that the
// later options make. Routes follow, and listening comes last. Exits with 2 for a bad option or
// seed and 1 when the port cannot be opened; otherwise with the event loop's result.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("velmora-fake-backend"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Fake Velmora back end on 127.0.0.1"));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption storeOption(
      QStringLiteral("store"),
      QStringLiteral("The demo store's kind: %1 (default: restaurant).").arg(vtest::storeKinds().join(u", ")),
      QStringLiteral("KIND"), QStringLiteral("restaurant"));
  const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed JSON file (default: the demo store)."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption menuOption(QStringLiteral("menu"),
                                      QStringLiteral("Serve a generated menu of N products instead of the seed's."),
                                      QStringLiteral("N"));
  const QCommandLineOption realtimeOption(
      QStringLiteral("realtime"), QStringLiteral("The fake realtime server the till's channel is on (ws://127.0.0.1:PORT)."),
      QStringLiteral("URL"));
  const QCommandLineOption displayLogOption(
      QStringLiteral("display-log"),
      QStringLiteral("Append each document sent to a customer display to FILE, one JSON line each; a store without "
                     "one gets a paired customer display."),
      QStringLiteral("FILE"));
  parser.addOption(portOption);
  parser.addOption(displayLogOption);
  parser.addOption(storeOption);
  parser.addOption(seedOption);
  parser.addOption(menuOption);
  parser.addOption(realtimeOption);
  parser.process(app);

  bool ok = false;
  // toUInt() reports failure for text and negative numbers. The upper bound keeps the later cast
  // to quint16 exact: 65536 would turn into 0 and pick a free port.
  const uint port = parser.value(portOption).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "invalid --port: %s\n", qPrintable(parser.value(portOption)));
    return 2;
  }

  const QString kind = parser.value(storeOption);
  // Checked even when --seed is given, so an unknown kind ends the program although its seed would
  // not be loaded.
  const QString storeSeed = vtest::storeSeedPath(kind);
  if (storeSeed.isEmpty()) {
    std::fprintf(stderr, "unknown --store %s: one of %s\n", qPrintable(kind),
                 qPrintable(vtest::storeKinds().join(u", ")));
    return 2;
  }

  vtest::FakeBackend backend;
  // One seed is loaded in either case: the store kind's here, or the named file below, which then
  // takes the place of the kind's.
  if (!parser.isSet(seedOption) && !backend.loadSeed(storeSeed)) {
    std::fprintf(stderr, "cannot load the %s seed\n", qPrintable(kind));
    return 2;
  }
  if (parser.isSet(seedOption) && !backend.loadSeed(parser.value(seedOption))) {
    std::fprintf(stderr, "cannot load seed %s\n", qPrintable(parser.value(seedOption)));
    return 2;
  }
  if (parser.isSet(displayLogOption)) {
    nlohmann::ordered_json& seed = backend.seed();
    seed["display_push_log"] = parser.value(displayLogOption).toStdString();
    // Looks for a display of type "cfd" in whichever seed was loaded, so a store that has one
    // keeps its own and no second is added.
    bool paired = false;
    for (const auto& d : seed.value("displays", nlohmann::ordered_json::array()))
      if (d.is_object() && d.value("type", nlohmann::ordered_json()) == "cfd") paired = true;
    // When the seed has no "displays", the [] creates it as null and push_back() turns that into
    // an array.
    if (!paired)
      seed["displays"].push_back({{"id", "disp-cfd-1"}, {"type", "cfd"}, {"name", "Counter screen"}, {"online", true},
                                  {"branch_id", 11}});
  }
  // Replaces the products alone; the rest of the seed stays as loaded.
  if (parser.isSet(menuOption)) backend.seed()["products"] = vtest::MenuCatalog::products(parser.value(menuOption).toInt());
  vtest::installDemoRoutes(backend);
  // A demo run starts with the store's feed, so the bell has news.
  vtest::openNotificationsDemo(backend);
  // ... and its profile with the logo, badge and types.
  vtest::openStoreProfileDemo(backend);
  // Stays default-constructed without --realtime and is handed to the demo control routes in that
  // form.
  vtest::FakeRealtimeApp realtime;
  if (parser.isSet(realtimeOption)) {
    // An empty result means the address was not accepted, and the program stops before it listens.
    const auto channel = vtest::fakeRealtimeAppAt(parser.value(realtimeOption));
    if (!channel) {
      std::fprintf(stderr, "invalid --realtime: %s (not ws://127.0.0.1:PORT)\n", qPrintable(parser.value(realtimeOption)));
      return 2;
    }
    realtime = *channel;
    // The channel authorisation signs with the same application.
    backend.seed()["realtime_key"] = realtime.key.toStdString();
    backend.seed()["realtime_secret"] = realtime.secret.toStdString();
  }
  vtest::installDemoControlRoutes(backend, realtime);
  if (!backend.start(quint16(port))) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
    return 1;
  }

  // Connected after start() but before the event loop runs. Connections are taken up by that loop,
  // so the first request is logged too.
  QObject::connect(&backend, &vtest::FakeBackend::responded, [](const vtest::FakeRequest& req, int status) {
    // Kept percent-encoded, so a line break or space inside a query value cannot split the log
    // line.
    const QString query = req.query.isEmpty() ? QString() : QLatin1Char('?') + req.query.toString(QUrl::FullyEncoded);
    // A request without a method is shown as "-", and a dropped one ends in 0.
    std::fprintf(stderr, "%s %s%s -> %d\n", req.method.isEmpty() ? "-" : req.method.constData(),
                 qPrintable(req.path), qPrintable(query), status);
    std::fflush(stderr);
  });

  // Printed only once listening has begun, since with --port 0 the port is not known earlier. The
  // address goes to stdout and the log to stderr, so a script can read the one line alone. The
  // flush matters when stdout is a pipe: it is buffered there, and the reader would otherwise keep
  // waiting.
  std::printf("%s\n", qPrintable(backend.baseUrl()));
  std::fflush(stdout);
  return app.exec();
}
