// The availability screen's loads: pages, search pause, chips, overlapping
// loads, the kept list and the access rule.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/network/http_helper.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/labels/label_job.h"
#include "features/stop_list/data/stock_records.h"
#include "features/stop_list/data/stop_list_remote.h"
#include "features/stop_list/presentation/stock_list_models.h"
#include "features/stop_list/presentation/stock_screen_model.h"
#include "stop_list_fixture.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

const QString kProducts = "/api/store/product";

// The tests drive a real cubit and a real remote against the fake back end, so they check two
// sides: the requests that arrived and the state the cubit ended in. The routes and the menu come
// from the base fixture; a test changes replies or seeds before the load that should see them.
class StockLoadsTest : public sltest::StopListFixture {
 protected:
  // Returns a fresh cubit on the shared prefs and helper. What a second cubit shows before its
  // first answer therefore comes from outside the first one, which the reopening test relies on.
  std::unique_ptr<StockScreenCubit> makeCubit() {
    return std::make_unique<StockScreenCubit>(prefs, std::make_shared<HttpStopListRemote>(http),
                                              &StopListFixture::scope);
  }
  // Runs a task to its end before the next line of the test. A failed assertion in here leaves
  // only this helper: the test is marked failed but carries on with its next statement.
  void run(std::function<QCoro::Task<void>()> body) {
    auto r = vtest::start(std::move(body));
    ASSERT_TRUE(vtest::finish(r));
  }
  // Page numbers in the order the requests arrived. A request with no page would show as 0, since
  // toInt gives 0 for empty text.
  QList<int> pagesAsked() const {
    QList<int> out;
    for (const auto& r : backend.requestsTo(kProducts)) out << r.query.queryItemValue("page").toInt();
    return out;
  }
  // Reads the visible rows rather than the raw ones, so filters count and the order is the one on
  // screen.
  static QStringList ids(const StockScreenCubit& c) {
    QStringList out;
    for (const auto& r : c.state().visibleRows()) out << r.id;
    return out;
  }
};

// The handler answers one product per page and uses the page number as its id, so the row count
// must equal the number of pages asked for. A last page of 75 stops at 40, 3 gives pages 1, 2, 3,
// and an absent or unusable meta gives page 1 alone.
TEST_F(StockLoadsTest, PagesAreFetchedInTurnUpToFortyAndOnePageWithoutMeta) {
  struct Case {
    const char* what;
    Json meta;
    int pages;
  };
  // The first case also shows that a last page sent as text is read as a number.
  const Case cases[] = {{"last page 75 as text", Json{{"last_page", "75"}}, 40},
                        {"last page 3", Json{{"last_page", 3}}, 3},
                        {"no meta", Json(), 1},
                        {"meta not an object", Json("x"), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the previous case's requests, so pagesAsked sees only this load.
    backend.clearRequests();
    // The meta is captured by value because the back end keeps the handler and calls it later,
    // during the load.
    backend.on("GET", kProducts, [meta = c.meta](const vtest::FakeRequest& req) {
      const int page = req.query.queryItemValue("page").toInt();
      Json body = {{"products", Json::array({{{"id", page}, {"name", "p"}}})}};
      // A null value stands for a body without the key, which is how the "no meta" case is made.
      if (!meta.is_null()) body["meta"] = meta;
      return vtest::FakeResponse::json(200, body);
    });
    auto cubit = makeCubit();
    run([&] { return cubit->loadProducts(); });
    QList<int> want;
    for (int i = 1; i <= c.pages; ++i) want << i;
    EXPECT_EQ(pagesAsked(), want);
    EXPECT_EQ(int(cubit->state().rows.size()), c.pages);
    const auto first = backend.requestsTo(kProducts).first().query;
    EXPECT_EQ(first.queryItemValue("per_page"), "50");
    EXPECT_EQ(first.queryItemValue("is_delivery"), "0");
  }
}

TEST_F(StockLoadsTest, SearchWaitsForAPauseAndABlankSearchIsUnfiltered) {
  // Made before the cubit, so it is in place when the cubit starts its pause and is still there
  // when the cubit goes.
  FakeClock clock;
  auto cubit = makeCubit();
  cubit->setSearchText("La");
  // The pause counts from the last keystroke: 200 ms after "La" comes "Lat", 349 ms later (549 in
  // all) nothing has been sent, and one more millisecond makes 350 and sends it.
  clock.advance(200);
  cubit->setSearchText("Lat");  // typing on restarts the pause
  clock.advance(349);
  // Gives a request sent too early the chance to arrive; without it the empty check could pass too
  // soon.
  vtest::drainEvents();
  EXPECT_TRUE(backend.requestsTo(kProducts).isEmpty());
  clock.advance(1);
  ASSERT_TRUE(backend.waitForRequestsTo(kProducts, 1));
  // The request reaching the back end is not the end of the load; the rows are settled only when
  // loading drops.
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit->state().loading; }));
  EXPECT_EQ(backend.requestsTo(kProducts).first().query.queryItemValue("name"), "Lat");
  EXPECT_EQ(ids(*cubit), QStringList{"2"});

  backend.clearRequests();
  cubit->setSearchText("  ");
  // The state counts as unfiltered as soon as the blank text is set, while the request still waits
  // for the pause.
  EXPECT_TRUE(cubit->state().unfiltered());
  clock.advance(StockScreenCubit::kSearchPauseMs);
  ASSERT_TRUE(backend.waitForRequestsTo(kProducts, 1));
  // The name is left out of the query altogether, not sent empty.
  EXPECT_FALSE(backend.requestsTo(kProducts).first().query.hasQueryItem("name"));
}

TEST_F(StockLoadsTest, OnlyTheNewestOfOverlappingLoadsIsShown) {
  auto cubit = makeCubit();
  // The first load's page answers last.
  backend.enqueue("GET", kProducts, [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(200, {{"products", Json::array({{{"id", "old"}}})}});
    // The delay keeps the first load open while the second starts and finishes, so the answers
    // arrive in the reverse order of the loads.
    r.delayMs = 300;
    return r;
  });
  auto first = vtest::start([&] { return cubit->loadProducts(); });
  // The first request must have reached the back end before the second load starts, or the second
  // could take the queued slow answer.
  ASSERT_TRUE(backend.waitForRequestsTo(kProducts, 1));
  auto second = vtest::start([&] { return cubit->loadProducts(); });
  ASSERT_TRUE(vtest::finish(second));
  EXPECT_EQ(ids(*cubit), (QStringList{"1", "2", "3"}));
  // The late answer with the row "old" arrives here and must be dropped: the rows stay 1, 2, 3 and
  // loading stays off.
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(ids(*cubit), (QStringList{"1", "2", "3"}));
  EXPECT_FALSE(cubit->state().loading);
}

TEST_F(StockLoadsTest, ChipsFilterTheRowsAndAStoppedOptionOpensItsProduct) {
  backend.reply("GET", "/api/store/category", 200,
                Json{{"categories", Json::array({{{"id", 1}, {"name", "Coffee"}, {"name_ar", "قهوة"}},
                                                 {{"id", 2}, {"name_en", "Sweets"}}})}});
  // Option 22 is Latte's Large. Its stop is what makes product 2 open by itself after the load.
  backend.seed()["stop_list"] = {{"options", Json::array({{{"option_id", 22}, {"stock_status", "stopped"}}})}};
  auto cubit = makeCubit();
  StockCategoriesModel chips(cubit.get());
  // The tester follows the model's signals and aborts at the first inconsistent one, so the
  // changes below also check the begin and end calls around them.
  QAbstractItemModelTester chipsTester(&chips, QAbstractItemModelTester::FailureReportingMode::Fatal);
  StockRowsModel rows(cubit.get());
  QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  run([&] { return cubit->open(); });
  // One chip for "All" plus the two categories. The second category has no plain name, so its chip
  // takes name_en.
  ASSERT_EQ(chips.rowCount(), 3);
  EXPECT_EQ(chips.index(0).data(StockCategoriesModel::LabelRole), "All");
  EXPECT_TRUE(chips.index(0).data(StockCategoriesModel::SelectedRole).toBool());
  EXPECT_EQ(chips.index(2).data(StockCategoriesModel::LabelRole), "Sweets");
  EXPECT_TRUE(cubit->state().expanded.contains("2"));
  // Latte is open: its two options follow it.
  QStringList shown;
  // Writes the flat list as kind and id, so one comparison checks the order as well as which rows
  // are options.
  for (int i = 0; i < rows.rowCount(); ++i)
    shown << rows.index(i).data(StockRowsModel::KindRole).toString() + ":" +
                 rows.index(i).data(StockRowsModel::IdRole).toString();
  EXPECT_EQ(shown, (QStringList{"product:1", "product:2", "option:21", "option:22", "product:3"}));
  // Index 3 is option 22: products 1 and 2 and option 21 come before it. Its name joins the
  // group's name and its own.
  EXPECT_EQ(rows.index(3).data(StockRowsModel::NameRole), "Size · Large");
  EXPECT_EQ(rows.index(3).data(StockRowsModel::StateWordRole), "stopped");

  // Closing and opening Latte takes its option rows out and puts them back;
  // the other rows and the chips keep their items.
  QSignalSpy rowResets(&rows, &QAbstractItemModel::modelReset);
  QSignalSpy rowsRemoved(&rows, &QAbstractItemModel::rowsRemoved);
  QSignalSpy chipResets(&chips, &QAbstractItemModel::modelReset);
  cubit->toggleExpanded("2");
  EXPECT_EQ(rows.rowCount(), 3);
  // Both option rows leave in one removal, 5 rows down to 3, so a view gets a single signal.
  EXPECT_EQ(rowsRemoved.size(), 1);
  cubit->toggleExpanded("2");
  EXPECT_EQ(rows.rowCount(), 5);
  // A reset would make a view rebuild its rows and lose its place; the change has to arrive as
  // inserts and removals.
  EXPECT_EQ(rowResets.size(), 0);

  auto pick = vtest::start([&]() -> QCoro::Task<void> {
    cubit->selectCategory(QStringLiteral("2"));  // a numeric id matches its text
    co_return;
  });
  ASSERT_TRUE(vtest::finish(pick));
  // The opening load made the first product request, so the second is the one the chip caused.
  ASSERT_TRUE(backend.waitForRequestsTo(kProducts, 2));
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit->state().loading; }));
  EXPECT_EQ(backend.requestsTo(kProducts).last().query.queryItemValue("category_id"), "2");
  EXPECT_EQ(ids(*cubit), QStringList{"3"});
  EXPECT_TRUE(chips.index(2).data(StockCategoriesModel::SelectedRole).toBool());
  // Selection changes through the chips' data, without a reset.
  EXPECT_EQ(chipResets.size(), 0);
  // Latte is filtered out here but is still in the expanded set, so this toggle closes it rather
  // than opening it.
  cubit->toggleExpanded("2");
  EXPECT_FALSE(cubit->state().expanded.contains("2"));
}

TEST_F(StockLoadsTest, PickModeHidesOptionRowsPicksAllVisibleAndAlwaysStartsEmpty) {
  backend.seed()["stop_list"] = {{"options", Json::array({{{"option_id", 22}, {"stock_status", "stopped"}}})}};
  auto cubit = makeCubit();
  StockRowsModel rows(cubit.get());
  QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
  run([&] { return cubit->open(); });
  ASSERT_EQ(rows.rowCount(), 5);
  // Ignored while pick mode is off, so a stray call cannot leave a hidden pick behind.
  cubit->togglePick("1");
  EXPECT_TRUE(cubit->state().picked.isEmpty()) << "no picks outside pick mode";
  cubit->togglePicking();
  // From 5 rows to 3: Latte's options are hidden, and product 2 sits at index 1 with product 3
  // right after it.
  EXPECT_EQ(rows.rowCount(), 3) << "option rows stay closed while picking";
  cubit->togglePick("2");
  EXPECT_TRUE(rows.index(1).data(StockRowsModel::PickedRole).toBool());
  // With only 2 picked this completes the set to 1, 2, 3; the next call finds the set complete and
  // clears it.
  cubit->pickAllVisible();
  EXPECT_EQ(cubit->state().picked, (QSet<QString>{"1", "2", "3"}));
  cubit->pickAllVisible();
  EXPECT_TRUE(cubit->state().picked.isEmpty()) << "all were picked: all unpicked";
  cubit->togglePick("3");
  // Leaving pick mode and entering it again drops the pick of 3, so a new round cannot act on
  // products picked earlier.
  cubit->togglePicking();
  cubit->togglePicking();
  EXPECT_TRUE(cubit->state().picked.isEmpty());
}

TEST(StockLabelItems, ARowCarriesItsStockChoicesAndCodeToItsLabel) {
  // The product has only a plain name and a barcode padded with spaces, so the label item has to
  // fall back for the name and trim the code.
  const Json product = {{"id", 9},
                        {"name", "Tea"},
                        {"price", "12.50"},
                        {"barcode", " 6223000000017 "},
                        {"product_code", "TEA-9"},
                        {"stock_quantity", 7},
                        {"variants", Json::array({{{"id", 1}, {"name_en", "Large"}, {"is_active", true}}})}};
  // An empty index means no stop is recorded for this product.
  const LabelItem item = stockLabelItem(stockRowFromJson(product, StopListIndex{}));
  EXPECT_EQ(item.productId, "9");
  EXPECT_EQ(item.baseNameAr, "Tea");
  EXPECT_EQ(item.basePrice, Decimal::parse("12.5"));
  // The barcode wins over the product code, which goes to sku.
  EXPECT_EQ(item.code(), "6223000000017");
  EXPECT_EQ(item.sku, "TEA-9");
  EXPECT_EQ(item.stock, 7);
  // The number of copies starts at 1 and does not follow the stock of 7.
  EXPECT_EQ(item.copies, 1);
  ASSERT_EQ(item.choices.size(), 1u);
  EXPECT_EQ(item.choices[0].key(), "variant:1");
}

TEST_F(StockLoadsTest, FailedLoadsSayWhyAndKeepTheChips) {
  auto cubit = makeCubit();
  backend.reply("GET", "/api/store/stop-list", 500, Json{{"message", "boom"}});
  // The server's own text "boom" is not shown; the user gets the general message.
  run([&] { return cubit->loadProducts(); });
  EXPECT_EQ(cubit->state().loadError, "Something went wrong, please try again");
  backend.reply("GET", kProducts, 200, Json{{"products", "not a list"}});
  run([&] { return cubit->loadProducts(); });
  EXPECT_EQ(cubit->state().loadError, "Something went wrong, please try again");
  // Stopping the back end comes last, since nothing can be answered after it. A connection failure
  // has its own text, apart from that of a bad answer.
  backend.stop();
  run([&] { return cubit->loadProducts(); });
  EXPECT_EQ(cubit->state().loadError, "No connection — pull to retry");
  EXPECT_FALSE(cubit->state().loading);
}

TEST_F(StockLoadsTest, AReopenedScreenShowsTheLastUnfilteredListOfTheSameSignIn) {
  {
    // This cubit ends with its block, so the rows seen further down come from the kept list and
    // not from a living cubit.
    auto cubit = makeCubit();
    run([&] { return cubit->loadProducts(); });
    ASSERT_EQ(cubit->state().rows.size(), 3u);
  }
  // The next answer is late and empty. The three rows checked right after the start can therefore
  // only be the kept ones.
  backend.enqueue("GET", kProducts, [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(200, {{"products", Json::array()}});
    r.delayMs = 200;
    return r;
  });
  auto again = makeCubit();
  auto opening = vtest::start([&] { return again->open(); });
  // With kept rows to show, the reload runs without the loading state.
  EXPECT_FALSE(again->state().loading);
  EXPECT_EQ(ids(*again), (QStringList{"1", "2", "3"}));
  ASSERT_TRUE(vtest::finish(opening));
  again.reset();

  // Another token means another sign-in: the kept list is not shown to it, and the screen starts
  // empty and loading.
  prefs.putString("token", "another").waitForFinished();
  auto other = makeCubit();
  auto opened = vtest::start([&] { return other->open(); });
  EXPECT_TRUE(other->state().rows.empty());
  EXPECT_TRUE(other->state().loading);
  ASSERT_TRUE(vtest::finish(opened));
}

TEST_F(StockLoadsTest, AccessNeedsEitherStoredRight) {
  struct Case {
    // No value means the key is not stored at all, which is a different case from a stored false.
    std::optional<bool> manage;
    std::optional<bool> busy;
    bool want;
  };
  // One right is enough, and a stored false does not cancel the other: false with true gives
  // access, false with nothing does not.
  const Case cases[] = {{true, std::nullopt, true}, {false, true, true}, {std::nullopt, true, true},
                        {false, false, false},      {false, std::nullopt, false}, {std::nullopt, std::nullopt, false}};
  for (const Case& c : cases) {
    for (const auto& [key, value] : {std::pair{"can_manage_availability", c.manage}, std::pair{"can_branch_busy_toggle", c.busy}}) {
      // The prefs are shared by the cases and the fixture has already stored one of the rights, so
      // both keys are written or removed in each round.
      if (value) prefs.putBool(key, *value).waitForFinished();
      else prefs.removeData(key).waitForFinished();
    }
    EXPECT_EQ(StockScreenCubit::accessAllowed(prefs), c.want)
        << "manage " << c.manage.value_or(-1) << " busy " << c.busy.value_or(-1);
  }
}

// The screen's model as a view makes it: with no helper, or once its helper
// is gone, nothing is sent; the list reads as offline and a change waits in
// the queue. The helper handed in afterwards loads the list.
TEST_F(StockLoadsTest, WithoutAHelperTheScreenSendsNothingAndReadsOffline) {
  StockScreenModel model;
  model.setPrefs(&prefs);
  const auto offline = [&](const char* what) {
    SCOPED_TRACE(what);
    // Starting from an empty queue and no recorded requests, the single queued change counted
    // below is the one made by this call.
    PendingOpsQueue::clear(prefs);
    backend.clearRequests();
    run([&] { return model.cubit()->open(); });
    // The change is not lost for want of a helper: it goes into the queue in the prefs.
    run([&] { return model.cubit()->changeState(QStringLiteral("product"), QStringLiteral("1"), ItemState::stopped); });
    EXPECT_TRUE(backend.requests().isEmpty());
    EXPECT_EQ(model.cubit()->state().loadError, QStringLiteral("No connection — pull to retry"));
    EXPECT_TRUE(model.cubit()->state().offlineNote);
    EXPECT_EQ(PendingOpsQueue::read(prefs).size(), 1u);
  };
  offline("no helper");
  {
    // The helper ends with this block while the model still refers to it. The model must then read
    // as having none, which leaves it in the same state as before.
    HttpHelper gone{prefs};
    model.setHttp(&gone);
  }
  EXPECT_EQ(model.http(), nullptr);
  offline("the helper went");

  // Empties the queue before a helper is there, so the load below starts with no waiting change.
  PendingOpsQueue::clear(prefs);
  QSignalSpy handed(&model, &StockScreenModel::httpChanged);
  model.setHttp(&http);
  EXPECT_EQ(handed.count(), 1);
  run([&] { return model.cubit()->loadProducts(); });
  EXPECT_FALSE(backend.requestsTo(kProducts).isEmpty());
  EXPECT_FALSE(model.cubit()->state().loadError);
  EXPECT_EQ(ids(*model.cubit()), (QStringList{"1", "2", "3"}));
}

}  // namespace

}  // namespace vel
