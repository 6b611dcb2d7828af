// Driver cash tried as a new user would: a fresh till against the demo
// café's back end, whose drivers brought cash on delivery yesterday and
// today. From Orders → Delivery the cashier opens Driver cash, picks
// yesterday and records Khalid's hand-in; its answer is lost, the dialog
// says so and confirming again is answered as already recorded, under the
// same key; the day's figures reload. Then Khalid's ledger by shift, the
// audit listing the one settlement, and the week's delivery profit. Two
// quick date picks, the first answered late, show the second day. The
// pages beside their references in Arabic and English, within reach at
// both window sizes.
#include <QQuickItem>
#include <QTest>

#include "core/time/clock.h"
#include "delivery_routes.h"
#include "demo_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class DriverCashRoad : public vtest::TillRoad {
 protected:
  // The café's business day, on the till's clock and the back end's.
  static QDateTime noon() { return QDateTime(QDate(2026, 12, 30), QTime(12, 0)); }
  void SetUp() override
  {
    backend.seed()["store"]["delivery_module_enabled"] = true;
    // The back end's day is the café's whatever the machine's date: the
    // seed's days are counted back from it when its routes are installed.
    backend.setClock([] { return noon(); });
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
  static QString settlementsPath() { return QStringLiteral("/api/store/delivery/cod/settlements"); }
  static QString driversPath() { return QStringLiteral("/api/store/delivery/cod/drivers"); }
  void openDriverCash()
  {
    click("pos-nav-orders");
    ASSERT_TRUE(waitFor("orders-tab-1"));
    // The tabs settle as the screen comes: tapped until the board shows.
    ASSERT_TRUE(tapUntil("orders-tab-1", [&] { return shown(QStringLiteral("delivery.driverCash")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    // The day's pickers open on the café's business day.
    clock = std::make_unique<FakeClock>(noon());
    click("delivery.driverCash");
    ASSERT_TRUE(waitFor("page.CodReconciliationPage"));
    ASSERT_TRUE(waitFor("cod.row.501"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // The day picked on the date button's picker, as a finger picks it.
  void pickDay(const QString& day)
  {
    click("cod.date");
    ASSERT_TRUE(waitFor(QStringLiteral("dateRangePicker.day.") + day));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("dateRangePicker.day.") + day);
    click("dateRangePicker.save");
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("dateRangePicker.save")); }));
  }
  QString dateShown()
  {
    return shownText("cod.date").remove(QChar(0x2066)).remove(QChar(0x2069));
  }
  QString money(const char* name) { return find(QString::fromLatin1(name))->property("amountText").toString(); }
  void back()
  {
    const QString page = root->core().router().currentPageName();
    click("posFitPage.back", find(QStringLiteral("page.") + page));
    ASSERT_TRUE(vtest::waitUntil([&] { return root->core().router().currentPageName() != page; }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  void closeNotices()
  {
    for (int i = 0; i < 5 && shown(QStringLiteral("appNotice.banner")); ++i) {
      click(QStringLiteral("appNotice.close"));
      vtest::waitUntil([&] { return !shown(QStringLiteral("appNotice.banner")); }, std::chrono::seconds(2));
    }
    ASSERT_FALSE(shown(QStringLiteral("appNotice.banner")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  std::unique_ptr<FakeClock> clock;
};

TEST_F(DriverCashRoad, AHandInWhoseAnswerIsLostIsRecordedOnceThenTheLedgerAuditAndProfit)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openDriverCash());
  // The back end names its day, and the page keeps it.
  EXPECT_EQ(dateShown(), QStringLiteral("2026-12-30"));
  EXPECT_EQ(money("cod.row.501.outstanding"), QStringLiteral("107.50 SAR"));
  EXPECT_EQ(money("cod.outstanding"), QStringLiteral("206.50 SAR"));

  ASSERT_NO_FATAL_FAILURE(pickDay(QStringLiteral("2026-12-29")));
  ASSERT_TRUE(vtest::waitUntil([&] { return dateShown() == QStringLiteral("2026-12-29"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return money("cod.row.501.outstanding") == QStringLiteral("29.00 SAR"); }));

  // The hand-in reaches the back end, which records it; the answer is lost.
  backend.enqueue("POST", settlementsPath(), [this](const vtest::FakeRequest& r) {
    // Cut after its head: a connection closed before any byte came back
    // would be sent again by the network stack on its own.
    vtest::FakeResponse lost = vtest::codSettlementAnswer(backend, r);
    lost.closeAfterBytes = 0;
    return lost;
  });
  click("cod.row.501.handIn");
  ASSERT_TRUE(waitFor("handIn.confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(find(QStringLiteral("handIn.amount.input"))->property("text").toString(), QStringLiteral("29.00"));
  EXPECT_FALSE(shown(QStringLiteral("handIn.retryNotice")));
  click("handIn.confirm");
  ASSERT_TRUE(backend.waitForRequestsTo(settlementsPath(), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("handIn.retryNotice")); }, std::chrono::seconds(20)));
  EXPECT_TRUE(shown(QStringLiteral("handIn.error")));
  ASSERT_EQ(backend.seed()["cod_settlements"].size(), 1u) << "the lost answer's hand-in was recorded";

  // Confirmed again as it stands: the same key, answered as a replay.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("handIn.confirm");
  ASSERT_TRUE(backend.waitForRequestsTo(settlementsPath(), 2));
  const auto sent = backend.requestsTo(settlementsPath(), "POST");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(sent[1].json(), (nlohmann::ordered_json{{"driver_id", 501}, {"amount", 2900}, {"business_date", "2026-12-29"}}));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("handIn.confirm")); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("appNotice.banner")); }));
  EXPECT_EQ(find(QStringLiteral("appNotice.banner"))->property("title").toString(),
            QStringLiteral("This settlement was already recorded; nothing new was recorded"));
  EXPECT_EQ(backend.seed()["cod_settlements"].size(), 1u) << "recorded once";
  // The figures reload: Khalid owes nothing for the day now.
  ASSERT_TRUE(vtest::waitUntil([&] { return money("cod.row.501.outstanding") == QStringLiteral("0.00 SAR"); }));
  EXPECT_FALSE(find(QStringLiteral("cod.row.501.handIn"))->property("hasAction").toBool());

  // Khalid's ledger, by shift.
  click("cod.row.501.title");
  ASSERT_TRUE(waitFor("page.CodDriverLedgerPage"));
  ASSERT_TRUE(waitFor("ledger.line.0"));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/delivery/cod/drivers/501")).back().query.queryItemValue("group_by"),
            QStringLiteral("day"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("ledger.byShift");
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* first = find(QStringLiteral("ledger.line.0.first"));
    return first && first->property("text").toString().endsWith(QStringLiteral("Open"));
  }));
  EXPECT_EQ(textOf("ledger.line.1.first"), QStringLiteral("#501363 · 29 Dec 08:00 · Closed"));
  EXPECT_EQ(textOf("ledger.column.0"), QStringLiteral("Shift"));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/delivery/cod/drivers/501")).back().query.queryItemValue("group_by"),
            QStringLiteral("shift"));

  // The audit of Khalid's hand-ins lists the settlement once.
  click("ledger.audit");
  ASSERT_TRUE(waitFor("page.CodAuditPage"));
  ASSERT_TRUE(waitFor("audit.row.0"));
  EXPECT_FALSE(find(QStringLiteral("audit.row.1")));
  EXPECT_EQ(backend.requestsTo(settlementsPath(), "GET").back().query.queryItemValue("driver_id"), QStringLiteral("501"));
  EXPECT_EQ(find(QStringLiteral("audit.row.0.amount"))->property("amountText").toString(), QStringLiteral("29.00 SAR"));
  EXPECT_EQ(textOf("audit.row.0.recorder"), QStringLiteral("Demo Cashier"));

  // Back on the board: the week's delivery profit, then two days of it.
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_TRUE(waitFor("delivery.profit"));
  click("delivery.profit");
  ASSERT_TRUE(waitFor("page.DeliveryProfitPage"));
  ASSERT_TRUE(waitFor("profit.day.0"));
  EXPECT_EQ(shownText("profit.range"), QStringLiteral("\u20662026-12-24 → 2026-12-30\u2069"));
  EXPECT_EQ(textOf("profit.deliveries"), QStringLiteral("5"));
  click("profit.range");
  ASSERT_TRUE(waitFor("dateRangePicker.day.2026-12-29"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(find(QStringLiteral("dateRangePicker.day.2026-12-31"))->property("enabled").toBool() &&
               find(QStringLiteral("dateRangePicker.day.2026-12-31"))->property("dayState").toString() != QStringLiteral("disabled"))
      << "tomorrow is not offered";
  click("dateRangePicker.day.2026-12-29");
  click("dateRangePicker.day.2026-12-29");
  click("dateRangePicker.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("profit.deliveries") == QStringLiteral("2"); }));
  EXPECT_EQ(find(QStringLiteral("profit.net"))->property("amountText").toString(), QStringLiteral("9.00 SAR"));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/delivery/profit")).back().query.queryItemValue("date_to"),
            QStringLiteral("2026-12-29"));
}

TEST_F(DriverCashRoad, TwoQuickDatePicksTheFirstAnsweredLateShowTheSecondDay)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openDriverCash());
  const int before = int(backend.requestsTo(driversPath(), "GET").size());
  // Yesterday's answer is slow to come; today is picked meanwhile.
  backend.enqueue("GET", driversPath(), [](const vtest::FakeRequest&) {
    vtest::FakeResponse late = vtest::FakeResponse::json(
        200, {{"data", nlohmann::ordered_json::array({{{"driver", {{"id", 501}, {"name", "Khalid Al-Otaibi"}}},
                                                        {"outstanding", 99999}}})},
              {"meta", {{"date", "2026-12-29"}, {"totals", {{"outstanding", 99999}}}}}});
    late.held = true;
    return late;
  });
  ASSERT_NO_FATAL_FAILURE(pickDay(QStringLiteral("2026-12-29")));
  ASSERT_TRUE(backend.waitForRequestsTo(driversPath(), before + 1));
  ASSERT_NO_FATAL_FAILURE(pickDay(QStringLiteral("2026-12-30")));
  ASSERT_TRUE(backend.waitForRequestsTo(driversPath(), before + 2));
  ASSERT_TRUE(vtest::waitUntil([&] { return dateShown() == QStringLiteral("2026-12-30"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return money("cod.row.501.outstanding") == QStringLiteral("107.50 SAR"); }));
  // Yesterday's answer comes now, after today's: once the till has read it,
  // today still stands, rows and figures.
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().http().client().inFlight() == 0; }, std::chrono::seconds(10)));
  vtest::drainEvents();
  EXPECT_EQ(dateShown(), QStringLiteral("2026-12-30"));
  EXPECT_EQ(money("cod.row.501.outstanding"), QStringLiteral("107.50 SAR")) << "yesterday's late rows never land";
  EXPECT_EQ(money("cod.outstanding"), QStringLiteral("206.50 SAR"));
  EXPECT_FALSE(shown(QStringLiteral("cod.loading")));
  EXPECT_TRUE(shown(QStringLiteral("cod.row.502")));
  // And a refresh asks for the day picked last.
  click("cod.refresh");
  ASSERT_TRUE(backend.waitForRequestsTo(driversPath(), before + 3));
  EXPECT_EQ(backend.requestsTo(driversPath(), "GET").back().query.queryItemValue("date"), QStringLiteral("2026-12-30"));
}

// The pages in Arabic and English beside their references, each within
// reach at 1280×720 and 800×1280.
class DriverCashShots : public DriverCashRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void expectShot(const char* itemName, const char* what)
  {
    expectShotOf(itemName, QStringLiteral("driver_cash_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam())));
  }
};

TEST_P(DriverCashShots, TheReportTheDialogAndTheLedgerBesideTheirReferences)
{
  pickLanguageOnSignIn(QString::fromLatin1(GetParam()));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openDriverCash());
  ASSERT_TRUE(waitFor("cod.row.502"));
  ASSERT_NO_FATAL_FAILURE(expectShot("page.CodReconciliationPage", "report"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the drivers' cash"));

  backend.enqueue("POST", settlementsPath(), vtest::FakeResponse::json(500, {{"message", "Server error"}}));
  click("cod.row.502.handIn");
  ASSERT_TRUE(waitFor("handIn.confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("handIn.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("handIn.retryNotice")); }, std::chrono::seconds(20)));
  ASSERT_NO_FATAL_FAILURE(expectShot("handIn.dialog", "dialog"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the hand-in dialog"));
  // Confirmed again, it is recorded this time; its notice is put away.
  click("handIn.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("handIn.confirm")); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("cod.row.502.handIn"))->property("hasAction").toBool(); }));
  ASSERT_NO_FATAL_FAILURE(closeNotices());

  click("cod.row.501.title");
  ASSERT_TRUE(waitFor("ledger.line.0"));
  ASSERT_NO_FATAL_FAILURE(expectShot("page.CodDriverLedgerPage", "ledger"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the driver's ledger"));
  ASSERT_NO_FATAL_FAILURE(back());

  click("cod.audit");
  ASSERT_TRUE(waitFor("audit.row.0"));
  ASSERT_NO_FATAL_FAILURE(expectShot("page.CodAuditPage", "audit"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the audit"));
  ASSERT_NO_FATAL_FAILURE(back());
  ASSERT_NO_FATAL_FAILURE(back());

  click("delivery.profit");
  ASSERT_TRUE(waitFor("profit.day.1"));
  ASSERT_NO_FATAL_FAILURE(expectShot("page.DeliveryProfitPage", "profit"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the delivery profit"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DriverCashShots, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
