// The live cart holder: lines, undo, server lines, notes, customer, delivery,
// table, loading and resets, with a recording CartPorts and a FakeClock.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <map>

#include "core/async/async_notifier.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/domain/table_order_cart_mapper.h"
#include "test_support.h"

using vel::Decimal;
using vel::OrderDetailsCubit;
using vel::OrderDetailsKind;
using vel::SelectOrderProductModel;
using CartJson = nlohmann::ordered_json;

namespace {

// One reported removal of a line the kitchen may already have. Both ids are optional, since a line
// can lack an item id and a cart can lack a server order.
struct CartTestRisk {
  QString name;
  std::optional<QString> serverItemId, orderId;
  QString productId;
  qint64 quantity;
  Decimal amount;
};

// Records what the cart asks; pinned notes answer when the test says.
class CartTestPorts final : public vel::CartPorts {
 public:
  int adds = 0, changes = 0;
  QStringList errors;
  std::vector<CartTestRisk> risks;
  // Pairs of line identity and the quantity to keep, not the quantity to remove: {id, 2} on a line
  // of 3 asks to void one unit.
  std::vector<std::pair<quint64, qint64>> reductions;
  std::vector<std::tuple<QString, QString, QString>> tables;
  QStringList remembered, noteRequests;
  // Presence of the key means the note was answered; a stored nullopt is a real answer of "no
  // note".
  std::map<QString, std::optional<QString>> notes;
  vel::AsyncNotifier notesReady;

  void playCartAdd() override { ++adds; }
  void showError(const QString& text) override { errors << text; }
  void itemRemovedAfterPrint(const QString& itemName, const std::optional<QString>& serverItemId,
                             const std::optional<QString>& orderId, const QString& productId, qint64 quantity,
                             const Decimal& amount) override
  {
    risks.push_back({itemName, serverItemId, orderId, productId, quantity, amount});
  }
  void cartChanged() override { ++changes; }
  void noteTable(const QString& id, const QString& ar, const QString& en) override { tables.emplace_back(id, ar, en); }
  // A customer without an id is recorded as an empty string, so the list still counts that attach.
  void rememberCustomer(const vel::Customer& c) override { remembered << c.id.value_or(QString()); }
  void reduceServerLine(quint64 identity, qint64 keep) override { reductions.emplace_back(identity, keep); }
  QCoro::Task<std::optional<QString>> pinnedNote(QString customerId) override
  {
    // Recorded before any wait, so TearDown can find and answer requests that are still suspended.
    noteRequests << customerId;
    while (!notes.count(customerId)) co_await qCoro(&notesReady, &vel::AsyncNotifier::fired);
    // The signal carries no id, so it wakes every waiting request, and the loop above sends those
    // without an answer back to waiting. Answering B therefore leaves a request for A pending.
    co_return std::optional<QString>(notes[customerId]);
  }
  void answerNote(const QString& id, std::optional<QString> note)
  {
    // The answer must be stored before the signal, because a woken request looks it up in the map.
    notes[id] = std::move(note);
    emit notesReady.fired();
  }
};

// A local line named "P" plus its id, with a price that matches its quantity: unit "2.5" and
// quantity 6 give 15. An unreadable unit is priced as zero here but stays unreadable in
// initialPrice, which the refusal test relies on.
SelectOrderProductModel cartTestLine(const char* id, const char* unit = "10", qint64 qty = 1)
{
  SelectOrderProductModel l;
  l.productId = QString::fromLatin1(id);
  l.name = QStringLiteral("P") + l.productId;
  l.initialPrice = QString::fromLatin1(unit);
  l.quantity = qty;
  const auto u = Decimal::parse(l.initialPrice);
  l.price = OrderDetailsCubit::priceText((u ? *u : Decimal()) * Decimal(qty));
  return l;
}

// A line already sent to the server, with a note and course that later checks expect to survive
// edits. A null itemId leaves serverItemId unset, which makes the line impossible to void.
SelectOrderProductModel cartTestServerLine(const char* id, const char* itemId, qint64 qty)
{
  SelectOrderProductModel l = cartTestLine(id, "10", qty);
  l.isServerLine = true;
  if (itemId) l.serverItemId = QString::fromLatin1(itemId);
  l.note = QStringLiteral("kitchen note");
  l.course = 2;
  return l;
}

// Holds a cart wired to recording ports, a fake clock and offers that never answer with data.
// Member order matters: the clock, ports and repositories are declared before the cart, so they
// are built first and destroyed after it.
class OrderDetailsCubitTest : public ::testing::Test {
 protected:
  // Offers get no reply: the cart keeps its local totals.
  struct NoOffers final : vel::OffersRepo {
    QCoro::Task<vel::OfferEvaluateOutcome> evaluate(CartJson) override { co_return vel::OfferEvaluateOutcome{}; }
    QCoro::Task<vel::VoucherLookupOutcome> lookupVoucher(QString) override { co_return vel::VoucherLookupOutcome{}; }
  };

  void SetUp() override
  {
    // The ports go in before any test body runs, so the first add is already recorded.
    cart.setPorts(ports);
    // The offers evaluation a change schedules has tests of its own.
    QObject::connect(&cart, &vel::CubitBase::stateChanged, [this] {
      // Offer updates are left out so that the tests can compare exact lists of emissions.
      if (cart.state().kind != OrderDetailsKind::OffersUpdatedState) kinds.push_back(cart.state().kind);
    });
  }
  void TearDown() override
  {
    // Loads still waiting end, so no coroutine outlives the test.
    for (const QString& id : ports->noteRequests)
      if (!ports->notes.count(id)) ports->answerNote(id, std::nullopt);
    // Lets the woken coroutines run to their end while the cart and ports still exist.
    vtest::drainEvents();
  }

  // Puts lines straight into the draft, as a loaded cart has them.
  void put(std::vector<SelectOrderProductModel> lines, std::optional<QString> serverOrderId = std::nullopt)
  {
    // Writes to the draft directly, so nothing is emitted or repriced. The cart takes over the
    // given objects, and clearing kinds leaves only the emissions of the action under test.
    cart.cart().products = std::move(lines);
    cart.cart().serverOrderId = std::move(serverOrderId);
    kinds.clear();
  }
  const SelectOrderProductModel& at(int i) const { return cart.cart().products.at(std::size_t(i)); }
  Decimal subtotal() const { return cart.invoice().subtotal; }
  // Adds up the line prices independently, as a check on the subtotal the invoice holds.
  Decimal lineSum() const
  {
    Decimal s;
    for (const auto& l : cart.cart().products) s += Decimal::parse(l.price).value_or(Decimal());
    return s;
  }

  vel::FakeClock clock;
  NoOffers offers;
  std::shared_ptr<CartTestPorts> ports = std::make_shared<CartTestPorts>();
  // The repositories' helper, never started: these tests reach no back end.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::CartRepoSet repos{http, prefs};
  OrderDetailsCubit cart{repos.reposWith(offers)};
  // Emissions in order since the last clear. Tests compare the whole list, so an extra or missing
  // emission fails them.
  std::vector<OrderDetailsKind> kinds;
};

TEST_F(OrderDetailsCubitTest, AddingMergesEqualLinesAndKeepsTheFirstLinesFields)
{
  cart.selectOrder(cartTestLine("1"));
  SelectOrderProductModel again = cartTestLine("1", "10", 3);
  again.name = QStringLiteral("other name");
  // Merges into the first line in spite of the different name: 1 + 3 gives quantity 4 and price
  // 40.0, and the name stays "P1".
  cart.selectOrder(again);
  ASSERT_EQ(cart.lineCount(), 1);
  EXPECT_EQ(at(0).quantity, 4);
  EXPECT_EQ(at(0).name, "P1");
  EXPECT_EQ(at(0).price, "40.0");
  cart.selectOrder(cartTestLine("1", "10", 0));  // quantity 0 counts as one more
  EXPECT_EQ(at(0).quantity, 5);
  EXPECT_EQ(subtotal(), Decimal(50));

  // The caller's object is never the cart's.
  SelectOrderProductModel given = cartTestLine("2");
  cart.selectOrder(given);
  // The cart stores a copy with an identity of its own, so editing the passed object later cannot
  // change the cart.
  EXPECT_NE(at(1).identity(), given.identity());

  // Lines that never equal another: other note, weighed.
  SelectOrderProductModel noted = cartTestLine("2");
  noted.note = QStringLiteral(" no ice ");
  cart.selectOrder(noted);
  SelectOrderProductModel weighed = cartTestLine("3");
  weighed.weight = Decimal::parse("0.5");
  weighed.price = QStringLiteral("5.0");
  cart.selectOrder(weighed);
  // The same weighed line twice gives two lines, because each weighing stands alone.
  cart.selectOrder(weighed);
  EXPECT_EQ(cart.lineCount(), 5);
  // Seven selectOrder calls mean seven sounds, though only five lines result; merging still counts
  // as an add.
  EXPECT_EQ(ports->adds, 7);
  EXPECT_EQ(subtotal(), lineSum());
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>(7, OrderDetailsKind::SelectOrderSuccessfuly));
}

TEST_F(OrderDetailsCubitTest, AScannedQuantityIsOneAdd)
{
  // Six units arrive in one call, so there is one line, one sound and one emission rather than
  // six: 6 × 2.5 = 15.
  cart.selectOrder(cartTestLine("1", "2.5", 6));
  ASSERT_EQ(cart.lineCount(), 1);
  EXPECT_EQ(at(0).quantity, 6);
  EXPECT_EQ(subtotal(), Decimal(15));
  EXPECT_EQ(ports->adds, 1);
  EXPECT_EQ(kinds.size(), 1u);
}

TEST_F(OrderDetailsCubitTest, EachAddCarriesItsOwnBatch)
{
  SelectOrderProductModel b1 = cartTestLine("1");
  b1.productBatchId = QStringLiteral("B1");
  SelectOrderProductModel b2 = cartTestLine("1");
  b2.productBatchId = QStringLiteral("B2");
  cart.selectOrder(b1);
  cart.selectOrder(b2);
  cart.selectOrder(cartTestLine("1"));  // no batch: none from the scan before
  // Goes back to the first line, past two lines with other batches, so a match is searched in the
  // whole cart and not just at its end.
  cart.selectOrder(b1);
  ASSERT_EQ(cart.lineCount(), 3);
  EXPECT_EQ(at(0).productBatchId, "B1");
  EXPECT_EQ(at(0).quantity, 2);
  EXPECT_EQ(at(1).productBatchId, "B2");
  EXPECT_FALSE(at(2).productBatchId);
}

TEST_F(OrderDetailsCubitTest, AnUnreadablePriceIsRefusedNotSoldAtZero)
{
  vel::I18n::instance().setCurrentLanguage("en");
  // Text, an empty string, a negative number and a malformed number are all refused the same way:
  // one error each, with no line, sound or emission.
  for (const char* unit : {"abc", "", "-1", "1.2.3"}) {
    SCOPED_TRACE(unit);
    cart.selectOrder(cartTestLine("1", unit));
  }
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_EQ(ports->adds, 0);
  EXPECT_TRUE(kinds.empty());
  ASSERT_EQ(ports->errors.size(), 4);
  EXPECT_EQ(ports->errors[0], "The price of P1 could not be read, so it was not added.");
  // The error text follows the current language at the time of the call.
  vel::I18n::instance().setCurrentLanguage("ar");
  cart.selectOrder(cartTestLine("1", "x"));
  EXPECT_TRUE(ports->errors.back().contains(QStringLiteral("سعر")));
}

TEST_F(OrderDetailsCubitTest, QuantitiesRepriceAndKeepTheSubtotal)
{
  SelectOrderProductModel weighed = cartTestLine("1");
  // Only the weight is set here, so the line still carries the unweighed price 10.0 until
  // plusCount reprices it.
  weighed.weight = Decimal::parse("0.5");
  put({weighed, cartTestLine("2", "7.5")});
  cart.plusCount(0);
  EXPECT_EQ(at(0).price, "10.0");  // 10 × 2 × 0.5
  cart.plusCount(1);
  EXPECT_EQ(at(1).price, "15.0");
  cart.minesCount(1);
  EXPECT_EQ(at(1).price, "7.5");
  // 10.0 for the weighed line plus 7.5 for the other one.
  EXPECT_EQ(subtotal(), Decimal::parse("17.5"));
  // Below the range, one past the end of two lines, and far outside. Each call must do nothing and
  // emit nothing, as the list of three kinds after the loop shows.
  for (int bad : {-1, 2, 99}) {
    cart.plusCount(bad);
    cart.minesCount(bad);
    cart.removeOrder(bad);
    cart.updateLine(bad, "x", 3);
    cart.replaceLine(bad, cartTestLine("9"));
    cart.setCourse(bad, 2);
  }
  EXPECT_EQ(kinds, (std::vector<OrderDetailsKind>{OrderDetailsKind::AddCount, OrderDetailsKind::AddCount,
                                                 OrderDetailsKind::MinesCount}));
  cart.removeOrder(0);
  cart.removeOrder(0);
  // After both lines are gone the subtotal is exactly zero, with no remainder from the weighed
  // line.
  EXPECT_EQ(subtotal(), Decimal());
}

TEST_F(OrderDetailsCubitTest, TheUndoSlotHoldsTheLastRemovalForFiveSeconds)
{
  put({cartTestLine("1"), cartTestLine("2"), cartTestLine("3")});
  const quint64 second = at(1).identity();
  // Going below one unit is a removal, so it fills the undo slot just as removeOrder does.
  cart.minesCount(1);  // quantity 1: removed
  ASSERT_EQ(cart.lineCount(), 2);
  EXPECT_TRUE(cart.hasUndo());
  // One millisecond before the limit the undo still works; at 5000 the slot is already empty.
  clock.advance(4999);
  cart.undoRemove();
  ASSERT_EQ(cart.lineCount(), 3);
  EXPECT_EQ(at(1).identity(), second);  // the very line, at its place
  EXPECT_FALSE(cart.hasUndo());

  // Expired: the slot empties with its own emission; a late undo only says so.
  cart.removeOrder(1);
  kinds.clear();
  clock.advance(5000);
  EXPECT_FALSE(cart.hasUndo());
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>{OrderDetailsKind::RemoveOrder});
  cart.undoRemove();
  EXPECT_EQ(cart.lineCount(), 2);
  // The late undo adds one emission to that of the expiry but brings no line back.
  EXPECT_EQ(kinds.size(), 2u);

  // Fewer lines now: back at the end. An equal line added meanwhile grows.
  SelectOrderProductModel noted = cartTestLine("1");
  noted.note = QStringLiteral("x");
  put({cartTestLine("1"), noted, cartTestLine("3")});
  cart.removeOrder(2);
  cart.updateLine(1, "", 1);  // folds into line 0
  ASSERT_EQ(cart.lineCount(), 1);
  cart.undoRemove();
  ASSERT_EQ(cart.lineCount(), 2);
  // The removed line stood at index 2, but only one line is left, so it returns at index 1.
  EXPECT_EQ(at(1).productId, "3");
  cart.removeOrder(1);
  cart.selectOrder(cartTestLine("3", "10", 2));
  cart.undoRemove();
  ASSERT_EQ(cart.lineCount(), 2);
  // The returning unit joins the two added meanwhile: 1 + 2 = 3 on the same line instead of a
  // duplicate.
  EXPECT_EQ(at(1).quantity, 3);
  // Two units of product 1 and three of product 3, at 10 each.
  EXPECT_EQ(subtotal(), Decimal(50));
}

TEST_F(OrderDetailsCubitTest, CloseCancelsThePendingUndo)
{
  put({cartTestLine("1")});
  cart.removeOrder(0);
  kinds.clear();
  cart.close();
  clock.advance(6000);
  EXPECT_TRUE(kinds.empty());
  // Closing must stop the timer itself, not just silence its emission, so that nothing fires into
  // a closed cart.
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(OrderDetailsCubitTest, ServerLinesTheServerCannotVoidLeaveWithARiskEvent)
{
  // No server order id: the lines leave locally, each unit reported.
  put({cartTestServerLine("1", "501", 3), cartTestLine("2")});
  // One unit fewer on a line of 3 leaves 2 and reports a single unit worth 10, not the whole line.
  cart.minesCount(0);
  EXPECT_EQ(at(0).quantity, 2);
  ASSERT_EQ(ports->risks.size(), 1u);
  EXPECT_EQ(ports->risks[0].quantity, 1);
  EXPECT_EQ(ports->risks[0].amount, Decimal(10));
  EXPECT_EQ(ports->risks[0].serverItemId, "501");

  // Lowers the quantity from 2 to 1 and reports that unit. The new note is ignored, because a
  // server line keeps the note it was sent with.
  cart.updateLine(0, "new note", 1);
  EXPECT_EQ(ports->risks.back().quantity, 1);
  EXPECT_EQ(at(0).note, "kitchen note");
  cart.plusCount(0);  // a new local line, the server line untouched
  ASSERT_EQ(cart.lineCount(), 3);
  // The extra unit went to a line of its own, so the server line still shows what the server
  // knows.
  EXPECT_EQ(at(0).quantity, 1);

  cart.removeOrder(1);  // a local line: undo pending
  ASSERT_TRUE(cart.hasUndo());
  cart.removeOrder(0);  // the server line: its whole quantity, no undo
  EXPECT_EQ(ports->risks.back().quantity, 1);
  EXPECT_EQ(ports->risks.size(), 3u);
  // Removing a server line also clears the older undo of the local line, so nothing can be brought
  // back after it.
  EXPECT_FALSE(cart.hasUndo());
  // Without a server order id there is nothing to send a void to, so no reduction is requested.
  EXPECT_TRUE(ports->reductions.empty());

  // A server line without item id in a server order cannot be voided either.
  put({cartTestServerLine("3", nullptr, 2)}, QStringLiteral("ord-1"));
  cart.removeOrder(0);
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_EQ(ports->risks.back().quantity, 2);
  // The report carries the order id even though the item id is missing.
  EXPECT_EQ(ports->risks.back().orderId, "ord-1");
}

TEST_F(OrderDetailsCubitTest, ServerLinesTheServerCanVoidAreAskedForNotChanged)
{
  put({cartTestServerLine("1", "501", 3)}, QStringLiteral("ord-1"));
  const quint64 id = at(0).identity();
  cart.minesCount(0);
  cart.updateLine(0, "x", 1);
  cart.updateLine(0, "x", 0);
  cart.removeOrder(0);
  cart.addNote(0);
  cart.setCourse(0, 5);
  cart.replaceLine(0, cartTestLine("9"));
  // Four requests: minesCount keeps 2 of 3, updateLine keeps 1, quantity 0 is raised to 1, and
  // removeOrder keeps 0. Note, course and replacement ask for nothing.
  EXPECT_EQ(ports->reductions, (std::vector<std::pair<quint64, qint64>>{{id, 2}, {id, 1}, {id, 1}, {id, 0}}));
  // The cart waits for the server: until dropServerLine is called, the line keeps its quantity and
  // no listener hears of a change.
  EXPECT_TRUE(kinds.empty());
  EXPECT_TRUE(ports->risks.empty());
  EXPECT_EQ(at(0).quantity, 3);
  EXPECT_EQ(at(0).note, "kitchen note");
  EXPECT_EQ(at(0).course, 2);

  // More units are a new local line, which further adds grow.
  cart.plusCount(0);
  // Asking for 5 on a server line of 3 means 2 more units. They join the local unit from
  // plusCount, which makes 3.
  cart.updateLine(0, "x", 5);
  ASSERT_EQ(cart.lineCount(), 2);
  EXPECT_EQ(at(0).quantity, 3);
  EXPECT_FALSE(at(1).isServerLine);
  // The new line copies neither the server item id nor the course, so it counts as not yet sent.
  EXPECT_FALSE(at(1).serverItemId);
  EXPECT_FALSE(at(1).course);
  EXPECT_EQ(at(1).quantity, 3);
  // Three server units and three local ones at 10 each.
  EXPECT_EQ(subtotal(), Decimal(60));

  // The void's success drops it: no undo, no risk event.
  cart.removeOrder(1);
  ASSERT_TRUE(cart.hasUndo());
  kinds.clear();
  // An unknown item id changes nothing and emits nothing, so a reply for a line that is gone does
  // no harm.
  cart.dropServerLine(QStringLiteral("999"));
  EXPECT_TRUE(kinds.empty());
  cart.dropServerLine(QStringLiteral("501"));
  EXPECT_EQ(cart.lineCount(), 0);
  // The drop also discards the undo of the local line that was still pending.
  EXPECT_FALSE(cart.hasUndo());
  EXPECT_TRUE(ports->risks.empty());
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>{OrderDetailsKind::RemoveOrder});
  EXPECT_EQ(subtotal(), Decimal());
}

TEST_F(OrderDetailsCubitTest, EditsClampFoldAndReplace)
{
  SelectOrderProductModel noted = cartTestLine("1");
  noted.note = QStringLiteral("hot");
  put({noted, cartTestLine("1"), cartTestLine("2")});
  // Quantity 0 is raised to 1 here; an edit never removes a line, unlike minesCount.
  cart.updateLine(2, "", 0);
  EXPECT_EQ(at(2).quantity, 1);
  // Line 1 takes the note of the earlier line 0: they fold.
  cart.updateLine(1, " hot ", 2);
  ASSERT_EQ(cart.lineCount(), 2);
  EXPECT_EQ(at(0).quantity, 3);
  EXPECT_EQ(at(0).price, "30.0");
  // An equal line further down stays apart.
  cart.selectOrder(cartTestLine("3"));
  cart.setItemNoteField(QStringLiteral("hot"));
  put({cartTestLine("1"), noted});
  cart.setItemNoteField(QStringLiteral("  hot "));
  cart.addNote(0);
  EXPECT_EQ(cart.lineCount(), 2);
  EXPECT_EQ(cart.itemNoteField(), "");
  // A bad index still empties the field and emits nothing.
  cart.setItemNoteField(QStringLiteral("x"));
  kinds.clear();
  cart.addNote(7);
  EXPECT_EQ(cart.itemNoteField(), "");
  EXPECT_TRUE(kinds.empty());

  SelectOrderProductModel coursed = cartTestLine("5");
  coursed.course = 4;
  put({coursed});
  SelectOrderProductModel edited = cartTestLine("5", "12", 2);
  // The edited line has no course, so the old course 4 is kept, while unit price and quantity are
  // replaced: 12 × 2 = 24.
  cart.replaceLine(0, edited);
  EXPECT_EQ(at(0).course, 4);
  EXPECT_EQ(at(0).price, "24.0");
  EXPECT_EQ(subtotal(), Decimal(24));
}

TEST_F(OrderDetailsCubitTest, CoursesOutsideOneToNineClear)
{
  put({cartTestLine("1")});
  // Both ends of the range and the first value outside each end: 1 and 9 are stored, while 0, 10
  // and no value all leave the course empty.
  const struct { std::optional<int> course; std::optional<qint64> stored; } cases[] = {
      {3, 3}, {10, std::nullopt}, {9, 9}, {0, std::nullopt}, {1, 1}, {std::nullopt, std::nullopt}};
  for (const auto& c : cases) {
    cart.setCourse(0, c.course);
    EXPECT_EQ(at(0).course, c.stored);
  }
  // Clearing emits as well, so six calls give six emissions whatever is stored.
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>(6, OrderDetailsKind::SelectOrder));
}

TEST_F(OrderDetailsCubitTest, EveryEmissionReachesListenersAndTheHook)
{
  QSignalSpy spy(&cart, &vel::CubitBase::stateChanged);
  cart.setOrderNoteField(QStringLiteral("  window seat "));
  cart.addNoteToOrder();
  // Repeats the same note on purpose: the field keeps its text after the first call, and an
  // unchanged note still emits.
  cart.addNoteToOrder();
  EXPECT_EQ(spy.count(), 2);
  // The cartChanged port is called once for each state change, in step with the signal.
  EXPECT_EQ(ports->changes, 2);
  EXPECT_EQ(cart.cart().notes, "window seat");
  cart.setOrderNoteField(QStringLiteral("   "));
  cart.addNoteToOrder();
  // A blank field clears the note through addNoteToOrder, whereas flushKitchenNotesForSubmit keeps
  // it.
  EXPECT_FALSE(cart.cart().notes);
}

TEST_F(OrderDetailsCubitTest, ReadPropertiesNotifyOnlyWhenTheyChange)
{
  QSignalSpy lines(&cart, &OrderDetailsCubit::lineCountChanged);
  QSignalSpy items(&cart, &OrderDetailsCubit::itemCountChanged);
  QSignalSpy total(&cart, &OrderDetailsCubit::subtotalTextChanged);
  QSignalSpy undo(&cart, &OrderDetailsCubit::hasUndoChanged);
  cart.selectOrder(cartTestLine("1"));
  cart.plusCount(0);
  // Two changes, but only the first alters the number of lines: plusCount raises the units from 1
  // to 2 and leaves the line count at 1.
  EXPECT_EQ(lines.count(), 1);
  EXPECT_EQ(items.count(), 2);
  EXPECT_EQ(total.count(), 2);
  EXPECT_EQ(cart.itemCount(), 2);
  cart.removeOrder(0);
  EXPECT_EQ(undo.count(), 1);
  EXPECT_TRUE(cart.hasUndo());
}

TEST_F(OrderDetailsCubitTest, TheLatestCustomersPinnedNoteWins)
{
  vel::Customer a, b, nameless;
  a.id = QStringLiteral("A");
  a.nameAr = QStringLiteral(" سارة ");
  b.id = QStringLiteral("B");
  b.name = QStringLiteral("Bob");
  cart.attachCustomer(a);
  // The Arabic name is taken and trimmed; customer B has none, so the plain name remains for it.
  EXPECT_EQ(cart.cart().customerName, QStringLiteral("سارة"));
  EXPECT_EQ(cart.cart().customerId, "A");
  // A's request is still waiting at this point, which sets up the race: B is answered first and A
  // afterwards.
  cart.attachCustomer(b);
  ports->answerNote("B", QStringLiteral("  regular  "));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart.pinnedNote().has_value(); }));
  EXPECT_EQ(cart.pinnedNote(), "regular");
  ports->answerNote("A", QStringLiteral("stale"));
  // A's late reply gets its chance to run here; without this the next check could pass before the
  // reply arrives.
  vtest::drainEvents();
  EXPECT_EQ(cart.pinnedNote(), "regular");

  // Attaching A again while an old reply for it is pending: only the newer
  // load answers (a reply for a removed customer is dropped too).
  ports->notes.clear();
  cart.attachCustomer(a);
  cart.removeAttachedCustomer();
  ports->answerNote("A", QStringLiteral("late"));
  vtest::drainEvents();
  EXPECT_FALSE(cart.pinnedNote());
  EXPECT_FALSE(cart.cart().customerId);
  EXPECT_FALSE(cart.cart().customerName);

  // Spaces only is no note; no id asks for none.
  ports->notes.clear();
  // Answered before the attach, so the request finds its note at once and does not suspend.
  ports->answerNote("B", QStringLiteral("   "));
  cart.attachCustomer(b);
  vtest::drainEvents();
  EXPECT_FALSE(cart.pinnedNote());
  const int asked = int(ports->noteRequests.size());
  cart.attachCustomer(nameless);
  EXPECT_EQ(ports->noteRequests.size(), asked);
  EXPECT_FALSE(cart.cart().customerName);
  // Every attach is remembered, repeats and the nameless customer included: A, B, A, B and the one
  // without an id.
  EXPECT_EQ(ports->remembered.size(), 5);
}

TEST_F(OrderDetailsCubitTest, DeliveryDropoffAndDetails)
{
  // The limits themselves are valid, 90 and 180 on either side, and just beyond them is not. A
  // blank address fails even with good coordinates.
  const struct { const char* address; double lat, lng; bool valid; } cases[] = {
      {"Main st", 90, -180, true}, {"Main st", 90.0001, 0, false}, {"   ", 10, 10, false},
      {"Main st", -90, 180, true}, {"Main st", 0, 180.5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    cart.setDeliveryDropoff(QString::fromUtf8(c.address), c.lat, c.lng);
    EXPECT_EQ(cart.hasValidDeliveryDropoff(), c.valid);
  }
  // The fee comes twice: the text "12.50" is kept as written in the draft, and the parsed amount
  // goes to the invoice. Texts are trimmed, and a blank note is stored as none.
  cart.setDeliveryDetails(QStringLiteral(" Ali "), QStringLiteral("12.50"), std::nullopt, QStringLiteral("  "),
                          QStringLiteral(" +966 55 "), *Decimal::parse("12.5"));
  EXPECT_EQ(cart.cart().deliveryContactName, "Ali");
  EXPECT_EQ(cart.cart().deliveryPhone, "+966 55");
  EXPECT_FALSE(cart.cart().deliveryNotes);
  EXPECT_EQ(cart.cart().deliveryFee, "12.50");
  EXPECT_EQ(cart.invoice().deliveryFee, Decimal::parse("12.5"));
  EXPECT_FALSE(cart.isCodDelivery());  // not a delivery order
  // Set directly on the draft, so the result depends only on the order type and the missing cash
  // flag.
  cart.cart().orderType = QStringLiteral("delivery");
  EXPECT_TRUE(cart.isCodDelivery());  // absent counts as cash on delivery
  // A fee of "0" is stored as no fee, and an explicit false turns cash on delivery off.
  cart.setDeliveryDetails(std::nullopt, QStringLiteral("0"), false, std::nullopt, std::nullopt, Decimal());
  EXPECT_FALSE(cart.cart().deliveryFee);
  EXPECT_EQ(cart.invoice().deliveryFee, Decimal());
  EXPECT_FALSE(cart.isCodDelivery());
  kinds.clear();
  // Passing false clears the drop-off and the cash flag silently; the default call further down
  // emits.
  cart.clearDeliveryDropoff(false);
  EXPECT_TRUE(kinds.empty());
  EXPECT_FALSE(cart.cart().deliveryAddress);
  EXPECT_FALSE(cart.cart().isCod);
  cart.clearDeliveryDropoff();
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>{OrderDetailsKind::DeliveryDropoffUpdated});
}

TEST_F(OrderDetailsCubitTest, TableAndSeats)
{
  vel::CartTable t;
  t.id = QStringLiteral("t-4");
  t.name = QStringLiteral("Four");
  t.nameAr = QStringLiteral("أربعة");
  cart.setTableDetails(t);
  cart.selectNumUser(QStringLiteral("3"));
  // The Arabic name wins as the label, while the port is given the id and both names.
  EXPECT_EQ(cart.tableLabelText(), QStringLiteral("أربعة"));
  EXPECT_EQ(cart.seatsText(), "3");
  ASSERT_EQ(ports->tables.size(), 1u);
  EXPECT_EQ(ports->tables[0], std::make_tuple(QString("t-4"), QStringLiteral("أربعة"), QString("Four")));
  EXPECT_EQ(kinds, (std::vector<OrderDetailsKind>{OrderDetailsKind::SetTableDetails,
                                                 OrderDetailsKind::SelectNumUserState}));
}

// Builds a server order with one live item (2 × 5) and one canceled item that must not become a
// line. The note is raw JSON so that a test can also pass null.
vel::Orders cartTestOrder(CartJson notes)
{
  CartJson items = CartJson::array();
  items.push_back({{"id", 11}, {"product_id", "1"}, {"quantity", 2}, {"price", "5"}});
  items.push_back({{"id", 12}, {"product_id", "2"}, {"quantity", 1}, {"price", "3"}, {"item_status", "canceled"}});
  return vel::Orders::fromJson({{"id", "ord-9"}, {"status", "accepted"}, {"notes", notes}, {"items", items}});
}

TEST_F(OrderDetailsCubitTest, LoadingATableOrder)
{
  vel::CartTable t;
  t.id = QStringLiteral("t-1");
  t.name = QStringLiteral("One");
  SelectOrderProductModel local = cartTestLine("1");
  local.price = QStringLiteral("10.0");
  cart.setOrderNoteField(QStringLiteral("typed"));
  put({local, cartTestLine("7"), cartTestLine("7")});
  // Without the merge flag the server order replaces the cart: three local lines go and one server
  // line stays.
  cart.hydrateTableOrder(cartTestOrder(nullptr), t);
  ASSERT_EQ(cart.lineCount(), 1);
  EXPECT_TRUE(at(0).isServerLine);
  EXPECT_EQ(at(0).serverItemId, "11");
  EXPECT_EQ(cart.cart().orderType, "table");
  EXPECT_EQ(cart.cart().tableId, "t-1");
  EXPECT_EQ(cart.cart().serverOrderId, "ord-9");
  EXPECT_EQ(cart.cart().status, "accepted");
  EXPECT_FALSE(cart.cart().notes);
  // An order without a note leaves text that is being typed alone; the order loaded next has a
  // note and overwrites the field.
  EXPECT_EQ(cart.orderNoteField(), "typed");
  EXPECT_EQ(subtotal(), Decimal(10));

  // Merging keeps the local lines after the server lines; equal local lines
  // fold into each other, never into a server line.
  put({local, cartTestLine("7"), cartTestLine("7")});
  cart.hydrateTableOrder(cartTestOrder("window"), t, true);
  // One server line, the local line for the same product, and the two lines of product 7 folded
  // into one.
  ASSERT_EQ(cart.lineCount(), 3);
  EXPECT_TRUE(at(0).isServerLine);
  EXPECT_EQ(at(1).productId, "1");
  EXPECT_FALSE(at(1).isServerLine);
  EXPECT_EQ(at(2).quantity, 2);
  EXPECT_EQ(cart.orderNoteField(), "window");
  EXPECT_EQ(cart.cart().notes, "window");

  cart.dropServerOrderLines();
  EXPECT_EQ(cart.lineCount(), 2);
  EXPECT_FALSE(cart.cart().serverOrderId);
  // The local lines remain: 10 for product 1 and 20 for the two units of product 7.
  EXPECT_EQ(subtotal(), Decimal(30));

  // No order means a newly opened table: the cart is emptied and its status starts as "placed".
  cart.hydrateTableOrder(std::nullopt, t);
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_EQ(cart.cart().status, "placed");
  cart.clearTableOrderContext();
  EXPECT_EQ(cart.cart().orderType, "take_away");
  EXPECT_FALSE(cart.cart().tableId);
  cart.cart().orderType = QStringLiteral("delivery");
  // Only a table order falls back to take_away; a delivery order keeps its type.
  cart.clearTableOrderContext();
  EXPECT_EQ(cart.cart().orderType, "delivery");
}

TEST_F(OrderDetailsCubitTest, RestoringAParkedCart)
{
  vel::SelectedOrderModel parked;
  parked.products = {cartTestLine("1", "4", 2)};
  parked.orderType = QStringLiteral("delivery");
  parked.serverOrderId = QStringLiteral("srv");
  parked.clientOrderId = QStringLiteral("cli");
  parked.notes = QStringLiteral("note");
  parked.badger = QStringLiteral("12");
  parked.deliveryPhone = QStringLiteral("0555");
  parked.deliveryFee = QStringLiteral("7.25");
  parked.deliveryAddress = QStringLiteral("no coordinates");
  parked.couponCode = QStringLiteral("SAVE");
  vel::Customer sara;
  sara.id = QStringLiteral("77");
  sara.name = QStringLiteral("Sara");

  put({cartTestLine("9")});
  // A cart with lines is never overwritten. The call returns false and leaves the existing line in
  // place.
  EXPECT_FALSE(cart.restoreParkedCart(parked, sara, 3));
  EXPECT_EQ(cart.lineCount(), 1);
  put({});
  // A parked cart without lines is refused too, even though the current cart is empty.
  EXPECT_FALSE(cart.restoreParkedCart(vel::SelectedOrderModel(), sara, 3));
  EXPECT_TRUE(kinds.empty());

  ASSERT_TRUE(cart.restoreParkedCart(parked, sara, 3));
  // The lines are copied under new identities, so the parked object and the live cart do not share
  // a line.
  EXPECT_NE(at(0).identity(), parked.products[0].identity());
  // Both order ids are dropped, so the restored cart is not tied to the earlier order.
  EXPECT_FALSE(cart.cart().serverOrderId);
  EXPECT_FALSE(cart.cart().clientOrderId);
  EXPECT_FALSE(cart.cart().deliveryAddress);  // no drop-off without coordinates
  EXPECT_EQ(cart.cart().deliveryPhone, "0555");
  // The parked cart has no cash flag, and for this delivery order it comes back as true.
  EXPECT_EQ(cart.cart().isCod, true);
  EXPECT_EQ(cart.invoice().deliveryFee, Decimal::parse("7.25"));
  EXPECT_EQ(cart.couponValue(), 3);
  // The third argument is the coupon's value, which becomes both the coupon value and the invoice
  // discount.
  EXPECT_EQ(cart.invoice().couponDiscount, Decimal(3));
  EXPECT_EQ(cart.orderNoteField(), "note");
  EXPECT_EQ(cart.badgerField(), "12");
  EXPECT_EQ(cart.cart().customerName, "Sara");
  EXPECT_EQ(subtotal(), Decimal(8));
  // Delivery, coupon and customer are announced before the lines, so whoever reacts to the last
  // emission finds the cart complete.
  EXPECT_EQ(kinds, (std::vector<OrderDetailsKind>{OrderDetailsKind::DeliveryDropoffUpdated, OrderDetailsKind::GetDiscount,
                                                 OrderDetailsKind::CustomerAttachedState,
                                                 OrderDetailsKind::SelectOrderSuccessfuly}));
}

TEST_F(OrderDetailsCubitTest, WhatEachResetLeaves)
{
  vel::Customer sara;
  sara.id = QStringLiteral("77");
  sara.name = QStringLiteral("Sara");
  // Sets up every kind of state a reset could touch, so that each block can show what goes and
  // what stays. One line and one pending undo are left at the end.
  const auto fill = [&] {
    put({cartTestLine("1"), cartTestLine("2")});
    cart.cart().notes = QStringLiteral("n");
    cart.cart().serverOrderId = QStringLiteral("srv");
    cart.attachCustomer(sara);
    ports->answerNote("77", QStringLiteral("vip"));
    cart.applyCoupon(QStringLiteral("C"), 2);
    cart.selectNumUser(QStringLiteral("4"));
    cart.setOrderNoteField(QStringLiteral("field"));
    cart.removeOrder(0);
    // The pinned note arrives asynchronously; letting it land before kinds is cleared keeps its
    // effects out of the lists compared later.
    vtest::drainEvents();
    ASSERT_TRUE(cart.hasUndo());
    kinds.clear();
  };

  fill();
  // Empties the goods: lines, undo and coupon go, while customer, note and seats stay with the
  // order.
  cart.deleteAllOrder();
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_FALSE(cart.hasUndo());
  EXPECT_FALSE(cart.cart().couponCode);
  EXPECT_EQ(cart.couponValue(), 0);
  EXPECT_TRUE(cart.attachedCustomer());
  EXPECT_EQ(cart.cart().notes, "n");
  EXPECT_EQ(cart.seatsText(), "4");
  EXPECT_EQ(cart.invoice().couponDiscount, Decimal());
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>{OrderDetailsKind::RemoveAllOrder});

  fill();
  // Also lets go of customer, notes, seats and the typed field, but keeps the server order id;
  // only resetForSession clears that.
  cart.resetAfterOrderCompleted();
  EXPECT_FALSE(cart.attachedCustomer());
  EXPECT_FALSE(cart.pinnedNote());
  EXPECT_FALSE(cart.cart().customerId);
  EXPECT_FALSE(cart.cart().notes);
  EXPECT_EQ(cart.cart().serverOrderId, "srv");
  EXPECT_EQ(cart.seatsText(), "0");
  EXPECT_EQ(cart.orderNoteField(), "");

  fill();
  // A value other than 0, so the check below shows that the reset sends navigation back to the
  // start.
  cart.navIndex = 3;
  cart.resetForSession();
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_FALSE(cart.cart().serverOrderId);
  EXPECT_FALSE(cart.attachedCustomer());
  EXPECT_FALSE(cart.pinnedNote());
  EXPECT_EQ(cart.couponValue(), 0);
  EXPECT_FALSE(cart.hasUndo());
  EXPECT_EQ(cart.navIndex, 0);
  // However much is cleared, listeners get a single emission.
  EXPECT_EQ(kinds, std::vector<OrderDetailsKind>{OrderDetailsKind::RemoveAllOrder});
  clock.advance(6000);
  EXPECT_EQ(kinds.size(), 1u);  // the dropped undo never fires
}

TEST_F(OrderDetailsCubitTest, FlushingTheKitchenNote)
{
  cart.cart().notes = QStringLiteral("kept");
  cart.setOrderNoteField(QStringLiteral("   "));
  cart.flushKitchenNotesForSubmit();
  // A blank field is taken as nothing typed, so a note already on the cart is not lost at submit.
  EXPECT_EQ(cart.cart().notes, "kept");
  cart.setOrderNoteField(QStringLiteral(" no onions "));
  cart.flushKitchenNotesForSubmit();
  EXPECT_EQ(cart.cart().notes, "no onions");
  // Flushing changes the draft without an emission, for a blank field as well as for a filled one.
  EXPECT_TRUE(kinds.empty());
}

TEST_F(OrderDetailsCubitTest, TheLinesModelRepaintsOnlyTheChangedRow)
{
  vel::CartLinesModel* model = cart.linesModel();
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  cart.selectOrder(cartTestLine("1"));
  cart.selectOrder(cartTestLine("2"));
  cart.selectOrder(cartTestLine("3"));
  ASSERT_EQ(model->rowCount(), 3);
  // Both spies start after the three adds, so they count only what the later edits cause.
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  QSignalSpy reset(model, &QAbstractItemModel::modelReset);
  cart.plusCount(1);
  ASSERT_EQ(changed.count(), 1);
  // The arguments are first index, last index and roles. Equal rows mean that just row 1 is
  // repainted.
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
  EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
  const int qtyRole = model->roleOf("quantity");
  // The role must be named in the list. In Qt an empty list would mean that every role changed.
  EXPECT_TRUE(changed[0][2].value<QList<int>>().contains(qtyRole));
  EXPECT_EQ(model->data(model->index(1), qtyRole).toInt(), 2);
  // The display text has two decimals, unlike the stored price text with one.
  EXPECT_EQ(model->data(model->index(1), model->roleOf("lineTotalText")).toString(), "20.00");
  cart.removeOrder(0);
  cart.undoRemove();
  EXPECT_EQ(model->rowCount(), 3);
  // Removal and undo go through row removal and insertion. A reset would make a view rebuild all
  // its rows.
  EXPECT_EQ(reset.count(), 0);
}

TEST(TableOrderCartMapper, ServerItemsBecomeServerLines)
{
  CartJson items = CartJson::array();
  // The stated total of 9 is used although 2 × 5 is 10, so a price reduced by the server is kept.
  // The product id comes from the nested product.
  items.push_back({{"id", 1}, {"quantity", 2}, {"price", "5"}, {"total_price", "9"},
                   {"product", {{"id", "p1"}, {"name_ar", "شاي"}, {"name_en", "Tea"}}}});
  items.push_back({{"id", 2}, {"item_status", "rejected"}, {"product_id", "p2"}});
  // The item id "x" is not a number, so the line gets no serverItemId. Quantity defaults to 1, the
  // unit price comes from the product, and the name is trimmed.
  items.push_back({{"id", "x"}, {"product_id", "p3"}, {"sub_total", "4"},
                   {"product", {{"name_en", " Latte "}, {"price", "4"}}}});
  items.push_back({{"id", 4}, {"quantity", 3}, {"weight", 0.5}, {"product", {{"id", "p4"}, {"price", "8"}}}});
  // Without a product id the item cannot become a line and is skipped.
  items.push_back({{"id", 5}, {"product", {{"name", "no id"}}}});
  const auto lines = vel::TableOrderCartMapper::fromOrderItems(vel::Orders::fromJson({{"id", "o"}, {"items", items}}));
  // Five items give three lines: the rejected one and the one without a product id drop out, and
  // the others keep their order.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].name, QStringLiteral("شاي"));
  EXPECT_EQ(lines[0].price, "9.0");
  EXPECT_EQ(lines[0].serverItemId, "1");
  EXPECT_TRUE(lines[0].isServerLine);
  EXPECT_EQ(lines[1].productId, "p3");
  EXPECT_EQ(lines[1].name, "Latte");
  EXPECT_EQ(lines[1].initialPrice, "4");
  EXPECT_EQ(lines[1].quantity, 1);
  EXPECT_FALSE(lines[1].serverItemId);
  EXPECT_EQ(lines[2].price, "12.0");  // 8 × 3 × 0.5
  // No order gives an empty list rather than an error.
  EXPECT_TRUE(vel::TableOrderCartMapper::fromOrderItems(std::nullopt).empty());
}

}  // namespace
