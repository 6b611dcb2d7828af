// The coupon dialog's holder against the fake back end: the customer's
// chips, validation answers and a blank code.
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include "cart_pricing_fixture.h"
#include "core/network/http_helper.h"
#include "features/offers/presentation/coupon_cubit.h"

namespace cptest {
namespace {

using Phase = CouponDialogState::Phase;

TEST_F(CartPricingTest, TheCouponDialogShowsChipsAndValidates)
{
  // SAVE comes without a name or type and with its value as text, which exercises the fallbacks:
  // the code serves as the name and "fixed" as the type.
  backend.seed()["offers"]["eligible_coupons"]["c9"] = Json::parse(R"([
    {"code": "SAVE", "value": "7.5"},
    {"code": "VIP", "name": "Very important", "type": "percentage", "value": 12.5}])");
  // Seeded apart from the chips, because validating a code is a request of its own.
  backend.seed()["offers"]["coupons"]["VIP"] = Json{{"type", "percentage"}, {"value", 12.5}};
  CouponRepoImpl coupons{http};
  CouponCubit cubit(coupons);
  // Watches the model from before the load and aborts on a broken model signal or index, so the
  // rows' arrival is checked too.
  QAbstractItemModelTester tester(cubit.eligibleCoupons(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  vtest::resultOf([&] { return cubit.loadEligibleCoupons(QStringLiteral("c9"), dec("80")); });
  ASSERT_EQ(cubit.eligibleCoupons()->rowCount(), 2);
  EXPECT_EQ(cubit.eligibleRows().at(0).label, QStringLiteral("SAVE -8"));
  EXPECT_EQ(cubit.eligibleRows().at(0).coupon.name, QStringLiteral("SAVE"));
  EXPECT_EQ(cubit.eligibleRows().at(0).coupon.type, QStringLiteral("fixed"));
  // Labels show whole numbers with halves rounded up: 7.5 reads 8 and 12.5 reads 13.
  EXPECT_EQ(cubit.eligibleRows().at(1).label, QStringLiteral("VIP -13%"));
  EXPECT_EQ(backend.requests().last().query.queryItemValue(QStringLiteral("subtotal")), QStringLiteral("80"));

  // A blank code does nothing at all.
  backend.clearRequests();
  cubit.setCouponText(QStringLiteral("   "));
  vtest::resultOf([&] { return cubit.getCouponData(std::nullopt, dec("80")); });
  EXPECT_EQ(cubit.state().phase, Phase::initial);
  EXPECT_TRUE(backend.requests().isEmpty());

  // A chip fills the field and validates it.
  QSignalSpy states(&cubit, &CouponCubit::stateChanged);
  // Returns while the validation is still running, so loading can be seen here and the outcome has
  // to be waited for.
  cubit.applyEligibleCoupon(cubit.eligibleRows().at(1).coupon, QStringLiteral("c9"), dec("80"));
  EXPECT_EQ(cubit.couponText(), QStringLiteral("VIP"));
  EXPECT_EQ(cubit.state().phase, Phase::loading);
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().phase == Phase::success; }));
  ASSERT_TRUE(cubit.quote());
  // Taken from the exact 12.5 % of 80, not from the label's 13 %, which would give 10.4.
  EXPECT_EQ(cubit.quote()->discount, dec("10"));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/coupon/validate")).last().json()["customer_id"], "c9");

  // A refusal shows the server's message; the same kind twice reaches listeners twice.
  cubit.setCouponText(QStringLiteral("NOPE"));
  vtest::resultOf([&] { return cubit.getCouponData(std::nullopt, dec("80")); });
  EXPECT_EQ(cubit.state().phase, Phase::error);
  EXPECT_EQ(cubit.state().message, QStringLiteral("Invalid coupon"));
  vtest::resultOf([&] { return cubit.getCouponData(std::nullopt, dec("80")); });
  // Three validations since the spy was made, each sending loading and then its outcome. The
  // second refusal counts in full although its error equals the one before.
  EXPECT_EQ(states.count(), 6);
  EXPECT_FALSE(backend.requestsTo(QStringLiteral("/api/store/coupon/validate")).last().json().contains("customer_id"));
}

TEST_F(CartPricingTest, NoCustomerNoChips)
{
  CouponRepoImpl coupons{http};
  CouponCubit cubit(coupons);
  // Without a customer nothing is asked, so the list is empty without the server having a say.
  vtest::resultOf([&] { return cubit.loadEligibleCoupons(QString(), dec("80")); });
  EXPECT_EQ(cubit.eligibleCoupons()->rowCount(), 0);
  EXPECT_TRUE(backend.requests().isEmpty());
}

}  // namespace
}  // namespace cptest
