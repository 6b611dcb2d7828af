// The Z report in the till as the program puts it together: the route
// "/zreport" handed a Z-report map, its three panels side by side from 720
// wide, and its print on the receipt printer (a fake printer on 127.0.0.1):
// one print at a time, and after a failure "Try again" prints the same
// rows.
#include <QQuickItem>
#include <QTest>

#include "core/i18n/app_i18n.h"
#include "core/currency/app_currency.h"
#include "core/routes/json_route_arg.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_printer.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using ZRoadJson = nlohmann::ordered_json;

// A shift's Z report with every panel filled.
ZRoadJson zroadFullMap()
{
  return {{"summary", {{"gross_sales", 1234.5}, {"net_sales", 1100}, {"tax_total", 134.5}, {"refund_total", 20},
                       {"order_count", 42}, {"discount_total", 12.25}, {"void_count", 2}}},
          {"tally", {{"cash_sales", 600}, {"cash_refunds", 20}, {"pay_in_total", 50}, {"pay_out_total", 30},
                     {"expected_cash", 600}}},
          {"variance", -0.01},
          {"payments", {{{"method", "cash"}, {"amount", 600}}, {{"method", "CARD"}, {"amount", "50"}},
                        {{"method", "voucher"}, {"amount", "n/a"}}}},
          {"refunds_by_method", {{"cash", 20}}}};
}

class ZReportRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["users"][1]["permission_names"] = {"shift_z_report"};
    TillRoad::SetUp();
    ASSERT_TRUE(printer.start());
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
    // What the printer had by then is the wizard's sample slip.
    slipCuts_ = vtest::escPosCuts(printer.allBytes());
    slipConnections_ = printer.connections();
    setCurrencyLabelArabicDefault(false);
  }
  QQuickItem* openReport(const ZRoadJson& map)
  {
    root->core().router().push(QStringLiteral("/zreport"), QVariant::fromValue(JsonRouteArg{map}));
    QQuickItem* page = waitFor("page.ZreportViewerPage");
    // The page settles (the notices of the page before are cleared) before
    // a finger can reach it.
    vtest::drainEvents();
    vtest::waitForAnimations(view.get());
    return page;
  }
  QString value(const char* row)
  {
    QQuickItem* item = waitFor(QStringLiteral("zreport.row.") + QLatin1String(row));
    return item ? item->property("value").toString() : QStringLiteral("<none>");
  }
  QQuickItem* panels() { return waitFor("zreport.panels"); }
  // The shown item of that name (a hidden banner keeps its buttons).
  static QQuickItem* shownNamed(QQuickItem* under, const QString& name)
  {
    if (!under || !under->isVisible()) return nullptr;
    if (under->objectName() == name && under->width() > 0) return under;
    for (QQuickItem* child : under->childItems())
      if (QQuickItem* hit = shownNamed(child, name)) return hit;
    return nullptr;
  }
  QQuickItem* shown(const QString& name)
  {
    QQuickItem* top = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return shownNamed(top, name);
  }
  void tap(QQuickItem* item)
  {
    ASSERT_TRUE(item);
    stamp_ += 1000;
    vtest::sendTap(view.get(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)), stamp_, 5);
  }
  // The window as wide as gives the page's body `width`.
  void bodyWidth(int width)
  {
    QQuickItem* body = panels();
    ASSERT_TRUE(body);
    const int outside = view->width() - int(body->width());
    view->resize(width + outside, view->height());
    ASSERT_TRUE(vtest::waitUntil([&] { return int(body->width()) == width; }));
  }
  int cuts() const { return vtest::escPosCuts(printer.allBytes()) - slipCuts_; }
  // Connections opened since the sample slip.
  // (A connection that sent nothing is the devices' health check.)
  int prints() const
  {
    int n = 0;
    for (int i = slipConnections_; i < printer.connections(); ++i)
      if (!printer.bytes(i).isEmpty()) ++n;
    return n;
  }
  // The picture of the last print: each cut ends a print, and the till may
  // send several over one connection, so it is the first image of the last
  // print that has one.
  QImage lastPrint() const
  {
    vtest::EscPosParse job;
    QImage last;
    for (const vtest::EscPosItem& item : vtest::parseEscPos(printer.allBytes()).items) {
      if (item.kind == vtest::EscPosItem::cut) {
        if (const QList<QImage> r = vtest::escPosRasters(job, true); !r.isEmpty()) last = r.front();
        job.items.clear();
      } else {
        job.items << item;
      }
    }
    if (const QList<QImage> r = vtest::escPosRasters(job, true); !r.isEmpty()) last = r.front();
    return last;
  }
  // Runs the clock on until `done`: the printer's back-off waits on it.
  bool runClockUntil(FakeClock& clock, const std::function<bool()>& done)
  {
    for (int i = 0; i < 60; ++i) {
      if (vtest::waitUntil(done, std::chrono::milliseconds(100))) return true;
      clock.advance(1000);
    }
    return done();
  }

  vtest::FakePrinter printer;
  int slipCuts_ = 0;
  int slipConnections_ = 0;
};

TEST_F(ZReportRoad, AnEmptyMapShowsDashesAndAGreenZeroAndPrintsOnceForTwoTaps)
{
  ASSERT_TRUE(openReport(ZRoadJson::object()));
  for (const char* row : {"gross", "net", "tax", "refunds", "orders"}) EXPECT_EQ(value(row), "-") << row;
  EXPECT_FALSE(find("zreport.row.discount"));
  EXPECT_FALSE(find("zreport.row.voids"));
  EXPECT_EQ(value("variance"), "0.00");
  EXPECT_EQ(waitFor("zreport.row.variance")->property("valueColor").value<QColor>(), QColor("#047857"));
  EXPECT_TRUE(waitFor("zreport.noPayments")->isVisible());

  // Print tapped twice while the first runs: one report at the printer.
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9))};
  click("zreport.print");
  click("zreport.print");
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(20)));
  ASSERT_TRUE(vtest::waitUntil([&] { return !waitFor("zreport.print")->property("busy").toBool(); }));
  vtest::drainEvents();
  EXPECT_LE(prints(), 1);
  EXPECT_EQ(cuts(), 1);
  EXPECT_TRUE(vtest::compareShot(lastPrint(), QStringLiteral("zreport_print_empty_en.png")));
}

TEST_F(ZReportRoad, TheEdgeFiguresShowAtTheirPlacesAndThePanelsStandSideBySideFrom720)
{
  ASSERT_TRUE(openReport(zroadFullMap()));
  EXPECT_EQ(value("gross"), "1234.50");
  EXPECT_EQ(value("orders"), "42");
  EXPECT_EQ(waitFor("zreport.row.voids")->property("label").toString(), "Voided (2) · not in sales");
  EXPECT_EQ(value("voids"), "-");
  EXPECT_EQ(waitFor("zreport.row.payment.1")->property("label").toString(), "Card");
  EXPECT_EQ(value("payment.1"), "50.00");
  EXPECT_EQ(value("payment.2"), "n/a");
  EXPECT_EQ(value("variance"), "-0.01");
  EXPECT_EQ(waitFor("zreport.row.variance")->property("valueColor").value<QColor>(), QColor("#B91C1C"));

  bodyWidth(719);
  EXPECT_FALSE(panels()->property("sideBySide").toBool());
  QQuickItem* summary = waitFor("zreport.panel.summary");
  QQuickItem* drawer = waitFor("zreport.panel.drawer");
  EXPECT_GT(drawer->mapToScene({0, 0}).y(), summary->mapToScene({0, 0}).y());
  bodyWidth(720);
  EXPECT_TRUE(panels()->property("sideBySide").toBool());
  EXPECT_EQ(drawer->mapToScene({0, 0}).y(), summary->mapToScene({0, 0}).y());
  EXPECT_DOUBLE_EQ(summary->width(), (720 - 24) / 3.0);
}

TEST_F(ZReportRoad, AfterAFailedPrintTryAgainPrintsTheSameRows)
{
  ASSERT_TRUE(openReport(zroadFullMap()));
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9))};
  click("zreport.print");
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(20)));
  ASSERT_TRUE(vtest::waitUntil([&] { return !waitFor("zreport.print")->property("busy").toBool(); }));
  const QImage first = lastPrint();
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(vtest::compareShot(first, QStringLiteral("zreport_print_full_en.png")));

  printer.goDown();
  click("zreport.print");
  ASSERT_TRUE(runClockUntil(clock, [&] { return shown("appNotice.action") != nullptr; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !waitFor("zreport.print")->property("busy").toBool(); }));
  EXPECT_EQ(cuts(), 1);

  ASSERT_TRUE(printer.comeUp());
  // The same minute on the printout, so that the pictures compare.
  clock.setNow(QDateTime(QDate(2026, 3, 1), QTime(18, 5, 9)));
  // The notices settle (the first print's one goes) before the finger comes.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  vtest::drainEvents();
  const int before = printer.connections();
  ASSERT_TRUE(shown("appNotice.action"));
  tap(shown("appNotice.action"));
  ASSERT_TRUE(vtest::waitUntil([&] { return printer.connections() > before; }, std::chrono::seconds(10)))
      << "Try again started no print";
  // The subtitle was read at the tap. The clock moves only while the print
  // stands still, so that no time-out of a print under way runs out early.
  for (int i = 0; i < 20 && !vtest::waitUntil([&] { return cuts() == 2; }, std::chrono::seconds(3)); ++i)
    clock.advance(1000);
  ASSERT_EQ(cuts(), 2);
  ASSERT_TRUE(vtest::waitUntil([&] { return !waitFor("zreport.print")->property("busy").toBool(); }));
  const QImage again = lastPrint();
  EXPECT_EQ(again, first);
}

// A Bluetooth profile without the device's address, as an older till kept
// one: this till's screens never write such a profile (its wizard connects
// a device it found), so the stored profile is written as that till left it.
TEST_F(ZReportRoad, AStoredBluetoothProfileAnOlderTillWroteWithoutAnAddressIsNoPrinter)
{
  BluetoothPosPrinterService& service = *root->printing().printerService();
  PrinterProfile bt;
  bt.id = QStringLiteral("bt");
  bt.transport = PrinterTransport::bluetooth;
  bt.isDefault = true;
  service.saveProfiles({bt});
  service.saveActiveProfileId(bt.id);
  ASSERT_TRUE(openReport(zroadFullMap()));
  AppNoticeHostState* host = AppNoticeHostState::globalHost();
  ASSERT_TRUE(host);
  click("zreport.print");
  ASSERT_TRUE(vtest::waitUntil([&] { return !host->shown().isEmpty(); }));
  EXPECT_EQ(host->shown().front().kind, NoticeKind::warning);
  EXPECT_EQ(host->shown().front().parts().title, "No printer set up");
  EXPECT_EQ(host->shown().front().parts().detail, std::optional<QString>("Pick a printer in Settings first, then print"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !waitFor("zreport.print")->property("busy").toBool(); }));
  vtest::drainEvents();
  EXPECT_EQ(prints(), 0);
  EXPECT_EQ(cuts(), 0);
}

TEST_F(ZReportRoad, TheBackArrowReturnsToTheScreenItWasOpenedFrom)
{
  const QString before = root->core().router().currentPageName();
  ASSERT_TRUE(openReport(zroadFullMap()));
  click("posFitPage.back");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().router().currentPageName() == before; }));
  EXPECT_EQ(prints(), 0);
  EXPECT_EQ(cuts(), 0);
}

class ZReportShots : public ZReportRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(ZReportShots, TheReportBesideItsReference)
{
  const char* lang = GetParam();
  I18n::instance().setCurrentLanguage(lang);
  setCurrencyLabelArabicDefault(QByteArray(lang) == "ar");
  ASSERT_TRUE(openReport(zroadFullMap()));
  view->resize(1280, 900);
  QTest::mouseMove(view.get(), QPoint(1, 1));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const QImage shot = vtest::settledGrab(view.get());
  EXPECT_TRUE(vtest::compareShot(shot, QStringLiteral("zreport_%1.png").arg(QLatin1String(lang))));
}

INSTANTIATE_TEST_SUITE_P(Languages, ZReportShots, ::testing::Values("en", "ar"));

}  // namespace
}  // namespace vel
