// Kitchen tickets: the routing table (product ids, catch-alls, the default
// printer), three fake kitchen printers on 127.0.0.1 each getting its share
// with the till's printer put back after, the current printer used as it
// is, unreachable printers queued as "kitchen:<key>:k<n>" and replayed
// through the same switch, and a ticket cut off mid-print neither queued
// nor printed again.
#include "features/labels/tspl_label_printer.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "features/printing/services/receipt_settings_store.h"
#include "receipt_printing_fixture.h"

namespace vel {
namespace {

// Answers with a default payload and makes no HTTP request. The inherited constructor only passes
// on the HttpHelper that the base class wants.
class KitchenSvcRemote final : public PrinterSettingsRemoteDataSource {
 public:
  using PrinterSettingsRemoteDataSource::PrinterSettingsRemoteDataSource;
  QCoro::Task<PrinterSettingsPayload> fetch() override { co_return PrinterSettingsPayload{}; }
};

// A line with no product id is a free line: no printer's product list can match it, so it ends up
// on the catch-alls or on the default printer.
KitchenTicketLine kitchenSvcLine(const char* name, std::optional<QString> productId)
{
  KitchenTicketLine l;
  l.name = QString::fromLatin1(name);
  l.productId = std::move(productId);
  return l;
}

// The single role is set to kitchen whatever the caller passes in roles, so tests that expect a
// receipt or bar printer show that the roles list decides. No products means the printer takes
// everything. The default port serves the routing tests, which open no connection.
PrinterProfile kitchenSvcProfile(const char* id, std::vector<PrinterRole> roles, std::optional<QSet<QString>> products,
                                 quint16 port = 9100)
{
  PrinterProfile p;
  p.id = QString::fromLatin1(id);
  p.name = p.id;
  p.transport = PrinterTransport::network;
  p.host = QStringLiteral("127.0.0.1");
  p.port = port;
  p.role = PrinterRole::kitchen;
  p.roles = std::move(roles);
  p.productIds = std::move(products);
  return p;
}

// Keeps the order of the lines in the route, so a comparison also checks that a ticket lists them
// as they were ordered.
QStringList kitchenSvcNames(const KitchenTicketRoute& r)
{
  QStringList out;
  for (const KitchenTicketLine& l : r.lines) out << l.name;
  return out;
}

// Runs the ticket service against three listening kitchen printers beside the receipt printer of
// the base fixture. The service and the replay queue are built on first use and share one ledger,
// one printer service and one switch, so a replay changes printers in the same way as a live
// print.
class KitchenTicketPrintTest : public vtest::ReceiptPrintingFixture {
 protected:
  void SetUp() override
  {
    ReceiptPrintingFixture::SetUp();
    ASSERT_TRUE(ReceiptPdfRenderer::ensureFonts());
    // Started before any test calls seedKitchens, which writes their port numbers into the
    // profiles.
    for (vtest::FakePrinter* p : {&grill, &pastry, &bar}) ASSERT_TRUE(p->start());
  }
  void TearDown() override
  {
    // The ticket service was handed a reference to the queue, so it goes first. Both go before the
    // base fixture takes down the preferences and the ledger they were built on.
    svc.reset();
    kitchenQueue_.reset();
    ReceiptPrintingFixture::TearDown();
  }
  // The queue as the root makes it: replaying through the tickets' switch.
  PendingPrintQueue& kitchenQueue()
  {
    // Built once and then reused, so the jobs a test looks at are the ones the ticket service put
    // there.
    if (!kitchenQueue_)
      kitchenQueue_ = std::make_unique<PendingPrintQueue>(prefs,
                                                          QDir(dir.path()).filePath(QStringLiteral("kitchen_prints")),
                                                          ledger, sharedService(), printerSwitch);
    return *kitchenQueue_;
  }
  // The fake receipt printer active, and the three kitchen printers.
  void seedKitchens()
  {
    useFakePrinter();
    // The stored list is loaded and added to because saveProfiles is given the whole list: saving
    // just the three kitchens would lose the receipt printer's profile.
    QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
    profiles << kitchenSvcProfile("pastry", {PrinterRole::kitchen}, QSet<QString>{QStringLiteral("A")}, pastry.port())
             << kitchenSvcProfile("bar", {PrinterRole::bar}, QSet<QString>{QStringLiteral("B")}, bar.port())
             << kitchenSvcProfile("grill", {PrinterRole::kitchen}, std::nullopt, grill.port());
    service.saveProfiles(profiles);
  }
  KitchenTicketPrintService& tickets()
  {
    // Calling kitchenQueue() here creates the queue if the test has not touched it yet.
    if (!svc) svc = std::make_unique<KitchenTicketPrintService>(sharedService(), settings, kitchenQueue(), printerSwitch);
    return *svc;
  }
  // The key "K1" turns up in the queue as "kitchen:K1" and the label "12" as "Kitchen #12".
  // Passing std::nullopt as the key makes an order that cannot be queued.
  KitchenTicketOrder order(std::vector<KitchenTicketLine> lines, std::optional<QString> key = QStringLiteral("K1"))
  {
    KitchenTicketOrder o;
    o.lines = std::move(lines);
    o.label = QStringLiteral("12");
    o.key = std::move(key);
    o.orderType = QStringLiteral("Dine In");
    return o;
  }
  // Counts the ESC/POS cut command over all connections of the printer. A ticket ends with one
  // cut, so the count is the number of tickets printed to the end; one that broke off adds
  // nothing.
  static int cutsOn(const vtest::FakePrinter& p) { return int(p.allBytes().count(QByteArray("\x1D\x56\x30", 3))); }
  // Timeouts and retry pauses run on the fake clock and would never end by themselves. Each round
  // gives real socket work up to 100 ms and then moves the clock one second, so 60 rounds cover a
  // minute of waiting. A run that still hangs gives false instead of blocking the test.
  bool finishWhileOff(const vtest::StartedPtr<void>& run)
  {
    for (int i = 0; i < 60 && !run->done; ++i)
      if (!vtest::waitUntil([&] { return run->done; }, std::chrono::milliseconds(100))) clock.advance(1000);
    return run->done;
  }

  // Declared ahead of the services below, so it is destroyed after them.
  FakeClock clock;
  vtest::FakePrinter grill, pastry, bar;
  // Never started: the settings are never fetched here.
  HttpHelper http{prefs};
  // Must stay below http, which its remote source is constructed with.
  ReceiptSettingsStore settings{prefs, sharedService(), std::make_shared<KitchenSvcRemote>(http)};
  // One shared instance for the ticket service and the queue: what it remembers of the till's own
  // printer is then the same for both, and the tests can ask it afterwards whether anything is
  // still to be put back.
  std::shared_ptr<KitchenPrinterSwitch> printerSwitch = std::make_shared<KitchenPrinterSwitch>(
      sharedService(), std::make_shared<TsplLabelPrinter>(TsplLabelPrinterParts{sharedService(), bluetooth, router, usb}));
  std::unique_ptr<KitchenTicketPrintService> svc;

 private:
  std::unique_ptr<PendingPrintQueue> kitchenQueue_;
};

// Routing is a static function of the lines and the profiles, so no printer or fixture is needed.
// The order of the routes is checked too, since the queue numbers its jobs by it.
TEST(KitchenTicketRouting, LinesGoWhereTheirPrintersTakeThem)
{
  const std::vector<KitchenTicketLine> lines = {kitchenSvcLine("a", QStringLiteral("A")),
                                                kitchenSvcLine("b", QStringLiteral("B")),
                                                kitchenSvcLine("free", std::nullopt)};
  // Its roles list holds receipt alone, which keeps it out of the kitchen routes.
  PrinterProfile receipt = kitchenSvcProfile("front", {PrinterRole::receipt}, std::nullopt);
  PrinterProfile label = kitchenSvcProfile("label", {PrinterRole::kitchen}, std::nullopt);
  // A kitchen role without a product limit would make this a catch-all, but a printer that speaks
  // TSPL gets no kitchen tickets. The first case shows it: all three lines go to the default
  // printer.
  label.language = PrinterLanguage::tspl;
  const PrinterProfile onlyA = kitchenSvcProfile("onlyA", {PrinterRole::kitchen}, QSet<QString>{QStringLiteral("A")});
  const PrinterProfile alsoA =
      kitchenSvcProfile("alsoA", {PrinterRole::bar}, QSet<QString>{QStringLiteral("A"), QStringLiteral("X")});
  const PrinterProfile all1 = kitchenSvcProfile("all1", {PrinterRole::kitchen}, std::nullopt);
  // An empty product set counts as no limit, the same as no set at all, so this one is a catch-all
  // like all1. Having the bar role as well does not change that.
  const PrinterProfile all2 = kitchenSvcProfile("all2", {PrinterRole::bar, PrinterRole::kitchen}, QSet<QString>{});
  struct Case {
    const char* name;
    QList<PrinterProfile> profiles;
    std::vector<std::pair<QString, QStringList>> routes;  // profile id ("" none), line names
  } cases[] = {
      {"no kitchen printer: all on the default one", {receipt, label}, {{"", {"a", "b", "free"}}}},
      {"matched lines, the rest on the catch-all", {onlyA, all1}, {{"onlyA", {"a"}}, {"all1", {"b", "free"}}}},
      {"a line on every printer that takes it; no catch-all: the default",
       {onlyA, alsoA},
       {{"onlyA", {"a"}}, {"alsoA", {"a"}}, {"", {"b", "free"}}}},
      {"the rest on every catch-all", {all1, all2}, {{"all1", {"a", "b", "free"}}, {"all2", {"a", "b", "free"}}}},
  };
  for (const Case& c : cases) {
    // In the third case "a" is in both product lists and prints twice, once on each printer, while
    // "b" and "free" match neither and, with no catch-all present, form a last route without a
    // profile.
    const auto routes = KitchenTicketPrintService::route(lines, c.profiles);
    // Stops the test on a different count, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(routes.size(), c.routes.size()) << c.name;
    for (size_t i = 0; i < routes.size(); ++i) {
      EXPECT_EQ(routes[i].profile ? routes[i].profile->id : QString(), c.routes[i].first) << c.name;
      EXPECT_EQ(kitchenSvcNames(routes[i]), c.routes[i].second) << c.name;
    }
  }
  // Every line placed by product: nothing more.
  const auto placed = KitchenTicketPrintService::route({lines[0]}, {onlyA, all1});
  // The catch-all has no lines left to take and gets no route, so no empty ticket would come out
  // of it.
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].profile->id, QStringLiteral("onlyA"));
}

// A printer that serves the kitchen as well as the bar keeps the kitchen header, and so does the
// default printer, which is passed as no profile.
TEST(KitchenTicketRouting, OnlyABarOnlyPrinterPrintsTheBarHeader)
{
  EXPECT_TRUE(KitchenTicketPrintService::isBarTicket(kitchenSvcProfile("b", {PrinterRole::bar}, std::nullopt)));
  EXPECT_FALSE(KitchenTicketPrintService::isBarTicket(
      kitchenSvcProfile("bk", {PrinterRole::bar, PrinterRole::kitchen}, std::nullopt)));
  EXPECT_FALSE(KitchenTicketPrintService::isBarTicket(kitchenSvcProfile("k", {PrinterRole::kitchen}, std::nullopt)));
  EXPECT_FALSE(KitchenTicketPrintService::isBarTicket(std::nullopt));
}

// The croissant goes to the pastry printer and the mojito to the bar by product. The steak has no
// product and "Z" is on no list, so both land on the grill, the catch-all.
TEST_F(KitchenTicketPrintTest, EachKitchenPrinterGetsItsShareAndTheTillsPrinterComesBack)
{
  seedKitchens();
  const auto run = vtest::start([&] {
    return tickets().print(order({kitchenSvcLine("croissant", QStringLiteral("A")),
                                  kitchenSvcLine("mojito", QStringLiteral("B")), kitchenSvcLine("steak", std::nullopt),
                                  kitchenSvcLine("fries", QStringLiteral("Z"))}));
  });
  ASSERT_TRUE(vtest::finish(run, std::chrono::seconds(60)));
  ASSERT_FALSE(run->error) << printFailureText(run->error).toStdString();
  EXPECT_EQ(cutsOn(pastry), 1);
  EXPECT_EQ(cutsOn(bar), 1);
  EXPECT_EQ(cutsOn(grill), 1);
  EXPECT_EQ(cutsOn(printer), 0) << "the receipt printer printed no ticket";
  // Each ticket's picture is as tall as its lines: the grill has two.
  ASSERT_FALSE(grill.rasters(0).isEmpty());
  ASSERT_FALSE(pastry.rasters(0).isEmpty());
  EXPECT_GT(grill.rasters(0).front().height(), pastry.rasters(0).front().height());
  // The id and the port are stored apart, so both are checked: the right id with a kitchen
  // printer's port would send the next receipt to the kitchen.
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan"));
  EXPECT_EQ(service.loadNetworkPort(), printer.port());
  // Nothing is left to restore. A printer still remembered here would mean that the switch back
  // had not been completed.
  EXPECT_FALSE(printerSwitch->remembered());
}

TEST_F(KitchenTicketPrintTest, TheActivePrinterAsKitchenPrinterPrintsWithNothingSwitched)
{
  useFakePrinter();
  QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  // Turns the active receipt printer itself into a kitchen printer, so the ticket's target is the
  // one already selected.
  profiles.front().roles = std::vector<PrinterRole>{PrinterRole::kitchen};
  service.saveProfiles(profiles);
  const auto run = vtest::start([&] { return tickets().print(order({kitchenSvcLine("soup", std::nullopt)})); });
  ASSERT_TRUE(vtest::finish(run, std::chrono::seconds(30)));
  ASSERT_FALSE(run->error) << printFailureText(run->error).toStdString();
  EXPECT_EQ(cutsOn(printer), 1);
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan"));
  EXPECT_FALSE(printerSwitch->remembered());
}

// Follows two tickets from a failed connect through the queue and back to their own printers.
TEST_F(KitchenTicketPrintTest, UnreachableKitchenPrintersQueueTheirTicketsAndReplayThere)
{
  seedKitchens();
  pastry.goDown();
  grill.goDown();
  const auto run = vtest::start([&] {
    return tickets().print(order({kitchenSvcLine("croissant", QStringLiteral("A")), kitchenSvcLine("steak", std::nullopt)}));
  });
  ASSERT_TRUE(finishWhileOff(run));
  // Every route failed before anything was printed and was queued, so the caller gets one
  // exception for the order. It carries the order's key, not the id of a single job.
  const auto queued = run->errorAs<PrintQueuedException>();
  ASSERT_TRUE(queued) << printFailureText(run->error).toStdString();
  EXPECT_EQ(queued->key(), QStringLiteral("kitchen:K1"));
  ASSERT_EQ(kitchenQueue().jobs().size(), 2);
  // The number after "k" counts the routes of this order, not the printers: the bar has no line
  // here and takes no number, so the grill is k1.
  EXPECT_EQ(kitchenQueue().jobs()[0].id, QStringLiteral("kitchen:K1:k0"));
  EXPECT_EQ(kitchenQueue().jobs()[0].profileId, QStringLiteral("pastry"));
  EXPECT_EQ(kitchenQueue().jobs()[1].id, QStringLiteral("kitchen:K1:k1"));
  EXPECT_EQ(kitchenQueue().jobs()[1].profileId, QStringLiteral("grill"));
  EXPECT_TRUE(kitchenQueue().jobs()[0].kitchen);
  EXPECT_FALSE(kitchenQueue().jobs()[0].force);
  EXPECT_EQ(kitchenQueue().jobs()[0].label, QStringLiteral("Kitchen #12"));
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan")) << "put back after a failed connect";

  // Back: the queue prints each on its own kitchen printer.
  ASSERT_TRUE(pastry.comeUp());
  ASSERT_TRUE(grill.comeUp());
  // The jobs carry their profile ids, and the drain goes through the shared switch to reach each
  // printer and return to the till's own.
  const auto drain = vtest::start([&] { return kitchenQueue().drain(); });
  ASSERT_TRUE(finishWhileOff(drain));
  EXPECT_TRUE(kitchenQueue().jobs().isEmpty());
  // Exactly one cut: the failed first attempt left nothing on paper and the replay ran once.
  EXPECT_EQ(cutsOn(pastry), 1);
  EXPECT_EQ(cutsOn(grill), 1);
  EXPECT_EQ(cutsOn(printer), 0);
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan"));
}

TEST_F(KitchenTicketPrintTest, WithoutAKeyOrWithOneRouteNotQueuedTheFirstErrorStands)
{
  seedKitchens();
  pastry.goDown();
  // The grill is a Bluetooth printer that refuses the ticket mid-stream: it
  // may be partly on paper, so it is neither queued nor printed again.
  QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  for (PrinterProfile& p : profiles)
    if (p.id == u"grill") {
      // Only the way to reach it changes. The id and the missing product list stay, so the grill
      // is still the catch-all and gets the steak.
      p.transport = PrinterTransport::bluetooth;
      p.macAddress = QStringLiteral("AA:BB:CC:00:11:22");
    }
  service.saveProfiles(profiles);
  bluetooth->paired = {{QStringLiteral("Grill"), QStringLiteral("AA:BB:CC:00:11:22")}};
  bluetooth->rejectSlice = 2;
  const auto run = vtest::start([&] {
    return tickets().print(order({kitchenSvcLine("croissant", QStringLiteral("A")), kitchenSvcLine("steak", std::nullopt)}));
  });
  ASSERT_TRUE(finishWhileOff(run));
  // Saying "queued" would be untrue for the whole order, since the grill's ticket is not waiting
  // anywhere. The error of the first failed route is thrown instead, although that route's own
  // ticket was queued.
  ASSERT_FALSE(run->threw<PrintQueuedException>());
  const auto first = run->errorAs<PrinterException>();
  ASSERT_TRUE(first) << printFailureText(run->error).toStdString();
  EXPECT_EQ(first->code(), PrinterErrorCode::networkUnreachable) << "the pastry printer's, the first route";
  ASSERT_EQ(kitchenQueue().jobs().size(), 1);
  EXPECT_EQ(kitchenQueue().jobs()[0].id, QStringLiteral("kitchen:K1:k0"));
  EXPECT_EQ(bluetooth->slices.size(), 2) << "the grill took two slices before it refused";
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan"));

  // Without a key nothing is queued at all.
  const auto keyless = vtest::start([&] { return tickets().print(order({kitchenSvcLine("croissant", QStringLiteral("A"))}, std::nullopt)); });
  ASSERT_TRUE(finishWhileOff(keyless));
  // The pastry printer is still off, but with no key there is no job id to queue under, so the
  // plain printer error reaches the caller.
  EXPECT_TRUE(keyless->threw<PrinterException>());
  EXPECT_EQ(kitchenQueue().jobs().size(), 1);

  // Everything back: the replay prints the pastry ticket, and no second steak.
  bluetooth->rejectSlice.reset();
  ASSERT_TRUE(pastry.comeUp());
  const auto drain = vtest::start([&] { return kitchenQueue().drain(); });
  ASSERT_TRUE(finishWhileOff(drain));
  EXPECT_TRUE(kitchenQueue().jobs().isEmpty());
  EXPECT_EQ(cutsOn(pastry), 1);
  // The Bluetooth printer would take data again by now, so an unchanged count proves that the
  // steak was not sent a second time.
  EXPECT_EQ(bluetooth->slices.size(), 2);
}

}  // namespace
}  // namespace vel
