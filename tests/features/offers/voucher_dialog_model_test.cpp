// The voucher dialog submits once at a time and shows what went wrong.
#include <QtTest/QSignalSpy>

#include "cart_pricing_fixture.h"
#include "features/offers/presentation/voucher_dialog_model.h"

namespace cptest {
namespace {

TEST_F(CartPricingTest, TheVoucherDialogSubmitsOnceAndShowsItsError)
{
  backend.seed()["offers"]["vouchers"]["USED1"] = Json{{"code", "USED1"}, {"status", "used"}};
  backend.seed()["offers"]["vouchers"]["GOOD"] = Json{{"code", "GOOD"}};
  host.addLine("1", "100");
  VoucherDialogModel dialog(pricing);
  QSignalSpy applied(&dialog, &VoucherDialogModel::applied);

  // Two done keys in a row: one lookup.
  dialog.submit(QStringLiteral("used1"));
  dialog.submit(QStringLiteral("used1"));
  EXPECT_TRUE(dialog.busy());
  ASSERT_TRUE(vtest::waitUntil([&] { return !dialog.busy(); }));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/vouchers/USED1")).size(), 1);
  EXPECT_EQ(dialog.error(), translate(QStringLiteral("offers.err_voucher_used")));
  EXPECT_EQ(applied.count(), 0);

  // A blank scan does nothing; a scanned link applies its code.
  dialog.submitScanned(QStringLiteral("  "));
  EXPECT_FALSE(dialog.busy());
  dialog.submitScanned(QStringLiteral("https://shop.example/r?code=good"));
  ASSERT_TRUE(vtest::waitUntil([&] { return applied.count() == 1; }));
  EXPECT_TRUE(dialog.error().isEmpty());
  EXPECT_EQ(pricing.state().voucherCode, QStringLiteral("GOOD"));
}

}  // namespace
}  // namespace cptest
