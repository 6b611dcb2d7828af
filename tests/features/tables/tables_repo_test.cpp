// The floor's client and the table order reads against the fake back end:
// what each call sends, how answers of every shape read, and which failures
// pass with their status and body (a refused close's 409 "table_unpaid").
#include "features/tables/data/table_order_repository.h"
#include "features/tables/data/tables_repo.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <functional>

#include "../orders/orders_backend_fixture.h"
#include "memory_prefs.h"
#include "tables_routes.h"

namespace vel {
namespace {

using RepoJson = nlohmann::ordered_json;

class TablesRepoTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installTablesRoutes(backend);
    backend.seed()["floor_zones"] = RepoJson::parse(R"([{"id": "z-1", "name_en": "Hall", "status": "active"}])");
    // Seats come once as a number and once as a string, and the entity holds them as text either
    // way. Both rows read available; t-2 becomes occupied only through the open order seeded
    // below.
    backend.seed()["floor_tables"] = RepoJson::parse(R"([
        {"id": "t-1", "name_en": "t1", "seats": 4, "zone_id": "z-1", "status": "available"},
        {"id": "t-2", "name_en": "Window", "seats": "2", "zone_id": "z-1", "status": "available"}])");
    // Unpaid and open, which is what makes the back end refuse both the close and the delete of
    // t-2.
    backend.seed()["orders"] = RepoJson::parse(R"([
        {"id": "ord-9", "table_id": "t-2", "status": "placed", "payment_status": "unpaid", "items": [
          {"id": 1, "product_id": "p-1", "quantity": 2, "kitchen_state": "sent"}]}])");
    OrdersBackendFixture::SetUp();
    // Made once the helper is started on the back end.
    tables = std::make_shared<TablesRepo>(prefs, HttpClientHandle(&http.client()));
    // Shares the tables client, because the order repository finds a table through the table list.
    orderRepo = std::make_unique<TableOrderRepositoryImpl>(tables, prefs, HttpClientHandle(&http.client()));
  }
  // Starts the call, waits for its end and hands back the finished task, holding either a value or
  // an error for the test to check. It uses EXPECT because an ASSERT cannot stand in a function
  // that returns something.
  template <class Call>
  auto run(Call call)
  {
    auto task = vtest::start(std::move(call));
    EXPECT_TRUE(vtest::finish(task, std::chrono::seconds(30)));
    return task;
  }
  std::shared_ptr<TablesRepo> tables;
  std::unique_ptr<TableOrderRepositoryImpl> orderRepo;
};

TEST_F(TablesRepoTest, ListsTablesWithTheirRunningOrdersAndZones)
{
  auto listed = run([&] { return tables->listTables(); });
  ASSERT_TRUE(listed->value);
  ASSERT_EQ(listed->value->size(), 2u);
  EXPECT_EQ((*listed->value)[0].seats, QStringLiteral("4"));
  // The short name "t1" is shown as "Table 1"; the stored name stays as it is.
  EXPECT_EQ((*listed->value)[0].displayName(false), QStringLiteral("Table 1"));
  EXPECT_EQ((*listed->value)[1].status, TableStatus::occupied) << "an open order occupies its table";
  EXPECT_EQ((*listed->value)[1].activeOrderId, QStringLiteral("ord-9"));
  const auto req = backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "GET");
  ASSERT_EQ(req.size(), 1);
  // The branch travels in a header and the query stays empty, unlike the suggested name, which
  // sends it as branch_id.
  EXPECT_EQ(req[0].header("X-Branch-Id"), QByteArray("11"));
  EXPECT_TRUE(req[0].query.isEmpty());

  auto zones = run([&] { return tables->listZones(); });
  ASSERT_TRUE(zones->value);
  ASSERT_EQ(zones->value->size(), 1u);
  EXPECT_TRUE((*zones->value)[0].isActive());

  // A store that has taken no order yet lists its floor all free.
  backend.seed().erase("orders");
  // The orders key is removed altogether, not just emptied. With no order to occupy it, t-2 reads
  // available again.
  auto fresh = run([&] { return tables->listTables(); });
  ASSERT_TRUE(fresh->value);
  ASSERT_EQ(fresh->value->size(), 2u);
  EXPECT_EQ((*fresh->value)[1].status, TableStatus::available);

  // Here "data" is an object where a list belongs. Reading it as an empty list would show a floor
  // without tables, so the call has to fail.
  backend.enqueue("GET", QStringLiteral("/api/store/v2/tables"), vtest::FakeResponse::json(200, {{"data", {{"id", 1}}}}));
  auto odd = run([&] { return tables->listTables(); });
  EXPECT_TRUE(odd->errorAs<TablesShapeError>()) << "a list that is none fails the call";
}

TEST_F(TablesRepoTest, WritesSendTheirBodiesAndAnUpdateWithoutAZoneSendsNoZone)
{
  // The Arabic name is the first argument and the English one the second, while the body puts
  // name_en first. Both are plain strings, so nothing but this check would notice a swap. Seats go
  // out as text, and the status is added by the client.
  auto made = run([&] { return tables->createTable(QStringLiteral("ترابيزة 3"), QStringLiteral("Table 3"), QStringLiteral("6"),
                                                   QStringLiteral("z-1")); });
  ASSERT_TRUE(made->value);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "POST").back().json().dump(),
            RepoJson({{"name_en", "Table 3"}, {"name_ar", "ترابيزة 3"}, {"seats", "6"}, {"zone_id", "z-1"}, {"status", "available"}})
                .dump());

  auto updated = run([&] { return tables->updateTable(QStringLiteral("t-1"), QStringLiteral("أ"), QStringLiteral("A"),
                                                      QStringLiteral("3"), std::nullopt); });
  ASSERT_TRUE(updated->value);
  const RepoJson patch = backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-1"), "PATCH").back().json();
  // No zone means that the key is absent. A null would be a value of its own in a partial update.
  EXPECT_FALSE(patch.contains("zone_id"));
  EXPECT_EQ(updated->value->seats, QStringLiteral("3"));

  // With both names empty the call ends in a TableApiException, whose message can be shown as it
  // is. Deletes and closes fail with TablesRequestFailed instead, which keeps the status and the
  // reply's code.
  auto refused = run([&] { return tables->createTable(QString(), QString(), QStringLiteral("2"), QStringLiteral("z-1")); });
  const auto error = refused->errorAs<TableApiException>();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message, QStringLiteral("The table needs a name"));

  auto status = run([&] { return tables->updateTableStatus(QStringLiteral("t-1"), QStringLiteral("reserved")); });
  ASSERT_TRUE(status->value);
  EXPECT_EQ(status->value->status, TableStatus::reserved);

  // The seeded row of t-2 reads available; the refusal comes from ord-9, which still runs on it.
  auto gone = run([&] { return tables->deleteTable(QStringLiteral("t-2")); });
  const auto busy = gone->errorAs<TablesRequestFailed>();
  ASSERT_TRUE(busy) << "a busy table is not deleted; the refusal passes with its reply";
  EXPECT_EQ(busy->status, 409);
  EXPECT_EQ(busy->code(), QStringLiteral("table_occupied"));

  // Arabic first here too, as with createTable.
  auto zone = run([&] { return tables->createZone(QStringLiteral("تراس"), QStringLiteral("Terrace")); });
  ASSERT_TRUE(zone->value);
  EXPECT_EQ(zone->value->nameEn, QStringLiteral("Terrace"));
}

TEST_F(TablesRepoTest, ClosingATableOrderNeedsItPaid)
{
  auto unpaid = run([&] { return tables->closeTableOrder(QStringLiteral("t-2")); });
  const auto refusal = unpaid->errorAs<TablesRequestFailed>();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->status, 409);
  // The code is what tells an unpaid order from other conflicts, since a busy table's refusal is a
  // 409 as well.
  EXPECT_EQ(refusal->code(), QStringLiteral("table_unpaid"));

  // Nothing but the payment status changes before the same call is made again, so the payment is
  // what decides.
  backend.seed()["orders"][0]["payment_status"] = "paid";
  auto closed = run([&] { return tables->closeTableOrder(QStringLiteral("t-2")); });
  ASSERT_TRUE(closed->value);
  // The closed order's id and the freed table come back in one result, so the caller needs no
  // second read to show the table as free.
  EXPECT_EQ(closed->value->closedOrderId, QStringLiteral("ord-9"));
  EXPECT_EQ(closed->value->table.status, TableStatus::available);

  // Closing a table without an order succeeds, so a caller must allow for a missing order id and
  // not take it for a failure.
  auto free = run([&] { return tables->closeTableOrder(QStringLiteral("t-1")); });
  ASSERT_TRUE(free->value);
  EXPECT_FALSE(free->value->closedOrderId) << "a null closed order id";

  // The number 7 is not turned into the text "7", although seats and the suggested number are read
  // from either form.
  backend.enqueue("POST", QStringLiteral("/api/store/v2/tables/t-1/close-order"),
                  vtest::FakeResponse::json(200, {{"data", {{"id", "t-1"}}}, {"closed_order_id", 7}}));
  auto odd = run([&] { return tables->closeTableOrder(QStringLiteral("t-1")); });
  EXPECT_TRUE(odd->errorAs<TablesShapeError>()) << "a closed order id that is a number fails the call";

  // Fails the next floor request as a server fault. It arrives as the same type as a refusal, with
  // its status, and with `failure` filled in.
  backend.seed()["floor_faults"] = RepoJson::array({"5xx"});
  auto down = run([&] { return tables->closeTableOrder(QStringLiteral("t-1")); });
  const auto fault = down->errorAs<TablesRequestFailed>();
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->status, 503);
  EXPECT_TRUE(fault->failure);
}

// A floor's call can resume after its till was taken down, the client and
// the preferences with it: every call then fails as a closed client, and
// none reads the preferences that went.
TEST_F(TablesRepoTest, ACallAfterTheTillWentFailsAsAClosedClient)
{
  // The repository was built on these preferences and outlives them. A call that read them before
  // finding its client gone would touch freed memory, so the check of the client has to come
  // first.
  auto gonePrefs = std::make_unique<vtest::MemoryPrefs>();
  const auto gone = std::make_shared<TablesRepo>(*gonePrefs, HttpClientHandle());
  gonePrefs.reset();
  // Each lambda awaits one call and drops its result, so that calls with different results fit one
  // list. A coroutine lambda's captures live in the closure and not in the coroutine's frame, so
  // the closure has to last until the call ends.
  const std::vector<std::pair<const char*, std::function<QCoro::Task<void>()>>> calls = {
      {"list tables", [gone]() -> QCoro::Task<void> { co_await gone->listTables(); }},
      {"list zones", [gone]() -> QCoro::Task<void> { co_await gone->listZones(); }},
      {"suggest a name", [gone]() -> QCoro::Task<void> { co_await gone->suggestedTableName(std::nullopt); }},
      {"create a zone", [gone]() -> QCoro::Task<void> { co_await gone->createZone(QStringLiteral("ص"), QStringLiteral("Hall")); }},
      {"update a status", [gone]() -> QCoro::Task<void> { co_await gone->updateTableStatus(QStringLiteral("t-1"), QStringLiteral("available")); }},
      {"delete a table", [gone]() -> QCoro::Task<void> { co_await gone->deleteTable(QStringLiteral("t-1")); }},
  };
  for (const auto& [what, call] : calls) {
    auto task = run(call);
    const std::optional<TablesRequestFailed> failed = task->errorAs<TablesRequestFailed>();
    ASSERT_TRUE(failed) << what;
    // The call ends with the type used for a refused request, so callers need no extra case for a
    // till that went away.
    EXPECT_EQ(failed->failure->message, QStringLiteral("client closed")) << what;
  }
}

TEST_F(TablesRepoTest, MergeAndMoveAndTheSuggestedName)
{
  // The arguments are source, key and target: the path names t-2, whose order goes to t-1. All
  // three are strings, so a swap would still compile.
  auto merged = run([&] { return tables->mergeTables(QStringLiteral("t-2"), QStringLiteral("key-1"), QStringLiteral("t-1")); });
  ASSERT_TRUE(merged->value);
  EXPECT_EQ(merged->value->value("id", RepoJson()), "t-1");
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-2/merge")).back().header("Idempotency-Key"),
            QByteArray("key-1"));
  // An answer without an object under "data" still counts as a merge that was done, and reads as
  // an empty object. Failing here, as the table list does on a wrong shape, would report a merge
  // that the back end accepted as an error.
  for (const RepoJson& body : {RepoJson{{"message", "ok"}}, RepoJson{{"data", RepoJson::array({1})}}}) {
    backend.enqueue("POST", QStringLiteral("/api/store/v2/tables/t-1/merge"), vtest::FakeResponse::json(200, body));
    auto empty = run([&] { return tables->mergeTables(QStringLiteral("t-1"), QStringLiteral("k"), QStringLiteral("t-2")); });
    ASSERT_TRUE(empty->value) << body.dump();
    EXPECT_EQ(*empty->value, RepoJson::object()) << body.dump();
  }

  EXPECT_EQ(backend.seed()["orders"][0]["table_id"], "t-1") << "the merged order runs on the target";
  // Takes the order back from t-1, where the merge left it, to t-2. The call returns no value, so
  // the check is that it finished without an error.
  auto moved = run([&] { return tables->moveTableOrder(QStringLiteral("t-1"), QStringLiteral("t-2")); });
  EXPECT_TRUE(moved->done && !moved->errorAs<TablesRequestFailed>());
  EXPECT_EQ(backend.seed()["orders"][0]["table_id"], "t-2");

  auto suggested = run([&] { return tables->suggestedTableName(QStringLiteral("11")); });
  ASSERT_TRUE(suggested->value && suggested->value->has_value());
  EXPECT_EQ((*suggested->value)->number, 2);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/v2/tables/suggested-name")).back().query.queryItemValue(
                QStringLiteral("branch_id")),
            QStringLiteral("11"));

  // The fields are the Arabic name, the English name and the number. A number may come as text,
  // and stands in for both names when they are missing: "7" gives "7", "7" and 7. Zero, a word, or
  // a list under "data" give no suggestion instead of an error.
  const struct {
    const char* body;
    std::optional<SuggestedTableName> read;
  } names[] = {
      {R"({"data": {"number": "7"}})", SuggestedTableName{QStringLiteral("7"), QStringLiteral("7"), 7}},
      {R"({"data": {"number": 3, "name_en": "T3", "name_ar": "ت3"}})", SuggestedTableName{QStringLiteral("ت3"), QStringLiteral("T3"), 3}},
      {R"({"data": {"number": 0}})", std::nullopt},
      {R"({"data": {"number": "seven"}})", std::nullopt},
      {R"({"data": [1]})", std::nullopt},
  };
  for (const auto& n : names) EXPECT_EQ(TablesRepo::readSuggestedName(RepoJson::parse(n.body)), n.read) << n.body;
}

TEST_F(TablesRepoTest, OrderReadsFindTheOrderWhereverTheAnswerHoldsIt)
{
  // A null id means that no order should be read, an empty one that an order without an id should
  // be. In the sixth row "order" is a string and is passed over, and the object under "data" is
  // taken since it has items. In the fifth "data" is a list, so nothing is read.
  const struct {
    const char* body;
    const char* id;
  } shapes[] = {
      {R"({"order": {"id": "a"}})", "a"},
      {R"({"data": {"order": {"id": "b"}}})", "b"},
      {R"({"data": {"id": "c"}})", "c"},
      {R"({"id": "d", "status": "placed"})", "d"},
      {R"({"data": [{"id": "e"}], "message": "x"})", nullptr},
      {R"({"order": "f", "data": {"items": []}})", ""},
      {R"([1])", nullptr},
  };
  for (const auto& s : shapes) {
    const std::optional<Orders> read = TableOrderRepositoryImpl::readOrder(RepoJson::parse(s.body));
    // Tests the pointer and not the text, so the row with the empty id goes on to the checks
    // below.
    if (!s.id) {
      EXPECT_FALSE(read) << s.body;
      continue;
    }
    ASSERT_TRUE(read) << s.body;
    EXPECT_EQ(read->id.value_or(QString()), QString::fromLatin1(s.id)) << s.body;
  }

  auto byId = run([&] { return orderRepo->getOrderById(QStringLiteral("ord-9")); });
  ASSERT_TRUE(byId->value && byId->value->has_value());
  EXPECT_EQ((*byId->value)->id, QStringLiteral("ord-9"));
  // A missing order is a value without an order, not an error. The table order holder rests on
  // this: nothing found sends it to the table's active order, whereas a failure ends the open.
  auto missing = run([&] { return orderRepo->getOrderById(QStringLiteral("nope")); });
  ASSERT_TRUE(missing->value);
  EXPECT_FALSE(missing->value->has_value()) << "404 is no order";
  backend.enqueue("GET", QStringLiteral("/api/store/order/ord-9"), vtest::FakeResponse::json(500, {{"message", "down"}}));
  auto failed = run([&] { return orderRepo->getOrderById(QStringLiteral("ord-9")); });
  EXPECT_TRUE(failed->errorAs<OrderFetchFailed>()) << "a server fault is no absent order";

  // An unencoded slash would split the id into two segments and address another path, so it has to
  // go out as %2F. No such order exists, and the read ends without an error.
  auto slashed = run([&] { return orderRepo->getOrderById(QStringLiteral("a/b")); });
  ASSERT_TRUE(slashed->value);
  EXPECT_EQ(backend.requests().back().encodedPath, QStringLiteral("/api/store/order/a%2Fb")) << "the id is one segment";

  auto running = run([&] { return orderRepo->getTableActiveOrder(QStringLiteral("t-2")); });
  ASSERT_TRUE(running->value && running->value->has_value());
  EXPECT_EQ((*running->value)->id, QStringLiteral("ord-9"));
  // A free table's answer reads as no order, in the same way as an unknown order id.
  auto none = run([&] { return orderRepo->getTableActiveOrder(QStringLiteral("t-1")); });
  ASSERT_TRUE(none->value);
  EXPECT_FALSE(none->value->has_value());

  // The log is emptied so that the count below belongs to this lookup alone. The table is looked
  // for in the whole list, read once, and an id that is not in it gives no table instead of an
  // error.
  backend.clearRequests();
  auto table = run([&] { return orderRepo->getTableById(QStringLiteral("t-9")); });
  ASSERT_TRUE(table->value);
  EXPECT_FALSE(table->value->has_value());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/v2/tables")).size(), 1);
}

}  // namespace
}  // namespace vel
