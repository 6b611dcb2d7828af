/*
 * Drives AppRouter as a stack of route entries over in-memory prefs. resolve() turns a location
 * and an optional extra into an entry without moving the stack, while go, replace, push and pop
 * move it and report through a signal, an observer and the futures of pushed pages. The stored
 * token decides where the root location leads and where the error page goes next. The stack stays
 * empty until start() puts the splash on it; the fixture does so before each of its tests. Other
 * tests build their own routers, some to destroy them while a caller still holds on.
 */
#include <gtest/gtest.h>

#include <QJSEngine>
#include <QQmlEngine>
#include <QCoroFuture>
#include <QCoroTask>
#include <QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "core/time/clock.h"
#include "core/routes/forced_password_change_args.h"
#include "core/routes/json_route_arg.h"
#include "test_support.h"

namespace vel {

namespace {

class RouterTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
    router.start();
  }
  // Waits for the write to finish, so a resolve() on the next line already sees the token.
  void setToken(const QString& t) { prefs.putString("token", t).waitForFinished(); }
  AppRouter& r() { return router; }
  // Declared after prefs because it is constructed with them; in reverse order the router would be
  // built on an object that does not exist yet.
  AppRouter router{prefs};
};

// Writes each change as "from>to", with "-" where there is no entry, so a whole sequence can be
// compared as one list of strings.
struct RouteRecorder : RouteObserver {
  QStringList seen;
  void didChangeRoute(const RouteEntry* previous, const RouteEntry* current) override {
    seen.append((previous ? previous->path : QString("-")) + ">" + (current ? current->path : QString("-")));
  }
};

}  // namespace

TEST_F(RouterTest, TableHoldsTheTwentyFourRoutesInOrderAndStartsOnSplash) {
  QStringList paths;
  for (const auto& def : AppRouter::routes()) paths.append(def.path);
  // Compared as an ordered list, so adding, dropping or moving a route fails here until the
  // expected paths are changed too.
  EXPECT_EQ(paths, (QStringList{"/splash", "/onboarding", "/LoginScreen", "/pinCodeScreen", "/branchSelectionScreen",
                                "/layoutScreen", "/profileScreen", "/notifications", "/notification-preferences",
                                "/shift", "/zreport", "/performance", "/change-password", "/printer-settings",
                                "/hardware-hub", "/print-station", "/device-info", "/scale-settings",
                                "/receipt-layout", "/delivery/cod", "/delivery/cod/ledger", "/delivery/cod/audit",
                                "/delivery/profit", "/delivery/fleet"}));
  for (const auto& def : AppRouter::routes()) {
    // A route may have no page name of its own, and then there is no source to look up.
    if (def.page.isEmpty()) continue;
    EXPECT_TRUE(AppRouter::pageSource(def.page).isValid()) << def.page.toStdString();
  }
  EXPECT_EQ(r().location(), "/splash");
  EXPECT_EQ(r().currentPageName(), "SplashScreen");
  EXPECT_EQ(r().depth(), 1);
}

TEST_F(RouterTest, RootAndEmptyLocationsGoToTheInitialLocationByToken) {
  struct Case {
    std::optional<QString> token;
    QString location;
    QString page;
  };
  // An empty token counts the same as none, and an empty location the same as "/".
  const Case cases[] = {
      {std::nullopt, "/", "LoginScreen"},  {std::nullopt, "", "LoginScreen"},   {QString(""), "/", "LoginScreen"},
      {QString("tok"), "/", "PinCodeScreen"}, {QString("tok"), "", "PinCodeScreen"},
  };
  for (const auto& c : cases) {
    // Clears the token of the round before; without it, a case that expects none would depend on
    // the order of the table.
    prefs.initInMemory();
    if (c.token) setToken(*c.token);
    auto e = r().resolve(c.location);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->page, c.page) << c.location.toStdString() << " token " << (c.token ? c.token->toStdString() : "none");
    EXPECT_FALSE(e->isError);
  }
  setToken("tok");
  ASSERT_TRUE(r().go("/"));
  // The stack holds the resolved target, so location() never shows the "/" that was asked for.
  EXPECT_EQ(r().location(), "/pinCodeScreen");
}

TEST_F(RouterTest, PrinterRoutesRedirectToTheDevicesHub) {
  for (const char* loc : {"/printer-settings", "/print-station", "/hardware-hub"}) {
    auto e = r().resolve(loc);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->page, "DevicesScreen");
    // The entry carries the path of the hub even when a printer path was asked for, so code
    // comparing paths has just one to know.
    EXPECT_EQ(e->path, "/hardware-hub");
  }
}

TEST_F(RouterTest, QueryFlagsAreExact) {
  struct Case {
    QString location;
    QString key;
    bool value;
  };
  // Each flag has one accepted spelling: "1" for lock and pushed, "true" for forced. Swapping
  // them, or changing the case as in "TRUE", gives false.
  const Case cases[] = {
      {"/pinCodeScreen?lock=1", "lock", true},           {"/pinCodeScreen", "lock", false},
      {"/pinCodeScreen?lock=true", "lock", false},       {"/pinCodeScreen?lock=0", "lock", false},
      {"/change-password?forced=true", "forced", true},  {"/change-password?forced=1", "forced", false},
      {"/change-password", "forced", false},             {"/change-password?forced=TRUE", "forced", false},
      {"/shift", "pushedAsRoute", false},                {"/shift?pushed=1", "pushedAsRoute", true},
      {"/shift?pushed=true", "pushedAsRoute", false},
  };
  for (const auto& c : cases) {
    auto e = r().resolve(c.location);
    ASSERT_TRUE(e) << c.location.toStdString();
    EXPECT_EQ(e->properties.value(c.key).toBool(), c.value) << c.location.toStdString();
  }
}

// A driver's ledger takes its driver and the opener's hand-in holder as a
// map, which a page hands over as a JS object; the audit its driver by query.
TEST_F(RouterTest, TheDriverCashPagesTakeTheirDriver) {
  QObject holder;
  QJSEngine js;
  // The holder lives on the stack. newQObject() would otherwise hand it to the engine, whose
  // garbage collector could then delete it.
  QJSEngine::setObjectOwnership(&holder, QJSEngine::CppOwnership);
  QJSValue object = js.newObject();
  object.setProperty("driverId", 501);
  object.setProperty("driverName", "Khalid");
  object.setProperty("handIn", js.newQObject(&holder));
  const QVariant asMap = QVariantMap{{"driverId", 501}, {"driverName", "Khalid"}, {"handIn", QVariant::fromValue(&holder)}};
  // The same values go in as a C++ map and as a JS object, and both must give the same properties,
  // down to the identical holder pointer.
  for (const QVariant& extra : {asMap, QVariant::fromValue(object)}) {
    auto e = r().resolve("/delivery/cod/ledger", extra);
    ASSERT_TRUE(e) << extra.typeName();
    EXPECT_EQ(e->properties.value("driverId").toInt(), 501);
    EXPECT_EQ(e->properties.value("driverName").toString(), "Khalid");
    EXPECT_EQ(e->properties.value("handIn").value<QObject*>(), &holder) << extra.typeName();
  }
  // A missing driver makes resolve() return nothing and explain itself through this string. That
  // differs from an unknown location, which does resolve, to the error page.
  QString why;
  EXPECT_FALSE(r().resolve("/delivery/cod/ledger", QVariant(), &why)) << "no driver, no ledger";
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(r().resolve("/delivery/cod/audit?driver=42")->properties.value("driverId").toInt(), 42);
  EXPECT_EQ(r().resolve("/delivery/cod/audit")->properties.value("driverId").toInt(), 0) << "every driver";
}

TEST_F(RouterTest, TypedExtrasAreCheckedAndPassedOn) {
  // "/zreport": nothing becomes an empty map; a map passes; anything else fails.
  auto none = r().resolve("/zreport");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->properties.value("report").toMap(), QVariantMap{});
  const QVariantMap figures{{"total", 12.5}};
  EXPECT_EQ(r().resolve("/zreport", figures)->properties.value("report").toMap(), figures);
  // The JSON itself passes too, its key order kept.
  const vel::JsonRouteArg ordered{{{"z", 1}, {"a", 2}}};
  const QVariant passed = r().resolve("/zreport", QVariant::fromValue(ordered))->properties.value("report");
  EXPECT_EQ(passed.value<vel::JsonRouteArg>(), ordered);
  EXPECT_EQ(passed.value<vel::JsonRouteArg>().value.begin().key(), "z");

  QSignalSpy failed(&r(), &AppRouter::navigationFailed);
  QString why;
  EXPECT_FALSE(r().resolve("/zreport", QVariant(QStringLiteral("oops")), &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(r().go("/zreport", QVariant(42)));
  // The spy was already listening during the failed resolve() above, so a count of one shows that
  // go() reports the failure and resolve() stays silent.
  EXPECT_EQ(failed.count(), 1);
  EXPECT_EQ(r().location(), "/splash");

  // "/change-password": the forced-change arguments pass only as their own type.
  ForcedPasswordChangeArgs args{"a@b.c", "secret"};
  auto forced = r().resolve("/change-password?forced=true", QVariant::fromValue(args));
  ASSERT_TRUE(forced);
  EXPECT_EQ(forced->properties.value("forcedArgs").value<ForcedPasswordChangeArgs>(), args);
  // A plain map does not stop the page from opening, but it is not passed on as forced-change
  // arguments either.
  auto other = r().resolve("/change-password", QVariantMap{{"email", "a@b.c"}});
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->properties.value("forcedArgs").isValid());
}

TEST_F(RouterTest, UnknownLocationsShowTheErrorPageThenTheInitialLocation) {
  // Matching minds the case, needs the leading slash and covers the whole path, so a known route
  // with a further segment is unknown.
  for (const char* loc : {"/nowhere", "/loginscreen", "LoginScreen", "/LoginScreen/extra"}) {
    auto e = r().resolve(loc);
    ASSERT_TRUE(e) << loc;
    EXPECT_TRUE(e->isError) << loc;
    EXPECT_EQ(e->page, "RouteErrorPage");
  }

  setToken("tok");
  ASSERT_TRUE(r().go("/nowhere"));
  const RouteEntry errorPage = r().entries().last();
  ASSERT_TRUE(errorPage.isError);
  // The page is told its own entry id, so it can name itself when it asks to leave. The id
  // protects against a late call: if the top entry is another one by then, nothing moves.
  EXPECT_EQ(errorPage.properties.value("routeEntryId").toInt(), errorPage.id);

  r().leaveErrorPage(errorPage.id + 100);  // not the page on top: nothing
  EXPECT_EQ(r().currentPageName(), "RouteErrorPage");
  r().leaveErrorPage(errorPage.id);
  EXPECT_EQ(r().location(), "/pinCodeScreen");
  // Leaving puts the initial location in place of the whole stack, so there is no way back to the
  // error page.
  EXPECT_EQ(r().depth(), 1);
  r().leaveErrorPage(errorPage.id);  // gone already: nothing
  EXPECT_EQ(r().location(), "/pinCodeScreen");
}

TEST_F(RouterTest, StackOperationsAndPushResults) {
  RouteRecorder rec;
  r().addObserver(&rec);
  QSignalSpy ops(&r(), &AppRouter::stackOperation);

  ASSERT_TRUE(r().replace("/LoginScreen"));
  auto result = r().push("/profileScreen");
  // The future stays open as long as the page is on the stack, and pop() completes it with the
  // value it is given.
  EXPECT_FALSE(result.isFinished());
  EXPECT_EQ(r().depth(), 2);
  EXPECT_TRUE(r().canPop());
  ASSERT_TRUE(r().pop(QVariant("saved")));
  ASSERT_TRUE(result.isFinished());
  EXPECT_EQ(result.result().toString(), "saved");
  EXPECT_FALSE(r().pop());  // never the last page

  auto replaced = r().push("/notifications");
  ASSERT_TRUE(r().go("/layoutScreen"));
  ASSERT_TRUE(replaced.isFinished());
  // A page swept away by go() still completes its future, with an invalid QVariant, so the one who
  // pushed it is not left waiting.
  EXPECT_FALSE(replaced.result().isValid());
  EXPECT_EQ(r().depth(), 1);

  QStringList names;
  for (const auto& call : ops) names.append(call.at(0).toString());
  // go() reports "reset" since it rebuilds the stack. The refused pop on the last page leaves no
  // entry, so six calls give five names.
  EXPECT_EQ(names, (QStringList{"replace", "push", "pop", "push", "reset"}));
  EXPECT_EQ(rec.seen, (QStringList{"/splash>/LoginScreen", "/LoginScreen>/profileScreen", "/profileScreen>/LoginScreen",
                                   "/LoginScreen>/notifications", "/notifications>/layoutScreen"}));
  // The recorder is local while the router belongs to the fixture and lives longer, so it has to
  // be taken off before it goes out of scope.
  r().removeObserver(&rec);
}

// A caller awaiting a pushed page (the lock screen, the hardware hub) goes
// on when the page is popped, and also when the router goes first.
TEST(RouterPushAwaited, EndsWhenThePageIsPoppedOrTheRouterGoes) {
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  for (const bool routerGoes : {false, true}) {
    SCOPED_TRACE(routerGoes ? "the router goes" : "the page is popped");
    auto router = std::make_unique<AppRouter>(prefs);
    router->start();
    bool ended = false;
    // Router and flag come in as parameters, not captures: a coroutine copies its parameters into
    // its own frame, whereas captures stay in the lambda object.
    const auto awaitPage = [](AppRouter* r, bool* done) -> QCoro::Task<void> {
      co_await r->pushUntilGone(QStringLiteral("/profileScreen"));
      *done = true;
    };
    QCoro::Task<void> waiting = awaitPage(router.get(), &ended);
    // The coroutine runs at once up to its first suspension, so the page is already pushed when
    // the call returns.
    ASSERT_EQ(router->depth(), 2);
    EXPECT_FALSE(ended);
    if (routerGoes)
      router.reset();
    else
      router->pop(QVariant(QStringLiteral("saved")));
    ASSERT_TRUE(vtest::waitUntil([&] { return ended; }));
  }
}

TEST_F(RouterTest, PushOnceDropsTheSameLocationWithin700Ms) {
  FakeClock clock;
  r();
  // Opens a window of 700 ms for this location. Attempts dropped within it do not extend it: those
  // at 300 ms and 699 ms are refused, yet the one at 700 ms goes through.
  auto first = r().pushOnce("/change-password");
  clock.advance(300);
  auto dropped = r().pushOnce("/change-password");
  // A dropped push returns a finished future with no value, so a caller awaiting it goes on at
  // once.
  EXPECT_TRUE(dropped.isFinished());
  EXPECT_FALSE(dropped.result().isValid());
  EXPECT_FALSE(first.isFinished());
  EXPECT_EQ(r().depth(), 2);

  clock.advance(399);  // 699 ms after the first: still dropped
  r().pushOnce("/change-password");
  EXPECT_EQ(r().depth(), 2);
  clock.advance(1);  // 700 ms
  r().pushOnce("/change-password");
  EXPECT_EQ(r().depth(), 3);

  // Only the last location is remembered: A, B, A in quick succession push all three.
  r().go("/layoutScreen");
  clock.advance(1000);
  EXPECT_TRUE(r().pushPageOnce("/shift"));
  EXPECT_TRUE(r().pushPageOnce("/performance"));
  EXPECT_TRUE(r().pushPageOnce("/shift"));
  EXPECT_FALSE(r().pushPageOnce("/shift"));
  EXPECT_EQ(r().depth(), 4);

  // Pushes made with the router directly are not recorded.
  clock.advance(1000);
  // A plain push leaves no trace for the duplicate check, so pushPageOnce() for the same location
  // succeeds straight after it.
  r().push("/profileScreen");
  EXPECT_TRUE(r().pushPageOnce("/profileScreen"));
}

TEST_F(RouterTest, CoreServicesNavigateThroughTheRoutersNavigation) {
  FakeClock clock;
  Navigation* nav = &r().navigation();
  EXPECT_FALSE(nav->isMounted());  // no navigator view attached
  EXPECT_EQ(nav->currentPath(), "/splash");
  nav->go("/LoginScreen?reason=expired");
  EXPECT_EQ(r().location(), "/LoginScreen?reason=expired");
  // The navigation gives the bare path, while the router's location() keeps the query.
  EXPECT_EQ(nav->currentPath(), "/LoginScreen");
  nav->pushOnce("/profileScreen");
  nav->pushOnce("/profileScreen");
  EXPECT_EQ(r().depth(), 2) << "a second push at once is dropped";
  EXPECT_TRUE(nav->canPop());
  nav->pop();
  EXPECT_FALSE(nav->canPop());
  // The extra has to come through this route unchanged as well, since the forced-change page
  // accepts its arguments only by type.
  nav->replace("/change-password?forced=true", QVariant::fromValue(ForcedPasswordChangeArgs{"a@b.c", "pw"}));
  EXPECT_EQ(r().currentPageName(), "ChangePasswordPage");
  EXPECT_EQ(r().depth(), 1);
}

// The router is looked up by engine. An engine without a router, or a null engine, gives a null
// pointer, which callers of create() have to expect.
TEST(RouterServing, EachEngineReadsTheRouterServedToIt) {
  vtest::MemoryPrefs prefs;
  AppRouter first{prefs};
  AppRouter second{prefs};
  QQmlEngine a;
  QQmlEngine b;
  QQmlEngine none;
  first.serve(a);
  second.serve(b);
  EXPECT_EQ(AppRouter::create(&a, nullptr), &first);
  EXPECT_EQ(AppRouter::create(&b, nullptr), &second);
  EXPECT_EQ(AppRouter::create(&none, nullptr), nullptr);
  EXPECT_EQ(AppRouter::create(nullptr, nullptr), nullptr);
  {
    AppRouter gone{prefs};
    // The engine outlives this router, which is destroyed at the closing brace. The lookup after
    // it must then find nothing rather than a dangling pointer.
    gone.serve(none);
  }
  EXPECT_EQ(AppRouter::create(&none, nullptr), nullptr) << "a router that is gone is not handed out";
}

TEST(RouterNavigationKept, OutlivesItsRouterShowingAndMovingNothing) {
  vtest::MemoryPrefs prefs;
  std::shared_ptr<Navigation> kept;
  {
    AppRouter router{prefs};
    router.start();
    // Shared ownership of the very object that navigation() refers to, so a service may keep it
    // beyond the router's life. Afterwards its queries give empty or false answers and its moves
    // do nothing.
    kept = router.sharedNavigation();
    EXPECT_EQ(kept.get(), &router.navigation());
    EXPECT_EQ(kept->currentPath(), "/splash");
  }
  EXPECT_FALSE(kept->isMounted());
  EXPECT_TRUE(kept->currentPath().isEmpty());
  EXPECT_FALSE(kept->canPop());
  kept->go("/LoginScreen");  // nothing to move, nothing to crash
  kept->pop();
}

TEST(RouterStart, ShowsNothingUntilStartedThenTheSplashOnce) {
  vtest::MemoryPrefs prefs;
  AppRouter router{prefs};
  // Attached before start() on purpose: the first page is announced as an ordinary "reset", so a
  // view that connects early needs no separate look at the initial state.
  QSignalSpy ops(&router, &AppRouter::stackOperation);
  EXPECT_EQ(router.depth(), 0);
  EXPECT_TRUE(router.location().isEmpty());
  router.start();
  EXPECT_EQ(router.location(), "/splash");
  ASSERT_EQ(ops.size(), 1);
  EXPECT_EQ(ops.at(0).at(0).toString(), "reset") << "a view attached before the start follows it";
  router.go("/LoginScreen");
  // A second start() must not bring the splash back over the page the user has reached.
  router.start();
  EXPECT_EQ(router.location(), "/LoginScreen") << "a started router is left where it is";
}

}  // namespace vel
