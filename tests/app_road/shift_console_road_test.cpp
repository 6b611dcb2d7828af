// The shift console as cashiers and managers meet it: payment held back
// until a shift is opened from its own prompt, a pay-in, the blind count of
// a cashier, a manager's close past a sale kept offline and past an open
// order carried to the next shift, the Z report printed on the receipt
// printer the manager connected by its address, and a shift left open for
// more than a day. Shots of the prompt and the console in Arabic and English
// are compared with their references.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTest>
#include <algorithm>

#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "fake_printer.h"
#include "core/widgets/notices/app_notice.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "offline_sync_routes.h"
#include "order_routes.h"
#include "pharmacy_routes.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using ConsoleRoadJson = nlohmann::ordered_json;

class ShiftConsoleRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    // A store manager who may see the shift's money.
    backend.seed()["users"].push_back(ConsoleRoadJson::parse(R"({
        "id": 103, "employee_number": "1002", "pin": "5678", "store_code": "CAFE42", "store_id": 1,
        "branch_ids": [11], "type": "employee", "name": "Demo Manager", "name_ar": "المدير التجريبي",
        "permission_names": ["shift_z_report"]})"));
    // The owner approves with their PIN, the store's managers' 2468.
    vtest::installShiftRoutes(backend);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    vtest::installPharmacyRoutes(backend);
    TillRoad::SetUp();
    view->resize(1600, 900);
  }
  void TearDown() override
  {
    I18n::instance().setCurrentLanguage("en");
    setCurrencyLabelArabicDefault(false);
    TillRoad::TearDown();
  }
  void signInAs(const char* employee, const char* pinDigits)
  {
    for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
      click("login.mode.employee");
      vtest::waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
    }
    click("login.storeCode");
    keypad("CAFE42");
    click("codeKeypad.next");
    keypad(employee);
    click("codeKeypad.next");
    pin("employeePin.pad", pinDigits);
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
    // The demo store speaks Arabic; the texts checked here are the English ones.
    I18n::instance().setCurrentLanguage("en");
  }
  bool viewShown(const char* name)
  {
    return vtest::waitUntil([&] {
      QQuickItem* v = find(QStringLiteral("shift.view.") + QLatin1String(name));
      return v && v->isVisible() && v->width() > 0;
    }, std::chrono::seconds(10));
  }
  bool shown(const QString& name)
  {
    QQuickItem* item = find(name);
    return item && item->isVisible();
  }
  ConsoleRoadJson shifts() { return backend.seed().value("shifts", ConsoleRoadJson::array()); }
  // The shift opened on its panel with 100 in the drawer, and the console
  // gone back to selling.
  void openShiftWithAHundred()
  {
    click("pos-panel-shift");
    ASSERT_TRUE(viewShown("none"));
    typeOnPad("shift.openingCash", "100");
    click("shift.openButton");
    ASSERT_TRUE(vtest::waitUntil([&] { return shifts().size() == 1; }));
    ASSERT_TRUE(waitFor("product-tile-m1")) << "the open console leaves for selling";
  }
  void putProductInCart()
  {
    click("pos-panel-menu");
    ASSERT_TRUE(waitFor("product-tile-m1"));
    click("product-tile-m1");
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* pay = find("cart-pay");
      return pay && pay->isEnabled() && pay->isVisible();
    }, std::chrono::seconds(10)));
  }
  bool gone(const char* name)
  {
    return vtest::waitUntil([&] { return !shown(name); }, std::chrono::seconds(10));
  }
  // Every animation that ends has ended: a busy button spins on while a
  // manager's dialog is up over it.
  bool settled()
  {
    const bool done = vtest::waitUntil([&] {
      const QList<QObject*> all = view->contentItem()->findChildren<QObject*>();
      return std::none_of(all.cbegin(), all.cend(), [](const QObject* o) {
        return o->inherits("QQuickAbstractAnimation") && o->property("running").toBool() &&
               o->property("loops").toInt() != -1;
      });
    });
    vtest::drainEvents();
    return done;
  }
  void shoot(const QString& name)
  {
    QTest::mouseMove(view.get(), QPoint(800, 1));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
  }
  vtest::FakePrinter receipt;
};

TEST_F(ShiftConsoleRoad, ACashierOpensAShiftFromThePaymentPaysInAndCountsBlind)
{
  // The demo's second cashier, who may not see the shift's money.
  signInAs("1003", "8642");
  putProductInCart();

  // No shift: the payment asks for one, and the prompt's way opens the
  // console as a page of its own.
  click("cart-pay");
  ASSERT_TRUE(waitFor("shift.payNeedsShift.open"));
  EXPECT_EQ(textOf("voDialog.title"), QStringLiteral("Open a shift first to take payment"));
  EXPECT_FALSE(find("pay-host"));
  click("shift.payNeedsShift.open");
  ASSERT_TRUE(onPage("page.ShiftConsolePage"));
  ASSERT_TRUE(viewShown("none"));
  typeOnPad("shift.openingCash", "100");
  click("shift.openButton");

  // Opened: back where the payment was, and on to paying.
  ASSERT_TRUE(waitFor("pay-host"));
  ASSERT_EQ(shifts().size(), 1u);
  EXPECT_EQ(shifts()[0]["status"], "open");
  EXPECT_EQ(shifts()[0]["opening_cash"], 100);
  EXPECT_EQ(shifts()[0]["opened_by"], 104);

  // A pay-in of 20 from the console's petty cash.
  click("pos-panel-shift");
  ASSERT_TRUE(viewShown("open"));
  click("shift.pettyCash");
  ASSERT_TRUE(waitFor("pettyCash.type.pay_in"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("pettyCash.type.pay_in");
  typeInto("pettyCash.amount", QStringLiteral("20"));
  typeInto("pettyCash.reason", QStringLiteral("Float"));
  click("pettyCash.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return shifts()[0].value("movements", ConsoleRoadJson::array()).size() == 1; }));
  const ConsoleRoadJson movement = shifts()[0]["movements"][0];
  EXPECT_EQ(movement["type"], "pay_in");
  EXPECT_EQ(movement["amount"], 20);
  EXPECT_EQ(movement["reason"], "Float");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("pettyCash.movement") != nullptr; }));
  click("pettyCash.close");
  ASSERT_TRUE(gone("pettyCash.type.pay_in"));

  // The cashier holds no "shift_z_report": the drawer is counted blind.
  typeOnPad("shift.countedCash", "120");
  click("shift.reconcileButton");
  ASSERT_TRUE(viewShown("reconcile"));
  EXPECT_EQ(shifts()[0]["status"], "reconciliation");
  EXPECT_EQ(shifts()[0]["counted_cash"], 120);
  EXPECT_TRUE(shown("shift.blindHint"));
  EXPECT_FALSE(shown("shift.money"));
  EXPECT_FALSE(shown("shift.expectedRow"));
}

TEST_F(ShiftConsoleRoad, AManagerClosesPastAnUnsentSaleAndACarriedOrderAndOpensTheZReport)
{
  // The first shift of the branch has an unpaid order open on it, and the
  // back end keeps refusing the offline uploads.
  backend.seed()["orders"] = ConsoleRoadJson::parse(
      R"([{"id": "o-77", "order_number": "77", "status": "preparing", "total_price": 40, "shift_id": "shf-1"}])");
  ConsoleRoadJson faults = ConsoleRoadJson::array();
  for (int i = 0; i < 40; ++i) faults.push_back("5xx");
  backend.seed()["batch_sync_faults"] = faults;
  signInAs("1002", "5678");
  ASSERT_TRUE(receipt.start());
  ASSERT_NO_FATAL_FAILURE(connectPrinter(receipt));

  ASSERT_NO_FATAL_FAILURE(openShiftWithAHundred());

  // A cash sale while the back end is away stays on the till.
  backend.stop();
  putProductInCart();
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos-unsynced-strip"); }, std::chrono::seconds(60)));
  // The paid view waits for the next order.
  ASSERT_TRUE(waitFor("paid-change"));
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(gone("paid-change"));
  ASSERT_TRUE(backend.start(backend.port()));

  // Counted with the money shown, then closed.
  click("pos-panel-shift");
  ASSERT_TRUE(viewShown("open"));
  typeOnPad("shift.countedCash", "100");
  click("shift.reconcileButton");
  ASSERT_TRUE(viewShown("reconcile"));
  EXPECT_TRUE(shown("shift.money"));
  EXPECT_FALSE(shown("shift.blindHint"));
  click("shift.closeButton");

  // The sale did not upload: closing past it takes a manager's PIN.
  ASSERT_TRUE(waitFor("voConfirmDialog"));
  EXPECT_EQ(textOf("voDialog.title"), QStringLiteral("Unsent offline sales"));
  click("voDialog.primary", find("voConfirmDialog"));
  ASSERT_TRUE(waitFor("approval.key.8"));
  ASSERT_TRUE(settled());
  for (const char* key : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
  ASSERT_TRUE(tapUntil("approval.approve", [&] { return find("shift.closeConfirm") != nullptr; }));
  const auto checks = backend.requestsTo(QStringLiteral("/api/store/kitchen/manager-check"), "POST");
  ASSERT_FALSE(checks.isEmpty());
  EXPECT_EQ(checks.back().json()["permission"], "order_void");
  EXPECT_EQ(checks.back().json()["supervisor_pin"], "2468");

  // Confirmed; the back end refuses for the open order, which is carried.
  ASSERT_TRUE(settled());
  click("shift.closeConfirm");
  ASSERT_TRUE(waitFor("shift.openOrders.settle"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("shift.openOrders.row") != nullptr; }));
  ASSERT_TRUE(settled());
  click("voDialog.secondary", find("shift.openOrders"));
  ASSERT_TRUE(viewShown("closed"));
  EXPECT_EQ(shifts()[0]["status"], "closed");
  EXPECT_EQ(backend.seed()["carried_order_ids"], ConsoleRoadJson::array({"o-77"}));
  const auto closes = backend.requestsTo(QStringLiteral("/api/store/shift/shf-1/close"), "POST");
  ASSERT_EQ(closes.size(), 2);
  EXPECT_EQ(closes[1].json()["carry_open_orders"], true);

  // The closed view hands its Z report to the viewer, which prints it on
  // the receipt printer.
  click("shift.viewZreport");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().router().currentPageName() == "ZreportViewerPage"; }));
  EXPECT_FALSE(backend.requestsTo(QStringLiteral("/api/store/shift/shf-1/zreport"), "GET").isEmpty());
  // Once the closing notices have gone from over its Print button.
  AppNoticeHostState* notices = AppNoticeHostState::globalHost();
  ASSERT_TRUE(notices);
  ASSERT_TRUE(vtest::waitUntil([&] { return notices->shown().isEmpty(); }, std::chrono::seconds(20)));
  ASSERT_TRUE(settled());
  // The till may keep its connection to the printer open: the pictures
  // are counted over every connection.
  const auto pictures = [&] {
    qsizetype n = 0;
    for (int i = 0; i < receipt.connections(); ++i) n += receipt.rasters(i).size();
    return n;
  };
  const qsizetype before = pictures();
  click("zreport.print");
  ASSERT_TRUE(vtest::waitUntil([&] { return pictures() > before; }, std::chrono::seconds(30)));
  ASSERT_TRUE(vtest::waitUntil([&] { return !waitFor("zreport.print")->property("busy").toBool(); }));
}

// The offline queue's file cannot be read (its bytes are not a database):
// what it holds is unknown, so closing the shift asks about unsent sales as
// for one sale at least, never as for none.
class ShiftUnreadableQueueRoad : public ShiftConsoleRoad {
 protected:
  void leaveOnDisk() override
  {
    const QString path = OfflineOrderStore::defaultPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray noise(4096, '\x5a');
    noise.replace(0, 16, "not a database!!");
    f.write(noise);
  }
};

TEST_F(ShiftUnreadableQueueRoad, ClosingAsksAboutUnsentSalesWhenTheQueueCannotBeRead)
{
  signInAs("1002", "5678");
  ASSERT_NO_FATAL_FAILURE(openShiftWithAHundred());

  click("pos-panel-shift");
  ASSERT_TRUE(viewShown("open"));
  typeOnPad("shift.countedCash", "100");
  click("shift.reconcileButton");
  ASSERT_TRUE(viewShown("reconcile"));
  click("shift.closeButton");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("voConfirmDialog") || find("shift.closeConfirm"); }));
  ASSERT_TRUE(find("voConfirmDialog")) << "closed as though nothing were unsent";
  EXPECT_EQ(textOf("voDialog.title"), QStringLiteral("Unsent offline sales"));
  EXPECT_EQ(shifts()[0]["status"], "reconciliation");
}

TEST_F(ShiftConsoleRoad, AShiftOpenForMoreThanADayIsToldAtStartAndOnTheConsole)
{
  // The till's clock reads a day and an hour after the shift was opened.
  backend.seed()["shifts"] = ConsoleRoadJson::array({{{"id", "shf-9"},
                                                      {"status", "open"},
                                                      {"opening_cash", 50},
                                                      {"opened_by", 102},
                                                      {"opened_at", "2026-03-01T08:00:00Z"}}});
  FakeClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
  signInAs("1001", "4321");
  ASSERT_TRUE(waitFor("shift.staleDialog.go"));
  EXPECT_EQ(textOf("voDialog.message"),
            QStringLiteral("This shift has been open for 1 day(s) — close it and start a new one so the Z-report is right"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("shift.staleDialog.go");
  ASSERT_TRUE(viewShown("open"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("shift.staleBanner"); }));
  EXPECT_EQ(textOf("shift.staleBanner.message"),
            QStringLiteral("This shift has been open for 1 day(s) — close it and start a new one so the Z-report is right"));
}

// The prompt and the console before a shift, drawn in each language.
class ShiftConsoleShots : public ShiftConsoleRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShiftConsoleShots, ThePromptAndTheNoShiftConsole)
{
  const char* lang = GetParam();
  signInAs("1001", "4321");
  I18n::instance().setCurrentLanguage(lang);
  setCurrencyLabelArabicDefault(QByteArray(lang) == "ar");
  putProductInCart();
  click("cart-pay");
  ASSERT_TRUE(waitFor("shift.payNeedsShift.open"));
  shoot(QStringLiteral("shift_pay_needs_shift_%1.png").arg(QLatin1String(lang)));
  click("shift.payNeedsShift.open");
  ASSERT_TRUE(viewShown("none"));
  typeOnPad("shift.openingCash", "25");
  shoot(QStringLiteral("shift_console_none_%1.png").arg(QLatin1String(lang)));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShiftConsoleShots, ::testing::Values("ar", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vel
