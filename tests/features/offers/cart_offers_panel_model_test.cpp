// The offers panel follows the cart's pricing: the voucher button or pill,
// free items and hints as list models, the displaced promotion, the offline
// line, and the names of the summary lines.
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include "cart_pricing_fixture.h"
#include "features/offers/presentation/cart_offers_panel_model.h"

namespace cptest {
namespace {

TEST_F(CartPricingTest, TheOffersPanelFollowsThePricing)
{
  CartOffersPanelModel panel(pricing);
  QAbstractItemModelTester freeTester(panel.freeItems(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester nudgeTester(panel.nudges(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  // A cart without any offers activity shows only the voucher button.
  EXPECT_TRUE(panel.voucherButtonVisible());
  EXPECT_FALSE(panel.offersApplied());
  EXPECT_TRUE(panel.voucherPillText().isEmpty());
  EXPECT_FALSE(panel.unavailable());
  EXPECT_EQ(panel.freeItems()->rowCount(), 0);

  vtest::setOffersAnswer(backend, Json::parse(R"({"enabled": true,
    "lines": [{"source": "campaign", "title": "Weekend deal", "amount": 5}],
    "free_items": [{"product_id": 7, "name": "Cookie", "quantity": 2}],
    "blocked_by_code": {"id": 3, "title": "Happy hour", "amount": 4},
    "nudges": [{"text": "Add 10 more for free delivery"}], "total": 110})"));
  backend.seed()["offers"]["vouchers"]["V1"] = Json{{"code", "V1"}};
  host.addLine("1", "100");
  QSignalSpy applied(&panel, &CartOffersPanelModel::offersAppliedChanged);
  ASSERT_TRUE(evaluateAfterDebounce(0));
  EXPECT_TRUE(panel.offersApplied());
  EXPECT_EQ(applied.count(), 1);
  ASSERT_EQ(panel.freeItems()->rowCount(), 1);
  EXPECT_EQ(panel.freeItemRows().at(0).text, QStringLiteral("Free item: Cookie ×2"));
  ASSERT_EQ(panel.nudges()->rowCount(), 1);
  EXPECT_EQ(panel.nudgeRows().at(0).text, QStringLiteral("Add 10 more for free delivery"));
  EXPECT_EQ(panel.blockedByCodeText(), QStringLiteral("Happy hour (4.00) was replaced by the code"));

  // A voucher without title or customer shows the word and the code only.
  ASSERT_FALSE(vtest::resultOf([this] { return pricing.applyVoucher(QStringLiteral("v1")); }));
  EXPECT_FALSE(panel.voucherButtonVisible());
  EXPECT_EQ(panel.voucherPillText(), QStringLiteral("Voucher V1"));
  panel.removeVoucher();
  EXPECT_TRUE(panel.voucherButtonVisible());
  EXPECT_EQ(panel.freeItems()->rowCount(), 0);

  // No answer: the unavailable line shows while no evaluation is held.
  vtest::setOffersAnswer(backend, Json{{"message", "down"}}, 503);
  ASSERT_TRUE(evaluateAfterDebounce(evaluateRequests()));
  EXPECT_TRUE(panel.unavailable());
  EXPECT_FALSE(panel.offersApplied());
}

TEST(CartOffersPanel, SummaryLinesAreNamedByTheirKind)
{
  vel::I18n::instance().setCurrentLanguage("en");
  OfferReceiptLine campaign;
  campaign.kind = QStringLiteral("campaign");
  campaign.labelAr = QStringLiteral(" Weekend deal ");
  EXPECT_EQ(CartOffersPanelModel::offerLineLabel(campaign, false), QStringLiteral("Offer discount · Weekend deal"));
  OfferReceiptLine voucher;
  voucher.kind = QStringLiteral("voucher");
  voucher.labelAr = QStringLiteral("Voucher discount");
  EXPECT_EQ(CartOffersPanelModel::offerLineLabel(voucher, false), QStringLiteral("Voucher discount"));
  OfferReceiptLine delivery;
  delivery.kind = QStringLiteral("delivery");
  EXPECT_EQ(CartOffersPanelModel::offerLineLabel(delivery, false), QStringLiteral("Free delivery"));
}

}  // namespace
}  // namespace cptest
