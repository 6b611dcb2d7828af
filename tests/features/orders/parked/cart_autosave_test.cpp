// The autosave slot and the saver that keeps it in step with the live cart.
#include "features/orders/data/cart_autosave.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/orders/domain/cart_autosaver.h"
#include "parked_fixture.h"

using namespace vel;
using namespace parked_test;

namespace {

class CartAutosaveTest : public ParkedFixture {
 protected:
  bool slotHeld() { return prefs.getKeys().contains(CartAutosave::kKey); }
  Json slot() { return Json::parse(prefs.getDataString(CartAutosave::kKey)->toStdString()); }
  void save(const SelectedOrderModel& d, int mode = 1)
  {
    QFuture<bool> f = CartAutosave::save(prefs, std::nullopt, mode, d, 0);
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
  }
};

TEST_F(CartAutosaveTest, SaveTakeAndClear)
{
  SelectedOrderModel d = draftOf({"Tea", "Cake"});
  d.clientOrderId = QStringLiteral("k-1");
  save(d, 2);
  ASSERT_TRUE(slotHeld());
  EXPECT_EQ(slot()["id"], "autosave");
  EXPECT_EQ(slot()["store_id"], "1");
  EXPECT_EQ(slot()["mode"], 2);
  EXPECT_FALSE(slot().contains("label"));
  EXPECT_FALSE(slot()["order"].contains("client_order_id"));

  const auto taken = CartAutosave::take(prefs);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->preview(), "Tea · Cake");
  EXPECT_FALSE(taken->order.clientOrderId);
  EXPECT_FALSE(CartAutosave::take(prefs));
  save(d);
  CartAutosave::clear(prefs);
  EXPECT_FALSE(CartAutosave::take(prefs));

  // An empty cart, or one that continues a server order, empties the slot.
  save(d);
  save(SelectedOrderModel{});
  EXPECT_FALSE(slotHeld());
  save(d);
  SelectedOrderModel server = d;
  server.serverOrderId = QStringLiteral(" srv-4 ");
  save(server);
  EXPECT_FALSE(slotHeld());
}

TEST_F(CartAutosaveTest, ASlotOfAnotherStoreOrUnreadableGivesNoneAndGoes)
{
  save(draftOf({"Tea"}));
  signInStore("2");
  EXPECT_FALSE(CartAutosave::peek(prefs));
  EXPECT_FALSE(slotHeld());
  for (const char* text : {"[1,2]", "garbage", R"({"order":{"products":[]}})"}) {
    SCOPED_TRACE(text);
    prefs.putString(CartAutosave::kKey, QString::fromLatin1(text));
    EXPECT_FALSE(CartAutosave::take(prefs));
    EXPECT_FALSE(slotHeld());
  }
}

// Every change of the cart reaches the slot a second later, a burst of
// changes as one write; quitting writes at once.
TEST_F(CartAutosaveTest, TheOpenCartIsSavedOnEveryChange)
{
  FakeClock clock;
  TestCart cart{http, prefs};
  TestSell sell;
  CartAutosaver saver(prefs, cart, sell);
  CartSeed s;
  s.draft = draftOf({"Tea"});
  cart.setState(s);
  clock.advance(500);
  s.draft.products.push_back(parked_test::line("Cake"));
  cart.setState(s);
  clock.advance(900);
  EXPECT_FALSE(slotHeld());  // still within a second of the last change
  clock.advance(100);
  vtest::drainEvents();
  ASSERT_TRUE(slotHeld());
  EXPECT_EQ(slot()["order"]["products"].size(), 2u);

  s.draft.products.push_back(parked_test::line("Water"));
  cart.setState(s);
  EXPECT_TRUE(saver.isPending());
  QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
  EXPECT_EQ(slot()["order"]["products"].size(), 2u) << "no lifecycle attached yet";
  saver.attachLifecycle();
  QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection);
  EXPECT_FALSE(saver.isPending());
  EXPECT_EQ(slot()["order"]["products"].size(), 3u);

  cart.resetAfterOrderCompleted();
  clock.advance(1000);
  EXPECT_FALSE(slotHeld());
}

// At start the slot comes back into an empty cart and stays until it did.
TEST_F(CartAutosaveTest, TheSlotGoesOnlyAfterARestore)
{
  TestCart cart{http, prefs};
  TestSell sell;
  CartAutosaver saver(prefs, cart, sell);
  SelectedOrderModel d = draftOf({"Tea"});
  d.tableId = QStringLiteral("t-1");
  d.orderType = QStringLiteral("dine_in");
  save(d, 0);

  CartSeed busy;
  busy.draft = draftOf({"Cake"});
  cart.setState(busy);
  EXPECT_FALSE(saver.restoreAtStart());
  EXPECT_TRUE(slotHeld());

  cart.resetAfterOrderCompleted();
  save(d, 0);
  EXPECT_TRUE(saver.restoreAtStart());
  EXPECT_EQ(cart.draft().products.at(0).name, "Tea");
  EXPECT_EQ(cart.draft().orderType, "take_away");
  EXPECT_FALSE(cart.draft().tableId);
  EXPECT_EQ(sell.mode, 1);
  // The slot now holds the cart that is open again.
  ASSERT_TRUE(slotHeld());
  EXPECT_EQ(slot()["mode"], 1);

  cart.resetAfterOrderCompleted();
  save(d, 2);
  EXPECT_TRUE(saver.restoreAtStart());
  EXPECT_EQ(cart.draft().orderType, "delivery");
  EXPECT_EQ(sell.mode, 2);
}

}  // namespace
