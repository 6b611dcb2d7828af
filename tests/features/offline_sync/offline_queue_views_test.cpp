// The offline queue's views and their gate: how a queued sale reads (slip,
// age, items, status), the sheet and the pending strip over the queue's
// holder, the manager gate of discards and assignments with its audit
// events, and the settings' manager unlock over the approval prompt.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

#include <deque>
#include <string_view>

#include "auth_routes.h"
#include "client_start.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "fake_backend.h"
#include "features/offline_sync/data/batch_sync_remote_ds.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "core/ui/app_window.h"
#include "features/home/domain/status_pills.h"
#include "features/offline_sync/presentation/offline_queue_manager_gate.h"
#include "features/offline_sync/presentation/offline_queue_review.h"
#include "features/offline_sync/presentation/offline_queue_rows.h"
#include "features/offline_sync/presentation/offline_queue_sheet.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/presentation/pending_sync_strip.h"
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"
#include "features/orders/presentation/approval/manager_approval.h"
#include "features/settings/domain/settings_manager_gate.h"
#include "features/shift/domain/shift_guard.h"
#include "memory_prefs.h"
#include "pharmacy_routes.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

using ViewsJson = nlohmann::ordered_json;

// The defaults carry weight. The fixed UTC time gives the audit event an exact captured_at of
// 2026-01-01T08:00:00Z, and store "1" is the one ViewsPorts names as current. Status, error, total
// and paymentStatus are left unset, so a test adds what it is about; a sale with no paymentStatus
// counts as paid.
QueuedOrder viewsSale(const QString& id, ViewsJson payload, QDateTime at = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC))
{
  QueuedOrder o;
  o.clientOrderId = id;
  o.payload = std::move(payload);
  o.createdAt = at;
  o.storeId = QStringLiteral("1");
  return o;
}

// The expected texts are exact, separators and decimals included, so a change of wording or
// rounding shows up here first.
TEST(OfflineQueueRows, ItemCountsSlipsAndTypes)
{
  struct Case {
    ViewsJson products;
    int items;
  };
  // Each line counts at least 1 and a fraction ends on the next whole number: "2.5" gives 3, while
  // "abc", -1 and 0.25 give 1 each, so 3 together. Text is trimmed before it is read, so " 4 " is
  // 4; a line without a quantity and an entry that is no object add 1 each, which makes 6. When
  // products is an object instead of a list there are no lines to count, and the result is 0.
  const Case cases[] = {
      {ViewsJson::array({{{"quantity", "2.5"}}}), 3},
      {ViewsJson::array({{{"quantity", "abc"}}, {{"quantity", -1}}, {{"quantity", 0.25}}}), 3},
      {ViewsJson::array({{{"quantity", " 4 "}}, {{"product_id", "1"}}, "not a line"}), 6},
      {ViewsJson::array({{{"quantity", 1.5}}, {{"quantity", 0}}}), 3},
      {ViewsJson::object({{"quantity", 5}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.products.dump());
    EXPECT_EQ(queueItemCount(viewsSale(QStringLiteral("x"), {{"products", c.products}})), c.items);
  }
  // A payload with no products key at all counts 0 items, like one whose products is not a list.
  EXPECT_EQ(queueItemCount(viewsSale(QStringLiteral("x"), {{"method", "cash"}})), 0);

  // The slip is the id without its dashes, cut to six characters and upper-cased: 7c-9e-4b-21-aa
  // becomes 7c9e4b21aa, then 7C9E4B. A shorter id is used whole and not padded.
  EXPECT_EQ(offlineSlipOf(viewsSale(QStringLiteral("7c-9e-4b-21-aa"), {})), QStringLiteral("7C9E4B"));
  EXPECT_EQ(offlineSlipOf(viewsSale(QStringLiteral("ab-c-d"), {})), QStringLiteral("ABCD"));
  EXPECT_EQ(offlineSlipOf(viewsSale(QStringLiteral("abcd"), {})), QStringLiteral("ABCD"));

  QueuedOrder sale = viewsSale(QStringLiteral("x"), {{"order_type", "take_away"},
                                                     {"products", ViewsJson::array({{{"quantity", 2}}, {{"quantity", 1}}})}});
  // The amount is part of the line only when the sale has a local total. The last argument sets
  // its decimals, so 42.5 reads 42.50 with two and 42.500 with three.
  sale.localTotal = Decimal::parse(QStringLiteral("42.5"));
  EXPECT_EQ(queueDetailsLine(sale, false, 2), QStringLiteral("Takeaway · 3 items · 42.50"));
  EXPECT_EQ(queueDetailsLine(sale, false, 3), QStringLiteral("Takeaway · 3 items · 42.500"));
  // An order_type that is not text falls back to the general label, so one odd payload can't stop
  // the list from being shown.
  EXPECT_EQ(queueTypeLabel(viewsSale(QStringLiteral("x"), {{"order_type", 7}}), false), QStringLiteral("Order"));
  EXPECT_EQ(queueTypeLabel(viewsSale(QStringLiteral("x"), {{"order_type", "table"}}), true), QStringLiteral("تناول داخلي"));
}

TEST(OfflineQueueRows, AgesAndStatuses)
{
  // The present moment is passed in, so these ages don't depend on any clock.
  const QDateTime now(QDate(2026, 1, 2), QTime(12, 0), Qt::UTC);
  struct Case {
    qint64 secondsAgo;
    const char* en;
    const char* ar;
  };
  // These sit at the edges between the units. 59 s is still under a minute, 61 min splits into 1 h
  // 1 min, exactly 2 h drops the zero minutes, and 25 h reads 1 d with the odd hour left out. A
  // negative age is treated like a very small one.
  const Case cases[] = {
      {59, "just now", "دلوقتي"},
      {-3600, "just now", "دلوقتي"},  // a sale time in the future
      {5 * 60, "5 min ago", "من 5 د"},
      {61 * 60, "1 h 1 min ago", "من 1 س 1 د"},
      {2 * 3600, "2 h ago", "من 2 س"},
      {25 * 3600, "1 d ago", "من 1 يوم"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsAgo);
    EXPECT_EQ(queueAge(now.addSecs(-c.secondsAgo), now, false), QString::fromUtf8(c.en));
    EXPECT_EQ(queueAge(now.addSecs(-c.secondsAgo), now, true), QString::fromUtf8(c.ar));
  }
  // The same sale is changed step by step and keeps its earlier fields. An error alone means a
  // retry is coming; once the status is failed or syncing, the status decides although the error
  // "timeout" is still set.
  QueuedOrder o = viewsSale(QStringLiteral("x"), {});
  EXPECT_EQ(queueStatusOf(o, false), (QueueStatus{QStringLiteral("warning"), QStringLiteral("Waiting to sync")}));
  o.error = QStringLiteral("timeout");
  EXPECT_EQ(queueStatusOf(o, false).label, QStringLiteral("Retrying automatically"));
  o.status = QStringLiteral("failed");
  EXPECT_EQ(queueStatusOf(o, false), (QueueStatus{QStringLiteral("danger"), QStringLiteral("Needs review")}));
  o.status = QStringLiteral("syncing");
  EXPECT_EQ(queueStatusOf(o, false).tone, QStringLiteral("info"));
}

// ---- the gate ----------------------------------------------------------------

class ViewsDialogs final : public VoDialogPresenter {
 public:
  // The request is stored before the answer is given, so a refused question can be read afterwards
  // too. Nothing is awaited, so the answer is there at once.
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    asked.push_back(request);
    co_return answer;
  }
  QCoro::Task<std::optional<VoReasonResult>> askReason(ReasonRequest) override { co_return std::nullopt; }
  std::vector<ConfirmRequest> asked;
  bool answer = true;
};

class ViewsUnlock final : public ManagerUnlock {
 public:
  // The title is added before the approver id is built, so the number in the id is the count of
  // requests so far, refused ones included. After one refusal the next approval is therefore
  // manager-2. A refusal leaves the earlier approver in place.
  QCoro::Task<bool> require(QString titleAr, QString titleEn, QString, QString) override
  {
    titles << titleEn;
    arabicTitles << titleAr;
    events << QStringLiteral("require");
    if (answer) approver = QStringLiteral("manager-%1").arg(titles.size());
    co_return answer;
  }
  // Only the call is noted and the approver is kept, so the tests can check the order of relock
  // and require, and the id can still be read after a relock.
  void relock() override { events << QStringLiteral("relock"); }
  std::optional<QString> lastApproverId() const override { return approver; }
  QStringList titles;
  QStringList arabicTitles;
  QStringList events;
  bool answer = true;
  std::optional<QString> approver;
};

class ViewsRemote final : public BatchSyncRemote {
 public:
  // Each upload fails as a lost connection, so a sale leaves the queue in these tests only when it
  // is discarded or moved, never because it was synced.
  QCoro::Task<Result<BatchSyncResponse>> syncBatch(std::vector<QueuedOrder>) override
  {
    ++calls;
    co_return Result<BatchSyncResponse>(LocalFailures(QStringLiteral("down"), FailureKind::connectivity));
  }
  QCoro::Task<std::optional<ViewsJson>> fetchOrder(QString) override { co_return std::nullopt; }
  int calls = 0;
};

class ViewsPorts final : public OfflineSyncPorts {
 public:
  explicit ViewsPorts(CacheHelper& prefs) : prefs_(prefs) {}
  // Must match the store id viewsSale() sets, or the ordinary sales would no longer belong to the
  // current store.
  std::optional<QString> currentStoreId() override { return QStringLiteral("1"); }
  QCoro::Task<void> attachServerId(QString, QString) override { co_return; }
  void warnTotalsChanged(QString, QString) override {}
  bool arabicApi() override { return false; }
  CacheHelper& prefs() override { return prefs_; }

 private:
  CacheHelper& prefs_;
};

class ViewsCurrency final : public QueueCurrency {
 public:
  int decimals() const override { return 2; }
};

class ViewsSheet final : public OfflineQueueSheet {
 public:
  // Only counts the openings and finishes at once, so the strip can be tested without a real
  // sheet.
  QCoro::Task<void> show(QQuickItem*, OfflineSyncState) override
  {
    ++shown;
    co_return;
  }
  int shown = 0;
};

class OfflineQueueGateTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The language belongs to a singleton shared by the whole test program, so it is set here
    // instead of relying on what an earlier test left.
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::installAuthRoutes(backend);
    // Nothing leaves: the events stay to be read.
    backend.reply("POST", QStringLiteral("/api/store/risk-events"), 503, ViewsJson{{"message", "down"}});
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    ViewsJson j = {{"access_token", "t"}, {"user", {{"id", "102"}, {"store_id", "1"}, {"store", {{"id", "1"}}}}}};
    // The login is cached asynchronously. Without the wait a test could begin before the user and
    // store are in the preferences.
    QFuture<bool> f = CachingData::cacheUserDataInfo(prefs, LoginModel::fromJson(j));
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
  }
  // The environment outlives the fixture, so the variable is cleared while the fake back end still
  // exists and no later test inherits it.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  bool discard(std::vector<QueuedOrder> orders)
  {
    // The lambda captures orders by reference; that holds because resultOf runs the task to its
    // end before this frame goes away.
    return vtest::resultOf([&] { return gate.approveDiscard(orders); });
  }
  bool assign(std::vector<QueuedOrder> orders)
  {
    return vtest::resultOf([&] { return gate.approveAssign(orders); });
  }
  // Reads the events from the queue on the device, not from the requests the back end received.
  // This works because the uploads are answered with 503 and the events stay queued.
  std::vector<QueuedRiskEvent> events() { return risk.readAll(); }

  // The order of the members matters: http refers to prefs, shift to prefs and shiftRepo, risk to
  // the three of them, and gate to dialogs, unlock and risk. Members are built from top to bottom
  // and destroyed in reverse, so each reference stays valid for as long as it is used.
  vtest::FakeBackend backend;
  FakeClock clock;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{prefs, shiftRepo};
  RiskEventQueue risk{http, prefs, shift};
  ViewsDialogs dialogs;
  ViewsUnlock unlock;
  OfflineQueueManagerGate gate{dialogs, unlock, risk};
};

// Only pending and unpaid, in either case of letters, count as not paid. A missing, null or
// unknown value counts as paid, so a doubtful sale goes to the manager and not through the plain
// confirmation.
TEST_F(OfflineQueueGateTest, WhatCountsAsPaid)
{
  struct Case {
    ViewsJson payload;
    bool paid;
  };
  const Case cases[] = {{ViewsJson::object(), true},
                        {{{"paymentStatus", "PENDING"}}, false},
                        {{{"paymentStatus", "Unpaid"}}, false},
                        {{{"paymentStatus", "partially_paid"}}, true},
                        {{{"paymentStatus", "whatever"}}, true},
                        {{{"paymentStatus", nullptr}}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload.dump());
    EXPECT_EQ(OfflineQueueManagerGate::isPaid(viewsSale(QStringLiteral("x"), c.payload)), c.paid);
  }
}

TEST_F(OfflineQueueGateTest, UnpaidSalesAreOnlyConfirmedAndNothingIsRecorded)
{
  // An empty list is refused without a question, so a caller can't take it for an approved
  // discard.
  EXPECT_FALSE(discard({}));
  EXPECT_TRUE(dialogs.asked.empty());

  std::vector<QueuedOrder> unpaid;
  for (int i = 0; i < 3; ++i) unpaid.push_back(viewsSale(QStringLiteral("u-%1").arg(i), {{"paymentStatus", "pending"}}));
  EXPECT_TRUE(discard(unpaid));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].title, QStringLiteral("Discard these orders?"));
  EXPECT_EQ(dialogs.asked[0].message, QStringLiteral("3 order(s) will be removed from this device and never uploaded."));
  EXPECT_EQ(dialogs.asked[0].tone, VoTone::danger);
  // The cashier's answer is the result for unpaid sales. Neither the yes before nor this no may
  // reach the manager or leave an event.
  dialogs.answer = false;
  EXPECT_FALSE(discard(unpaid));
  EXPECT_TRUE(unlock.titles.isEmpty());
  EXPECT_TRUE(events().empty());
  // Assigning unpaid sales asks nobody.
  EXPECT_TRUE(assign(unpaid));
  EXPECT_TRUE(unlock.titles.isEmpty());
}

TEST_F(OfflineQueueGateTest, APaidSaleAsksAManagerAndLeavesOneAuditEventUnderHim)
{
  // The open shift is saved first because the audit event below has to carry its id.
  ShiftEntity open;
  open.id = QStringLiteral("shift-9");
  vtest::resultOf([&] { return shift.persist(open); });
  QueuedOrder paid = viewsSale(QStringLiteral("p-1"), {{"method", "cash"}, {"order_type", "take_away"},
                                                       {"products", ViewsJson::array({{{"quantity", 1}}, {{"quantity", 2}}})}});
  paid.error = QStringLiteral("refused");
  // The paid sale sits between two unpaid ones. The title must count only the paid one, and only
  // p-1 may leave an event, though the approval covers all three sales.
  std::vector<QueuedOrder> orders{viewsSale(QStringLiteral("u-1"), {{"paymentStatus", "unpaid"}}), paid,
                                  viewsSale(QStringLiteral("u-2"), {{"paymentStatus", "pending"}})};
  // The refusal comes first on purpose: it must record nothing, and it uses up the first request
  // number, which is why the approval below comes from manager-2.
  unlock.answer = false;
  EXPECT_FALSE(discard(orders));
  EXPECT_TRUE(events().empty());
  unlock.answer = true;
  EXPECT_TRUE(discard(orders));
  EXPECT_TRUE(dialogs.asked.empty()) << "no confirmation beside the PIN";
  EXPECT_EQ(unlock.titles.last(), QStringLiteral("Discard 1 paid offline sale(s)"));
  EXPECT_EQ(unlock.arabicTitles.last(), QStringLiteral("مسح 1 طلب مدفوع اتسجل من غير نت"));
  // Every PIN is asked afresh and unlocks nothing after it.
  EXPECT_EQ(unlock.events.mid(unlock.events.size() - 3),
            (QStringList{QStringLiteral("relock"), QStringLiteral("require"), QStringLiteral("relock")}));
  const auto stored = events();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].type, QStringLiteral("item_removed_after_print"));
  EXPECT_EQ(stored[0].approverId, QStringLiteral("manager-2"));
  EXPECT_EQ(stored[0].shiftId, QStringLiteral("shift-9"));
  EXPECT_FALSE(stored[0].amount);
  // The sale has no server order yet, so it is identified by client_order_id in the metadata and
  // the event's own order id stays empty.
  EXPECT_FALSE(stored[0].orderId);
  // The dumps of ordered JSON are compared, so the order of the keys counts as well as their
  // values. line_count is the number of product lines, 2 here, not the 3 items their quantities
  // add up to.
  EXPECT_EQ(stored[0].metadata->dump(), ViewsJson({{"action", "offline_order_discarded"},
                                                   {"client_order_id", "p-1"},
                                                   {"captured_at", "2026-01-01T08:00:00Z"},
                                                   {"method", "cash"},
                                                   {"order_type", "take_away"},
                                                   {"line_count", 2},
                                                   {"sync_error", "refused"}})
                                            .dump());

  // Two paid store-less sales: asked again right after the approval above.
  std::vector<QueuedOrder> twoPaid{viewsSale(QStringLiteral("q-1"), {{"products", ViewsJson::object()}}),
                                   viewsSale(QStringLiteral("q-2"), {{"paymentStatus", "paid"}})};
  // Neither sale is marked unpaid, so one PIN is asked for both. It is the third request in this
  // test, after the refusal and the discard.
  EXPECT_TRUE(assign(twoPaid));
  EXPECT_EQ(unlock.titles.last(), QStringLiteral("Assign 2 paid offline sale(s) to this store"));
  const auto after = events();
  // One event is left from the discard and one is added for each assigned sale, so 1 + 2 = 3.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ((*after[1].metadata)["action"], "offline_orders_assigned");
  EXPECT_FALSE(after[1].metadata->contains("line_count")) << "products is not a list";
  EXPECT_FALSE(after[1].metadata->contains("sync_error"));
  EXPECT_EQ(after[2].approverId, QStringLiteral("manager-3"));
}

// ---- the sheet and the strip -------------------------------------------------

class OfflineQueueSheetTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    prefs.initInMemory();
    prefs.putBool(QString::fromLatin1(OfflineOrderStore::kBackfillPreference), true);
    // The file is in the fixture's own temporary directory, so each test starts with an empty
    // queue. The pointer is shared with the cubit, while the tests can still add sales through it.
    store = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("q.sqlite")));
  }
  // Queues sales one minute apart, the oldest an hour before the present, and marks the first ones
  // as refused. With start(3, 2), s-00 fails with server_error, s-01 with a readable reason, and
  // s-02 still waits.
  void start(int sales, int failed = 0)
  {
    const QDateTime base = Clock::now().addSecs(-3600);
    for (int i = 0; i < sales; ++i) {
      QueuedOrder o = viewsSale(QStringLiteral("s-%1").arg(i, 2, 10, QLatin1Char('0')),
                                {{"paymentStatus", "pending"}, {"products", ViewsJson::array({{{"quantity", 1}}})}},
                                base.addSecs(60 * i));
      if (i < failed) {
        o.status = QStringLiteral("failed");
        o.error = i == 0 ? QStringLiteral("server_error") : QStringLiteral("Product is gone");
      }
      // The sales are stored before the cubit exists, so it has to find them in the file as it
      // would after a restart.
      vtest::resultOf([&] { return store->enqueue(o); });
    }
    cubit = std::make_unique<OfflineSyncCubit>(store, remote, ports, nullptr);
    // Going offline has to come before start(), so the cubit begins with no connection and the
    // sheet shows its offline wording.
    cubit->onConnectivityChanged(ConnectivitySource::Status::none);
    cubit->start();
    // Loading is asynchronous, so both the start and the expected number of sales are awaited.
    // Store-less sales are counted apart in quarantinedCount and must not be included in the
    // number given here.
    ASSERT_TRUE(vtest::waitUntil([&] { return cubit->started() && int(cubit->state().orders.size()) == sales; }));
    sheet = std::make_unique<OfflineQueueSheetModel>(*cubit, gate, currency);
  }

  // With the clock held at 12:00 UTC the oldest sale is from 11:00, which keeps ages, slip times
  // and pictures the same on each run.
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
  QTemporaryDir dir;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{prefs, shiftRepo};
  RiskEventQueue risk{http, prefs, shift};
  ViewsDialogs dialogs;
  ViewsUnlock unlock;
  OfflineQueueManagerGate gate{dialogs, unlock, risk};
  ViewsCurrency currency;
  ViewsRemote remote;
  ViewsPorts ports{prefs};
  // These come last because the cubit refers to remote and ports, and the sheet to the cubit, gate
  // and currency. The sheet is destroyed first, then the cubit, then this share of the store.
  std::shared_ptr<OfflineOrderStore> store;
  std::unique_ptr<OfflineSyncCubit> cubit;
  std::unique_ptr<OfflineQueueSheetModel> sheet;
};

TEST_F(OfflineQueueSheetTest, AnEmptyQueueSaysEverythingIsSynced)
{
  start(0);
  EXPECT_EQ(sheet->title(), QStringLiteral("Orders waiting to sync (0)"));
  EXPECT_EQ(sheet->subtitle(), QStringLiteral("Offline — they sync when the internet returns"));
  EXPECT_EQ(sheet->emptyText(), QStringLiteral("Every order is synced"));
  EXPECT_FALSE(sheet->canSync());
  EXPECT_FALSE(sheet->hasFailed());
  ViewsSheet other;
  PendingSyncStripModel strip(*cubit, other, currency);
  // With nothing waiting the strip hides itself, while the sheet can still be read and says why it
  // is empty.
  EXPECT_FALSE(strip.shown());
}

TEST_F(OfflineQueueSheetTest, SixtySalesListedOldestFirstAndFiftyNewestCards)
{
  start(60);
  ASSERT_EQ(sheet->rowList().size(), 60u);
  EXPECT_EQ(sheet->rowList().front().clientOrderId, QStringLiteral("s-00"));
  // The id s-00 gives the slip S00. Its time is worked out from the test clock and not written
  // down, since the local time zone may differ.
  EXPECT_EQ(sheet->rowList().front().slipLine, QStringLiteral("Offline slip S00 · ") +
                                                   queueClock(Clock::now().addSecs(-3600)) + QStringLiteral(" · 1 h ago"));
  // The sale has neither an order type nor a local total, so the general label is used and the
  // amount is left out.
  EXPECT_EQ(sheet->rowList().front().details, QStringLiteral("Order · 1 items"));
  EXPECT_EQ(sheet->title(), QStringLiteral("Orders waiting to sync (60)"));
  EXPECT_TRUE(sheet->subtitle().startsWith(QStringLiteral("Oldest 1 h ago (")));

  ViewsSheet opened;
  PendingSyncStripModel strip(*cubit, opened, currency);
  ASSERT_TRUE(strip.shown());
  // The sheet lists all 60 sales, but the strip makes cards for the 50 newest only, s-59 down to
  // s-10. Its title still counts 60 and takes the age from s-00, which has no card.
  ASSERT_EQ(strip.cardList().size(), 50u);
  EXPECT_EQ(strip.cardList().front().clientOrderId, QStringLiteral("s-59"));
  EXPECT_EQ(strip.cardList().back().clientOrderId, QStringLiteral("s-10"));
  EXPECT_EQ(strip.title(), QStringLiteral("Waiting to sync (60) · oldest 1 h ago"));
  strip.openSheet(nullptr);
  EXPECT_EQ(opened.shown, 1);

  // The ages move on every 30 s, only while the strip is on screen.
  const int before = strip.readings();
  // A whole tick passes off screen and nothing is read.
  clock.advance(PendingSyncStripModel::kTickMs);
  EXPECT_EQ(strip.readings(), before);
  strip.setOnScreen(true);
  EXPECT_EQ(strip.readings(), before + 1) << "shown again: read at once";
  // Thirty minutes are 1,800,000 ms, or 60 ticks of 30 s, on top of the one reading made when the
  // strip came on screen. The oldest sale is then 1 h 30 min 30 s old, and the seconds are
  // dropped.
  clock.advance(30 * 60 * 1000);
  EXPECT_EQ(strip.readings(), before + 1 + 60);
  EXPECT_EQ(strip.title(), QStringLiteral("Waiting to sync (60) · oldest 1 h 30 min ago"));
}

TEST_F(OfflineQueueSheetTest, RefusedSalesAreRetriedOrDiscardedThroughTheGate)
{
  start(3, 2);
  ASSERT_TRUE(sheet->hasFailed());
  EXPECT_EQ(sheet->rowList()[0].statusLabel, QStringLiteral("Needs review")) << "server_error is never shown";
  EXPECT_EQ(sheet->rowList()[1].statusLabel, QStringLiteral("Needs review — Product is gone"));
  EXPECT_EQ(sheet->rowList()[2].statusLabel, QStringLiteral("Waiting to sync"));

  // show() ends only when the sheet closes, so it is started and left running while the test works
  // the sheet, and finished further down.
  auto shown = vtest::start([&] { return sheet->show(nullptr, cubit->state()); });
  ASSERT_TRUE(sheet->open());
  // A refusal of the discard keeps the queue, but the sheet has closed.
  dialogs.answer = false;
  sheet->discardOne(QStringLiteral("s-01"));
  EXPECT_FALSE(sheet->open());
  ASSERT_TRUE(vtest::finish(shown));
  ASSERT_EQ(dialogs.asked.size(), 1u);
  EXPECT_EQ(dialogs.asked[0].message, QStringLiteral("1 order(s) will be removed from this device and never uploaded."));
  // A removal that must not happen can't be waited for. Pending events are run first so that a
  // late one would show in the count.
  vtest::drainEvents();
  EXPECT_EQ(cubit->state().orders.size(), 3u);

  dialogs.answer = true;
  // Both refused sales go into a single question, and the waiting s-02 is not part of it. This
  // works with the sheet already closed.
  sheet->discardRefused();
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().orders.size() == 1u; }));
  EXPECT_EQ(dialogs.asked.back().message, QStringLiteral("2 order(s) will be removed from this device and never uploaded."));
  EXPECT_FALSE(sheet->hasFailed());
  EXPECT_TRUE(risk.readAll().empty()) << "unpaid: no audit event";
}

// The sheet and the pending strip as the cashier sees them, in both
// languages (Arabic mirrored), compared with the kept references.
class OfflineQueueShots : public OfflineQueueSheetTest {};

TEST_F(OfflineQueueShots, TheSheetAndThePendingStripInArabicAndEnglish)
{
  // The slips' clock times read the same wherever the test runs.
  qputenv("TZ", "UTC");
  // A changed TZ is not sure to be noticed by each C time function, so tzset() puts it into effect
  // before the first slip time is formatted.
  tzset();
  start(3, 1);
  ViewsSheet opened;
  PendingSyncStripModel strip(*cubit, opened, currency);
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    vtest::QmlViewOptions options{.size = {900, 620}};
    // The QML text refers to these names, so they have to be in the context before the view is
    // created. Both models live outside the loop and so outlast the view that uses them.
    options.beforeCreate = [&](QQuickView& v) {
      v.rootContext()->setContextProperty("sheetModel", sheet.get());
      v.rootContext()->setContextProperty("stripModel", &strip);
    };
    QString why;
    auto view = vtest::showQml("import QtQuick\nimport Velmora\n"
                               "Rectangle { color: AppTokens.canvas; LayoutMirroring.enabled: Tr.isRtl;"
                               " LayoutMirroring.childrenInherit: true;"
                               " PendingSyncStrip { model: stripModel; x: 12; y: 12; width: parent.width - 24 }"
                               " OfflineQueueSheetView { model: sheetModel; Component.onCompleted: open() } }",
                               options, &why);
    ASSERT_TRUE(view) << why.toStdString();
    // The sheet opens itself once its component is complete, so it may not be there yet when the
    // view is returned.
    ASSERT_TRUE(vtest::waitUntil([&] { return vtest::findItem(view->contentItem(), QStringLiteral("offline-queue-sheet")); }));
    vtest::waitForAnimations(view.get());
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("offline_queue_%1.png").arg(QLatin1String(lang))));
  }
  // Puts the shared language back, since the loop ends in Arabic.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

// The sync status row with a store-less sale and the live link degraded,
// then the store-less review's two confirmations over the window, in both
// languages, compared with the kept references.
TEST_F(OfflineQueueShots, TheReviewsConfirmationsAndTheDegradedChipInArabicAndEnglish)
{
  QueuedOrder storeLess = viewsSale(QStringLiteral("q-1"), {{"products", ViewsJson::array({{{"quantity", 1}}})}});
  // Without a store the sale is quarantined: it shows in quarantinedCount and not among the
  // orders, so start(2) still waits for exactly two.
  storeLess.storeId.reset();
  vtest::resultOf([&] { return store->enqueue(storeLess); });
  start(2);
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit->state().quarantinedCount == 1; }));
  WindowDialogPresenter windowDialogs;
  OfflineQueueReview review(*cubit, gate, windowDialogs);
  ViewsSheet unused;
  UnsyncedQueueStripModel queue(*cubit, risk, unused, review);
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    const QString chip = syncHealthChipText(SyncHealth::degraded, QString::fromLatin1(lang));
    vtest::QmlViewOptions options{.size = {900, 620}};
    options.beforeCreate = [&](QQuickView& v) {
      v.rootContext()->setContextProperty("queueModel", &queue);
      v.rootContext()->setContextProperty("chipText", chip);
    };
    QString why;
    auto view = vtest::showQml("import QtQuick\nimport Velmora\n"
                               "Rectangle { color: AppTokens.canvas; LayoutMirroring.enabled: Tr.isRtl;"
                               " LayoutMirroring.childrenInherit: true;"
                               " Row { x: 12; y: 12; width: parent.width - 24; spacing: 12;"
                               "  SyncStatusButton { model: queueModel; anchors.verticalCenter: parent.verticalCenter }"
                               "  SyncHealthChip { text: chipText; anchors.verticalCenter: parent.verticalCenter } } }",
                               options, &why);
    ASSERT_TRUE(view) << why.toStdString();
    // The window presenter puts its dialogs into this window, so it must be set before the review
    // asks its first question.
    setAppWindow(view.get());
    // The search starts from the topmost item, so that a dialog laid beside the content is found
    // too. The parent may be null, and then the content item itself is used.
    QQuickItem* top = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    // An item can exist before the layout gives it a size, and a picture or a click needs it laid
    // out. It is looked up again at each try because it may be created while waiting.
    const auto shown = [&](const char* name) {
      QQuickItem* hit = nullptr;
      vtest::waitUntil([&] {
        hit = vtest::findItem(top, QString::fromLatin1(name));
        return hit && hit->isVisible() && hit->width() > 0;
      });
      return hit;
    };
    ASSERT_TRUE(shown("sync-degraded-chip"));
    ASSERT_TRUE(shown("sync-review-banner"));
    vtest::waitForAnimations(view.get());
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("sync_status_degraded_%1.png").arg(QLatin1String(lang))));

    // The review stops at each dialog until it is answered, so it runs in the background while the
    // loop plays the cashier.
    auto asked = vtest::start([&] { return review.confirmAssign(nullptr); });
    const std::pair<const char*, const char*> steps[] = {{"offline-review-assign", "first"},
                                                         {"offline-review-assign-final", "final"}};
    for (const auto& [key, step] : steps) {
      QQuickItem* confirm = shown(key);
      ASSERT_TRUE(confirm) << key;
      vtest::waitForAnimations(view.get());
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()),
                                     QStringLiteral("offline_review_%1_%2.png").arg(QLatin1String(step), QLatin1String(lang))));
      // Only the first dialog is confirmed; the final one is just pictured and then cancelled. The
      // keys are C strings, so string_view is used to compare their text and not their addresses.
      if (std::string_view(key) == "offline-review-assign") {
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
        // The first dialog has to be gone before the next step, or its closing could still be in
        // the second picture.
        ASSERT_TRUE(vtest::waitUntil([&] { return !vtest::findItem(top, QString::fromLatin1(key)); }));
      }
    }
    QQuickItem* cancel = shown("voDialog.secondary");
    ASSERT_TRUE(cancel);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2)).toPoint());
    ASSERT_TRUE(vtest::finish(asked));
    // The sale stays quarantined, so the second language starts from the same state as the first.
    EXPECT_EQ(cubit->state().quarantinedCount, 1) << "cancelled at the last step";
    // This sale counts as paid, so an assignment that reached the gate would have asked a manager.
    // No request means the cancel stopped it earlier.
    EXPECT_TRUE(unlock.titles.isEmpty());
    // The view is destroyed at the end of this pass, so the shared pointer to it is cleared first.
    setAppWindow(nullptr);
  }
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

// ---- the settings' manager unlock -------------------------------------------

// Answers with the approver and PIN it was given, as a manager typing them.
class ViewsPrompt final : public ManagerApprovalPrompt {
 public:
  // Each PIN is used once, and an empty list stands for a dismissed dialog. verify returns nothing
  // when it accepts and the refusal text otherwise. After a refusal this prompt gives up at once,
  // so one call makes at most one check.
  QCoro::Task<bool> ask(ManagerApprovalRequest request, Verifier verify) override
  {
    requests.push_back(request);
    if (pins.empty()) co_return false;
    ManagerApprovalResult r;
    r.approverId = approver;
    r.pin = pins.front();
    pins.pop_front();
    const std::optional<QString> refused = co_await verify(r);
    refusals.push_back(refused.value_or(QString()));
    co_return !refused;
  }
  QString approver = QStringLiteral("101");
  std::deque<QString> pins;
  std::vector<ManagerApprovalRequest> requests;
  QStringList refusals;
};

TEST(SettingsManagerGateTest, APinHeldOnTheBackEndUnlocksThePermissionFor120Seconds)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  FakeClock clock;
  vtest::FakeBackend backend;
  vtest::installAuthRoutes(backend);
  vtest::installPharmacyRoutes(backend);
  backend.seed()["pharmacists"] = {{"101", {{"pin", "2468"}}}};
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ASSERT_TRUE(vtest::startClientOn(backend, http));
  ViewsPrompt prompt;
  SettingsManagerGate gate(prompt, http);
  ManagerGateAsk ask;
  ask.titleAr = QStringLiteral("عنوان");
  ask.titleEn = QStringLiteral("Title");
  ask.detailEn = QStringLiteral("Detail");
  // The ask is taken by value, so each call works on its own copy and it lives until the task has
  // finished.
  const auto require = [&](ManagerGateAsk a) { return vtest::resultOf([&] { return gate.require(a); }); };

  // Dismissed: false and nothing approved.
  EXPECT_FALSE(require(ask));
  EXPECT_FALSE(gate.lastApproverId());
  // A wrong PIN keeps the dialog open with the back end's words.
  prompt.pins = {QStringLiteral("1111")};
  EXPECT_FALSE(require(ask));
  EXPECT_FALSE(prompt.refusals.last().isEmpty());
  prompt.pins = {QStringLiteral("٢٤٦٨")};  // Arabic-Indic digits
  EXPECT_TRUE(require(ask));
  EXPECT_EQ(gate.lastApproverId(), QStringLiteral("101"));
  EXPECT_EQ(prompt.requests.back().title, QStringLiteral("Manager approval"));
  EXPECT_EQ(prompt.requests.back().message, QStringLiteral("Title\nDetail"));
  // The ask names no permission, so order_void is the default that is shown and sent.
  EXPECT_EQ(prompt.requests.back().permission, QStringLiteral("order_void"));
  const auto checks = backend.requestsTo(QStringLiteral("/api/store/kitchen/manager-check"));
  ASSERT_FALSE(checks.isEmpty());
  // The digits typed as ٢٤٦٨ must reach the back end as 2468; sent as typed they would not match
  // the stored PIN.
  EXPECT_EQ(checks.last().json()["supervisor_pin"], "2468");
  EXPECT_EQ(checks.last().json()["permission"], "order_void");

  // Unlocked: not asked again within 120 s, asked when fresh, after a relock
  // or once the time is over.
  const std::size_t asked = prompt.requests.size();
  // One second short of the limit: the gate answers true with no PIN left in the prompt, and the
  // unchanged request count shows it didn't ask.
  clock.advance(119'000);
  EXPECT_TRUE(require(ask));
  EXPECT_EQ(prompt.requests.size(), asked);
  ManagerGateAsk fresh = ask;
  // A fresh ask ignores the running unlock. No PIN is left, so it is dismissed and returns false,
  // but the request count goes up by one.
  fresh.fresh = true;
  EXPECT_FALSE(require(fresh));
  EXPECT_EQ(prompt.requests.size(), asked + 1);
  gate.relock();
  // With no PIN to give, false here means the relock ended the unlock and the prompt was shown
  // again.
  EXPECT_FALSE(require(ask));
  prompt.pins = {QStringLiteral("2468")};
  EXPECT_TRUE(require(ask));
  // The approval just above began a new period of 120 s, and 121 s are past its end, so the next
  // ask finds the gate locked.
  clock.advance(121'000);
  EXPECT_FALSE(require(ask));
  // Another approver the back end does not list: the permission text.
  prompt.approver = QStringLiteral("999");
  prompt.pins = {QStringLiteral("2468")};
  EXPECT_FALSE(require(ask));
  EXPECT_EQ(prompt.refusals.last(), QStringLiteral("That PIN doesn't have this permission. Pick a manager who does."));
  qunsetenv("VELMORA_API_BASE_URL");
}

}  // namespace
}  // namespace vel
