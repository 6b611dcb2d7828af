// Test prints asked from the dashboard: claimed before they print, printed
// once whether heard by the branch channel or the heartbeat, acknowledged
// with the outcome, one at a time, and ids from outside kept to one path
// segment. The print test runs for real on the fake printer.
#include "features/printing/tools/remote_test_print_service.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <QtTest/QSignalSpy>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/realtime/realtime_service.h"
#include "fake_backend.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "core/session/store_capabilities.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/tools/hw_test_ports.h"
#include "features/labels/tspl_label_printer.h"
#include "printer_settings_routes.h"
#include "printer_test_routes.h"
#include "../services/receipt_printing_fixture.h"
#include "client_start.h"

namespace vel {
namespace {

using RemoteJson = nlohmann::ordered_json;

// Drops the audit entries; the tester needs somewhere to send them, but nothing here looks at
// them.
class RemoteNoSale final : public DrawerNoSaleLog {
 public:
  void drawerOpenedNoSale(RemoteJson) override {}
};

// A till with no scale configured.
class RemoteNoScale final : public ScaleTestPort {
 public:
  bool scaleEnabled() override { return false; }
  QCoro::Task<std::optional<ScaleTestReading>> testConnection() override { co_return std::nullopt; }
};

// Joins the real service, tester and realtime channel to a fake back end and a fake printer, so a
// request runs its full path: offer, claim, print, acknowledge.
class RemoteTestPrintTest : public vtest::ReceiptPrintingFixture {
 protected:
  void SetUp() override {
    ReceiptPrintingFixture::SetUp();
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installPrinterTestRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    useFakePrinter();  // the profile "front-lan" on the fake printer
    // Started last, when the back end answers, the token is stored and the profile is saved.
    remote.start();
  }
  void TearDown() override {
    qunsetenv("VELMORA_API_BASE_URL");
    ReceiptPrintingFixture::TearDown();
  }
  // The id is taken as JSON rather than as a string, so a test can also send a number, null or an
  // empty one.
  static RemoteJson request(RemoteJson id, RemoteJson profile = "front-lan") {
    return RemoteJson{{"id", std::move(id)}, {"profile_id", std::move(profile)}, {"requested_by", "dashboard"}};
  }
  QList<vtest::FakeRequest> calls(const char* kind) const {
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requests())
      if (r.path.startsWith("/api/store/printer-settings/test-print/") && r.path.endsWith(QLatin1String(kind)))
        out << r;
    return out;
  }
  int settingsFetches() const { return int(backend.requestsTo(QStringLiteral("/api/store/printer-settings")).size()); }
  // Allows 20 s of real time, because the print test really talks to the fake printer.
  bool waitIdle() { return vtest::waitUntil([&] { return remote.isIdle(); }, std::chrono::seconds(20)); }

  vtest::FakeBackend backend;
  CashDrawerService drawer{prefs, sharedService(), router, lan};
  HttpHelper http{prefs};
  StoreCapabilities caps{http, prefs};
  KitchenPresenceService kitchens{http, prefs, caps};
  RemoteNoScale scale;
  TsplLabelPrinter labels{TsplLabelPrinterParts{sharedService(), bluetooth, router, usb}};
  RemoteNoSale noSale;
  // Shared with the service, so a test can read the outcome it stored for a profile.
  std::shared_ptr<PrinterTestOutcomes> outcomes = std::make_shared<PrinterTestOutcomes>();
  std::shared_ptr<ReceiptSettingsStore> settings =
      std::make_shared<ReceiptSettingsStore>(prefs, sharedService(),
                                             std::make_shared<PrinterSettingsRemoteDataSource>(http));
  std::shared_ptr<HardwareTester> tester = std::make_shared<HardwareTester>(HardwareTesterParts{
      sharedService(), drawer, noSale, kitchens, nullptr, scale, labels, QStringLiteral("https://velmora.app")});
  NetStatus net{http};
  RealtimeService realtime{prefs, http, net, nullptr};
  // Declared last, so it is built after everything it is given and destroyed before any of it.
  RemoteTestPrintService remote{http, prefs,
                                RemoteTestPrintParts{sharedService(), settings, tester, outcomes}, realtime};
};

TEST_F(RemoteTestPrintTest, HeardByTheChannelAndTheHeartbeatItPrintsOnce) {
  // Each signal carries the request id first and the outcome second.
  QSignalSpy handled(&remote, &RemoteTestPrintService::handled);
  realtime.publishPrinterTestRequest(request("tp-7"));
  // The id is already known from the channel, and the entries that are not objects are skipped
  // without spoiling the list.
  remote.offerAll(RemoteJson::array({request("tp-7"), "not a map", 12}));
  realtime.publishPrinterTestRequest(RemoteJson::array({request("tp-7")}));  // not an object
  ASSERT_TRUE(waitIdle());

  ASSERT_EQ(handled.size(), 1);
  EXPECT_EQ(handled[0][1].toString(), "printed");
  EXPECT_EQ(completePrints(), 1);
  const auto claims = calls("/claim");
  const auto acks = calls("/ack");
  ASSERT_EQ(claims.size(), 1);
  ASSERT_EQ(acks.size(), 1);
  // The device id is the till's own, so it is read from the claim; the acknowledgement must then
  // carry the same one.
  const QString device = QString::fromStdString(claims[0].json()["device_id"].get<std::string>());
  EXPECT_FALSE(device.isEmpty());
  EXPECT_EQ(claims[0].header("Authorization"), "Bearer demo-token-102");
  EXPECT_EQ(acks[0].json(), (RemoteJson{{"device_id", device.toStdString()}, {"status", "printed"}}));
  // The claim came back before anything printed, the ack after.
  EXPECT_LE(claims[0].received, acks[0].received);
  // The outcome is also kept on the till under the profile id, and must exist before it is read.
  ASSERT_TRUE(outcomes->latest("front-lan"));
  EXPECT_TRUE(outcomes->latest("front-lan")->ok);
}

TEST_F(RemoteTestPrintTest, MalformedRequestsAreDroppedAndIdsStayOneSegment) {
  remote.offer(RemoteJson{{"profile_id", "front-lan"}});
  remote.offer(RemoteJson{{"id", "tp-1"}});
  remote.offer(request("", "front-lan"));
  remote.offer(request(nullptr));
  remote.offer(RemoteJson("tp-2"));
  // A malformed request is not remembered, so a later well-formed one with the id tp-1 would not
  // be taken for a repeat.
  EXPECT_TRUE(remote.rememberedIds().isEmpty());

  // Keyed by the id as text: the number 42 sent below is claimed as "42".
  backend.seed()["test_print_claims"] = {{"42", "refuse"}, {"a/../b", "refuse"}};
  remote.offer(request(42));
  remote.offer(request("a/../b"));
  ASSERT_TRUE(waitIdle());
  const auto claims = calls("/claim");
  ASSERT_EQ(claims.size(), 2);
  EXPECT_EQ(claims[0].encodedPath, "/api/store/printer-settings/test-print/42/claim");
  // The slashes are encoded, so the whole id stays one path segment and the path still ends in its
  // own /claim.
  EXPECT_EQ(claims[1].encodedPath, "/api/store/printer-settings/test-print/a%2F..%2Fb/claim");
  // Refused claims print nothing and acknowledge nothing.
  EXPECT_TRUE(calls("/ack").isEmpty());
  EXPECT_EQ(printer.connections(), 0);
  EXPECT_EQ(RemoteTestPrintService::callPath("x y", "ack"), "/store/printer-settings/test-print/x%20y/ack");
}

TEST_F(RemoteTestPrintTest, ProfileOfAnotherTillIsDroppedAfterOneSettingsRefresh) {
  QSignalSpy handled(&remote, &RemoteTestPrintService::handled);
  remote.offer(request("tp-9", "kitchen-of-till-2"));
  ASSERT_TRUE(waitIdle());
  // A profile the till does not know costs one fetch of the settings before the request is
  // dropped.
  EXPECT_EQ(settingsFetches(), 1);
  remote.offer(request("tp-9", "kitchen-of-till-2"));
  remote.offerAll(RemoteJson::array({request("tp-9", "kitchen-of-till-2")}));
  ASSERT_TRUE(waitIdle());
  // The id was remembered although nothing printed, so hearing it again by either way causes no
  // second fetch and no second signal.
  EXPECT_EQ(settingsFetches(), 1);
  ASSERT_EQ(handled.size(), 1);
  EXPECT_EQ(handled[0][1].toString(), "unknown_profile");
  EXPECT_TRUE(calls("/claim").isEmpty());

  // Without a signed-in token nothing is asked at all.
  prefs.removeData(QStringLiteral("token")).waitForFinished();
  remote.offer(request("tp-10"));
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(handled.last()[1].toString(), "no_token");
  EXPECT_TRUE(calls("/claim").isEmpty());
}

TEST_F(RemoteTestPrintTest, RequestsRunOneAfterAnotherAndAFailedPrintIsReported) {
  QSignalSpy handled(&remote, &RemoteTestPrintService::handled);
  PrinterProfile gone;
  gone.id = QStringLiteral("gone-lan");
  gone.host = QStringLiteral("127.0.0.1");
  gone.port = vtest::FakePrinter::closedPort();
  QList<PrinterProfile> profiles = vtest::resultOf([&] { return service.loadProfiles(); });
  // Added to the loaded list and not saved alone, because the second request still needs
  // "front-lan".
  service.saveProfiles(profiles << gone);

  remote.offer(request("tp-a", "gone-lan"));
  remote.offer(request("tp-b"));
  // offer() only queues the request, so the service is still busy when it returns.
  EXPECT_FALSE(remote.isIdle());
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(handled.size(), 2);
  // Requests are handled in the order they were offered, and the failure of the first does not
  // stop the second.
  EXPECT_EQ(handled[0][0].toString(), "tp-a");
  EXPECT_EQ(handled[0][1].toString(), "failed");
  EXPECT_EQ(handled[1][1].toString(), "printed");

  // The second claim waited for the first ack.
  const auto claims = calls("/claim");
  const auto acks = calls("/ack");
  ASSERT_EQ(claims.size(), 2);
  ASSERT_EQ(acks.size(), 2);
  EXPECT_TRUE(acks[0].path.contains("/tp-a/"));
  // The first acknowledgement reached the back end no later than the second claim, so the two jobs
  // did not overlap.
  EXPECT_LE(acks[0].received, claims[1].received);
  EXPECT_EQ(acks[0].json()["status"], "failed");
  // The dashboard gets a short error code, and the same code is stored on the till below.
  EXPECT_EQ(acks[0].json()["error"], "print_failed");
  ASSERT_TRUE(outcomes->latest("gone-lan"));
  EXPECT_EQ(outcomes->latest("gone-lan")->error, QStringLiteral("print_failed"));
}

TEST_F(RemoteTestPrintTest, TheOldestOfTwoHundredAndOneIdsIsForgotten) {
  prefs.removeData(QStringLiteral("token")).waitForFinished();  // handled at once, nothing asked
  for (int i = 1; i <= 201; ++i) remote.offer(request(QStringLiteral("r%1").arg(i).toStdString()));
  ASSERT_TRUE(waitIdle());
  // With r1 to r201 offered, the first still known is r2, so 200 ids are kept and the oldest goes
  // first.
  ASSERT_EQ(remote.rememberedIds().size(), RemoteTestPrintService::kRememberedIds);
  EXPECT_EQ(remote.rememberedIds().first(), "r2");
  EXPECT_EQ(remote.rememberedIds().last(), "r201");
  // Created only now, so it counts the two requests below and not the 201 before.
  QSignalSpy handled(&remote, &RemoteTestPrintService::handled);
  remote.offer(request("r1"));  // forgotten: taken again
  // Taking r1 again pushes out r2, the oldest by then, so r5 is still remembered and dropped as a
  // repeat.
  remote.offer(request("r5"));  // still known
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(handled.size(), 1);
  EXPECT_EQ(handled[0][0].toString(), "r1");
}

}  // namespace
}  // namespace vel
