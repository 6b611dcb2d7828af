// The cart mark, the batch list cache and the check after a medicine's add.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQuickItem>

#include "core/network/http_helper.h"
#include "memory_prefs.h"
#include "core/time/clock.h"
#include "features/pharmacy/data/batch_cache.h"
#include "features/pharmacy/presentation/batch_after_add.h"
#include "features/pharmacy/presentation/batch_picker_dialog.h"
#include "features/pharmacy/presentation/rx_gate.h"
#include "pharmacy_fixture.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;
using vtest::pharmacyLine;

TEST(CartAddMarkTest, AddedAndTouchedFollowTheSnapshot)
{
  vtest::MemoryPharmacyCart cart;
  cart.add(pharmacyLine("a", 2));
  cart.add(pharmacyLine("b"));
  const CartAddMark mark = CartAddMark::of(cart.lines());
  EXPECT_FALSE(mark.added(cart, "a"));

  cart.add(pharmacyLine("a"));  // merges: 2 -> 3
  EXPECT_TRUE(mark.added(cart, "a"));
  EXPECT_FALSE(mark.added(cart, "b"));
  EXPECT_EQ(mark.touched(cart, "a"), (std::vector<CartAddMark::Touched>{{0, true}}));

  SelectOrderProductModel other = pharmacyLine("a");
  other.note = QStringLiteral("no sugar");  // its own line
  cart.add(other);
  EXPECT_EQ(mark.touched(cart, "a"), (std::vector<CartAddMark::Touched>{{0, true}, {2, false}}));

  // A server line of the product is never touched.
  SelectOrderProductModel server = pharmacyLine("a");
  server.isServerLine = true;
  cart.l.push_back(server);
  EXPECT_EQ(mark.touched(cart, "a").size(), 2u);
}

TEST(CartAddMarkTest, TheBatchGoesOnNewLinesAndThePrescriptionOnEveryTouchedOne)
{
  vtest::MemoryPharmacyCart cart;
  SelectOrderProductModel kept = pharmacyLine("a", 2);
  kept.rx = Json{{"prescription_number", "old"}};
  cart.l.push_back(kept);
  const CartAddMark mark = CartAddMark::of(cart.lines());
  cart.l[0].quantity = 3;
  cart.l.push_back(pharmacyLine("a"));
  mark.attachBatch(cart, "a", "b-7");
  mark.attachRx(cart, "a", Json{{"prescription_number", "new"}});
  EXPECT_FALSE(cart.l[0].productBatchId) << "a grown line keeps its batch";
  EXPECT_EQ(cart.l[1].productBatchId, QStringLiteral("b-7"));
  EXPECT_EQ(cart.l[0].rx->at("prescription_number"), "old") << "a grown line keeps its own prescription";
  EXPECT_EQ(cart.l[1].rx->at("prescription_number"), "new");
}

TEST(CartAddMarkTest, UndoTakesBackExactlyWhatTheAddBrought)
{
  vtest::MemoryPharmacyCart cart;
  cart.add(pharmacyLine("a", 2, "20"));
  cart.add(pharmacyLine("b", 1, "5"));
  const CartAddMark mark = CartAddMark::of(cart.lines());
  cart.add(pharmacyLine("a"));  // 2 -> 3
  cart.l[0].price = QStringLiteral("30");
  SelectOrderProductModel separate = pharmacyLine("a", 1, "10");
  separate.note = QStringLiteral("x");
  cart.add(separate);
  mark.undo(cart, "a");
  ASSERT_EQ(cart.l.size(), 2u);
  EXPECT_EQ(cart.l[0].quantity, 2) << "the merged line goes back to 2 and stays";
  EXPECT_EQ(cart.l[1].productId, QStringLiteral("b"));
  EXPECT_EQ(cart.totals, 1);
  EXPECT_EQ(cart.total, Decimal::parse("35").value()) << "the running total is the lines' prices again";
}

class BatchCheckTest : public vtest::PharmacyBackendTest {
 protected:
  void SetUp() override
  {
    PharmacyBackendTest::SetUp();
    signIn("5", Json::array(), {{"id", 1}, {"business_vertical", "pharmacy"}});
    seedBatches("7", Json::array({{{"id", 71}, {"batch_number", "L-1"}, {"quantity", 5}, {"expiry_date", "2099-01-01"}},
                                  {{"id", 72}, {"batch_number", "L-2"}, {"quantity", 3}, {"expiry_date", "2099-06-01"}},
                                  {{"id", 73}, {"batch_number", "L-3"}, {"quantity", 9}}}));
  }
  // The cart after a grid add of one unit of `id`, and the mark before it.
  CartAddMark addOne(const QString& id)
  {
    const CartAddMark mark = CartAddMark::of(cart.lines());
    cart.add(pharmacyLine(id));
    return mark;
  }
  void check(const CartAddMark& mark, const QString& id, bool controlled = false, bool rx = false,
             const QString& lot = QString())
  {
    vtest::resultOf([&] { return checks.checkBatchAfterAdd({}, QStringLiteral("Panadol"), controlled, mark, id, rx, lot); });
  }
  int batchReads() { return int(backend.requestsTo(QStringLiteral("/api/store/pharmacy/batches")).size()); }

  vtest::MemoryPharmacyCart cart;
  vtest::ScriptedPharmacyDialogs dialogs;
  vtest::ScriptedReach reach;
  vtest::ScriptedApprovals approvals;
  RxLineMarks marks;
  PharmacyBatchCache cache{http};
  RxGate gate{http, prefs, dialogs, reach, approvals};
  BatchAfterAdd checks{cart, gate, cache, dialogs, marks};
};

TEST_F(BatchCheckTest, ThePickedBatchGoesOnTheNewLineOnly)
{
  cart.add(pharmacyLine("9"));
  dialogs.pick = 1;
  check(addOne("7"), "7");
  EXPECT_EQ(dialogs.pickers, 1);
  ASSERT_EQ(cart.l.size(), 2u);
  EXPECT_EQ(cart.l[1].productBatchId, QStringLiteral("72"));
  EXPECT_FALSE(cart.l[0].productBatchId);
  EXPECT_EQ(cart.l[1].toJson()["product_batch_id"], "72") << "it travels in the order body";
}

TEST_F(BatchCheckTest, AScannedLotThatMatchesOneBatchNeedsNoPicker)
{
  check(addOne("7"), "7", false, false, QStringLiteral(" L-3 "));
  EXPECT_EQ(dialogs.pickers, 0);
  EXPECT_EQ(cart.l[0].productBatchId, QStringLiteral("73"));
  // A lot no batch has: the picker opens.
  dialogs.pick = 0;
  check(addOne("7"), "7", false, false, QStringLiteral("L-9"));
  EXPECT_EQ(dialogs.pickers, 1);
}

TEST_F(BatchCheckTest, OneBatchStillAsksAndCancelTakesTheAddBack)
{
  seedBatches("4", Json::array({{{"id", 41}, {"quantity", 1}}}));
  cart.add(pharmacyLine("4", 2));
  dialogs.pick.reset();  // Cancel
  check(addOne("4"), "4");
  EXPECT_EQ(dialogs.pickers, 1);
  ASSERT_EQ(cart.l.size(), 1u);
  EXPECT_EQ(cart.l[0].quantity, 2) << "the merged line is back at 2 and stays in the cart";
}

TEST_F(BatchCheckTest, ASecondAddWhileThePickerIsOpenAsksNothingMore)
{
  dialogs.pick = 0;
  dialogs.holdPicker = true;
  const CartAddMark first = addOne("7");
  auto running = vtest::start([&] { return checks.checkBatchAfterAdd({}, "Panadol", false, first, "7", false); });
  ASSERT_TRUE(vtest::waitUntil([&] { return dialogs.pickers == 1; }));
  EXPECT_TRUE(checks.running("7"));
  check(addOne("7"), "7");
  EXPECT_EQ(dialogs.pickers, 1);
  emit dialogs.release.fired();
  ASSERT_TRUE(vtest::finish(running));
  EXPECT_FALSE(checks.running("7"));
}

TEST_F(BatchCheckTest, AScreenThatGoesAwayWhileThePickerIsOpenEndsTheCheckWithoutChanges)
{
  auto* screen = new QQuickItem;
  QPointer<QQuickItem> context(screen);
  dialogs.pick.reset();  // the closing picker answers nothing
  dialogs.holdPicker = true;
  const CartAddMark mark = addOne("7");
  auto running = vtest::start([&] { return checks.checkBatchAfterAdd(context, "Panadol", false, mark, "7", false); });
  ASSERT_TRUE(vtest::waitUntil([&] { return dialogs.pickers == 1; }));
  delete screen;
  emit dialogs.release.fired();
  ASSERT_TRUE(vtest::finish(running));
  ASSERT_EQ(cart.l.size(), 1u) << "nothing is taken back for a screen that is gone";
  EXPECT_FALSE(cart.l[0].productBatchId);
}

TEST_F(BatchCheckTest, ACancelledPrescriptionRemovesTheLineAndAsksNoBatch)
{
  dialogs.sheet.reset();
  check(addOne("7"), "7", true, true);
  EXPECT_EQ(dialogs.sheets, 1);
  EXPECT_TRUE(cart.l.empty());
  EXPECT_EQ(batchReads(), 0);
  EXPECT_EQ(dialogs.pickers, 0);
}

TEST_F(BatchCheckTest, APrescriptionOnlyMedicineIsMarkedAndNeedsNoConfirmationWhenTheStoreSaysSo)
{
  signIn("5", Json::array(), {{"id", 1}, {"rx_soft_confirm", false}});
  dialogs.pick = 0;
  check(addOne("7"), "7", false, true);
  EXPECT_EQ(dialogs.confirms, 0);
  EXPECT_TRUE(marks.has("7"));
  EXPECT_FALSE(cart.l[0].rx) << "no prescription data, only the badge";
  EXPECT_EQ(cart.l[0].productBatchId, QStringLiteral("71"));
}

TEST_F(BatchCheckTest, NoBatchListLeavesTheLineSilently)
{
  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(500, {}));
  check(addOne("7"), "7");
  EXPECT_EQ(dialogs.pickers, 0);
  ASSERT_EQ(cart.l.size(), 1u);
  EXPECT_FALSE(cart.l[0].productBatchId);
}

TEST_F(BatchCheckTest, TheListIsReusedFor300SecondsAndAStaleOneServesASlowRead)
{
  FakeClock clock;
  auto read = [&] { return vtest::resultOf([&] { return cache.batchesFor(QStringLiteral("7")); }); };
  ASSERT_TRUE(read());
  clock.advance(299'000);
  ASSERT_TRUE(read());
  EXPECT_EQ(batchReads(), 1) << "299 s later: the kept list";
  clock.advance(1'000);
  ASSERT_TRUE(read());
  EXPECT_EQ(batchReads(), 2) << "300 s later: asked again";

  // Two hours on, the back end does not answer within 4 s: the old list.
  clock.advance(2 * 3600 * 1000);
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", Json::array()}});
  held.held = true;
  backend.enqueue("GET", "/api/store/pharmacy/batches", held);
  auto slow = vtest::start([&] { return cache.batchesFor(QStringLiteral("7")); });
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/pharmacy/batches"), 3));
  clock.advance(4'000);
  ASSERT_TRUE(vtest::finish(slow));
  ASSERT_TRUE(slow->value && *slow->value);
  EXPECT_EQ((*slow->value)->size(), 3u);
  backend.releaseHeld();

  // Nothing kept for a product whose read fails: none.
  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(503, {}));
  EXPECT_FALSE(vtest::resultOf([&] { return cache.batchesFor(QStringLiteral("8")); }));
}

// A box that expires while its list is kept is not offered again: the hit
// two minutes after midnight and the stale list of a failed read alike.
TEST_F(BatchCheckTest, AKeptListIsReadAgainWithTheSellableRuleAtEachUse)
{
  FakeClock clock(QDateTime(QDate(2026, 3, 5), QTime(23, 59)));
  const Json lastDay{{"id", 81}, {"batch_number", "T-1"}, {"quantity", 2}, {"expiry_date", "2026-03-05"}};
  const Json later{{"id", 82}, {"batch_number", "T-2"}, {"quantity", 2}, {"expiry_date", "2099-01-01"}};
  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(200, {{"data", {lastDay, later}}}));
  const auto ids = [&] {
    QStringList out;
    const auto read = vtest::resultOf([&] { return cache.batchesFor(QStringLiteral("8")); });
    if (read)
      for (const Json& b : *read) out << QString::fromStdString(b["id"].dump());
    return out;
  };
  EXPECT_EQ(ids(), (QStringList{"81", "82"})) << "the box is sold on its last day";
  clock.advance(120'000);
  EXPECT_EQ(ids(), (QStringList{"82"})) << "the kept list, a day on";
  EXPECT_EQ(batchReads(), 1);
  clock.advance(3600'000);
  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(503, {}));
  EXPECT_EQ(ids(), (QStringList{"82"})) << "the stale list a failed read falls back to";

  // Nor does the after-add check offer it.
  backend.enqueue("GET", "/api/store/pharmacy/batches", vtest::FakeResponse::json(503, {}));
  clock.advance(600'000);
  dialogs.pick = 0;
  check(addOne("8"), "8");
  ASSERT_EQ(dialogs.shownBatches.size(), 1u);
  EXPECT_EQ(cart.l[0].productBatchId, QStringLiteral("82"));
}

TEST(BatchPickerTest, RowsShowLotQuantityExpiryAndTheSoonMark)
{
  const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
  const QString soon = now.addDays(30).addSecs(23 * 3600).toString(Qt::ISODate);
  const QString later = now.addDays(31).toString(Qt::ISODate);
  BatchPickerModel model(QStringLiteral("Panadol"),
                         {Json{{"id", 1}, {"batch_number", "L-1"}, {"quantity", "2.5"}, {"expiry_date", soon.toStdString()}},
                          Json{{"id", 2}, {"quantity", 12}, {"expiry_date", later.toStdString()}},
                          Json{{"id", 3}, {"batch_number", "L-3"}, {"quantity", "x"}}},
                         false, now);
  QAbstractItemModelTester tester(model.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.rows()->rowCount(), 3);
  const QChar lrm(0x200E);
  const auto role = [&](int row, const char* name) {
    const auto names = model.rows()->roleNames();
    return model.rows()->data(model.rows()->index(row), names.key(name));
  };
  EXPECT_EQ(role(0, "title").toString(), QStringLiteral("L-1 · Qty ") + lrm + "2.50" + lrm);
  EXPECT_EQ(role(1, "title").toString(), QStringLiteral("— · Qty ") + lrm + "12" + lrm);
  EXPECT_EQ(role(2, "title").toString(), QStringLiteral("L-3 · Qty ") + lrm + "0" + lrm);
  EXPECT_TRUE(role(0, "expiringSoon").toBool()) << "30 days and 23 hours";
  EXPECT_FALSE(role(1, "expiringSoon").toBool()) << "31 days";
  EXPECT_EQ(role(1, "subtitle").toString(), QStringLiteral("Expiry: ") + lrm + "01/04/2026" + lrm);
  EXPECT_TRUE(role(2, "subtitle").toString().isEmpty());
  EXPECT_EQ(model.batchAt(1)->at("id"), 2);
  EXPECT_FALSE(model.batchAt(3));
}

}  // namespace
}  // namespace vel
