// The till as the program puts it together: the entry routine starts the real
// composition root, offscreen, against the fake back end. Every effect that
// crosses a subsystem is checked through the objects the program itself uses,
// never through a hook the test installs.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "core/realtime/realtime_service.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/cart/data/recent_customers.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/orders/domain/live_cart.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "offers_routes.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "kitchen_routes.h"
#include "core/kitchen_send/kitchen_send.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/placement_report.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "parked_cart_routes.h"
#include "features/sounds/pos_sound_service.h"
#include "features/checkout/presentation/checkout_cubit.h"
#include "features/checkout/presentation/checkout_factory.h"
#include "features/checkout/domain/paid_success.h"
#include "features/checkout/domain/split_tender.h"
#include "catalog_routes.h"
#include "menu_catalog.h"
#include "checkout_routes.h"
#include "auth_routes.h"
#include "delivery_routes.h"
#include "core/currency/currency_cubit.h"
#include "core/errors/error_texts.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/routes/app_router.h"
#include "core/helpers/caching_data.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/session_end.h"
#include "core/session/training_mode.h"
#include "core/startup/root_view.h"
#include "core/state/cubit.h"
#include "core/theme/pos_theme_controller.h"
#include "core/updates/update_required_screen.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "core/widgets/notices/app_notice.h"
#include "di/service_locator.h"
#include "fake_backend.h"
#include "features/auth/domain/employee_switch.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/till_catalogs.h"
#include "features/printing/services/store_logo_cache.h"
#include "receipt_routes.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

using vtest::findItem;

class AssembledTill : public vtest::TillRoad {
 protected:
  // The demo cashier signs in by store code, employee number and PIN.
  bool backOnMainScreen(std::chrono::milliseconds within = std::chrono::seconds(10))
  {
    return vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; }, within);
  }
  bool noticeShown(const QString& text)
  {
    return vtest::waitUntil([&] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      if (!host) return false;
      for (const auto& n : host->shown())
        if (n.text == text) return true;
      return false;
    });
  }
  void putCart(int quantity)
  {
    SelectOrderProductModel line;
    line.productId = QStringLiteral("1");
    line.initialPrice = QStringLiteral("3");
    line.price = QStringLiteral("3.0");
    line.quantity = quantity;
    root->core().providers().orderDetailsCubit()->selectOrder(line);
  }

};

TEST_F(AssembledTill, AfterStartUpNoSeamIsLeftOpen)
{
  const auto seams = root->seams();
  ASSERT_FALSE(seams.isEmpty());
  for (const auto& seam : seams) EXPECT_TRUE(seam.set) << seam.name.toStdString();
  EXPECT_EQ(root->core().providers().locator().registrationOrder().size(), 22);
}

// A new store's setup checklist on the sale pane of the running till: the
// card counts the demo menu's products from the main state, and its printer
// step opens the hardware hub, where the printer is connected, and checks
// again when the cashier comes back.
TEST_F(AssembledTill, TheSetupChecklistCardReadsTheTillAndOpensTheHardwareHub)
{
  backend.seed()["products"] = vtest::MenuCatalog::products(20);
  vtest::installCatalogRoutes(backend);
  signInAsCashier();
  ASSERT_TRUE(root->core().qml().get<SetupChecklistCardPorts>());
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  EXPECT_TRUE(root->core().qml().get<SetupChecklistCardPorts>()->productsLoaded());
  QCoro::waitFor(root->core().setupChecklist().activate());
  ASSERT_TRUE(waitFor("setup.checklist")) << "the card stands on the sale pane";
  // Products are in and alerts need no permission here; the printer is not
  // configured yet.
  ASSERT_TRUE(vtest::waitUntil([&] { return find("setup.checklist.count") &&
                                            find("setup.checklist.count")->property("text").toString().contains("2/4"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(tapUntil("setup.checklist.printer", [this] { return root->core().router().location() == "/hardware-hub"; }))
      << root->core().router().location().toStdString();
  // The hub is where the printer is connected, through its own wizard.
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  ASSERT_NO_FATAL_FAILURE(connectPrinterFromDevicesScreen(printer));
  ASSERT_TRUE(root->core().router().pop());
  EXPECT_TRUE(vtest::waitUntil([&] { return find("setup.checklist.count") &&
                                            find("setup.checklist.count")->property("text").toString().contains("3/4"); }));
}

// The navigation click, the notices' route observer and the update-required
// screen as the till wires them: the menu's click plays through the till's
// sounds, a page pushed clears the app-wide notice, and the screen a 426
// shows is the one the app shell's gate lays over every page.
TEST_F(AssembledTill, TheClickTheNoticeRouteAndTheUpdateScreenAreTheRoots)
{
  ASSERT_TRUE(root->core().qml().get<SalePanePorts>());
  EXPECT_EQ(root->core().qml().get<SalePanePorts>()->navFeedback(), &root->sounds().navFeedback());
  const int played = root->core().sounds().clicksPlayed();
  root->sounds().navFeedback().tick();
  EXPECT_EQ(root->core().sounds().clicksPlayed(), played + 1);

  ASSERT_GT(AppNotice::showGlobal(AppNotice::genericText(), NoticeKind::error), 0);
  ASSERT_FALSE(AppNoticeHostState::globalHost()->shown().isEmpty());
  root->core().router().push(QStringLiteral("/LoginScreen"));
  EXPECT_TRUE(vtest::waitUntil([] { return AppNoticeHostState::globalHost()->shown().isEmpty(); }));

  QQuickItem* gate = waitFor(QStringLiteral("appUpdateStartupGate"));
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->property("updateRequired").value<QObject*>(), &root->core().updateRequired());
  EXPECT_TRUE(root->core().updateRequired().showFromReplyBody(Json::parse(R"({"update_url":"https://dl/req"})")));
  EXPECT_TRUE(waitFor(QStringLiteral("updateRequiredScreen")));
}

// The orders' data source the till locates notes each status change's
// payment outcome into the till's one memory, the one the root's other
// order calls share.
TEST_F(AssembledTill, OrderStatusChangesNoteIntoTheTillsOnePaymentMemory)
{
  vel::ServiceLocator& locator = root->core().providers().locator();
  const auto located = std::dynamic_pointer_cast<vel::OrderRemoteDataSourceImpl>(locator.get<vel::OrderRemoteDataSource>());
  ASSERT_TRUE(located);
  ASSERT_TRUE(root->core().providers().paymentOutcome());
  EXPECT_EQ(located->paymentOutcome(), root->core().providers().paymentOutcome());
  EXPECT_EQ(locator.get<vel::OrderRemoteDataSource>(), located) << "one data source for the till";
}

// The main screen notes the stamp of each order event (but a creation's or
// an item edit's) in the till's one order stamps, the memory the order
// actions read the freshest stamp from.
TEST_F(AssembledTill, OrderEventsNoteTheirStampsIntoTheTillsOrderStamps)
{
  signInAsCashier();
  ASSERT_TRUE(waitFor("pos-nav-rail"));
  vel::OrderChangedEvent e;
  e.type = QStringLiteral("status_changed");
  e.orderId = QStringLiteral("ord-stamp");
  e.status = QStringLiteral("ready");
  e.updatedAt = QStringLiteral("2026-01-01T10:00:00Z");
  root->core().realtime().publishOrderEvent(e);
  EXPECT_EQ(root->core().orderStamps().latest(e.orderId), "2026-01-01T10:00:00Z");
  e.type = QStringLiteral("items_changed");
  e.updatedAt = QStringLiteral("2026-01-01T11:00:00Z");
  root->core().realtime().publishOrderEvent(e);
  EXPECT_EQ(root->core().orderStamps().latest(e.orderId), "2026-01-01T10:00:00Z");
}

// The cart panel's "more" menu parks the open cart in the running till: the
// cart empties and the parked carts chip counts it.
TEST_F(AssembledTill, TheMoreMenusParkActionParksTheCart)
{
  vtest::installParkedCartRoutes(backend);
  signInAsCashier();
  putCart(2);
  ASSERT_TRUE(waitFor("cart-panel"));
  // "More" pressed through its own signal: the panel may still be sliding
  // in as the cart fills, and a tap at where the button was misses it.
  QQuickItem* more = waitFor("cart-more");
  ASSERT_TRUE(more);
  QMetaObject::invokeMethod(more, "clicked");
  click("cart-more-hold");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 0; }));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/parked-carts"), "POST").size(), 1);
  EXPECT_TRUE(vtest::waitUntil([this] { return root->orders().parkedCarts().count() == 1; }));
  EXPECT_TRUE(waitFor("parked-carts-chip"));
}

// Each root's parked carts are its own: a second root wires its own live
// cart and store for its views, and the running till's stay as they were,
// also once the second root is gone.
TEST_F(AssembledTill, ASecondRootsParkedCartsLeaveTheTillsAlone)
{
  ParkedCartsContext& tills = root->orders().parkedCartsContext();
  {
    CompositionRoot other{nullptr, vtest::testPlatform()};
    other.wire();
    ParkedCartsContext* others = other.core().qml().get<ParkedCartsContext>();
    ASSERT_EQ(others, &other.orders().parkedCartsContext());
    EXPECT_TRUE(others->complete());
    EXPECT_EQ(others->store(), &other.orders().parkedCarts());
    EXPECT_EQ(others->cart(), &other.core().providers().orderDetailsCubit()->liveCart());
  }
  EXPECT_EQ(root->core().qml().get<ParkedCartsContext>(), &tills);
  EXPECT_TRUE(tills.complete());
  EXPECT_EQ(tills.store(), &root->orders().parkedCarts());
  EXPECT_EQ(tills.cart(), &root->core().providers().orderDetailsCubit()->liveCart());
}

// The cart header's order-type segment in the running till: the delivery
// chip (shown once the store's delivery settings arrived) empties the cart
// into an unpaid cash-on-delivery order and puts the pay screen back on its
// cash page; take-away leaves delivery again.
TEST_F(AssembledTill, TheOrderTypeSegmentTurnsTheCartIntoCashOnDelivery)
{
  vtest::installDeliveryRoutes(backend);
  signInAsCashier();
  putCart(2);
  ASSERT_TRUE(waitFor("cart-panel"));
  AppProviders& p = root->core().providers();
  p.paymentCubit()->changeState(0);
  LayoutCubit* main = p.layoutCubit();
  OrderDetailsCubit* cart = p.orderDetailsCubit();
  ASSERT_TRUE(waitFor("order-type-delivery"));
  ASSERT_TRUE(tapUntil("order-type-delivery", [&] { return main->orderMode() == 2; }));
  EXPECT_EQ(cart->lineCount(), 0);
  EXPECT_EQ(cart->cart().orderType, QStringLiteral("delivery"));
  EXPECT_EQ(cart->cart().method, QStringLiteral("cash"));
  EXPECT_EQ(cart->cart().paymentStatus, QStringLiteral("pending"));
  EXPECT_EQ(cart->cart().isCod, std::optional<bool>(true));
  EXPECT_EQ(main->state().orderType, QStringLiteral("delivery"));
  EXPECT_EQ(p.paymentCubit()->index(), 1);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/delivery/settings"), "GET").size(), 1);
  // The locator hands out the delivery module's own clients.
  EXPECT_EQ(p.locator().get<vel::DeliveryRepository>().get(), root->delivery().deliveryRepository().get());
  EXPECT_EQ(p.locator().get<vel::FleetRepository>().get(), root->delivery().fleetRepository().get());

  putCart(1);
  ASSERT_TRUE(tapUntil("order-type-take-away", [&] { return main->orderMode() == 1; }));
  EXPECT_EQ(cart->lineCount(), 0) << "leaving delivery empties the cart again";
  EXPECT_EQ(cart->cart().orderType, QStringLiteral("take_away"));
}

// The cart's neighbours as the till wires them: lowering a line the kitchen
// has voids it on the server order and keeps the rest as a new line; a
// customer attached is remembered for the store and shows the note the
// store pinned on it.
TEST_F(AssembledTill, TheCartVoidsAServerLineOnTheOrderAndRemembersTheAttachedCustomer)
{
  vtest::installOrderRoutes(backend);
  vtest::installOrderItemsRoutes(backend);
  backend.seed()["orders"] =
      Json::array({{{"id", 500}, {"status", "preparing"}, {"items", Json::array({{{"id", 7002}}})}}});
  backend.seed()["customers"] =
      Json::array({{{"id", 501}, {"name", "Sara Ahmed"}, {"phone", "500000001"}, {"pinned_note", " Nut allergy "}}});
  signInAsCashier();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  const Orders order = Orders::fromJson(Json{
      {"id", 500},
      {"status", "preparing"},
      {"items", Json::array({{{"id", 7002}, {"quantity", 3}, {"price", "4.5"}, {"product", {{"id", 1}, {"name", "Tea"}}}}})}});
  cart->hydrateTableOrder(order, CartTable{QStringLiteral("t1")});
  ASSERT_EQ(cart->lineCount(), 1);
  ASSERT_TRUE(cart->cart().products[0].isServerLine);

  // The main screen shows the cart with that line.
  ASSERT_TRUE(waitFor("cart-panel"));
  ASSERT_TRUE(waitFor(QStringLiteral("cart-line-") + cart->cart().products[0].lineKey()));

  cart->minesCount(0);
  ASSERT_TRUE(vtest::waitUntil([&] {
    return cart->lineCount() == 1 && !cart->cart().products[0].isServerLine;
  })) << backend.requestsTo(QStringLiteral("/api/store/order/500/items"), "PATCH").size();
  const auto patches = backend.requestsTo(QStringLiteral("/api/store/order/500/items"), "PATCH");
  ASSERT_EQ(patches.size(), 1);
  EXPECT_EQ(patches[0].json()["remove_item_ids"], Json::array({"7002"}));
  EXPECT_FALSE(patches[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(cart->cart().products[0].quantity, 2);
  EXPECT_EQ(cart->cart().products[0].price, "9.0");

  cart->attachCustomer(Customer::fromJson(backend.seed()["customers"][0]));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->pinnedNoteText() == u"Nut allergy"; }));
  const auto recent = RecentCustomers::load(root->core().prefs());
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].id, "501");
}

// The cart's pricing as the till wires it: a change asks the back end for
// its offers and the answer prices the invoice; a discount deeper than the
// cashier may give puts the till's own manager approval dialog up.
TEST_F(AssembledTill, TheCartIsPricedByTheOffersAnswerAndADeepDiscountAsksTheTillsManagerApproval)
{
  vtest::installOffersRoutes(backend);
  vtest::setOffersAnswer(backend, Json::parse(R"({"enabled": true, "subtotal": 6,
      "lines": [{"source": "promotion", "id": 5, "title": "Deal", "amount": 1}],
      "discount_total": 1, "tax": {"amount": 0.75, "lines": []}, "total": 5.75})"));
  backend.seed()["offers"]["discount_policy"] = Json{{"threshold_pct", 10}};
  backend.seed()["users"][1]["permission_names"] = Json::array({"order_discount"});
  signInAsCashier();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  putCart(2);
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/offers/evaluate"), 1));
  ASSERT_TRUE(vtest::waitUntil([cart] { return cart->hasAppliedOffers() && !cart->offersLoading(); }));
  EXPECT_EQ(cart->invoice().getTotalPriceWithVetAndDiscount(), *Decimal::parse("5.75"));
  EXPECT_TRUE(cart->readyToCharge());

  auto submitted = vtest::start([cart] {
    return cart->pricing().submitManualDiscount(QStringLiteral("percent"), QStringLiteral("50"),
                                                QStringLiteral("regular"));
  });
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().approvals().dialog() != nullptr; }));
  EXPECT_EQ(root->core().approvals().dialog()->title(), translate(QStringLiteral("discountSheet.approvalTitle")));
  root->core().approvals().dialog()->cancel();
  ASSERT_TRUE(vtest::finish(submitted));
  EXPECT_FALSE(cart->cart().manualDiscountMode);
  EXPECT_EQ(cart->invoice().manualDiscount, Decimal());
}

// The receipt logo as the till wires it: each fetched store profile brings
// the store's logo address; the logo lands in the documents folder, and a
// profile whose store has no logo any more takes it away.
TEST_F(AssembledTill, TheStoreProfileBringsTheReceiptLogoAndItsRemoval)
{
  vtest::installReceiptRoutes(backend);
  auto logo = std::make_shared<Json>(Json(backend.baseUrl().toStdString() + "/media/logos/logo.png"));
  backend.on("GET", "/api/auth/user/profile", [this, logo](const vtest::FakeRequest&) {
    const auto cached = CachingData::getCachedUserDataCopy(root->core().prefs());
    if (!cached || !cached->user) return vtest::FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
    Json user = cached->user->toJson();
    user["store"]["logo"] = *logo;
    return vtest::FakeResponse::json(200, Json{{"user", user}});
  });
  signInAsCashier();
  const std::shared_ptr<StoreLogoCache> cache = root->printing().storeLogoCache();
  ASSERT_TRUE(cache);
  EXPECT_TRUE(cache->filePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
  vtest::resultOf([this] { return root->core().entitlements().refresh(true); });
  ASSERT_TRUE(vtest::waitUntil([&] { return cache->bytesInMemory() == vtest::defaultStoreLogoBytes(); }));
  EXPECT_TRUE(QFile::exists(cache->filePath()));

  *logo = nullptr;
  vtest::resultOf([this] { return root->core().entitlements().refresh(true); });
  EXPECT_FALSE(QFile::exists(cache->filePath()));
  EXPECT_FALSE(cache->bytesInMemory());
}

// The dashboard's unmute reaches the till's own quick mute through the
// profile refresh.
TEST_F(AssembledTill, AnUnmuteFromTheDashboardEndsTheTillsQuickMute)
{
  backend.on("GET", "/api/auth/user/profile", [this](const vtest::FakeRequest&) {
    const auto cached = CachingData::getCachedUserDataCopy(root->core().prefs());
    if (!cached || !cached->user) return vtest::FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
    return vtest::FakeResponse::json(200, Json{{"user", cached->user->toJson()},
                                               {"device", {{"unmute_requested_at", 1765000000000LL}}}});
  });
  signInAsCashier();
  root->sounds().quickMute().muteForever();
  ASSERT_TRUE(root->sounds().quickMute().isMuted());
  vtest::resultOf([this] { return root->core().entitlements().refresh(true); });
  EXPECT_FALSE(root->sounds().quickMute().isMuted());
  EXPECT_TRUE(root->sounds().quickMute().remoteNoteAtMs());
}

// How the account ends: the back end refuses the token refresh, or the
// cashier signs out.
enum class End { refusedRefresh, ownSignOut };

class AccountEnd : public AssembledTill, public ::testing::WithParamInterface<End> {};

TEST_P(AccountEnd, RunsTheWholeAccountResetAndShowsTheSignInScreen)
{
  signInAsCashier();
  auto trainingOn = root->core().trainingMode().set(true);
  ASSERT_TRUE(vtest::waitUntil([&] { return trainingOn.isFinished(); }));
  QCoro::waitFor(root->core().theme().apply(Json{{"preset", "pharmacy"}}));
  ASSERT_EQ(root->core().theme().preset(), "pharmacy");
  root->orders().newOrderAlerts().offer(Orders::fromJson(Json{{"id", "order-77"}, {"status", "pos_review"}}));
  ASSERT_EQ(root->orders().newOrderAlerts().queueLength(), 1);
  const int resetsBefore = root->core().providers().layoutCubit()->state().accountResets;

  if (GetParam() == End::refusedRefresh) {
    backend.enqueue("GET", "/api/store/ping", vtest::FakeResponse::json(401, Json{{"message", "Unauthenticated."}}));
    backend.enqueue("POST", "/api/auth/user/refresh",
                    vtest::FakeResponse::json(401, Json{{"code", "session_expired"}, {"message", "expired"}}));
    vtest::start([this] { return root->core().http().get(QStringLiteral("/store/ping")); });
  } else {
    ASSERT_TRUE(root->auth().logoutFlow().services());
    root->auth().logoutFlow().services()->signOut();
  }

  ASSERT_TRUE(onPage("page.LoginScreen")) << root->core().router().location().toStdString();
  EXPECT_TRUE(vtest::waitUntil([this] { return !root->core().prefs().getDataString("token"); }));
  EXPECT_FALSE(root->core().trainingMode().isOn());
  EXPECT_EQ(root->core().theme().preset(), "restaurant");
  EXPECT_EQ(root->orders().newOrderAlerts().queueLength(), 0);
  EXPECT_GT(root->core().providers().layoutCubit()->state().accountResets, resetsBefore);

  QQuickItem* banner = find("sessionEndBanner");
  if (GetParam() == End::refusedRefresh) {
    ASSERT_TRUE(waitFor("sessionEndBanner.message"));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(find("sessionEndBanner.message")->property("text").toString(),
              ErrorTexts::text(QStringLiteral("session.ended.expired")));
  } else {
    EXPECT_TRUE(!banner || !banner->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Till, AccountEnd, ::testing::Values(End::refusedRefresh, End::ownSignOut),
                         [](const auto& info) {
                           return std::string(info.param == End::refusedRefresh ? "RefusedRefresh" : "OwnSignOut");
                         });

// The helper is the root's: a root that goes takes its clients and its
// session port with it, so nothing keeps the gone root's session end, and a
// request it had under way ends as a cancel instead of ending a session.
TEST_F(AssembledTill, ARootThatGoesTakesItsHelperAndSessionPortWithIt)
{
  signInAsCashier();
  const std::weak_ptr<SessionEnd> kept = root->core().sessionEnd();
  QPointer<HttpClient> client = &root->core().http().client();
  vtest::FakeResponse refused = vtest::FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
  refused.held = true;
  backend.enqueue("GET", "/api/store/ping", refused);
  auto call = vtest::start([this] { return root->core().http().get(QStringLiteral("/store/ping")); });
  ASSERT_TRUE(vtest::waitUntil([this] { return !backend.requestsTo("/api/store/ping").empty(); }));

  view.reset();
  root.reset();
  EXPECT_TRUE(kept.expired()) << "nothing outlives the root that holds its session end";
  EXPECT_FALSE(client) << "the root's clients go with it";
  ASSERT_TRUE(vtest::waitUntil([&call] { return call->done; }));
  ASSERT_TRUE(call->value);
  EXPECT_FALSE(call->value->ok());
  backend.releaseHeld();
  vtest::drainEvents();
  // The refusal never reached anybody: the stored session is left as it was
  // in the file the gone root's store wrote when it went.
  CacheHelper stored;
  ASSERT_TRUE(vtest::futureResult(stored.init()));
  EXPECT_TRUE(stored.getDataString("token"));
}

TEST_F(AssembledTill, LargeCatalogPricesFollowTheStoreCurrencyDecimals)
{
  CurrencyCubit* currency = root->core().providers().currencyCubit();
  ASSERT_TRUE(currency);
  LargeCatalog& large = *root->core().providers().catalogs().large;
  EXPECT_EQ(large.reads().priceDecimals(), currency->decimals());
  // A store that sells in dinars shows three places.
  vtest::resultOf([currency] { return currency->applyFromStoreProfile(QStringLiteral("KWD")); });
  ASSERT_EQ(currency->decimals(), 3);
  EXPECT_EQ(large.reads().priceDecimals(), 3);
}

// The sign-in hands the signed-in store's currency to the till's own
// holder, through the ports the root gives the sign-in views.
TEST_F(AssembledTill, SigningInAppliesTheStoreCurrencyToTheTillsHolder)
{
  backend.seed()["store"]["currency"] = "KWD";
  signInAsCashier();
  CurrencyCubit* currency = root->core().providers().currencyCubit();
  ASSERT_TRUE(vtest::waitUntil([currency] { return currency->decimals() == 3; }));
  EXPECT_EQ(&root->auth().signInPorts(), root->core().qml().get<SignInPorts>());
}

TEST_F(AssembledTill, TheBannerAsksTheOfflineQueueHowManyOrdersAreKept)
{
  signInAsCashier();
  // The till's own queue is empty: no kept line.
  QCoro::waitFor(root->core().sessionEnd()->forceSignOut(&root->core().router().navigation(), QStringLiteral("session_expired")));
  ASSERT_TRUE(waitFor("sessionEndBanner.message"));
  // With nothing kept the banner has no kept line at all, or an empty one.
  const QQuickItem* keptLine = find("sessionEndBanner.kept");
  EXPECT_TRUE(!keptLine || keptLine->property("text").toString().isEmpty());

  // Three sales kept in the till's own queue: its count is what the banner
  // shows. Refused ones of another store, so no upload takes them away first.
  for (int i = 0; i < 3; ++i) {
    QueuedOrder kept;
    kept.clientOrderId = QStringLiteral("kept-%1").arg(i);
    kept.payload = {{"total", "1.000"}};
    kept.createdAt = QDateTime::currentDateTimeUtc();
    kept.status = QueuedOrderStatus::failed;
    kept.storeId = QStringLiteral("another-store");
    ASSERT_TRUE(QCoro::waitFor(root->offlineSync().store()->enqueue(kept)).added);
  }
  signInAsCashier();
  QCoro::waitFor(root->core().sessionEnd()->forceSignOut(&root->core().router().navigation(), QStringLiteral("session_expired")));
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* kept = find("sessionEndBanner.kept");
    return kept && kept->property("text").toString().contains(QLatin1Char('3'));
  }));
}

TEST_F(AssembledTill, LeavingThePinScreenAfterASwitchRestoresTheParkedCartAndAnOfflineUnlockSaysSo)
{
  signInAsCashier();
  const int sounds = root->core().sounds().cartAddsPlayed();
  putCart(2);
  EXPECT_EQ(root->core().sounds().cartAddsPlayed(), sounds + 1);  // the till's own ports
  ASSERT_EQ(QCoro::waitFor(EmployeeSwitch::begin(root->core().prefs(), root->auth().signInPorts().switchView())), EmployeeSwitch::BeginResult::parked);
  ASSERT_EQ(root->core().providers().orderDetailsCubit()->lineCount(), 0);

  // The same cashier takes the till back: leaving the PIN screen brings the cart back.
  lock();
  pin("pin.pad", "4321");
  ASSERT_TRUE(backOnMainScreen());
  EXPECT_TRUE(vtest::waitUntil([this] { return root->core().providers().orderDetailsCubit()->lineCount() == 1; }));

  // With the back end gone, the PIN checked online a moment ago opens the
  // till offline, and the till says it is in offline mode.
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().prefs().getDataString("offline_pos_pin_verifier_v1").has_value(); },
                               std::chrono::seconds(15)));
  backend.stop();
  lock();
  pin("pin.pad", "4321");
  EXPECT_TRUE(noticeShown(ErrorTexts::text(QStringLiteral("pos_pin_offline_mode"))));
  EXPECT_TRUE(backOnMainScreen(std::chrono::seconds(15)));
}

// The cart's kitchen send places the new ticket through the main state the
// root built: one request under the sale's key, and the cart goes on from
// the placed order.
TEST_F(AssembledTill, TheKitchenSendPlacesThroughTheMainState)
{
  vtest::installOrderRoutes(backend);
  vtest::installKitchenRoutes(backend);
  signInAsCashier();
  root->core().kitchenSend().setLocal(true);
  ASSERT_TRUE(root->core().kitchenSend().isManual()) << "manual kitchen send in force for the demo store";
  putCart(2);
  CartKitchenSend* kitchen = root->core().providers().cartKitchenSend();
  ASSERT_TRUE(kitchen);
  LayoutCubit* layout = root->core().providers().layoutCubit();
  std::vector<LayoutStateKind> seen;
  QObject::connect(layout, &CubitBase::stateChanged, layout, [&] { seen.push_back(layout->state().last.kind); });
  kitchen->send();
  ASSERT_TRUE(vtest::waitUntil([&] { return !kitchen->sending() && !layout->isPlacingOrder(); }));
  const auto placed = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  ASSERT_EQ(placed.size(), 1);
  EXPECT_EQ(placed[0].header("Idempotency-Key").toStdString(), placed[0].json()["client_order_id"].get<std::string>());
  // The menu pane's own product loads may come after: the placement's
  // outcome is the state that followed its loading.
  const auto loading = std::find(seen.begin(), seen.end(), LayoutStateKind::createOrderLoading);
  ASSERT_NE(loading, seen.end());
  const auto outcome = std::find_if(loading + 1, seen.end(), [](LayoutStateKind k) {
    return k >= LayoutStateKind::createOrderSuccess;
  });
  ASSERT_NE(outcome, seen.end());
  EXPECT_EQ(*outcome, LayoutStateKind::createOrderSuccess);
  // The after-payment clean-up runs queued after the placement: let it.
  vtest::drainEvents();
  EXPECT_TRUE(root->core().providers().orderDetailsCubit()->cart().serverOrderId.has_value());
  EXPECT_GT(root->core().providers().orderDetailsCubit()->lineCount(), 0) << "the kitchen send keeps its lines on the cart";
  root->core().kitchenSend().setLocal(false);
}

// While the main state places the cart, the cart on screen is the order:
// lines, discounts and the sale's type refuse every change, with a notice,
// and take changes again once the order is placed.
TEST_F(AssembledTill, TheCartIsReadOnlyWhileItIsBeingPlaced)
{
  vtest::installOrderRoutes(backend);
  vtest::installDeliveryRoutes(backend);
  signInAsCashier();
  putCart(1);
  ASSERT_TRUE(waitFor("order-type-delivery"));
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  LayoutCubit* layout = root->core().providers().layoutCubit();
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"data", {{"id", "ord-held"}}}});
  slow.held = true;
  backend.enqueue("POST", QStringLiteral("/api/store/order/place-order"), slow);
  SelectedOrderModel draft = cart->cart();
  draft.method = QStringLiteral("cash");
  layout->setPaidAmount(QStringLiteral("10"));
  auto placing = vtest::start([&] { return layout->createOrder(draft); });
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/place-order"), 1));
  ASSERT_TRUE(layout->isPlacingOrder());

  cart->plusCount(0);
  cart->minesCount(0);
  cart->removeOrder(0);
  putCart(4);
  cart->deleteAllOrder();
  const auto discount = vtest::resultOf(
      [&] { return cart->pricing().submitManualDiscount(QStringLiteral("amount"), QStringLiteral("1"), std::nullopt); });
  ASSERT_TRUE(discount);
  const int modeBefore = layout->orderMode();
  click(modeBefore == 2 ? QStringLiteral("order-type-take-away") : QStringLiteral("order-type-delivery"));
  EXPECT_EQ(layout->orderMode(), modeBefore);
  ASSERT_EQ(cart->cart().products.size(), 1u);
  EXPECT_EQ(cart->cart().products.front().quantity, 1);
  EXPECT_FALSE(cart->cart().manualDiscountValue.has_value());
  EXPECT_TRUE(noticeShown(translate(QStringLiteral("cart.placingOrder"))));

  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::finish(placing));
  EXPECT_FALSE(layout->isPlacingOrder());
  // The placed sale's clean-up empties the cart; the next sale takes edits.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 0; }));
  putCart(1);
  cart->plusCount(0);
  ASSERT_EQ(cart->cart().products.size(), 1u);
  EXPECT_EQ(cart->cart().products.front().quantity, 2);
}

// A cash sale made while the back end is gone is queued once on disk, and a
// new root over the same data folder (the till started again) finds it.
TEST_F(AssembledTill, AnOfflineCashSaleIsQueuedOnceAndSurvivesARestart)
{
  signInAsCashier();
  putCart(1);
  LayoutCubit* layout = root->core().providers().layoutCubit();
  SelectedOrderModel draft = root->core().providers().orderDetailsCubit()->cart();
  draft.method = QStringLiteral("cash");
  layout->setPaidAmount(QStringLiteral("10"));
  backend.stop();
  const auto state = vtest::resultOf([&] { return layout->createOrder(draft); }, std::chrono::seconds(60));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSavedOffline) << state->message.toStdString();
  const QString clientId = state->report->model.clientOrderId.value_or(QString());
  ASSERT_FALSE(clientId.isEmpty());
  const auto held = vtest::resultOf([&] { return root->offlineSync().store()->orders(); });
  ASSERT_TRUE(held);
  ASSERT_EQ(held->size(), 1u);
  EXPECT_EQ(held->front().clientOrderId, clientId);

  // The till started again over the same folder: its preferences are the
  // file the first root's store wrote when it went, opened as the start-up
  // opens it.
  view.reset();
  root.reset();
  auto reopened = std::make_unique<CacheHelper>();
  ASSERT_TRUE(vtest::futureResult(reopened->init()));
  root = std::make_unique<CompositionRoot>(std::move(reopened), vtest::testPlatform());
  root->wire();
  const auto again = vtest::resultOf([&] { return root->offlineSync().store()->orders(); });
  ASSERT_TRUE(again);
  ASSERT_EQ(again->size(), 1u);
  EXPECT_EQ(again->front().clientOrderId, clientId);
  EXPECT_EQ(again->front().payload["method"], "cash");
  EXPECT_EQ(vtest::resultOf([&] { return root->auth().signInPorts().keptOrderCount(); }), 1) << "the sign-out banner counts it";
}


// A placed sale sends the till back to a new sale through the root's
// clean-up: the cart emptied, the payment fields and the pay page reset.
// The pay screens reach the root's checkout factory as QML does.
TEST_F(AssembledTill, APlacedSaleIsCleanedUpAndTheCheckoutIsTheRoots)
{
  vtest::installOrderRoutes(backend);
  signInAsCashier();
  putCart(2);
  AppProviders& p = root->core().providers();
  LayoutCubit* layout = p.layoutCubit();
  p.paymentCubit()->changeState(int(PayPage::cash));
  layout->setPaymentMethod(QStringLiteral("cash"));
  layout->setPaidAmount(QStringLiteral("10"));
  SelectedOrderModel draft = p.orderDetailsCubit()->cart();
  draft.method = QStringLiteral("cash");
  const auto state = vtest::resultOf([&] { return layout->createOrder(draft); });
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSuccess) << state->message.toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return p.paymentCubit()->index() == 0; }));
  EXPECT_EQ(layout->paymentMethod(), QStringLiteral("credit"));
  EXPECT_TRUE(layout->paidAmount().isEmpty());
  EXPECT_EQ(p.orderDetailsCubit()->itemCount(), 0);
  // The placed order's answer is noted into the till's own order stamps.
  EXPECT_EQ(root->core().orderStamps().size(), 1);

  ASSERT_EQ(root->core().qml().get<CheckoutFactory>(), &root->checkout().checkout());
  CheckoutCubit* checkout = root->checkout().checkout().open(QStringLiteral("ord-1"), QStringLiteral("75"), QStringLiteral("cash"));
  ASSERT_TRUE(checkout);
  ASSERT_EQ(checkout->tenders().size(), 1u);
  EXPECT_EQ(checkout->tenders()[0].amount, Decimal(75));
  EXPECT_TRUE(checkout->canConfirm());
  EXPECT_EQ(root->checkout().checkout().openCount(), 1);
  EXPECT_TRUE(checkout->dismiss());
  ASSERT_TRUE(vtest::waitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root->checkout().checkout().openCount() == 0;
  })) << "gone once closed";
}

// The pay screen's split payment through the root: the sheet shows over the
// running till, its confirm settles the order, the root's completion opens
// the paid success view, and its new-order button ends the payment.
TEST_F(AssembledTill, ASplitPaymentEndsOnThePaidSuccessView)
{
  vtest::installOrderRoutes(backend);
  vtest::installCheckoutRoutes(backend);
  signInAsCashier();
  backend.seed()["orders"] = nlohmann::ordered_json::array(
      {{{"id", "ord-split"}, {"order_number", 31}, {"total_price", 30}, {"status", "pending"}, {"payment_status", "pending"}}});
  SplitTenderRequest request;
  request.orderId = QStringLiteral("ord-split");
  request.orderTotalOverride = Decimal(30);
  request.initialMethod = QStringLiteral("cash");
  request.orderNoHint = QStringLiteral("31");
  SplitTenderOpener& opener = root->checkout().splitTender();
  auto shown = vtest::start([&opener, request] { return opener.show(request); });
  ASSERT_TRUE(waitFor(QStringLiteral("split-sheet")));
  click(QStringLiteral("split-confirm"));
  ASSERT_TRUE(waitFor(QStringLiteral("paid-success")));
  EXPECT_EQ(backend.seed()["orders"][0]["payment_status"], "paid");
  EXPECT_FALSE(shown->done) << "the payment ends with the success view";
  click(QStringLiteral("paid-new-order"));
  ASSERT_TRUE(vtest::finish(shown, std::chrono::seconds(20)));
  EXPECT_TRUE(shown->value->settled);
  EXPECT_TRUE(shown->value->hasCash);
}

}  // namespace

}  // namespace vel
