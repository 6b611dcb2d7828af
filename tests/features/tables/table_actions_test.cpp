// The table actions sheet's model over the fake back end: which rows a
// table offers, the move and merge pickers' targets, a new key for every
// confirmed merge with the merged table opened, and closing a table with
// the plain question or by collecting its bill first.
#include "features/tables/presentation/actions/table_actions_model.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSignalSpy>

#include <deque>

#include "../orders/orders_backend_fixture.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/tables/presentation/floor_page_model.h"
#include "checkout_routes.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/tables/data/split_checks_repo.h"
#include "features/tables/presentation/actions/split_checks_sheet.h"
#include "tables_routes.h"

namespace vel {
namespace {

using ActionsJson = nlohmann::ordered_json;

// The till around the floor page, with live() off and money in KWD at three decimals. Tables that
// get opened land in `opened`, in order. The prefs are held by reference and must outlive this
// object.
class ActionsFloorPorts final : public FloorPorts {
 public:
  ActionsFloorPorts(CacheHelper& prefs, std::shared_ptr<TablesRepo> repo) : prefs_(prefs), repo_(std::move(repo)) {}
  bool live() override { return false; }
  const CacheHelper& prefs() const override { return prefs_; }
  std::shared_ptr<TablesRepo> repo() override { return repo_; }
  TablesMemory& memory() override { return memory_; }
  QString currencyCode() const override { return QStringLiteral("KWD"); }
  int currencyDecimals() const override { return 3; }
  bool kitchenManual() override { return false; }
  void playTableSelect() override {}
  void openTable(const TableEntity& table, const std::optional<ZoneEntity>&) override { opened << table.id; }
  QStringList opened;

 private:
  CacheHelper& prefs_;
  std::shared_ptr<TablesRepo> repo_;
  TablesMemory memory_;
};

// Answers each question from a queue (no answer left: no) and records it.
class ScriptedDialogs final : public VoDialogPresenter {
 public:
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    // Recorded before the answer is taken, so a declined question can be checked too.
    asked.push_back(request);
    // The front answer is read before it is popped, and an empty queue is left alone, since
    // front() on it is undefined.
    const bool yes = !answers.empty() && answers.front();
    if (!answers.empty()) answers.pop_front();
    co_return yes;
  }
  QCoro::Task<std::optional<VoReasonResult>> askReason(ReasonRequest) override { co_return std::nullopt; }
  std::deque<bool> answers;
  std::vector<ConfirmRequest> asked;
};

// Serves both the actions sheet and the split sheet. It works straight on the fake back end's
// seed, so what a test changes between two steps is seen by the next read, and what collect()
// writes decides how a later close is judged.
class ScriptedActionsPorts final : public TableActionsPorts {
 public:
  explicit ScriptedActionsPorts(vtest::FakeBackend& backend) : backend_(backend) {}
  QString businessVertical() override { return vertical; }
  QString currencyCode() override { return QStringLiteral("KWD"); }
  int currencyDecimals() override { return 3; }
  // Fills the id, the total and the payment status and leaves the tenders out, so a reader cannot
  // tell from it how much is already paid. It finishes without suspending, which the tests that
  // switch the payment status around activate() rely on.
  QCoro::Task<std::optional<Orders>> orderById(QString id) override
  {
    for (const auto& o : backend_.seed()["orders"]) {
      if (o.value("id", std::string()) != id.toStdString()) continue;
      Orders out;
      out.id = id;
      out.totalPrice = coerceDecimal(o.value("total_price", ActionsJson()));
      out.paymentStatus = QString::fromStdString(o.value("payment_status", std::string()));
      co_return out;
    }
    co_return std::nullopt;
  }
  // The payment sheet: takes `paying` off the order, settled when it is paid.
  QCoro::Task<bool> collect(SplitTenderRequest request) override
  {
    collected.push_back(request);
    for (auto& o : backend_.seed()["orders"])
      if (o.value("id", std::string()) == request.orderId.toStdString()) {
        // An order may have no tenders yet: operator[] then adds the key as null, and push_back
        // turns null into an array.
        o["tenders"].push_back({{"id", "tnd-x"}, {"amount", paying}, {"status", "pending"}});
        if (paysInFull) o["payment_status"] = "paid";
      }
    // True after a part payment as well; what is still due comes out when the close is tried
    // again.
    co_return true;
  }
  VoDialogPresenter& dialogs() override { return questions; }
  std::shared_ptr<SplitChecksRepo> splitChecks() override { return checks; }
  bool instapayActive() override { return false; }
  QCoro::Task<std::optional<QString>> printCheck(bool, std::vector<std::pair<QString, std::optional<QString>>> rows,
                                                 QString title) override
  {
    // Kept even when the print is about to fail, so the tests count attempts and not slips.
    printed.push_back({title, rows});
    co_return printFailure;
  }
  // No value means that the print went through. An empty string is still a value, and so a
  // failure, one without a message.
  std::optional<QString> printFailure;

  std::shared_ptr<SplitChecksRepo> checks;
  std::vector<std::pair<QString, std::vector<std::pair<QString, std::optional<QString>>>>> printed;
  QString vertical = QStringLiteral("restaurant");
  std::string paying = "0";
  // While this is true the order is marked paid whatever `paying` holds, so the default "0"
  // settles it too. A part payment needs both fields set.
  bool paysInFull = true;
  std::vector<SplitTenderRequest> collected;
  ScriptedDialogs questions;

 private:
  vtest::FakeBackend& backend_;
};

class TableActionsTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    // The tests compare texts word for word, so the language is fixed before a sheet is made.
    I18n::instance().setCurrentLanguage("en");
    vtest::installTablesRoutes(backend);
    vtest::installCheckoutRoutes(backend);
    backend.seed()["floor_zones"] = ActionsJson::parse(R"([
        {"id": "z-a", "name_en": "Hall", "status": "active"}, {"id": "z-b", "name_en": "Terrace", "status": "active"}])");
    // t-1 and t-2 say "available" here, yet the orders seeded below make them busy. t-5 is
    // occupied, but its order has an empty id, so it is busy with no order to act on.
    backend.seed()["floor_tables"] = ActionsJson::parse(R"([
        {"id": "t-1", "name_en": "Table 1", "zone_id": "z-a", "status": "available", "seats": "4"},
        {"id": "t-2", "name_en": "Table 2", "zone_id": "z-a", "status": "available"},
        {"id": "t-3", "name_en": "Table 3", "zone_id": "z-b", "status": "available"},
        {"id": "t-4", "name_en": "Table 4", "zone_id": "z-b", "status": "reserved"},
        {"id": "t-5", "name_en": "Table 5", "zone_id": "z-b", "status": "occupied"},
        {"id": "t-6", "name_en": "Table 6", "zone_id": "z-b", "status": "available"}])");
    backend.seed()["orders"] = ActionsJson::parse(R"([
        {"id": "o-1", "table_id": "t-1", "status": "pending", "payment_status": "unpaid", "total_price": "12.500",
         "items": [{"id": "i-1", "quantity": 1, "total_price": "12.500"}]},
        {"id": "o-2", "table_id": "t-2", "status": "pending", "payment_status": "paid", "total_price": "4.000",
         "items": [{"id": "i-2", "quantity": 1, "total_price": "4.000"}]},
        {"id": "", "table_id": "t-5", "status": "pending"}])");
    OrdersBackendFixture::SetUp();
    floorPorts = std::make_unique<ActionsFloorPorts>(prefs, std::make_shared<TablesRepo>(prefs, HttpClientHandle(&http.client())));
    ports.checks = std::make_shared<SplitChecksRepo>(std::make_shared<CheckoutRemoteDs>(http));
    page.setTill(floorPorts.get());
    // The floor loads on the event loop. Wait for it, so that a test does not make a sheet over a
    // table that is not there yet.
    ASSERT_TRUE(vtest::waitUntil([&] { return page.view() == u"floor"; }, std::chrono::seconds(20)));
  }
  // The model gets plain pointers to `ports` and `page`, which as fixture members outlive it. The
  // table id goes in last, once the ports, the floor and the flags are in place.
  std::unique_ptr<TableActionsModel> sheetFor(const char* tableId, bool manage = false, bool online = true)
  {
    auto m = std::make_unique<TableActionsModel>();
    m->setPorts(&ports);
    m->setFloor(&page);
    m->setManage(manage);
    m->setOnline(online);
    m->setTableId(QString::fromLatin1(tableId));
    return m;
  }
  // The keys keep the order of the rows, so comparing the joined text checks the order as well.
  static QStringList keys(const TableActionsModel& m, bool enabledOnly = false)
  {
    QStringList out;
    for (const TableActionRow& r : m.rowList().rows())
      if (!enabledOnly || r.enabled) out << r.key;
    return out;
  }
  // Null when the sheet has no such row. The tests look a row up again after each step and do not
  // keep the pointer.
  const TableActionRow* row(const TableActionsModel& m, const char* key)
  {
    for (const TableActionRow& r : m.rowList().rows())
      if (r.key == QLatin1String(key)) return &r;
    return nullptr;
  }
  // Brings the page's floor state up to the seed. Call it after editing tables or orders, since
  // the targets a sheet offers come from that state.
  void reloadFloor()
  {
    auto done = std::make_shared<bool>(false);
    // The lambda is a temporary, gone at the end of this statement, so the coroutine takes what it
    // needs as parameters, which are copied into its frame; captures would dangle once it
    // suspends. The flag is shared so that a load ending after the time-out still writes to live
    // memory.
    auto run = [](QPointer<TablesCubit> floor, std::shared_ptr<bool> out) -> QCoro::Task<void> {
      co_await floor->loadTables();
      *out = true;
    }(QPointer<TablesCubit>(page.floor()), done);
    ASSERT_TRUE(vtest::waitUntil([done] { return *done; }, std::chrono::seconds(20)));
  }
  // Asks the floor state, not the seed. A table missing from that state also gives false, so false
  // alone does not prove that the table is busy.
  bool tableFree(const char* id)
  {
    const TableEntity* t = page.floor()->state().tableById(QString::fromLatin1(id));
    return t && t->status == TableStatus::available;
  }

  ScriptedActionsPorts ports{backend};
  std::unique_ptr<ActionsFloorPorts> floorPorts;
  // Declared after the ports it points to, so it is destroyed before them.
  FloorPageModel page;
};

TEST_F(TableActionsTest, RowsFollowTheStatusTheOrderTheVerticalAndTheLink)
{
  // `rows` is the whole list in order, `enabled` the part that can be tapped. For t-1 with manage
  // on, table.delete is in the first and not in the second: a busy table shows the row but does
  // not let it be used.
  const struct {
    const char* table;
    const char* vertical;
    bool manage;
    bool online;
    const char* rows;
    const char* enabled;
  } cases[] = {
      {"t-3", "restaurant", false, true, "table.open,table.markReserved", "table.open,table.markReserved"},
      {"t-4", "restaurant", true, true, "table.open,table.markFree,table.edit,table.delete",
       "table.open,table.markFree,table.edit,table.delete"},
      // Busy without an order: neither merge nor split, and it may be freed.
      {"t-5", "restaurant", false, true, "table.open,table.move,table.closeOrder,table.free",
       "table.open,table.move,table.closeOrder,table.free"},
      {"t-1", "restaurant", true, true,
       "table.open,table.move,table.merge,table.split,table.closeOrder,table.edit,table.delete",
       "table.open,table.move,table.merge,table.split,table.closeOrder,table.edit"},
      {"t-1", "retail", false, true, "table.open,table.move,table.merge,table.closeOrder",
       "table.open,table.move,table.merge,table.closeOrder"},
      // Offline: merge and split stay, disabled with the note.
      {"t-1", "cafe", false, false, "table.open,table.move,table.merge,table.split,table.closeOrder",
       "table.open,table.move,table.closeOrder"},
  };
  for (const auto& c : cases) {
    ports.vertical = QString::fromLatin1(c.vertical);
    auto m = sheetFor(c.table, c.manage, c.online);
    EXPECT_EQ(keys(*m).join(u','), QString::fromLatin1(c.rows)) << c.table << " " << c.vertical;
    EXPECT_EQ(keys(*m, true).join(u','), QString::fromLatin1(c.enabled)) << c.table << " " << c.vertical;
    // Tables without a merge row are skipped. Where there is one, the note follows the link alone.
    if (const TableActionRow* merge = row(*m, "table.merge")) {
      EXPECT_EQ(merge->needsNetwork, !c.online);
    }
  }
  auto busy = sheetFor("t-1");
  EXPECT_EQ(row(*busy, "table.closeOrder")->detail, QStringLiteral("12.500 KWD"));
  // The seats come as the text "4". t-3 has none, and its status then stands alone.
  EXPECT_EQ(sheetFor("t-1")->subtitle(), QStringLiteral("4 seats · Busy"));
  EXPECT_EQ(sheetFor("t-3")->subtitle(), QStringLiteral("Free"));
}

TEST_F(TableActionsTest, MoveOffersFreeTablesOfEveryZoneAndMovesTheOrder)
{
  auto m = sheetFor("t-1");
  // The spies go in before the tap, because the picker is asked for within activate(); the count
  // below is read without a wait.
  QSignalSpy picker(m.get(), &TableActionsModel::pickerRequested);
  QSignalSpy closed(m.get(), &TableActionsModel::closeRequested);
  m->activate(QStringLiteral("table.move"));
  ASSERT_EQ(picker.count(), 1);
  QStringList targets;
  for (const TableTargetRow& r : m->targetList().rows()) targets << r.tableId;
  // t-2 is "available" in the seed but holds o-2, t-4 is reserved and t-5 occupied, which leaves
  // t-3 and t-6.
  EXPECT_EQ(targets.join(u','), QStringLiteral("t-3,t-6")) << "free tables only, across zones, not itself";
  m->choose(QStringLiteral("t-6"));
  // The sheet asks to close after the move is done. No reload follows, so the floor state must
  // already show both tables right.
  ASSERT_TRUE(vtest::waitUntil([&] { return closed.count() == 1; }, std::chrono::seconds(20)));
  EXPECT_TRUE(tableFree("t-1"));
  EXPECT_FALSE(tableFree("t-6"));

  // Every other table busy or reserved: an error notice and no picker.
  for (auto& t : backend.seed()["floor_tables"]) t["status"] = "reserved";
  reloadFloor();
  // The move above put o-1 on t-6, so this is now the table to move from.
  auto full = sheetFor("t-6");
  QSignalSpy notices(full.get(), &TableActionsModel::notice);
  QSignalSpy none(full.get(), &TableActionsModel::pickerRequested);
  full->activate(QStringLiteral("table.move"));
  ASSERT_EQ(notices.count(), 1);
  EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("No free table right now"));
  EXPECT_TRUE(notices.at(0).at(1).toBool());
  EXPECT_EQ(none.count(), 0);
}

TEST_F(TableActionsTest, EachConfirmedMergeSendsANewKeyAndOpensTheMergedTable)
{
  // The only other busy tables: one without an order id, and one whose
  // order is closed.
  backend.seed()["orders"][1]["table_closed"] = true;
  reloadFloor();
  auto lone = sheetFor("t-1");
  lone->activate(QStringLiteral("table.merge"));
  // The error is there as soon as activate() returns: with no target in the floor state there is
  // nothing to wait for.
  EXPECT_EQ(row(*lone, "table.merge")->error, QStringLiteral("No other table with an open order to merge with."));
  backend.seed()["orders"][1]["table_closed"] = false;

  // The order alone makes t-3 busy; its table status in the seed stays "available".
  backend.seed()["orders"].push_back(ActionsJson::parse(
      R"({"id": "o-3", "table_id": "t-3", "status": "pending", "payment_status": "unpaid", "total_price": "1"})"));
  reloadFloor();
  auto m = sheetFor("t-1");
  m->activate(QStringLiteral("table.merge"));
  EXPECT_TRUE(row(*m, "table.merge")->error.isEmpty()) << "a tap clears the last error";
  QStringList targets;
  for (const TableTargetRow& r : m->targetList().rows()) targets << r.tableId;
  // t-2 is offered although its order is paid. t-5 is busy too, but an order without an id cannot
  // be merged.
  EXPECT_EQ(targets.join(u','), QStringLiteral("t-2,t-3"));
  // Declined: nothing is sent.
  m->choose(QStringLiteral("t-3"));
  // The answer queue is empty at this point, which counts as no.
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.questions.asked.size() == 1; }, std::chrono::seconds(5)));
  // The chosen table keeps the orders and the sheet's own table is freed, not the other way round.
  EXPECT_EQ(ports.questions.asked[0].message,
            QStringLiteral("Orders will be combined on table Table 3 and table Table 1 will be freed."));
  // Refused once by the back end, then confirmed again: two keys.
  backend.seed()["floor_faults"] = ActionsJson::array({"5xx"});
  // One yes for each of the two confirmations. The single fault is used up by the first merge, so
  // the second goes through.
  ports.questions.answers = {true, true};
  m->activate(QStringLiteral("table.merge"));
  m->choose(QStringLiteral("t-3"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !row(*m, "table.merge")->error.isEmpty(); }, std::chrono::seconds(20)));
  // Made after the failed try, so it counts the closing of the second one alone.
  QSignalSpy closed(m.get(), &TableActionsModel::closeRequested);
  m->activate(QStringLiteral("table.merge"));
  m->choose(QStringLiteral("t-3"));
  ASSERT_TRUE(vtest::waitUntil([&] { return closed.count() == 1; }, std::chrono::seconds(20)));
  const auto merges = backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-1/merge"), "POST");
  // Three choices, two requests: the declined one sent nothing.
  ASSERT_EQ(merges.size(), 2);
  EXPECT_FALSE(merges[0].header("Idempotency-Key").isEmpty());
  EXPECT_NE(merges[0].header("Idempotency-Key"), merges[1].header("Idempotency-Key"));
  // One entry: neither the declined nor the failed merge opened a table.
  EXPECT_EQ(floorPorts->opened, QStringList{QStringLiteral("t-3")});
  EXPECT_TRUE(tableFree("t-1"));
}

TEST_F(TableActionsTest, ClosingAsksPlainlyOrCollectsTheBillFirst)
{
  // Paid: the plain question, then the table frees.
  ports.questions.answers = {true};
  // o-2 reads as paid, so one yes is enough and no payment sheet comes up.
  auto paid = sheetFor("t-2");
  QSignalSpy paidClosed(paid.get(), &TableActionsModel::closeRequested);
  paid->activate(QStringLiteral("table.closeOrder"));
  ASSERT_TRUE(vtest::waitUntil([&] { return paidClosed.count() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ports.questions.asked.back().title, QStringLiteral("Close the table?"));
  EXPECT_TRUE(ports.collected.empty());
  EXPECT_TRUE(tableFree("t-2"));

  // Unpaid: the collect prompt with the amount, the payment sheet, the close.
  ports.questions.answers = {true};
  auto owed = sheetFor("t-1");
  QSignalSpy owedClosed(owed.get(), &TableActionsModel::closeRequested);
  owed->activate(QStringLiteral("table.closeOrder"));
  // collect() marks the order paid in the seed before the close is sent, so the back end accepts
  // it. Closing first would meet a refusal for the unpaid bill.
  ASSERT_TRUE(vtest::waitUntil([&] { return owedClosed.count() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(ports.questions.asked.back().title, QStringLiteral("This table owes 12.500 KWD"));
  ASSERT_EQ(ports.collected.size(), 1u);
  EXPECT_EQ(ports.collected[0].orderId, QStringLiteral("o-1"));
  EXPECT_EQ(*ports.collected[0].orderTotalOverride, Decimal::parse("12.5").value());
  EXPECT_TRUE(tableFree("t-1"));
}

TEST_F(TableActionsTest, AnUnpaidRefusalCollectsWhatIsDueAndNamesWhatIsStillDue)
{
  // The sheet reads the order paid and asks plainly; the back end then says
  // 12.500 is due. A payment of 10.000 leaves 2.500, which the second
  // refusal names.
  ports.paying = "10";
  ports.paysInFull = false;
  // The first yes is for the plain question, the second for the collect prompt that follows the
  // refusal.
  ports.questions.answers = {true, true};
  auto m = sheetFor("t-1");
  // The order is "paid" just while activate() runs. orderById and confirm do not suspend, so the
  // sheet has read it by the time activate() returns, and the close then meets an unpaid order.
  backend.seed()["orders"][0]["payment_status"] = "paid";
  m->activate(QStringLiteral("table.closeOrder"));
  backend.seed()["orders"][0]["payment_status"] = "unpaid";
  ASSERT_TRUE(vtest::waitUntil([&] { return !row(*m, "table.closeOrder")->error.isEmpty(); }, std::chrono::seconds(20)));
  // The second refusal does not open the payment again. The sheet stops and names the rest, so a
  // bill that stays unpaid cannot send it round in a loop.
  ASSERT_EQ(ports.collected.size(), 1u);
  EXPECT_EQ(*ports.collected[0].orderTotalOverride, Decimal::parse("12.5").value());
  // 12.500 due less the 10.000 just taken.
  EXPECT_EQ(row(*m, "table.closeOrder")->error,
            QStringLiteral("2.500 KWD is still due on this table. Collect it, then close."));
  // Left busy, the row would look as if the close were still running.
  EXPECT_FALSE(row(*m, "table.closeOrder")->busy);
}

TEST_F(TableActionsTest, AnUnpaidRefusalWithNothingDueOpensNoPayment)
{
  // The order reads paid; the back end refuses the close with nothing left
  // to collect (its tenders cover the total).
  backend.seed()["orders"][0]["tenders"] = ActionsJson::parse(R"([{"id": "x", "amount": "12.5", "status": "pending"}])");
  // One yes, for the plain question; a collect prompt would find the queue empty and be declined.
  ports.questions.answers = {true};
  auto m = sheetFor("t-1");
  // The same switch as in the test before: paid for the sheet's reading, unpaid for the close.
  backend.seed()["orders"][0]["payment_status"] = "paid";
  m->activate(QStringLiteral("table.closeOrder"));
  backend.seed()["orders"][0]["payment_status"] = "unpaid";
  ASSERT_TRUE(vtest::waitUntil([&] { return !row(*m, "table.closeOrder")->error.isEmpty(); }, std::chrono::seconds(20)));
  // 12.5 less the tender of 12.5 is 0, so the text names no amount.
  EXPECT_EQ(row(*m, "table.closeOrder")->error,
            QStringLiteral("This table still has an unpaid bill. Collect it first, then close."));
  EXPECT_TRUE(ports.collected.empty());
}

// The split sheet over o-1 (12.500 KWD, one line), here made three lines.
class SplitSheetTest : public TableActionsTest {
 protected:
  void SetUp() override
  {
    // Comes first, because it writes the orders that are changed below and sets `ports.checks`,
    // which the sheet loads through.
    TableActionsTest::SetUp();
    // 30.015 over three lines of 10 makes 10.005 a line, an amount that needs the third decimal.
    backend.seed()["orders"][0]["total_price"] = "30.015";
    backend.seed()["orders"][0]["order_number"] = 7;
    backend.seed()["orders"][0]["items"] = ActionsJson::parse(R"([
        {"id": "a", "quantity": 1, "total_price": "10", "name_en": "Soup"},
        {"id": "b", "quantity": 2.5, "total_price": "10", "name_en": "Tea"},
        {"id": "c", "quantity": 1, "total_price": "10", "name_en": "Rice"}])");
    sheet.setPorts(&ports);
    sheet.setTableLabel(QStringLiteral("Table 1"));
    sheet.setOrderId(QStringLiteral("o-1"));
    ASSERT_TRUE(vtest::waitUntil([&] { return sheet.view() == u"order"; }, std::chrono::seconds(20)));
  }
  QStringList picks() const
  {
    QStringList out;
    for (const auto& [id, q] : sheet.picks()) out << id + u':' + splitQtyLabel(q);
    return out;
  }
  // Counts the requests that arrived, repeats and lost answers included, not the tenders taken.
  QList<vtest::FakeRequest> tenders() const
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/o-1/tenders"), "POST");
  }
  SplitChecksSheetModel sheet;
};

TEST_F(SplitSheetTest, PicksStepByOneOrWhatIsLeftAndTheLastCheckTakesTheRest)
{
  EXPECT_EQ(sheet.orderLine(), QStringLiteral("Order 007 · Table Table 1"));
  EXPECT_EQ(sheet.leftText(), QStringLiteral("30.015 KWD"));
  EXPECT_FALSE(sheet.showSettle()) << "no close button before the first check";
  for (int i = 0; i < 3; ++i) sheet.more(QStringLiteral("b"));
  EXPECT_EQ(picks().join(u','), QStringLiteral("b:2.5")) << "1, 2, then what is left";
  // Less takes off a whole unit, 2.5 to 1.5 to 0.5. The next tap takes the last half, and a line
  // at zero leaves the picks.
  sheet.less(QStringLiteral("b"));
  sheet.less(QStringLiteral("b"));
  EXPECT_EQ(picks().join(u','), QStringLiteral("b:0.5"));
  sheet.less(QStringLiteral("b"));
  EXPECT_TRUE(picks().isEmpty());
  EXPECT_FALSE(sheet.canPay());

  sheet.all(QStringLiteral("a"));
  // 30.015 * 10 / 30 = 10.005.
  EXPECT_EQ(sheet.payLabel(), QStringLiteral("Pay check 1 · 10.005 KWD"));
  sheet.pay();
  // The slip is printed after the payment, so a recorded print means that the payment went
  // through.
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printed.size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(sheet.successText(), QStringLiteral("Check 1 paid · 10.005 KWD"));
  EXPECT_EQ(ports.printed[0].first, QStringLiteral("Check 1"));
  const auto& rows = ports.printed[0].second;
  // Ends the test here instead of reading past the end at index 4 below.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[0].second, std::optional<QString>(QStringLiteral("007")));
  EXPECT_EQ(rows[4].first, QStringLiteral("Soup × 1"));
  // The slip shows the line's own price, 10.000, although the check costs 10.005.
  EXPECT_EQ(rows[4].second, std::optional<QString>(QStringLiteral("10.000")));
  EXPECT_EQ(sheet.openLinesNote(), QStringLiteral("2 item(s) are not on any check yet — pay them before closing the bill."));
  EXPECT_FALSE(sheet.canSettle());

  sheet.everythingLeft();
  sheet.chooseMethod(QStringLiteral("card"));
  // b and c are all that is open, so the check takes what remains: 30.015 - 10.005 = 20.010.
  EXPECT_EQ(sheet.payLabel(), QStringLiteral("Pay check 2 · 20.010 KWD"));
  sheet.pay();
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printed.size() == 2; }, std::chrono::seconds(20)));
  ASSERT_EQ(tenders().size(), 2);
  // The amount goes out as a JSON number, so the last zero of the label is not in it.
  EXPECT_EQ(tenders()[1].json()["amount"], 20.01) << "at the currency's decimals";
  EXPECT_FALSE(sheet.showPicker());
  ASSERT_TRUE(sheet.canSettle());
  QSignalSpy finished(&sheet, &SplitChecksSheetModel::finished);
  sheet.settle();
  ASSERT_TRUE(vtest::waitUntil([&] { return finished.count() == 1; }, std::chrono::seconds(20)));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_EQ(backend.seed()["orders"][0].value("payment_status", ActionsJson()), "paid");
}

TEST_F(SplitSheetTest, AFailedPrintLeavesThePaymentAndAReprintWorks)
{
  ports.printFailure = QString();
  sheet.all(QStringLiteral("a"));
  sheet.pay();
  // The port records the print before the sheet has its answer, so the count alone would be met
  // too early.
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printed.size() == 1 && sheet.printNoteIsError(); },
                               std::chrono::seconds(20)));
  EXPECT_EQ(sheet.printNote(),
            QStringLiteral("Could not print check 1. The payment is saved — reprint it from the list."));
  ASSERT_EQ(sheet.checkRows().rows().size(), 1u);
  EXPECT_EQ(tenders().size(), 1);
  ports.printFailure.reset();
  // Takes the check's number, not its place in the list.
  sheet.print(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.printed.size() == 2 && !sheet.printNoteIsError(); },
                               std::chrono::seconds(20)));
  EXPECT_EQ(sheet.printNote(), QStringLiteral("Check 1 sent to the printer."));
  EXPECT_EQ(tenders().size(), 1) << "a print never repeats the payment";
}

TEST_F(SplitSheetTest, ACheckWhoseAnswerWasLostStaysLockedAndIsTakenOnce)
{
  // Qt's network stack sends a request again by itself when the connection
  // closes before it has read the answer's head, which on a busy machine it
  // may: the back end then answers the same key from its memory. Either way
  // the check is taken once; where the loss reaches the sheet, the lock and
  // the retry under the same key are checked too.
  const auto liveTenders = [&] {
    // Counts what the back end holds. A check sent twice and taken once gives two in tenders() and
    // one here.
    int live = 0;
    for (const auto& t : backend.seed()["orders"][0]["tenders"]) live += t.value("status", std::string()) == "pending";
    return live;
  };
  backend.seed()["tender_faults"] = ActionsJson::array({"lose"});
  sheet.all(QStringLiteral("a"));
  sheet.pay();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.paying(); }, std::chrono::seconds(30)));
  // The reading after it lists the check the back end took: the lock ends
  // there, and nothing is sent twice.
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet.order() && sheet.order()->liveChecks().size() == 1; },
                               std::chrono::seconds(20)));
  EXPECT_TRUE(sheet.lockedNote().isEmpty());
  EXPECT_TRUE(picks().isEmpty());
  EXPECT_EQ(liveTenders(), 1);

  // Lost again, and the reading fails too: the check stays locked, its
  // picks and method fixed, and the retry sends it under the same key.
  backend.seed()["tender_faults"] = ActionsJson::array({"lose"});
  // Readings fail from here to the end of the test, so none can show whether the check was taken;
  // an answer to the payment itself has to end the lock.
  backend.on("GET", "/api/store/order/:id", [](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(503, {{"message", "down"}});
  });
  sheet.all(QStringLiteral("c"));
  // Noted before the tap, because the first check may have arrived as one request or as two.
  const qsizetype before = tenders().size();
  sheet.pay();
  // Not paying could also hold before the request has gone out, so a new POST is waited for as
  // well.
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.paying() && tenders().size() > before; },
                               std::chrono::seconds(30)));
  if (!sheet.lockedNote().isEmpty()) {
    // Neither this tap nor the next may have an effect: another method or line would change the
    // signature, and with it the key that the retry needs.
    sheet.chooseMethod(QStringLiteral("card"));
    sheet.all(QStringLiteral("b"));
    EXPECT_EQ(sheet.method(), QStringLiteral("cash"));
    EXPECT_EQ(picks().join(u','), QStringLiteral("c:1"));
    EXPECT_FALSE(sheet.canSettle()) << "not while a check may still be on its way";
    const qsizetype sent = tenders().size();
    sheet.pay();
    ASSERT_TRUE(vtest::waitUntil([&] { return tenders().size() > sent && !sheet.paying(); },
                                 std::chrono::seconds(20)));
    // `sent - 1` is the last request before the retry, back() the newest one after it.
    EXPECT_EQ(tenders()[sent - 1].header("Idempotency-Key"), tenders().back().header("Idempotency-Key"));
    EXPECT_TRUE(sheet.lockedNote().isEmpty()) << "answered: the lock ends";
  }
  // The checks for a and c, one tender each, whether or not the loss reached the sheet.
  EXPECT_EQ(liveTenders(), 2) << "check 2 taken once";
}

}  // namespace
}  // namespace vel
