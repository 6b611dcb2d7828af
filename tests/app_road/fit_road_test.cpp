// Every sheet and dialog a new cashier of the demo café opens on the road
// of a day, at 1280×720 and in the portrait width (800×1280), in Arabic and
// in English, and in German upright and French wide for their long words:
// at each stop, every enabled control lies inside the window or inside a
// scrolling area that is on screen, no text is cut short, nothing sticks
// out of the card that holds it, and an Arabic screen keeps its lines on
// the right. The sign-in screen, the first-run shift sheet, the menu with
// its size, options and weight sheets, the pay screen's pages and its split
// sheet, the paid view, the orders screen with a refund through the
// manager's approval, the shift console and its cash movements, the floor
// and its booking sheet, the devices screen with its wizard and the scale
// page, the card terminal's step and its settings.
#include <QQuickItem>
#include <QTest>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/currency/app_currency.h"
#include "demo_routes.h"
#include "features/card_terminal/presentation/card_charge_sheet.h"
#include "features/card_terminal/presentation/card_reconciliation_sheet.h"
#include "features/home/domain/side_bar.h"
#include "road_drag.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using FitJson = nlohmann::ordered_json;

struct FitCase {
  const char* language;
  int width;
  int height;
};

class FitRoad : public vtest::TillRoad, public ::testing::WithParamInterface<FitCase> {
 protected:
  void SetUp() override
  {
    backend.seed()["store"]["require_open_shift"] = true;
    vtest::installDemoRoutes(backend);
    // The cashier may give payments back: the refund's sheets are on the road.
    for (auto& user : backend.seed()["users"])
      if (user["employee_number"] == "1001") {
        user["permission_names"].push_back("order_create");
        user["permission_names"].push_back("payment_create");
      }
    TillRoad::SetUp();
    view->resize(GetParam().width, GetParam().height);
    ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == GetParam().width; }));
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    I18n::instance().setCurrentLanguage("en");
    setCurrencyLabelArabicDefault(false);
  }
  // What the screen offers now, where a finger reaches it. Over a busy
  // button that spins on while a sheet is up (the pay page's confirm under
  // the card terminal sheet, the shift console's close under the card
  // reconciliation), only the animations that end are waited for.
  void expectFits(const char* stop, bool overASpinner = false)
  {
    if (overASpinner) {
      ASSERT_TRUE(vtest::waitUntil([&] {
        const QList<QObject*> all = view->contentItem()->findChildren<QObject*>();
        return std::none_of(all.cbegin(), all.cend(), [](const QObject* o) {
          return o->inherits("QQuickAbstractAnimation") && o->property("running").toBool() &&
                 o->property("loops").toInt() != -1;
        });
      }));
    } else {
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    }
    vtest::waitForPolish(view.get());
    const QStringList wrong = vtest::misfits(view.get());
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
  }
  // A pane of the main screen, from the rail or, in a narrow window, from
  // the drawer its menu key opens.
  void nav(const char* pane)
  {
    if (shown("pos-nav-drawer")) {
      click("pos-nav-drawer");
      const QString entry = QStringLiteral("pos-panel-") + QLatin1String(pane);
      ASSERT_TRUE(waitFor(entry));
      // The drawer slides in on its own clock: until it rests, its entries
      // pass over the window's edge.
      ASSERT_TRUE(vtest::waitUntil([&] {
        QQuickItem* item = find(entry);
        return item && QRectF(0, 0, view->width(), view->height()).contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
      }, std::chrono::seconds(3)));
      expectFits("the navigation drawer");
      click(entry);
      ASSERT_TRUE(vtest::waitUntil([&] { return !shown("pos-nav-drawer-panel"); }));
      return;
    }
    click(QStringLiteral("pos-nav-") + QLatin1String(pane));
  }
  void openPane(const char* pane) override { nav(pane); }
  // Drags the body a control scrolls in, if any, until it shows whole.
  void reveal(const char* name)
  {
    QQuickItem* item = waitFor(QString::fromLatin1(name));
    ASSERT_TRUE(item) << name;
    QQuickItem* body = item->parentItem();
    while (body && !body->clip()) body = body->parentItem();
    if (body) {
      ASSERT_TRUE(vtest::dragUntilInside(view.get(), item, body)) << name;
    }
  }
  // The sign-in screen's language, as a person picks it (the store's is
  // Arabic).
  void pickLanguage()
  {
    const QString language = QString::fromLatin1(GetParam().language);
    if (language == u"ar") return;
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(language));
  }
  bool arabic() const { return QByteArray(GetParam().language) == "ar"; }
  // A sheet's title starts at the reading side of the language: mirrored in
  // Arabic, as every screen under it is.
  void expectReadsInTheLanguagesDirection(const char* title)
  {
    QQuickItem* item = find(QString::fromLatin1(title));
    ASSERT_TRUE(item) << title;
    const int align = item->property("effectiveHorizontalAlignment").toInt();
    EXPECT_EQ(align, arabic() ? int(Qt::AlignRight) : int(Qt::AlignLeft)) << title;
  }
  FitJson orders() { return backend.seed().value("orders", FitJson::array()); }
};

TEST_P(FitRoad, EverySheetAndDialogOfADayFitsTheWindow)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguage());
  expectFits("the sign-in screen");
  signInAsCashier();

  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  expectFits("the first-run shift sheet");
  for (const char* k : {"firstRun.shift.key.1", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }, std::chrono::seconds(10)));

  nav("menu");
  ASSERT_TRUE(waitFor("product-tile-5"));
  expectFits("the menu");
  ASSERT_NO_FATAL_FAILURE(tapTile("5"));
  ASSERT_TRUE(waitFor("quick-pick-2"));
  expectFits("the size sheet");
  expectReadsInTheLanguagesDirection("quick-pick-title");
  if (arabic()) {
    EXPECT_GT(find("quick-pick-0")->mapToScene(QPointF(0, 0)).x(), find("quick-pick-1")->mapToScene(QPointF(0, 0)).x())
        << "the sizes run right to left";
  }
  click("quick-pick-2");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 1; }));
  ASSERT_NO_FATAL_FAILURE(tapTile("6"));
  ASSERT_TRUE(waitFor("quick-pick-extras"));
  click("quick-pick-extras");
  ASSERT_TRUE(waitFor("options-addon-6-full"));
  expectFits("the options sheet");
  click("options-addon-6-full");
  click("options-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 2; }));
  ASSERT_NO_FATAL_FAILURE(tapTile("4"));
  ASSERT_TRUE(waitFor("weight-chip-1"));
  expectFits("the weight sheet");
  click("weight-chip-1");
  click("weight-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 3; }));
  expectFits("the menu with its cart");
  // A long press on a tile: the product's own sheet.
  {
    QQuickItem* tile = waitFor("product-tile-1");
    ASSERT_TRUE(tile);
    const QPoint c = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, {}, c);
    ASSERT_TRUE(vtest::waitUntil([&] { return shown("stopProductSheet.title"); }, std::chrono::seconds(5)));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, c);
    expectFits("the product's long-press sheet");
    expectReadsInTheLanguagesDirection("stopProductSheet.title");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(view->width() / 2, 8));
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown("stopProductSheet.title"); }));
    ASSERT_EQ(lines(), 3);
  }

  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  expectFits("the pay screen");
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  expectFits("the cash page");
  click("pay-method-0");
  ASSERT_TRUE(waitFor("pay-page-card"));
  expectFits("the card page");
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  click("pay-split");
  ASSERT_TRUE(waitFor("voDialog.primary"));
  expectFits("the split confirmation");
  click("voDialog.primary");
  ASSERT_TRUE(waitFor("split-chip-0"));
  expectFits("the split sheet");
  click("split-confirm");
  ASSERT_TRUE(waitFor("paid-new-order"));
  expectFits("the paid view");
  click("paid-new-order");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders().size() == 1; }, std::chrono::seconds(20)));
  const FitJson sale = orders()[0];
  const QString id = QString::fromStdString(sale["id"].is_string() ? sale["id"].get<std::string>() : sale["id"].dump());

  // A line given back: the refund sheet and the manager's approval.
  nav("orders");
  ASSERT_TRUE(waitFor("orders-chip-5"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(tapUntil("orders-chip-5", [&] { return find("orders-chip-5")->property("selected").toBool(); }));
  const QString order = QStringLiteral("order-card-") + id;
  for (int i = 0; i < 5 && !shown(order); ++i) {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("orders-refresh");
    vtest::waitUntil([&] { return shown(order); }, std::chrono::seconds(3));
  }
  ASSERT_TRUE(shown(order));
  expectFits("the orders screen");
  ASSERT_TRUE(tapUntil(order, [&] { return find("order.more") != nullptr; }));
  expectFits("the order's details");
  ASSERT_NO_FATAL_FAILURE(reveal("order.more"));
  click("order.more");
  ASSERT_TRUE(waitFor("order.refund"));
  expectFits("the order's more menu");
  click("order.refund");
  ASSERT_TRUE(waitFor("refund.lines"));
  expectFits("the refund sheet");
  click("refund.tender.cash");
  click("refund.lines");
  ASSERT_TRUE(waitFor("refund.lines.confirm"));
  expectFits("the refund's lines");
  const QString line = QString::fromStdString(sale["items"][0]["id"].is_string() ? sale["items"][0]["id"].get<std::string>()
                                                                                 : sale["items"][0]["id"].dump());
  click(QStringLiteral("refund.more.") + line);
  click("refund.lines.confirm");
  ASSERT_TRUE(waitFor("approval.approver.101"));
  expectFits("the manager's approval");
  click("approval.approver.101");
  expectFits("the manager's approval with the manager picked");
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.approver.101"); }));
  // The refund's sheets and the details close as a cashier backs out.
  for (int i = 0; i < 4 && shown("order.details"); ++i) {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    if (shown("refund.lines.sheet") || shown("refund.sheet")) QTest::keyClick(view.get(), Qt::Key_Escape);
    else {
      ASSERT_NO_FATAL_FAILURE(reveal("order-details-close"));
      click("order-details-close");
    }
    vtest::waitUntil([&] { return !shown("order.details"); }, std::chrono::seconds(1));
  }
  ASSERT_FALSE(shown("order.details"));

  // The shift console and its cash movements.
  nav("shift");
  ASSERT_TRUE(waitFor("shift.pettyCash"));
  expectFits("the shift console");
  click("shift.pettyCash");
  ASSERT_TRUE(waitFor("pettyCash.save"));
  expectFits("the cash movements");
  click("pettyCash.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("pettyCash.save"); }));

  // The floor and a booking.
  nav("tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-t-1"); }, std::chrono::seconds(10)));
  expectFits("the floor");
  ASSERT_TRUE(tapUntil("tables-more", [&] { return shown("tables-more-book"); }));
  click("tables-more-book");
  ASSERT_TRUE(waitFor("tableBooking.sheet"));
  expectFits("the booking sheet");
  // A tap on the dimmed floor above the sheet puts it away.
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(view->width() / 2, 8));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("tableBooking.sheet"); }));

  // The devices screen, its wizard and the scale page.
  nav("devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  expectFits("the devices screen");
  click("devices-connect");
  ASSERT_NO_FATAL_FAILURE(passDeviceGate("connect-kind-scale"));
  expectFits("the device wizard");
  // The printer's step with its help open, then back to the kinds.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-kind-printer");
  ASSERT_TRUE(waitFor("connect-howto"));
  if (!shown("connect-howto-star")) click("connect-howto");
  ASSERT_TRUE(waitFor("connect-howto-star"));
  reveal("connect-howto-star");
  expectFits("the printer help");
  click("connect-back");
  // The card terminal's step and, over it, the terminal's settings.
  ASSERT_TRUE(waitFor("connect-kind-payment"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-kind-payment");
  ASSERT_TRUE(waitFor("connect-payment-settings"));
  expectFits("the wizard's card terminal step");
  click("connect-payment-settings");
  ASSERT_TRUE(waitFor("settings-card-terminal-mode-off"));
  expectFits("the card terminal's settings");
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(view->width() / 2, 8));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("settings-card-terminal-mode"); }));
  ASSERT_TRUE(waitFor("connect-payment-settings"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-back");
  ASSERT_TRUE(waitFor("connect-kind-scale"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("connect-kind-scale");
  ASSERT_TRUE(waitFor("connect-scale-primary"));
  expectFits("the wizard's scale step");
  click("connect-scale-settings");
  ASSERT_TRUE(onPage("page.ScaleSettingsScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("connect-device-dialog"); }));
  click("scale.enable");
  click("scale.type.simulator");
  expectFits("the scale page");
}

// The card terminal sheet of a charge the terminal does not answer, and the
// card reconciliation sheet of the shift's close while the terminal gives no
// batch (its chips and both buttons) and once it gives one that lacks the
// till's line (its table), in the two windows.
class CardSheetsFit : public FitRoad {};

TEST_P(CardSheetsFit, TheCardTerminalAndReconciliationSheetsFitTheWindow)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguage());
  signInAsCashier();
  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  for (const char* k : {"firstRun.shift.key.1", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }, std::chrono::seconds(10)));
  deviceGateReady = true;
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("timeout"));

  nav("menu");
  ASSERT_NO_FATAL_FAILURE(tapTile("1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 1; }));
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-0");
  ASSERT_TRUE(waitFor("card-confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("card-confirm");
  CardChargeSheet& sheet = root->cardTerminal().chargeSheet();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet.shown() && sheet.phase() == u"unknown"; }, std::chrono::seconds(30)));
  // The pay page's confirm spins on behind the sheet while the charge waits.
  expectFits("the card terminal sheet unanswered", true);
  click("card-terminal-secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.shown(); }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  click("cash-confirm");
  ASSERT_TRUE(waitFor("paid-new-order"));
  click("paid-new-order");

  CardReconciliationSheet& recon = root->cardTerminal().reconciliationSheet();
  const auto reconciled = [&] {
    return vtest::waitUntil([&] { return recon.shown() && recon.ready() && shown("card-reconciliation-main"); },
                            std::chrono::seconds(30));
  };
  ASSERT_NO_FATAL_FAILURE(closeTheShift());
  ASSERT_TRUE(reconciled());
  ASSERT_FALSE(recon.reachable());
  expectFits("the reconciliation sheet with no batch", true);
  click("card-reconciliation-back");
  ASSERT_TRUE(vtest::waitUntil([&] { return !recon.shown(); }));

  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  ASSERT_NO_FATAL_FAILURE(closeTheShift());
  ASSERT_TRUE(reconciled());
  ASSERT_TRUE(recon.reachable());
  ASSERT_EQ(recon.shownRows().size(), 1u);
  expectFits("the reconciliation sheet with its table", true);
  click("card-reconciliation-back");
  ASSERT_TRUE(vtest::waitUntil([&] { return !recon.shown(); }));
}

INSTANTIATE_TEST_SUITE_P(Windows, CardSheetsFit,
                         ::testing::Values(FitCase{"ar", 1280, 720}, FitCase{"en", 1280, 720}, FitCase{"ar", 800, 1280},
                                           FitCase{"en", 800, 1280}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x"
                                  + std::to_string(info.param.height);
                         });

// The owner's navigation holds every entry of the store: each of them lies
// in the window as it is drawn, with no scroll to find the last ones.
TEST_P(FitRoad, TheOwnersNavigationShowsEveryEntryWithoutAScroll)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguage());
  ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
  ASSERT_TRUE(waitFor("branch.card.11"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("branch.card.11");
  ASSERT_TRUE(onPage("page.LayoutScreen"));
  if (shown("firstRun.shift.key.1")) {
    for (const char* k : {"firstRun.shift.key.1", "firstRun.shift.open"}) click(k);
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown("firstRun.shift.key.1"); }, std::chrono::seconds(10)));
  }
  const bool drawer = shown("pos-nav-drawer");
  if (drawer) {
    click("pos-nav-drawer");
    ASSERT_TRUE(waitFor("pos-nav-drawer-panel"));
  }
  const QString prefix = drawer ? QStringLiteral("pos-panel-") : QStringLiteral("pos-nav-");
  const QRectF window(0, 0, view->width(), view->height());
  QStringList entries;
  ASSERT_TRUE(vtest::waitUntil([&] {
    entries.clear();
    for (const SideBarModel& e : visibleSideBarList(root->core().prefs(), &root->core().capabilities())) {
      if (e.group == PosNavGroup::hidden) continue;
      QQuickItem* tile = find(prefix + e.id);
      if (!tile || !window.contains(tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height())))) entries << e.id;
    }
    return entries.isEmpty();
  }, std::chrono::seconds(5))) << "not in the window: " << entries.join(u", ").toStdString();
  expectFits("the owner's main screen");
}

INSTANTIATE_TEST_SUITE_P(Windows, FitRoad,
                         ::testing::Values(FitCase{"ar", 1280, 720}, FitCase{"en", 1280, 720}, FitCase{"ar", 800, 1280},
                                           FitCase{"en", 800, 1280}, FitCase{"de", 800, 1280},
                                           FitCase{"fr", 1280, 720}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::string(info.param.language) + "_" + std::to_string(info.param.width) + "x"
                                  + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vel
