// The delivery and fleet clients against the fake back end: each operation's
// path, query and headers as the back end recorded them, its answer read
// into records, and every failure a DeliveryFailure (or a local one) that
// says whether the request may have taken effect. Nothing throws.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "client_start.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "delivery_routes.h"
#include "fake_backend.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/data/fleet_sources.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace {

using Json = nlohmann::ordered_json;

// Three deliveries of the demo café: one waiting for a driver, one on its
// way with cash to collect, one delivered yesterday and handed in.
Json clientDeliveries()
{
  // The later figures follow from these rows. d-1 and d-2 are in progress and d-3 is completed, so
  // the counts are 2 and 1. Driver 501 owes the 5000 of d-3, since the 2300 of d-2 is not
  // delivered yet. The net is the fee of d-3 less the driver's earning: 1000 - 600 = 400.
  return Json::parse(R"([
    {"uuid": "d-1", "status": "pending_assignment", "status_group": "in_progress", "currency": "SAR",
     "is_cod": false, "cod_amount": 0, "order": {"id": 9001, "order_number": 31, "total_minor": 4600,
     "payment_status": "pending", "status": "pending"}, "business_date": "2026-03-05"},
    {"uuid": "d-2", "status": "en_route_to_customer", "currency": "SAR", "is_cod": true, "cod_amount": 2300,
     "driver": {"id": 501, "name": "Khalid Al-Otaibi"}, "order": {"id": 9002, "total_minor": 2300},
     "business_date": "2026-03-05"},
    {"uuid": "d-3", "status": "delivered", "currency": "SAR", "is_cod": true, "cod_amount": 5000,
     "driver": {"id": 501, "name": "Khalid Al-Otaibi"}, "order": {"id": 9003, "total_minor": 5000,
     "delivery_fee_minor": 1000, "payment_status": "pending"}, "driver_earning_minor": 600,
     "business_date": "2026-03-04"}
  ])");
}

// Runs the real repositories and data sources over the HTTP helper against a fake back end, with
// preferences held in memory. A test calls a repository, then reads what the back end recorded
// through last(). The back end keeps its state within a test, so an earlier call shapes the
// answers to later ones.
class DeliveryClientTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    backend.seed()["deliveries"] = clientDeliveries();
    vtest::installAuthRoutes(backend);
    vtest::installDeliveryRoutes(backend);
    vtest::installFleetRoutes(backend);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // started client.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The preferences are written asynchronously. Waiting makes sure the token and the store are
    // in place before the first request; the token comes back in the Authorization checks.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-101")).waitForFinished();
    prefs.putString(QStringLiteral("storeId"), QStringLiteral("1")).waitForFinished();
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11")).waitForFinished();
    // Built from a pointer to the client inside http, so http must outlive whatever uses this
    // handle.
    const vel::HttpClientHandle client(&http.client());
    // The store id is passed as a function that reads the preference when it is called, not as a
    // value fixed at setup. The function captures this fixture, so the repository must not be used
    // after it.
    delivery = std::make_shared<vel::DeliveryRepositoryImpl>(
        prefs, std::make_shared<vel::DeliveryRemoteDataSourceImpl>(prefs, client),
        [this] { return prefs.getDataString(QStringLiteral("storeId")); }, &caps);
    fleet = std::make_shared<vel::FleetRepositoryImpl>(std::make_shared<vel::FleetRemoteDataSourceImpl>(prefs, client));
  }
  // The last delivery or fleet request the back end recorded (the helper's
  // own, such as its reachability probe, left aside).
  vtest::FakeRequest last() const
  {
    // Walks from the newest request back. The switch to cash on delivery has its own test below
    // because its path lies under /store/order/, outside the two prefixes.
    const QList<vtest::FakeRequest> all = backend.requests();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (it->path.contains(QLatin1String("/store/delivery/")) || it->path.contains(QLatin1String("/store/fleet/")) ||
          it->path.endsWith(QLatin1String("/convert-to-cod")))
        return *it;
    return {};
  }
  // Decoded fully so the expectations can be written as plain text. The items keep their order, so
  // the checks below also fix the order of the parameters.
  static QString queryOf(const vtest::FakeRequest& r) { return r.query.toString(QUrl::FullyDecoded); }

  // The order of declaration matters: http is built from prefs, and caps from both. Destruction
  // runs the other way, so the repositories release their hold before the client and preferences
  // they were given go away.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::StoreCapabilities caps{http, prefs};
  std::shared_ptr<vel::DeliveryRepositoryImpl> delivery;
  std::shared_ptr<vel::FleetRepositoryImpl> fleet;
};

TEST_F(DeliveryClientTest, TheListsSendTheirQueriesAndReadTheirPages)
{
  // The lambda takes its own copy of the shared pointer, which keeps the repository alive as long
  // as the lambda. resultOf gives back the finished result, so the request is already recorded
  // when last() reads it.
  auto list = vtest::resultOf([r = delivery] { return r->getDeliveries(vel::DeliveryGroup::inProgress, 1, std::nullopt); });
  ASSERT_TRUE(list.ok());
  const vtest::FakeRequest sent = last();
  EXPECT_EQ(sent.path, QStringLiteral("/api/store/delivery/deliveries"));
  EXPECT_EQ(queryOf(sent), QStringLiteral("group=in_progress&page=1&per_page=20")) << "no filter: no status";
  EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));
  EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer demo-token-101"));
  // d-1 and d-2, in the order of the seed. The size is asserted first because the next line
  // indexes the second row; its driver is looked at since d-1 has none.
  ASSERT_EQ(list.value().items.size(), 2u);
  EXPECT_EQ(list.value().items[1].driver->id, 501);
  // The counts cover both tabs although one group was asked for, and they are read from the raw
  // meta.
  EXPECT_EQ(vel::DeliveryCounts::fromJson(vel::JsonRead::at(list.value().rawMeta, "counts")),
            (vel::DeliveryCounts{2, 1}));

  auto atStore = vtest::resultOf(
      [r = delivery] { return r->getDeliveries(vel::DeliveryGroup::completed, 2, QStringLiteral("at_store")); });
  ASSERT_TRUE(atStore.ok());
  // A status filter goes between the group and the page.
  EXPECT_EQ(queryOf(last()), QStringLiteral("group=completed&status=at_store&page=2&per_page=20"));

  auto drivers = vtest::resultOf([r = delivery] { return r->getDrivers(QStringLiteral("   ")); });
  ASSERT_TRUE(drivers.ok());
  EXPECT_EQ(queryOf(last()), QStringLiteral("page=1&per_page=50")) << "a search of blanks is not sent";
  // The fleet list further down holds three drivers from the same start; here the inactive one is
  // left out.
  ASSERT_EQ(drivers.value().items.size(), 2u) << "the deactivated driver is not offered";
  EXPECT_EQ(drivers.value().items[0].codOutstanding, 5000) << "the delivered cash, not handed in yet";
  auto khalid = vtest::resultOf([r = delivery] { return r->getDrivers(QStringLiteral(" Khal")); });
  ASSERT_TRUE(khalid.ok());
  // The leading blank is kept, so the blank check above decides only whether a search is sent and
  // does not trim it. The fleet's search does trim.
  EXPECT_EQ(last().query.queryItemValue(QStringLiteral("search")), QStringLiteral(" Khal")) << "sent as typed";
  EXPECT_EQ(khalid.value().items.size(), 1u);

  ASSERT_TRUE(vtest::resultOf([r = delivery] { return r->getCodDrivers(QStringLiteral("2026-03-04"), true); }).ok());
  // The flag is sent as 1 when true. When false, as in the next call, the key is left out rather
  // than sent as 0, and so is a missing date.
  EXPECT_EQ(queryOf(last()), QStringLiteral("date=2026-03-04&outstanding_only=1&page=1&per_page=50"));
  ASSERT_TRUE(vtest::resultOf([r = delivery] { return r->getCodDrivers(std::nullopt, false); }).ok());
  EXPECT_EQ(queryOf(last()), QStringLiteral("page=1&per_page=50"));
  auto ledger = vtest::resultOf([r = delivery] { return r->getCodDriverLedger(501, QStringLiteral("day")); });
  ASSERT_TRUE(ledger.ok());
  EXPECT_EQ(last().path, QStringLiteral("/api/store/delivery/cod/drivers/501"));
  EXPECT_EQ(queryOf(last()), QStringLiteral("group_by=day&page=1&per_page=31"));
  // d-3 is dated 2026-03-04 and d-2 2026-03-05, both for driver 501, which makes two day rows.
  EXPECT_EQ(ledger.value().items.size(), 2u) << "one row a day the driver worked";
  auto profit = vtest::resultOf(
      [r = delivery] { return r->getProfit(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31")); });
  ASSERT_TRUE(profit.ok());
  EXPECT_EQ(queryOf(last()), QStringLiteral("date_from=2026-03-01&date_to=2026-03-31&page=1&per_page=100"));
  ASSERT_EQ(profit.value().items.size(), 1u);
  // The profit rows stay plain JSON, so the amount is read with readMinor: 1000 - 600 = 400 for
  // d-3, the one delivered order.
  EXPECT_EQ(vel::JsonRead::readMinor(profit.value().items[0]["net"]), 400);
  ASSERT_TRUE(vtest::resultOf([r = delivery] { return r->getSettlements(std::nullopt, QStringLiteral("2026-03-05"), 501); }).ok());
  // Without a first day there is no date_from; the driver comes before the dates whatever the
  // order of the arguments.
  EXPECT_EQ(queryOf(last()), QStringLiteral("driver_id=501&date_to=2026-03-05&page=1&per_page=100"));
}

// The three operations act on d-1 one after another, so each step starts from what the one before
// left in the seed.
TEST_F(DeliveryClientTest, AssignOfferAndTheSwitchToCashOnDelivery)
{
  auto assigned = vtest::resultOf([r = delivery] { return r->assignDriver(QStringLiteral("d-1"), 502); });
  ASSERT_TRUE(assigned.ok()) << assigned.failure().message.toStdString();
  EXPECT_EQ(last().path, QStringLiteral("/api/store/delivery/deliveries/d-1/assign"));
  EXPECT_EQ(last().json(), (Json{{"driver_id", 502}}));
  EXPECT_EQ(assigned.value().status, QStringLiteral("assigned"));
  EXPECT_EQ(assigned.value().driver->name, QStringLiteral("Omar Haddad"));

  // The assignment above changed the stored delivery. Its status is put back so that the offer
  // starts from a delivery waiting for a driver.
  backend.seed()["deliveries"][0]["status"] = "pending_assignment";
  auto offered = vtest::resultOf([r = delivery] { return r->sendOffer(QStringLiteral("d-1")); });
  ASSERT_TRUE(offered.ok());
  EXPECT_TRUE(last().body.isEmpty()) << "an offer has no body";
  EXPECT_EQ(offered.value().delivery.status, QStringLiteral("offered"));
  EXPECT_EQ(offered.value().offerStatus, QStringLiteral("pending"));
  EXPECT_TRUE(offered.value().expiresAt);

  // Takes the id of the order, 9001, not the uuid of the delivery d-1 that carries it.
  auto converted = vtest::resultOf([r = delivery] { return r->convertToCod(QStringLiteral("9001")); });
  ASSERT_TRUE(converted.ok());
  EXPECT_EQ(last().path, QStringLiteral("/api/store/order/9001/convert-to-cod"));
  EXPECT_TRUE(converted.value().isCod);
  // The amount to collect becomes the order's total_minor of 4600; the seed had cod_amount 0.
  EXPECT_EQ(converted.value().codAmount, 4600);

  // The back end's refusals come with its message, its code and no doubt.
  backend.seed()["deliveries"][0]["order"]["payment_status"] = "paid";
  auto refused = vtest::resultOf([r = delivery] { return r->convertToCod(QStringLiteral("9001")); });
  ASSERT_FALSE(refused.ok());
  // failureAs gives a pointer to the concrete failure type, null if the failure is of another
  // type, hence the check before it is used.
  const auto* failure = refused.failureAs<vel::DeliveryFailure>();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, QStringLiteral("payment_already_settled"));
  EXPECT_EQ(failure->message, QStringLiteral("The order is paid already"));
  EXPECT_EQ(failure->statusCode, 409);
  // A 409 is a definite answer: the back end decided and refused, so there is no doubt about
  // whether the change was made.
  EXPECT_FALSE(failure->uncertain);
  EXPECT_EQ(failure->kind, vel::FailureKind::unknown);
}

TEST_F(DeliveryClientTest, AHandInIsRecordedOncePerKey)
{
  // Hands in part of what driver 501 owes: 3000 of the 5000 collected on d-3.
  const vel::HandInRequest request{501, 3000, QStringLiteral("2026-03-04"), QStringLiteral("first half")};
  auto first = vtest::resultOf([r = delivery, request] { return r->recordHandIn(QStringLiteral("key-1"), request); });
  ASSERT_TRUE(first.ok()) << first.failure().message.toStdString();
  // The key travels as a header; the body below is the request alone, so the same body can be sent
  // again under the same key.
  EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer demo-token-101"));
  EXPECT_EQ(last().json(), request.toJson());
  EXPECT_FALSE(first.value().replayed);
  EXPECT_EQ(first.value().settlement.amount, 3000);
  EXPECT_EQ(first.value().settlement.outstandingBefore, 5000);
  // After the hand-in 5000 - 3000 = 2000 is still owed, while outstandingBefore above keeps the
  // 5000 from before it.
  EXPECT_EQ(first.value().summary, (vel::CodTotals{5000, 3000, 2000}));

  // The same key with the same body returns the settlement already recorded and marks it as
  // replayed. Were it recorded again, the driver would be credited with 3000 twice.
  auto again = vtest::resultOf([r = delivery, request] { return r->recordHandIn(QStringLiteral("key-1"), request); });
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.value().replayed);
  EXPECT_EQ(again.value().settlement, first.value().settlement);
  EXPECT_EQ(backend.seed()["cod_settlements"].size(), 1u) << "recorded once";

  // The same key with another amount, 2000 instead of 3000, is no repeat. It is refused with 422
  // rather than answered with the old settlement.
  vel::HandInRequest other = request;
  other.amount = 2000;
  auto reused = vtest::resultOf([r = delivery, other] { return r->recordHandIn(QStringLiteral("key-1"), other); });
  ASSERT_FALSE(reused.ok());
  EXPECT_EQ(reused.failure().code, QStringLiteral("idempotency_key_reused"));
  EXPECT_EQ(reused.failureAs<vel::DeliveryFailure>()->statusCode, 422);

  auto listed = vtest::resultOf([r = delivery] { return r->getSettlements(std::nullopt, std::nullopt, std::nullopt); });
  ASSERT_TRUE(listed.ok());
  EXPECT_EQ(queryOf(last()), QStringLiteral("page=1&per_page=100"));
  // Three calls were made with one key, yet a single settlement is listed: the replay and the
  // refusal added none.
  ASSERT_EQ(listed.value().items.size(), 1u);
  EXPECT_EQ(listed.value().items[0].recorderName, QStringLiteral("Demo Owner"));
}

TEST_F(DeliveryClientTest, FailuresSayWhetherTheRequestMayHaveTakenEffect)
{
  const QString path = QStringLiteral("/api/store/delivery/deliveries");
  // Each row is an answer of the back end and what the failure must make of it. A status below 500
  // is a definite refusal; from 500 on, the request may have been carried out before the error.
  const struct {
    const char* what;
    vtest::FakeResponse answer;
    std::optional<int> status;
    bool uncertain;
    // An empty code reads as none, but a code that is not empty is kept as sent, blanks included:
    // " odd " stays " odd ". The message is trimmed instead: " Closed " becomes "Closed".
    std::optional<QString> code;
    // True where the body holds a usable message. A blank message or a body that is a list gives
    // none, and then the failure must still carry some text that is not blank.
    bool serverMessage;
  } cases[] = {
      {"blank message, empty code", vtest::FakeResponse::json(422, {{"message", "   "}, {"code", ""}}), 422, false,
       std::nullopt, false},
      {"499 is an answer", vtest::FakeResponse::json(499, {{"message", " Closed "}, {"code", " odd "}}), 499, false,
       QStringLiteral(" odd "), true},
      {"500 may have happened", vtest::FakeResponse::json(500, {{"message", "Broken"}}), 500, true, std::nullopt, true},
      {"an answer that is a list", vtest::FakeResponse::json(503, Json::array({1, 2})), 503, true, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The queued answer takes the place of the route's own for the request that follows, so each
    // pass of the loop queues one answer and uses it up.
    backend.enqueue("GET", path, c.answer);
    auto r = vtest::resultOf([d = delivery] { return d->getDeliveries(vel::DeliveryGroup::inProgress, 1, std::nullopt); });
    ASSERT_FALSE(r.ok());
    const auto* f = r.failureAs<vel::DeliveryFailure>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->statusCode, c.status);
    EXPECT_EQ(f->uncertain, c.uncertain);
    EXPECT_EQ(f->code, c.code);
    EXPECT_FALSE(f->message.trimmed().isEmpty());
    if (c.serverMessage) {
      // Two rows carry a message, 499 and 500, so the status is enough to tell which text to
      // expect.
      EXPECT_EQ(f->message, c.status == 499 ? QStringLiteral("Closed") : QStringLiteral("Broken"));
    }
  }

  // A success that is no map reads as an empty one: a delivery of defaults.
  backend.enqueue("POST", QStringLiteral("/api/store/delivery/deliveries/d-1/assign"),
                  vtest::FakeResponse::raw(200, "\"assigned\"", "application/json"));
  // The body is valid JSON but a string, not a map. The call still succeeds, with an empty uuid
  // and the default currency.
  auto text = vtest::resultOf([d = delivery] { return d->assignDriver(QStringLiteral("d-1"), 501); });
  ASSERT_TRUE(text.ok());
  EXPECT_TRUE(text.value().uuid.isEmpty());
  EXPECT_EQ(text.value().currency, QStringLiteral("SAR"));

  // Without a token no "Authorization" goes.
  prefs.removeData(QStringLiteral("token")).waitForFinished();
  // The answer is queued so that the call succeeds whatever the route would say to a request
  // without a token; the check concerns the header alone.
  backend.enqueue("GET", QStringLiteral("/api/store/delivery/drivers"),
                  vtest::FakeResponse::json(200, {{"data", Json::array()}}));
  ASSERT_TRUE(vtest::resultOf([d = delivery] { return d->getDrivers(QString()); }).ok());
  EXPECT_FALSE(last().hasHeader("Authorization"));

  // No answer at all: the back end is gone.
  backend.stop();
  // With no answer there is no status code, and the failure is uncertain, because the client
  // cannot tell whether the request arrived. This comes last in the test, since the back end stays
  // stopped.
  auto lost = vtest::resultOf([d = delivery] { return d->getDeliveries(vel::DeliveryGroup::inProgress, 1, std::nullopt); });
  ASSERT_FALSE(lost.ok());
  ASSERT_TRUE(lost.failureAs<vel::DeliveryFailure>());
  EXPECT_EQ(lost.failureAs<vel::DeliveryFailure>()->statusCode, std::nullopt);
  EXPECT_TRUE(lost.failureAs<vel::DeliveryFailure>()->uncertain);
}

// Follows one driver from creation through update, deactivation, reactivation and password reset,
// so the order of the calls matters. The overview later counts that driver too.
TEST_F(DeliveryClientTest, TheFleetIsListedChangedAndSwitched)
{
  auto all = vtest::resultOf([f = fleet] { return f->getDrivers(QStringLiteral("  "), std::nullopt); });
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(last().path, QStringLiteral("/api/store/fleet/drivers"));
  EXPECT_EQ(queryOf(last()), QStringLiteral("page=1&per_page=50"));
  EXPECT_EQ(last().header("Authorization"), QByteArray("Bearer demo-token-101"));
  // Lists the inactive driver as well, third in the list, unlike the delivery client's list of
  // drivers to assign.
  ASSERT_EQ(all.value().items.size(), 3u);
  EXPECT_FALSE(all.value().items[2].isActive);
  EXPECT_EQ(all.value().items[0].maxConcurrentDeliveries, 2);
  // A driver without a limit has no value here, which is kept apart from a limit of 0.
  EXPECT_EQ(all.value().items[2].maxConcurrentDeliveries, std::nullopt);
  auto active = vtest::resultOf([f = fleet] { return f->getDrivers(QStringLiteral(" omar "), QStringLiteral("active")); });
  ASSERT_TRUE(active.ok());
  // The blanks around the search are removed before it is sent: " omar " goes as "omar".
  EXPECT_EQ(queryOf(last()), QStringLiteral("status=active&search=omar&page=1&per_page=50"));
  EXPECT_EQ(active.value().items.size(), 1u);

  // The blanks in this draft are deliberate. The name and email must lose theirs, while those of
  // the password belong to it and must be sent. The last value is unset, and its key is missing
  // from the expected body.
  vel::FleetDriverDraft draft{QStringLiteral(" Sara "), QStringLiteral("sara@drivers.demo.test "),
                              QStringLiteral("+966550000504"), QStringLiteral(" secret-pass "),
                              QStringLiteral("bicycle"), QString(), 20000, std::nullopt};
  auto made = vtest::resultOf([f = fleet, draft] { return f->createDriver(draft); });
  ASSERT_TRUE(made.ok()) << made.failure().message.toStdString();
  EXPECT_EQ(last().json(), Json::parse(R"({"name": "Sara", "email": "sara@drivers.demo.test",
      "phone": "+966550000504", "password": " secret-pass ", "vehicle_type": "bicycle", "vehicle_plate": "",
      "cash_cap": 20000})"));
  // The back end gives the id, so the calls below use this value instead of a fixed number.
  const qint64 id = made.value().id;
  EXPECT_EQ(made.value().name, QStringLiteral("Sara"));
  EXPECT_TRUE(made.value().passwordMustChange);

  // An unset password leaves its key out of the update, so the body says nothing about the
  // password. The same draft is otherwise reused, with a plate whose outer blanks must go.
  draft.password.reset();
  draft.vehiclePlate = QStringLiteral(" RUH 9 ");
  auto updated = vtest::resultOf([f = fleet, id, draft] { return f->updateDriver(id, draft); });
  ASSERT_TRUE(updated.ok());
  EXPECT_EQ(last().method, QByteArray("PUT"));
  EXPECT_EQ(last().path, QStringLiteral("/api/store/fleet/drivers/%1").arg(id));
  EXPECT_FALSE(last().json().contains("password"));
  EXPECT_EQ(updated.value().vehiclePlate, QStringLiteral("RUH 9"));

  auto off = vtest::resultOf([f = fleet, id] { return f->deactivateDriver(id); });
  ASSERT_TRUE(off.ok());
  // FleetPaths gives paths without the /api part, which appears in the path the back end records,
  // so it is put in front here.
  EXPECT_EQ(last().path, vel::FleetPaths::deactivate(id).prepend(QStringLiteral("/api")));
  EXPECT_TRUE(last().body.isEmpty()) << "no body at all";
  EXPECT_FALSE(off.value().isActive);
  auto on = vtest::resultOf([f = fleet, id] { return f->reactivateDriver(id); });
  ASSERT_TRUE(on.ok());
  EXPECT_TRUE(last().body.isEmpty());
  EXPECT_TRUE(on.value().isActive);

  // An empty password asks the back end to choose one, and the answer then carries the temporary
  // password. With a password chosen by the caller, as in the next call, none comes back.
  auto reset = vtest::resultOf([f = fleet, id] { return f->resetPassword(id, QString()); });
  ASSERT_TRUE(reset.ok());
  EXPECT_EQ(last().path, QStringLiteral("/api/store/fleet/drivers/%1/reset-password").arg(id));
  EXPECT_EQ(last().json(), Json::object()) << "no password: an empty object";
  ASSERT_TRUE(reset.value().temporaryPassword);
  EXPECT_FALSE(reset.value().temporaryPassword->isEmpty());
  auto chosen = vtest::resultOf([f = fleet, id] { return f->resetPassword(id, QStringLiteral("chosen-pass")); });
  ASSERT_TRUE(chosen.ok());
  EXPECT_EQ(last().json(), (Json{{"password", "chosen-pass"}}));
  EXPECT_EQ(chosen.value().temporaryPassword, std::nullopt);

  auto overview = vtest::resultOf(
      [f = fleet] { return f->getOverview(QStringLiteral("2026-03-04"), QStringLiteral("2026-03-05")); });
  ASSERT_TRUE(overview.ok());
  EXPECT_EQ(queryOf(last()), QStringLiteral("date_from=2026-03-04&date_to=2026-03-05"));
  // The three drivers of the start and the one created above: 3 + 1 = 4, the inactive one
  // included.
  EXPECT_EQ(overview.value().driversTotal, 4);
  EXPECT_EQ(overview.value().inProgress, 2);
  // Of the two deliveries in progress, d-2 is on its way to the customer; d-1 has no driver.
  EXPECT_EQ(overview.value().onTheRoad, 1);
  EXPECT_EQ(overview.value().owed, 5000);
  EXPECT_EQ(overview.value().net, 400);
  EXPECT_EQ(overview.value().dateFrom, QStringLiteral("2026-03-04"));
  ASSERT_EQ(overview.value().perDriver.size(), 4u);
  EXPECT_EQ(overview.value().perDriver[0].driver.name, QStringLiteral("Khalid Al-Otaibi"));
  ASSERT_TRUE(vtest::resultOf([f = fleet] { return f->getOverview(std::nullopt, std::nullopt); }).ok());
  // Holds for the request just made because last() reads the newest one; the dated overview before
  // it had two parameters.
  EXPECT_EQ(queryOf(last()), QString()) << "no days: an empty query";

  auto switched = vtest::resultOf([f = fleet] { return f->setDeliveryEnabled(false); });
  ASSERT_TRUE(switched.ok());
  EXPECT_EQ(last().method, QByteArray("PUT"));
  EXPECT_EQ(last().json(), (Json{{"delivery_enabled", false}}));
  EXPECT_FALSE(switched.value().deliveryEnabled);
  // Switching delivery off leaves this second setting as it was: the two are read separately.
  EXPECT_EQ(switched.value().fleetModeAllowsDelivery, true);

  // A refusal reaches the caller with its code, once: nothing is retried.
  backend.seed()["delivery_settings"]["can_manage_fleet"] = false;
  const QString settingsPath = QStringLiteral("/api/store/fleet/settings");
  // Counted just before the refused call, so the comparison does not depend on how often the path
  // was used earlier. A silent retry would add 2 instead of 1.
  const auto before = backend.requestsTo(settingsPath).size();
  auto denied = vtest::resultOf([f = fleet] { return f->setDeliveryEnabled(true); });
  ASSERT_FALSE(denied.ok());
  EXPECT_EQ(denied.failure().code, QStringLiteral("permission_denied"));
  EXPECT_EQ(backend.requestsTo(settingsPath).size(), before + 1);
}

// Reads records straight from JSON without a back end, to fix what missing, mistyped or misplaced
// values turn into.
TEST(FleetRecordsRead, OddOverviewsAndDrivers)
{
  const vel::FleetOverview empty = vel::FleetOverview::fromJson(Json::object());
  EXPECT_EQ(empty.currency, QStringLiteral("SAR"));
  EXPECT_TRUE(empty.perDriver.empty());
  // The inner braces make a JSON object, not an array, since their one entry is a pair that starts
  // with a string.
  EXPECT_TRUE(vel::FleetOverview::fromJson({{"per_driver", {{"driver", 1}}}}).perDriver.empty())
      << "a map where the rows go: no rows";
  const vel::FleetOverview rows = vel::FleetOverview::fromJson(
      Json::parse(R"({"per_driver": [{"owed": "300"}, {"driver": {"id": 5, "is_active": "0"}}, "x"]})"));
  // The third element is the text "x", not a map, and still counts as a row; it is not skipped.
  ASSERT_EQ(rows.perDriver.size(), 3u);
  EXPECT_EQ(rows.perDriver[0].driver.id, 0) << "no driver: a reference of id 0";
  EXPECT_TRUE(rows.perDriver[0].isActive) << "no is_active: active";
  // The amount was sent as the text "300" and is read as a number.
  EXPECT_EQ(rows.perDriver[0].owed, 300);
  EXPECT_EQ(rows.perDriver[1].driver.id, 5);
  EXPECT_FALSE(rows.perDriver[1].isActive);
  // The whole reference falls back to its defaults, so the name "N" is dropped along with the
  // unreadable id.
  EXPECT_EQ(vel::FleetDriverRow::fromJson({{"driver", {{"id", "x"}, {"name", "N"}}}}).driver,
            vel::DriverRef{}) << "an id that is no number";

  // Three spellings of off: the boolean, the number and the text. A missing is_active, checked
  // next, means active instead.
  for (const Json& off : {Json(false), Json(0), Json("0")})
    EXPECT_FALSE(vel::FleetDriver::fromJson({{"is_active", off}}).isActive) << off.dump();
  EXPECT_TRUE(vel::FleetDriver::fromJson(Json::object()).isActive);
  EXPECT_EQ(vel::FleetDriver::fromJson(Json::object()).name, QString());
  // The path as the client builds it, before the /api part that the recorded requests show.
  EXPECT_EQ(vel::FleetPaths::resetPassword(42), QStringLiteral("/store/fleet/drivers/42/reset-password"));
}

}  // namespace
