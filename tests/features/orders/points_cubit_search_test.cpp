// The customer lookup holder: a search typed into a field waits for the
// typing to pause (on the fake clock), only the newest answer shows, and a
// created customer heads the list once.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"
#include "features/orders/presentation/points_cubit.h"
#include "test_support.h"

namespace vel {
namespace {

// Answers each lookup when the test says so, in any order.
class HeldCustomerRepo final : public CustomerRepo {
 public:
  // Pending is copied: the waiting coroutine holds one copy and the vector another. The shared
  // pointers make both see the same signal and answer, and keep them alive when the vector grows
  // and moves its elements.
  struct Pending {
    QString query;
    std::shared_ptr<AsyncNotifier> go = std::make_shared<AsyncNotifier>();
    std::shared_ptr<CustomerModel> answer = std::make_shared<CustomerModel>();
  };
  // The "phone:" or "name:" prefix records which lookup the cubit chose, so a test can check the
  // kind and the text in one comparison.
  QCoro::Task<Result<CustomerModel>> getCustomerDataByPhone(QString phone) override
  {
    co_return co_await held(QStringLiteral("phone:") + phone);
  }
  QCoro::Task<Result<CustomerModel>> getCustomerDataByName(QString name) override
  {
    co_return co_await held(QStringLiteral("name:") + name);
  }
  // Answers without suspending, always under createdId, so a test can decide whether the new
  // customer collides with a listed one.
  QCoro::Task<Result<Customer>> createCustomer(QString, std::optional<QString>, QString name, QString) override
  {
    Customer c;
    c.id = createdId;
    c.name = name;
    co_return c;
  }
  // The query is recorded before the wait, so the test sees it as soon as the lookup starts. The
  // answer is copied only after the signal, so it can be filled in until then.
  QCoro::Task<Result<CustomerModel>> held(QString query)
  {
    Pending p;
    p.query = query;
    pending.push_back(p);
    co_await qCoro(p.go.get(), &AsyncNotifier::fired);
    co_return CustomerModel(*p.answer);
  }
  // The customers must be set before fired is emitted, because the signal is what lets the waiting
  // lookup go on and read them.
  void answer(std::size_t i, const char* id)
  {
    Customer c;
    c.id = QString::fromLatin1(id);
    c.name = QString::fromLatin1(id);
    pending.at(i).answer->customers = {c};
    emit pending.at(i).go->fired();
  }
  std::vector<Pending> pending;
  QString createdId = QStringLiteral("9");
};

TEST(PointsCubitSearch, TypingWaitsForThePauseAndOnlyTheNewestAnswerShows)
{
  FakeClock clock;
  HeldCustomerRepo repo;
  PointsCubit cubit(repo);
  for (const char* typed : {"S", "Sa", "Sar"}) {
    cubit.searchSoon(false, QString::fromLatin1(typed));
    // Each text stops 1 ms short of the pause. Almost three pauses pass in all, yet nothing is
    // asked, because each new text starts the wait again.
    clock.advance(PointsCubit::kSearchPauseMs - 1);
  }
  EXPECT_TRUE(repo.pending.empty()) << "nothing asked while the cashier types";
  clock.advance(1);
  ASSERT_EQ(repo.pending.size(), 1u);
  // False selects the name lookup, and only the last text typed is asked for.
  EXPECT_EQ(repo.pending[0].query, QStringLiteral("name:Sar"));

  // A blank text asks nothing and drops a waiting search.
  cubit.searchSoon(true, QStringLiteral("5"));
  cubit.searchSoon(true, QStringLiteral("  "));
  // Twice the pause is more than the dropped "5" would have needed, so the count staying at 1
  // means it was cancelled and not merely late.
  clock.advance(PointsCubit::kSearchPauseMs * 2);
  EXPECT_EQ(repo.pending.size(), 1u);

  // Two lookups on their way: the older answer arriving last is dropped.
  cubit.searchSoon(true, QStringLiteral(" 500 "));
  clock.advance(PointsCubit::kSearchPauseMs);
  ASSERT_EQ(repo.pending.size(), 2u);
  EXPECT_EQ(repo.pending[1].query, QStringLiteral("phone:500"));
  // pending[0], the "name:Sar" lookup, is still unanswered here, so the answers arrive in the
  // reverse of the order asked.
  repo.answer(1, "newest");
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.foundCustomers().size() == 1; }));
  repo.answer(0, "older");
  // Gives the older answer its chance to be handled; without this the checks below could pass only
  // because it had not arrived yet.
  vtest::drainEvents();
  ASSERT_EQ(cubit.foundCustomers().size(), 1u);
  EXPECT_EQ(cubit.foundCustomers()[0].id, QStringLiteral("newest"));
}

TEST(PointsCubitSearch, ACreatedCustomerAlreadyListedHeadsTheListOnce)
{
  HeldCustomerRepo repo;
  PointsCubit cubit(repo);
  // Called directly, the lookup skips the typing pause: the request is pending right after the
  // start, with no clock moved.
  auto lookup = vtest::start([&] { return cubit.getCustomerDataByName(QStringLiteral("x")); });
  ASSERT_EQ(repo.pending.size(), 1u);
  Customer a, b;
  a.id = QStringLiteral("8");
  b.id = QStringLiteral("9");
  // The second customer has id "9", the same as createdId. The created one must replace that entry
  // and move up, so 8, 9 becomes 9, 8 and not 9, 8, 9.
  repo.pending[0].answer->customers = {a, b};
  emit repo.pending[0].go->fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return lookup->done; }));
  vtest::resultOf([&] { return cubit.createCustomer(QStringLiteral("+966"), std::nullopt, QStringLiteral("Nine"),
                                                    QStringLiteral("5")); });
  ASSERT_EQ(cubit.foundCustomers().size(), 2u);
  EXPECT_EQ(cubit.foundCustomers()[0].id, QStringLiteral("9"));
  EXPECT_EQ(cubit.foundCustomers()[1].id, QStringLiteral("8"));
  EXPECT_EQ(cubit.selectedCustomer()->id, QStringLiteral("9"));
  EXPECT_EQ(cubit.state().kind, PointsState::Kind::createCustomerSuccess);
}

}  // namespace
}  // namespace vel
