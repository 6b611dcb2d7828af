// Parking from the cart panel, the parked carts sheet with its recall and
// delete, and the chip with its count and minute reload.
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/park_cart_action.h"
#include "features/orders/presentation/parked_carts_sheet_cubit.h"
#include "answering_dialogs.h"
#include "parked_fixture.h"

using namespace vel;
using namespace parked_test;

namespace {

// The kind is an int because the notice signals hand over an int, so expected values cast
// NoticeKind. The defaulted comparison lets a test check kind, key and arguments in one EXPECT_EQ.
struct Notice {
  int kind;
  QString key;
  QStringList args;
  bool operator==(const Notice&) const = default;
};

class ParkedViewsTest : public ParkedFixture {
 protected:
  // The base set-up comes first: it signs in the store user and points the HTTP helper at the fake
  // back end. English is chosen because the tests compare shown texts such as "Parked (1)".
  void SetUp() override
  {
    ParkedFixture::SetUp();
    I18n::instance().setCurrentLanguage("en");
    QObject::connect(&action, &ParkCartAction::notice, [this](int k, const QString& key, const QStringList& a) {
      notices.push_back({k, key, a});
    });
  }
  // Replaces the whole live cart, not just its lines: the seed starts blank and setState resets
  // before writing, so a customer or call number from an earlier step does not leak into the next.
  void fill(std::initializer_list<const char*> names, QString badger = {})
  {
    CartSeed s;
    s.draft = draftOf(names);
    s.badgerNumber = badger;
    cart.setState(s);
  }
  // Waits for the parking coroutine to end, so the checks after it see the server, the cart and
  // the notices in their final state.
  void parkNow()
  {
    run([this] { return action.parkCurrentCart(); });
  }
  // A sheet has its own notice signal. Feeding it into the same vector as the park action's means
  // notices.back() is the latest notice from either.
  void listen(ParkedCartsSheetCubit& sheet)
  {
    QObject::connect(&sheet, &ParkedCartsSheetCubit::notice, [this](int k, const QString& key, const QStringList& a) {
      notices.push_back({k, key, a});
    });
  }

  // The order of these members matters: the action is built from the store, cart, sell screen and
  // tables, so they must be declared before it.
  ParkedCartStore store{http, prefs};
  TestCart cart{http, prefs};
  TestSell sell;
  TestTables tables;
  ParkCartAction action{store, cart, sell, tables};
  std::vector<Notice> notices;
};

TEST_F(ParkedViewsTest, ParkingTheCurrentCart)
{
  fill({"Tea", "Cake"}, QStringLiteral(" 42 "));
  parkNow();
  ASSERT_EQ(serverCount(), 1);
  // The call number was typed as " 42 ", so this also checks that the label is trimmed.
  EXPECT_EQ(serverCarts()[0]["label"], "42");
  EXPECT_FALSE(cart.hasLines());
  EXPECT_EQ(sell.paymentResets, 1);
  EXPECT_EQ(notices.back(), (Notice{int(NoticeKind::success), "hold.parked", {}}));
  EXPECT_EQ(store.count(), 1);

  // With no call number the label is the attached customer's name.
  CartSeed s;
  s.draft = draftOf({"Tea"});
  Customer sara;
  sara.id = QStringLiteral("501");
  sara.name = QStringLiteral("Sara");
  s.customer = sara;
  cart.setState(s);
  parkNow();
  EXPECT_EQ(serverCarts()[1]["label"], "Sara");
  EXPECT_EQ(serverCarts()[1]["payload"]["customer"]["name"], "Sara");

  // Refusals that park nothing.
  struct Case {
    // A key of nullopt marks a refusal that must stay silent; otherwise exactly one notice with
    // that key is expected.
    const char* name;
    std::function<void()> arrange;
    std::optional<const char*> key;
  };
  // The table id " t-3 " carries spaces and still has to count as a table.
  const Case cases[] = {
      {"continues a server order", [this] { CartSeed t; t.draft = draftOf({"Tea"}); t.draft.serverOrderId = "srv-1"; cart.setState(t); }, "hold.savedNo"},
      {"serving a table", [this] { fill({"Tea"}); tables.serving = true; }, "hold.tableNo"},
      {"the cart has a table", [this] { CartSeed t; t.draft = draftOf({"Tea"}); t.draft.tableId = " t-3 "; cart.setState(t); }, "hold.tableNo"},
      {"an order is being placed", [this] { fill({"Tea"}); sell.placing = true; }, std::nullopt},
      {"the cart is empty", [this] { cart.resetAfterOrderCompleted(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    // Cases switch these flags on and do not switch them back, so they are cleared before each
    // arrange. Otherwise "serving a table" would also refuse the cases after it.
    tables.serving = false;
    sell.placing = false;
    c.arrange();
    parkNow();
    // Two carts were parked above, so a count that stays at 2 means the refused one never reached
    // the server.
    EXPECT_EQ(serverCount(), 2);
    if (c.key) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0].key, *c.key);
    } else {
      EXPECT_TRUE(notices.empty());
    }
  }

  // The local cap reports 20.
  tables.serving = false;
  // Two carts are on the server already, so a cap of 2 makes the back end turn the third away. The
  // notice still carries 20, and the refused cart keeps its lines.
  backend.seed()["parked_carts_cap"] = 2;
  fill({"Tea"});
  notices.clear();
  parkNow();
  EXPECT_EQ(notices.back(), (Notice{int(NoticeKind::info), "hold.full", {"20"}}));
  EXPECT_TRUE(cart.hasLines());
}

TEST_F(ParkedViewsTest, PressingParkTwiceParksOnce)
{
  fill({"Tea"});
  // The delayed answer keeps the first request open for 200 ms, so the second press falls while
  // the first is still under way.
  backend.enqueue("POST", "/api/store/parked-carts", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(201, {{"ok", true}});
    r.delayMs = 200;
    return r;
  });
  auto first = vtest::start([this] { return action.parkCurrentCart(); });
  EXPECT_TRUE(action.isBusy());
  auto second = vtest::start([this] { return action.parkCurrentCart(); });
  // Checked before the event loop runs again: the second call must end at once without waiting for
  // the first.
  EXPECT_TRUE(second->done);
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_FALSE(action.isBusy());
  EXPECT_EQ(backend.requestsTo("/api/store/parked-carts", "POST").size(), 1);
}

TEST_F(ParkedViewsTest, TheSheetListsRecallsAndDeletes)
{
  putOnServer("s-1", {"Tea", "Latte"});
  // Mode 2 is delivery, while TestSell stays in mode 1. That mismatch is what the first recall
  // below runs into; s-1 has the default mode 1.
  putOnServer("s-2", {"Water"}, 2);
  ParkedCartsSheetCubit sheet(store, cart, sell);
  // Watches the model for the rest of the test and aborts on an inconsistent row signal, so the
  // later reload and delete are covered too.
  QAbstractItemModelTester tester(sheet.carts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  listen(sheet);
  // The sheet counts as loading from its construction, before the first reload is even asked for.
  EXPECT_TRUE(sheet.loading());
  run([&sheet] { return sheet.reload(); });
  EXPECT_FALSE(sheet.loading());
  ASSERT_EQ(sheet.carts()->rowCount(), 2);
  const QModelIndex first = sheet.carts()->index(0);
  EXPECT_EQ(first.data(ParkedCartsListModel::RowKeyRole), "parked-s-1");
  EXPECT_EQ(first.data(ParkedCartsListModel::RecallKeyRole), "parked-recall-s-1");
  EXPECT_EQ(first.data(ParkedCartsListModel::TitleRole), "Take Away · 2 items");
  EXPECT_EQ(first.data(ParkedCartsListModel::PreviewRole), "Tea · Latte");

  // A delivery cart in take-away mode, and any cart into a full live cart:
  // nothing is claimed.
  run([&sheet] { return sheet.recallCart("s-2"); });
  EXPECT_EQ(notices.back(), (Notice{int(NoticeKind::info), "hold.wrongMode", {"Delivery"}}));
  fill({"Cake"});
  run([&sheet] { return sheet.recallCart("s-1"); });
  EXPECT_EQ(notices.back().key, "hold.cartBusy");
  EXPECT_TRUE(backend.requestsTo("/api/store/parked-carts/s-1/claim").isEmpty());

  // Offline: the cart stays parked and is listed again once online.
  cart.resetAfterOrderCompleted();
  // The live cart was emptied first, so the missing connection is the only thing left to stop this
  // recall.
  backend.stop();
  run([&sheet] { return sheet.recallCart("s-1"); });
  EXPECT_EQ(notices.back().key, "hold.needsInternet");
  EXPECT_FALSE(cart.hasLines());
  // serverCount reads the fake's seed directly and not over HTTP, so it works while the back end
  // is stopped.
  EXPECT_EQ(serverCount(), 2);
  ASSERT_TRUE(backend.start());
  run([&sheet] { return sheet.reload(); });
  EXPECT_EQ(sheet.carts()->rowCount(), 2);

  // A reload changes the list row by row: the recalled cart's row goes,
  // the other keeps its delegate.
  QSignalSpy resets(sheet.carts(), &QAbstractItemModel::modelReset);
  // The spies are made after the list was filled, so they count only what the recall and the
  // following reload do. One removed row and no reset is the expected total.
  QSignalSpy removed(sheet.carts(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy recalled(&sheet, &ParkedCartsSheetCubit::recalled);
  run([&sheet] { return sheet.recallCart("s-1"); });
  EXPECT_EQ(recalled.count(), 1);
  run([&sheet] { return sheet.reload(); });
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(removed.count(), 1);
  ASSERT_EQ(sheet.carts()->rowCount(), 1);
  EXPECT_EQ(sheet.carts()->index(0).data(ParkedCartsListModel::CartIdRole), "s-2");
  // Both lines were made with product id "7", so a recall that merged lines by product would leave
  // 1 here.
  EXPECT_EQ(cart.draft().products.size(), 2u);
  // A recalled cart must not leave a copy in the local list, or it could be sold twice.
  EXPECT_EQ(localCount(), 0);
  EXPECT_FALSE(sheet.busy());

  // Without the till's dialogs nothing is asked, so nothing goes.
  run([&sheet] { return sheet.removeCart("s-2"); });
  EXPECT_EQ(serverCount(), 1);

  // Delete asks first; a back-end cart offline cannot go.
  vtest::AnsweringDialogs dialogs;
  sheet.setDialogs(&dialogs);
  run([&sheet] { return sheet.removeCart("s-2"); });
  QStringList asked;
  // Joining title, message and button label checks the whole question at once; the message is the
  // cart's preview, here "Water".
  for (const ConfirmRequest& r : dialogs.asked) asked << r.title + "|" + r.message + "|" + r.confirmLabel;
  EXPECT_EQ(asked, QStringList{"Delete this parked cart?|Water|Delete"});
  // The dialog still answers no at this point, so being asked alone deletes nothing.
  EXPECT_EQ(serverCount(), 1);
  dialogs.answer = true;
  backend.stop();
  // The cashier now agrees but the back end is stopped: consent is not enough, and the same call
  // works once it is started again.
  run([&sheet] { return sheet.removeCart("s-2"); });
  EXPECT_EQ(notices.back().key, "hold.needsInternet");
  ASSERT_TRUE(backend.start());
  run([&sheet] { return sheet.removeCart("s-2"); });
  EXPECT_EQ(serverCount(), 0);
  EXPECT_TRUE(sheet.empty());
}

// Taken by another till: gone, and the list is read again.
TEST_F(ParkedViewsTest, ARecallOfATakenCartSaysGone)
{
  putOnServer("s-1", {"Tea"});
  ParkedCartsSheetCubit sheet(store, cart, sell);
  listen(sheet);
  run([&sheet] { return sheet.reload(); });
  // Emptied behind the sheet's back after its reload, so the sheet still lists s-1 and goes on to
  // claim it.
  serverCarts() = Json::array();
  run([&sheet] { return sheet.recallCart("s-1"); });
  EXPECT_EQ(notices.back().key, "hold.gone");
  // No reload is called here; the empty list shows that the failed recall read it again by itself.
  EXPECT_TRUE(sheet.empty());
}

// A cart that cannot go into the live cart after its claim goes back.
TEST_F(ParkedViewsTest, AClaimedCartThatCannotBeAppliedIsPutBack)
{
  putOnServer("s-1", {"Tea"});
  ParkedCartsSheetCubit sheet(store, cart, sell);
  listen(sheet);
  run([&sheet] { return sheet.reload(); });
  // The cart fills while the claim is on its way.
  QObject::connect(&backend, &vtest::FakeBackend::requestReceived, [this](const vtest::FakeRequest& r) {
    // The live cart is empty when the recall starts, so the check made before claiming passes.
    // Filling it on the claim request makes only the later step fail.
    if (r.path.endsWith("/claim")) fill({"Cake"});
  });
  run([&sheet] { return sheet.recallCart("s-1"); });
  EXPECT_EQ(notices.back().key, "hold.cartBusy");
  // The claim took the cart off the server, so a count of 1 means it was put back there, and the
  // local count of 0 that no second copy was kept. The cashier's "Cake" stays untouched.
  EXPECT_EQ(serverCount(), 1);
  EXPECT_EQ(localCount(), 0);
  EXPECT_EQ(cart.draft().products.at(0).name, "Cake");
}

TEST_F(ParkedViewsTest, ALocalCartIsRecalledOffline)
{
  // Stopped before parking, so the cart goes to the local list instead of the server.
  backend.stop();
  fill({"Tea"});
  parkNow();
  ASSERT_EQ(localCount(), 1);
  ParkedCartsSheetCubit sheet(store, cart, sell);
  run([&sheet] { return sheet.reload(); });
  ASSERT_EQ(sheet.carts()->rowCount(), 1);
  // The id is made while parking and is not known to the test, so it is read from the row.
  const QString id = sheet.carts()->index(0).data(ParkedCartsListModel::CartIdRole).toString();
  run([&sheet, id] { return sheet.recallCart(id); });
  EXPECT_TRUE(cart.hasLines());
  EXPECT_EQ(localCount(), 0);
}

TEST_F(ParkedViewsTest, TheChipFollowsTheCountAndReloadsEveryMinute)
{
  // Time moves only through advance(), so the chip's minute passes without a real wait.
  FakeClock clock;
  ParkedCartsChipModel chip(store, nullptr);
  EXPECT_FALSE(chip.shown());
  fill({"Tea"});
  parkNow();
  // start() has not been called yet: the chip follows the store's count by itself, and start()
  // only adds the loading.
  EXPECT_TRUE(chip.shown());
  EXPECT_EQ(chip.text(), "Parked (1)");

  chip.start();
  // The clock has not moved, so this request is the load that start() makes at once.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/parked-carts", 1));
  putOnServer("s-2", {"Water"});
  backend.clearRequests();
  // 59,000 ms must ask nothing; the next 1,000 ms complete the 60,000 ms and bring exactly the
  // reload.
  clock.advance(59'000);
  EXPECT_TRUE(backend.requests().isEmpty());
  clock.advance(1'000);
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/parked-carts", 1));
  // The request having arrived does not mean its answer has been read, so the new count is waited
  // for.
  ASSERT_TRUE(vtest::waitUntil([&] { return chip.count() == 2; }));
}

}  // namespace
