// The customer lookup holder and the attach sheet against the fake back end
// and against a repository that answers at once.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "../orders/orders_backend_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "cart_test_doubles.h"
#include "features/cart/data/recent_customers.h"
#include "features/cart/presentation/attach_customer_model.h"
#include "features/orders/presentation/points_cubit.h"

namespace {

using LookupJson = nlohmann::ordered_json;

// A customer without an id shows as "?", so it fails a comparison visibly instead of dropping out
// of the list.
QStringList lookupIds(const std::vector<vel::Customer>& list) {
  QStringList ids;
  for (const auto& c : list) ids.append(c.id.value_or(QStringLiteral("?")));
  return ids;
}

class CustomerLookupBackend : public orders_test::OrdersBackendFixture {};

// No back end here: the repository answers at once, so most of these tests can check a search
// right after calling it. Each test gets its own preferences, cart and repository.
class CustomerLookupLocal : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
  }
  cart_test::RecordingCart cart;
  cart_test::RecordingCustomerRepo repo;
};

}  // namespace

TEST_F(CustomerLookupBackend, AnOlderAnswerArrivingLateIsDropped) {
  // The first search's answer is held back; the second answers at once.
  vtest::FakeResponse late = vtest::FakeResponse::json(
      200, {{"status", 200}, {"customers", LookupJson::array({{{"id", 900}, {"name", "Stale"}}})}});
  // Long enough for the second search to be answered while this answer is still held back.
  late.delayMs = 300;
  backend.enqueue("GET", QStringLiteral("/api/store/customer"), late);

  vel::CustomerRepoImpl customers{http};
  vel::PointsCubit cubit{customers};
  QSignalSpy states(&cubit, &vel::CubitBase::stateChanged);
  auto older = vtest::start([&] { return cubit.getCustomerDataByName(QStringLiteral("Sa")); });
  // The first request must have reached the back end before the second search starts, or the
  // queued late answer could go to the wrong one.
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/customer"), 1));
  auto newer = vtest::start([&] { return cubit.getCustomerDataByName(QStringLiteral("Omar")); });
  ASSERT_TRUE(vtest::finish(newer));
  EXPECT_EQ(cubit.state().kind, vel::PointsState::Kind::getUsersSuccess);
  // Nothing was queued for this search, so the answer comes from the back end's own customers.
  EXPECT_EQ(lookupIds(cubit.foundCustomers()), QStringList({"502"}));

  ASSERT_TRUE(vtest::finish(older));
  EXPECT_EQ(lookupIds(cubit.foundCustomers()), QStringList({"502"}));
  EXPECT_EQ(cubit.customers().rowCount(), 1);
  // The one change is the newer search's success. Starting a search announces nothing, and neither
  // does the dropped answer.
  EXPECT_EQ(states.count(), 1);
}

TEST_F(CustomerLookupBackend, ClearingTheSearchDropsTheLookupOnItsWay) {
  vtest::FakeResponse late = vtest::FakeResponse::json(
      200, {{"status", 200}, {"customers", LookupJson::array({{{"id", 900}, {"name", "Stale"}}})}});
  late.delayMs = 300;
  backend.enqueue("GET", QStringLiteral("/api/store/customer"), late);
  cart_test::RecordingCart cart;
  vel::CustomerRepoImpl customers{http};
  vel::AttachCustomerModel sheet(prefs, cart, customers);
  sheet.search(QStringLiteral("Sa"));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/customer"), 1));
  // Blanks count as an empty search: the recent customers return and the lookup still running must
  // not replace them.
  sheet.search(QStringLiteral("  "));
  EXPECT_TRUE(sheet.showingRecent());
  // Waits until the late answer has been handed out and the client is idle. Checked sooner, the
  // sheet would look right just because nothing had arrived yet.
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.queuedCount() == 0 && !http.client().inFlight(); }));
  vtest::drainEvents();
  EXPECT_TRUE(sheet.showingRecent());
  // No customer was remembered, so the recent list is empty, and a late "Stale" would show up
  // here.
  EXPECT_TRUE(sheet.empty());
  EXPECT_TRUE(sheet.lookup().foundCustomers().empty());
}

TEST_F(CustomerLookupBackend, ALookupFailureKeepsTheLastResult) {
  vel::CustomerRepoImpl customers{http};
  vel::PointsCubit cubit{customers};
  vtest::resultOf([&] { return cubit.getCustomerDataByPhone(QStringLiteral("500000001")); });
  ASSERT_EQ(lookupIds(cubit.foundCustomers()), QStringList({"501"}));
  // Queued after the first lookup, so the failure meets the second one.
  backend.enqueue("GET", QStringLiteral("/api/store/customer"),
                  vtest::FakeResponse::json(500, {{"message", "down"}}));
  vtest::resultOf([&] { return cubit.getCustomerDataByPhone(QStringLiteral("5")); });
  EXPECT_EQ(cubit.state().kind, vel::PointsState::Kind::getUsersError);
  EXPECT_EQ(lookupIds(cubit.foundCustomers()), QStringList({"501"}));
}

TEST_F(CustomerLookupBackend, CreatingPutsTheCustomerFirstAndA422IsADuplicate) {
  vel::CustomerRepoImpl customers{http};
  vel::PointsCubit cubit{customers};
  vtest::resultOf([&] { return cubit.getCustomerDataByPhone(QStringLiteral("50000000")); });
  // The shorter number matches both customers, which gives the new one a list to be put in front
  // of.
  ASSERT_EQ(lookupIds(cubit.foundCustomers()), QStringList({"501", "502"}));
  // Watched from here on, so the lookup above is not counted.
  QSignalSpy states(&cubit, &vel::CubitBase::stateChanged);
  vtest::resultOf([&] {
    return cubit.createCustomer(QStringLiteral("+966"), std::nullopt, QStringLiteral("Huda"),
                                QStringLiteral("500000009"));
  });
  EXPECT_EQ(states.count(), 2);  // loading, then success
  EXPECT_EQ(cubit.state().kind, vel::PointsState::Kind::createCustomerSuccess);
  ASSERT_TRUE(cubit.selectedCustomer());
  EXPECT_EQ(cubit.selectedCustomer()->name, QStringLiteral("Huda"));
  const QString created = cubit.selectedCustomer()->id.value_or(QString());
  // The new customer goes in front without another lookup, and the earlier results keep their
  // order.
  EXPECT_EQ(lookupIds(cubit.foundCustomers()), QStringList({created, "501", "502"}));
  EXPECT_EQ(cubit.customerModel()->message, QStringLiteral("ok"));

  vtest::resultOf([&] {
    return cubit.createCustomer(QStringLiteral("+966"), std::nullopt, QStringLiteral("No phone"), QString());
  });
  // The refusal is about a missing phone, yet the state is still the duplicate one, so the message
  // is what tells the cause.
  EXPECT_EQ(cubit.state().kind, vel::PointsState::Kind::createCustomerDuplicate);
  EXPECT_EQ(cubit.state().message, QStringLiteral("phone is required"));
}

TEST_F(CustomerLookupLocal, PhoneLikeTextsAreLookedUpByPhoneOthersByName) {
  struct Case {
    const char* typed;
    const char* by;
  };
  // Digits with a plus, spaces or hyphens count as a phone. "123" and "+12" are too short for that
  // and go by name, while "12-34" is long enough. Letters, as in "050abc", also make it a name.
  const Case cases[] = {{"0501234567", "phone"}, {"+20 100-123", "phone"}, {"12-34", "phone"},
                        {"  0501234567 ", "phone"}, {"Sara Ahmed", "name"}, {"123", "name"},
                        {"+12", "name"},           {"050abc", "name"}};
  vel::AttachCustomerModel sheet(prefs, cart, repo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // One sheet and one repository serve all cases, so the calls of the case before are removed
    // first.
    repo.calls.clear();
    sheet.search(QString::fromUtf8(c.typed));
    ASSERT_EQ(repo.calls.size(), 1u);
    EXPECT_EQ(repo.calls[0].first, QString::fromUtf8(c.by));
    // The outer blanks go, but the rest is passed on as typed: "+20 100-123" keeps its space and
    // hyphen.
    EXPECT_EQ(repo.calls[0].second, QString::fromUtf8(c.typed).trimmed());
  }
}

TEST_F(CustomerLookupLocal, TheSheetListsRecentCustomersThenFoundOnesAndAttachesATap) {
  // Recent customers are kept per store, so the signed-in store has to be the one they are
  // remembered for below.
  cart_test::signInToStore(prefs, QStringLiteral("s1"));
  vel::RecentCustomers::remember(prefs, cart_test::customer("1", "Recent One", "0501"),
                                 QStringLiteral("s1"));
  // Without a phone, so the row's detail has to fall back to the email.
  vel::Customer mailOnly = cart_test::customer("2", "Mail Only");
  mailOnly.email = QStringLiteral("m@x.io");
  vel::RecentCustomers::remember(prefs, mailOnly, QStringLiteral("s1"));
  repo.found = {cart_test::customer("7", "Found", "0507")};

  vel::AttachCustomerModel sheet(prefs, cart, repo);
  // Checks the model's signals and indexes through every change below and aborts at the first
  // broken rule, so it is attached before the first search.
  QAbstractItemModelTester tester(&sheet.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy closes(&sheet, &vel::AttachCustomerModel::closeRequested);
  ASSERT_TRUE(sheet.showingRecent());
  ASSERT_EQ(sheet.rows().rowCount(), 2);
  const int name = sheet.rows().roleOf("name");
  const int detail = sheet.rows().roleOf("detail");
  // The customer remembered last comes first.
  EXPECT_EQ(sheet.rows().data(sheet.rows().index(0), name).toString(), QStringLiteral("Mail Only"));
  EXPECT_EQ(sheet.rows().data(sheet.rows().index(0), detail).toString(), QStringLiteral("m@x.io"));
  EXPECT_EQ(sheet.rows().data(sheet.rows().index(1), detail).toString(), QStringLiteral("0501"));

  sheet.search(QStringLiteral("Fou"));
  EXPECT_FALSE(sheet.showingRecent());
  ASSERT_EQ(sheet.rows().rowCount(), 1);
  EXPECT_EQ(sheet.rows().data(sheet.rows().index(0), name).toString(), QStringLiteral("Found"));

  repo.found.clear();
  sheet.search(QStringLiteral("nobody"));
  EXPECT_TRUE(sheet.empty());

  sheet.search(QString());
  ASSERT_EQ(sheet.rows().rowCount(), 2);
  // Row 1 is "Recent One", remembered first and so listed second; its id is "1".
  sheet.pick(1);
  ASSERT_EQ(cart.attached.size(), 1u);
  EXPECT_EQ(cart.attached[0].id, QStringLiteral("1"));
  EXPECT_EQ(closes.count(), 1);
  sheet.pick(0);  // the sheet is closing: a second tap attaches nothing
  EXPECT_EQ(cart.attached.size(), 1u);
}

TEST_F(CustomerLookupLocal, ACustomerCreatedFromTheSheetIsAttachedAndClosesIt) {
  repo.found = {cart_test::customer("7", "Seven"), cart_test::customer("8", "Eight")};
  repo.created = cart_test::customer("8", "Eight, new");
  vel::AttachCustomerModel sheet(prefs, cart, repo);
  sheet.search(QStringLiteral("ei"));
  // The search above is already answered, so a close counted here comes from the creation.
  QSignalSpy closes(&sheet, &vel::AttachCustomerModel::closeRequested);
  vtest::resultOf([&] {
    return sheet.lookup().createCustomer(QStringLiteral("+966"), std::nullopt, QStringLiteral("Eight"),
                                         QStringLiteral("0508"));
  });
  // One entry for a created customer already listed, at the top.
  EXPECT_EQ(lookupIds(sheet.lookup().foundCustomers()), QStringList({"8", "7"}));
  // The customer is attached in a later round of the event loop, so the close is waited for before
  // the cart is read.
  ASSERT_TRUE(vtest::waitUntil([&] { return closes.count() == 1; }));
  ASSERT_EQ(cart.attached.size(), 1u);
  // The name is the one the repository answered with, neither the "Eight" that was sent nor the
  // entry listed before.
  EXPECT_EQ(cart.attached[0].name, QStringLiteral("Eight, new"));
}

TEST_F(CustomerLookupLocal, ASheetDismissedBeforeTheCreatedCustomerAttachesNothing) {
  repo.created = cart_test::customer("9", "Nine");
  vel::AttachCustomerModel sheet(prefs, cart, repo);
  // Started without waiting, because turning the event loop here would let the attach run before
  // the sheet is dismissed.
  auto creating = vtest::start([&] {
    return sheet.lookup().createCustomer(QStringLiteral("+966"), std::nullopt, QStringLiteral("Nine"),
                                         QStringLiteral("0509"));
  });
  // The stand-in answers at once; the attach waits for the next round.
  ASSERT_TRUE(creating->done);
  sheet.dismiss();
  // Gives the pending attach its round; without it the cart would be empty whether or not
  // dismiss() had stopped it.
  vtest::drainEvents();
  EXPECT_TRUE(cart.attached.empty());
}
