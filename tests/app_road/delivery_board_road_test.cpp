// A delivery paid in cash on delivery, tried as a new cashier meets it: a
// fresh till against the demo café's back end. The cashier picks Delivery,
// adds a product and presses the pay bar: the till asks the drop-off, then
// the confirmation, places the order with its payment pending and opens the
// driver sheet with the café's active drivers; one is assigned. Orders →
// Delivery lists the delivery with its driver. Then the board as the day
// fills it: pages as the cashier scrolls, a page late over a tab change, an
// unpaid QR delivery that only a user with the payment edit right switches
// to cash on delivery, and only online; the board and the sheet beside their
// references and within reach at both window sizes.
#include <QPainter>
#include <QQuickItem>
#include <QRegularExpression>

#include <functional>

#include "delivery_routes.h"
#include "demo_routes.h"
#include "road_drag.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class DeliveryBoardRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["store"]["delivery_module_enabled"] = true;
    // These roads count the deliveries they place: the day starts without
    // the demo's delivered ones.
    backend.seed().erase("deliveries");
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
  static QString placePath() { return QStringLiteral("/api/store/order/place-order"); }
  static QString boardPath() { return QStringLiteral("/api/store/delivery/deliveries"); }
  void toDeliveryMode()
  {
    LayoutCubit* main = root->core().providers().layoutCubit();
    ASSERT_TRUE(waitFor("order-type-delivery"));
    if (main->orderMode() != 2) {
      ASSERT_TRUE(tapUntil("order-type-delivery", [&] { return main->orderMode() == 2; }));
    }
  }
  void addAProduct()
  {
    OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    const int before = cart->lineCount();
    tapTile("1");
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == before + 1; }));
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  }
  void typeTheDropoff()
  {
    typeInto(QStringLiteral("cart-sheet-delivery-address"), QStringLiteral("12 King Fahd Road, Riyadh"));
    typeInto(QStringLiteral("cart-sheet-delivery-lat"), QStringLiteral("24.71"));
    typeInto(QStringLiteral("cart-sheet-delivery-lng"), QStringLiteral("46.67"));
  }
  // One cash-on-delivery order placed from the menu; the driver sheet it
  // opens stays open for the caller.
  void placeACodOrder()
  {
    const int before = int(backend.requestsTo(placePath(), "POST").size());
    ASSERT_NO_FATAL_FAILURE(toDeliveryMode());
    ASSERT_NO_FATAL_FAILURE(addAProduct());
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return shown(QStringLiteral("cart-sheet-delivery-save")) || shown(QStringLiteral("voConfirmDialog")); }));
    if (shown(QStringLiteral("cart-sheet-delivery-save"))) {
      ASSERT_NO_FATAL_FAILURE(typeTheDropoff());
      click(QStringLiteral("cart-sheet-delivery-save"));
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("voConfirmDialog")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("voDialog.primary"));
    ASSERT_TRUE(backend.waitForRequestsTo(placePath(), before + 1));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("assign.later")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // The same, its driver left for later.
  void placeACodOrderForLater()
  {
    ASSERT_NO_FATAL_FAILURE(placeACodOrder());
    click(QStringLiteral("assign.later"));
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("assign.sheet")); }));
    ASSERT_TRUE(vtest::waitUntil([&] { return root->core().providers().orderDetailsCubit()->lineCount() == 0; }));
  }
  // A delivery the customer is to pay by QR, left unpaid at the code: it
  // goes out prepaid with its payment pending.
  void placeAnUnpaidQrDelivery()
  {
    OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    // Paid at the till, unlike cash on delivery: on a shift.
    ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
    click("pos-nav-menu");
    ASSERT_NO_FATAL_FAILURE(toDeliveryMode());
    ASSERT_NO_FATAL_FAILURE(addAProduct());
    ASSERT_TRUE(tapUntil("delivery-address-card", [&] { return shown(QStringLiteral("cart-sheet-delivery-save")); }));
    ASSERT_NO_FATAL_FAILURE(typeTheDropoff());
    click(QStringLiteral("cart-sheet-delivery-cod"));
    click(QStringLiteral("cart-sheet-delivery-save"));
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("cart-sheet-delivery-save")); }));
    ASSERT_FALSE(cart->isCodDelivery()) << "the customer pays before the ride";
    // The store's profile, read at sign-in, says it takes QR payments.
    ASSERT_TRUE(vtest::waitUntil([&] { return root->core().providers().settingCubit()->qrPayEnabled(); },
                                 std::chrono::seconds(10)));
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return find(QStringLiteral("pay-host")) != nullptr; }));
    ASSERT_TRUE(waitFor("pay-method-3")) << [&] {
      QStringList there;
      for (int i = 0; i < 6; ++i)
        if (find(QStringLiteral("pay-method-%1").arg(i))) there << QString::number(i) + (shown(QStringLiteral("pay-method-%1").arg(i)) ? "" : " hidden");
      return there.join(QLatin1Char(',')).toStdString();
    }();
    click(QStringLiteral("pay-method-3"));
    ASSERT_TRUE(waitFor("pay-page-qr"));
    click(QStringLiteral("qr-show-code"));
    ASSERT_TRUE(backend.waitForRequestsTo(placePath(), 1));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("qr.leaveUnpaid")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("qr.leaveUnpaid"));
    ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("qr-wait")); }));
  }
  void openTheBoard()
  {
    click("pos-nav-orders");
    ASSERT_TRUE(waitFor("orders-tab-1"));
    click("orders-tab-1");
    ASSERT_TRUE(waitFor("delivery.board"));
  }
  QString newestCard(std::size_t i = 0)
  {
    return QStringLiteral("delivery.card.") + QString::fromStdString(backend.seed()["deliveries"][i].value("uuid", ""));
  }
  int boardCards()
  {
    QQuickItem* list = find(QStringLiteral("delivery.list"));
    return list ? list->property("count").toInt() : -1;
  }
  // The page asked of the board, as the back end got it.
  QStringList pagesAsked()
  {
    QStringList out;
    for (const vtest::FakeRequest& r : backend.requestsTo(boardPath(), "GET"))
      out << r.query.queryItemValue(QStringLiteral("group")) + QLatin1Char('/') + r.query.queryItemValue(QStringLiteral("page"));
    return out;
  }
  // Drags the board up as a finger does, a stroke at a time, until `reached`.
  template <class Pred>
  void scrollUntil(Pred reached)
  {
    QQuickItem* list = find(QStringLiteral("delivery.list"));
    ASSERT_TRUE(list);
    for (int i = 0; i < 30 && !reached(); ++i) {
      const QPointF from = list->mapToScene(QPointF(list->width() / 2, list->height() - 20));
      QTest::mousePress(view.get(), Qt::LeftButton, {}, from.toPoint());
      for (int step = 1; step <= 10; ++step) QTest::mouseMove(view.get(), (from - QPointF(0, step * 25)).toPoint(), 10);
      QTest::mouseRelease(view.get(), Qt::LeftButton, {}, (from - QPointF(0, 250)).toPoint(), 10);
      // The next page's spinner turns on while it is asked: the list's
      // own rest, not the scene's.
      ASSERT_TRUE(vtest::waitUntil([&] { return !list->property("moving").toBool(); }));
    }
    ASSERT_TRUE(reached());
  }
  // The assign button of a card, brought into reach, and the sheet it opens.
  void assignFromTheBoard(const QString& card)
  {
    ASSERT_TRUE(waitFor(card + QStringLiteral(".assign")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(card + QStringLiteral(".assign"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("assign.sheet")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
};

TEST_F(DeliveryBoardRoad, ACashOnDeliveryOrderAsksTheAddressPlacesAndGetsItsDriver)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  LayoutCubit* main = root->core().providers().layoutCubit();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(waitFor("order-type-delivery"));
  ASSERT_TRUE(tapUntil("order-type-delivery", [&] { return main->orderMode() == 2; }));
  tapTile("1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));

  // No drop-off yet: the address first.
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find(QStringLiteral("cart-sheet-delivery-save")) != nullptr; }));
  typeInto(QStringLiteral("cart-sheet-delivery-address"), QStringLiteral("12 King Fahd Road, Riyadh"));
  typeInto(QStringLiteral("cart-sheet-delivery-lat"), QStringLiteral("24.71"));
  typeInto(QStringLiteral("cart-sheet-delivery-lng"), QStringLiteral("46.67"));
  click(QStringLiteral("cart-sheet-delivery-save"));
  ASSERT_TRUE(waitFor("voConfirmDialog")) << "the confirmation follows the address";
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").empty());
  click(QStringLiteral("voDialog.primary"));

  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/place-order"), 1));
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_EQ(placed.size(), 1u);
  const nlohmann::ordered_json body = placed[0].json();
  EXPECT_EQ(body.value("method", ""), "cash");
  EXPECT_EQ(body.value("paymentStatus", ""), "pending");
  EXPECT_EQ(body.value("is_cod", false), true);

  // The back end made the order's delivery, newest first.
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().contains("deliveries") && !backend.seed()["deliveries"].empty(); }));
  const QString uuid = QString::fromStdString(backend.seed()["deliveries"][0].value("uuid", ""));
  const QString card = QStringLiteral("delivery.card.") + uuid;
  ASSERT_TRUE(waitFor("assign.driver.501")) << "the sheet lists the café's active drivers";
  EXPECT_FALSE(find(QStringLiteral("assign.driver.503"))) << "a deactivated driver is not offered";
  EXPECT_FALSE(find(QStringLiteral("assign.sendOffer"))) << "the café uses no platform pool";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("assign.driver.501.assign"));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/delivery/deliveries/") + uuid + QStringLiteral("/assign"), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("assign.sheet")); }));

  click("pos-nav-orders");
  ASSERT_TRUE(waitFor("orders-tab-1"));
  click("orders-tab-1");
  ASSERT_TRUE(waitFor(card));
  EXPECT_EQ(find(card + QStringLiteral(".driver"))->property("text").toString(), QStringLiteral("Khalid Al-Otaibi"));
  EXPECT_EQ(shownText("delivery.tab.0"), QStringLiteral("In progress (1)"));
}

TEST_F(DeliveryBoardRoad, TheBoardPagesAsItScrollsAndDropsAPageHeldOverATabChange)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  // A busy evening: one more delivery than a page holds.
  for (int i = 0; i < 21; ++i) ASSERT_NO_FATAL_FAILURE(placeACodOrderForLater()) << "order " << i + 1;
  ASSERT_EQ(backend.seed()["deliveries"].size(), 21u);
  const QString newest = newestCard(0), oldest = newestCard(20);

  ASSERT_NO_FATAL_FAILURE(openTheBoard());
  ASSERT_TRUE(waitFor(newest));
  EXPECT_EQ(shownText("delivery.tab.0"), QStringLiteral("In progress (21)"));
  EXPECT_EQ(boardCards(), 20);
  EXPECT_EQ(pagesAsked(), QStringList{QStringLiteral("in_progress/1")});

  // The next page is late; the cashier turns to the completed tab meanwhile.
  backend.enqueue("GET", boardPath(), [this](const vtest::FakeRequest& r) {
    vtest::FakeResponse late = vtest::deliveriesAnswer(backend, r);
    late.held = true;
    return late;
  });
  ASSERT_NO_FATAL_FAILURE(scrollUntil([&] { return pagesAsked().size() == 2; }));
  EXPECT_EQ(pagesAsked().value(1), QStringLiteral("in_progress/2"));
  click("delivery.tab.1");
  ASSERT_TRUE(backend.waitForRequestsTo(boardPath(), 3));
  EXPECT_EQ(pagesAsked().value(2), QStringLiteral("completed/1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("delivery.message")); }));
  EXPECT_EQ(find(QStringLiteral("delivery.message"))->property("message").toString(), QStringLiteral("No delivery orders"));
  // The in-progress page comes at last, and lands nowhere.
  ASSERT_EQ(backend.releaseHeld(), 1);
  // A refresh answered after it: the late page has been read by then.
  click("delivery.refresh");
  ASSERT_TRUE(backend.waitForRequestsTo(boardPath(), 4));
  EXPECT_EQ(pagesAsked().value(3), QStringLiteral("completed/1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("delivery.message")); }));
  EXPECT_EQ(find(QStringLiteral("delivery.message"))->property("message").toString(), QStringLiteral("No delivery orders"));
  EXPECT_FALSE(shown(oldest)) << "the late page of the other tab is dropped";
  EXPECT_FALSE(shown(QStringLiteral("delivery.list")));

  // Back on the tab: page 1 afresh, and the last delivery on the next page.
  click("delivery.tab.0");
  ASSERT_TRUE(waitFor(newest));
  EXPECT_EQ(boardCards(), 20);
  ASSERT_NO_FATAL_FAILURE(scrollUntil([&] { return pagesAsked().size() == 6; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return boardCards() == 21; }));
  EXPECT_EQ(pagesAsked().mid(4), (QStringList{QStringLiteral("in_progress/1"), QStringLiteral("in_progress/2")}));
  ASSERT_TRUE(waitFor(oldest));
  EXPECT_FALSE(shown(QStringLiteral("delivery.more"))) << "no page after the last";
  ASSERT_NO_FATAL_FAILURE(scrollUntil([&] { return shown(oldest); }));
  EXPECT_EQ(pagesAsked().size(), 6);
}

// A cashier without the payment edit right meets the block and its reason.
TEST_F(DeliveryBoardRoad, AnUnpaidDeliveryIsNotSwitchedToCashByACashierWithoutThePaymentEditRight)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(placeAnUnpaidQrDelivery());
  ASSERT_EQ(backend.seed()["deliveries"].size(), 1u);
  EXPECT_EQ(backend.seed()["deliveries"][0].value("is_cod", true), false);
  const QString card = newestCard();
  ASSERT_NO_FATAL_FAILURE(openTheBoard());
  ASSERT_TRUE(waitFor(card + QStringLiteral(".notPaid")));
  ASSERT_NO_FATAL_FAILURE(assignFromTheBoard(card));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("assign.paymentBlock")); }));
  QQuickItem* sw = waitFor(QStringLiteral("assign.convertToCod"));
  ASSERT_TRUE(sw);
  EXPECT_FALSE(sw->property("active").toBool());
  EXPECT_EQ(textOf("assign.convertReason"),
            QStringLiteral("Switching to cash needs the store owner or the payment edit permission."));
  click(QStringLiteral("assign.convertToCod"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(shown(QStringLiteral("voConfirmDialog")));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/order/") + QString::fromStdString(backend.seed()["deliveries"][0]["order"]["id"].dump()).remove(QLatin1Char('"')) + QStringLiteral("/convert-to-cod")).empty());
}

// The owner holds every right: offline the switch waits, sending nothing;
// online it goes through and the sheet stays open.
TEST_F(DeliveryBoardRoad, AnUnpaidDeliveryIsSwitchedToCashByTheOwnerOnlyOnline)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
  ASSERT_TRUE(waitFor("branch.card.11"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("branch.card.11");
  ASSERT_TRUE(onPage("page.LayoutScreen"));
  ASSERT_NO_FATAL_FAILURE(placeAnUnpaidQrDelivery());
  const QString card = newestCard();
  const QString orderId = QString::fromStdString(backend.seed()["deliveries"][0]["order"]["id"].dump()).remove(QLatin1Char('"'));
  const QString convertPath = QStringLiteral("/api/store/order/") + orderId + QStringLiteral("/convert-to-cod");
  ASSERT_NO_FATAL_FAILURE(openTheBoard());
  ASSERT_NO_FATAL_FAILURE(assignFromTheBoard(card));
  QQuickItem* sw = waitFor(QStringLiteral("assign.convertToCod"));
  ASSERT_TRUE(sw);
  ASSERT_TRUE(vtest::waitUntil([&] { return sw->property("active").toBool(); }));

  backend.stop();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sw->property("active").toBool(); }, std::chrono::seconds(40)));
  EXPECT_EQ(textOf("assign.convertReason"), QStringLiteral("No connection — switching to cash needs the system online."));
  click(QStringLiteral("assign.convertToCod"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(shown(QStringLiteral("voConfirmDialog")));

  ASSERT_TRUE(backend.start());
  ASSERT_TRUE(vtest::waitUntil([&] { return sw->property("active").toBool(); }, std::chrono::seconds(40)));
  EXPECT_TRUE(backend.requestsTo(convertPath).empty()) << "nothing went while offline";
  click(QStringLiteral("assign.convertToCod"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("voConfirmDialog")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("voDialog.primary"));
  ASSERT_TRUE(backend.waitForRequestsTo(convertPath, 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("assign.convertDone")); }));
  EXPECT_FALSE(shown(QStringLiteral("assign.paymentBlock")));
  EXPECT_TRUE(shown(QStringLiteral("assign.sheet"))) << "the sheet stays for the driver";
  // And the driver is assigned from it at once.
  ASSERT_TRUE(waitFor("assign.driver.501.assign"));
  click(QStringLiteral("assign.driver.501.assign"));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/delivery/deliveries/") + card.section(QLatin1Char('.'), -1) + QStringLiteral("/assign"), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("assign.sheet")); }));
}

// The sheet and the board in Arabic and English beside their references,
// each within reach at 1280×720 and 800×1280.
class DeliveryBoardShots : public DeliveryBoardRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void expectShot(const char* itemName, const char* what)
  {
    QQuickItem* item = waitFor(QString::fromLatin1(itemName));
    ASSERT_TRUE(item) << itemName;
    QImage render;
    ASSERT_NO_FATAL_FAILURE(settledShotOf(item, render));
    // A card's time is the wall's: painted over.
    const QRegularExpression time(QStringLiteral("[0-9\u0660-\u0669]{2}:[0-9\u0660-\u0669]{2}"));
    QPainter paint(&render);
    std::function<void(QQuickItem*)> mask = [&](QQuickItem* at) {
      for (QQuickItem* child : at->childItems()) mask(child);
      if (!at->inherits("QQuickText") || !at->isVisible() || !time.match(at->property("text").toString()).hasMatch()) return;
      const QRectF area = item->mapRectFromItem(at, QRectF(0, 0, at->width(), at->height()));
      const qreal dpr = render.devicePixelRatio();
      paint.fillRect(QRectF(area.topLeft() * dpr, area.size() * dpr), Qt::magenta);
    };
    mask(item);
    paint.end();
    const QString name = QStringLiteral("delivery_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam()));
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }
};

TEST_P(DeliveryBoardShots, TheSheetAndTheBoardBesideTheirReferences)
{
  pickLanguageOnSignIn(QString::fromLatin1(GetParam()));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(placeACodOrder());
  ASSERT_TRUE(waitFor("assign.driver.501"));
  ASSERT_NO_FATAL_FAILURE(expectShot("assign.sheet", "sheet"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the driver sheet"));
  click(QStringLiteral("assign.later"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown(QStringLiteral("assign.sheet")); }));

  ASSERT_NO_FATAL_FAILURE(openTheBoard());
  ASSERT_TRUE(waitFor(newestCard() + QStringLiteral(".assign")));
  // The placement's notices, closed as the cashier closes them.
  for (int i = 0; i < 5 && shown(QStringLiteral("appNotice.banner")); ++i) {
    click(QStringLiteral("appNotice.close"));
    vtest::waitUntil([&] { return !shown(QStringLiteral("appNotice.banner")); }, std::chrono::seconds(2));
  }
  ASSERT_FALSE(shown(QStringLiteral("appNotice.banner")));
  ASSERT_NO_FATAL_FAILURE(expectShot("delivery.board", "board"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the delivery board"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DeliveryBoardShots, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
