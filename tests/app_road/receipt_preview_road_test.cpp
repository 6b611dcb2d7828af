// The success view's preview in the assembled till: after a card sale the
// cashier opens the reprint menu, picks the preview, sees the receipt's
// page in the dialog over the success view, and closes it with "Close",
// leaving the success view where it was.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "catalog_routes.h"
#include "core/helpers/cache_helper.h"
#include "fake_backend.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/printing/receipts/preview/receipt_preview.h"
#include "menu_catalog.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "test_support.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

// Runs one card sale through the assembled till, checking both the items on screen and the objects
// held by the root. The fixture puts the products and routes in place before the base set-up runs.
// The test then goes from cart to payment to success view, keeps that view's pointer, and compares
// it while the preview is open and after it closes, so a replaced view fails as well as a missing
// one.
class ReceiptPreviewRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
  }
};

TEST_F(ReceiptPreviewRoad, ThePreviewShowsTheReceiptsPageOverTheSuccessViewAndCloses)
{
  signInAsCashier();
  openShiftFromItsPane();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("product-tile-m1");
  // The tap reaches the cart asynchronously, so payment waits for the line to arrive and then for
  // the cart to be chargeable.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-0");
  ASSERT_TRUE(waitFor("pay-page-card"));
  click("card-confirm");
  ASSERT_TRUE(waitFor("paid-reprint"));
  PaidSuccessView* paid = root->checkout().paidSuccessHost().current();
  ASSERT_TRUE(paid);
  ASSERT_TRUE(paid->hasPreview());

  // With a preview the reprint button opens its menu.
  ASSERT_TRUE(tapUntil("paid-reprint", [&] { return find("paid-menu-preview") && find("paid-menu-preview")->isVisible(); }));
  click("paid-menu-preview");
  ASSERT_TRUE(waitFor("receipt-preview"));
  ReceiptPreviewState* preview = root->printing().receiptPreview().current();
  ASSERT_TRUE(preview);
  // The assertion ends the test on an empty list, which keeps the index below in range.
  ASSERT_GE(preview->pageRows().size(), 1u);
  const QImage page = preview->pageRows()[0].image;
  ASSERT_FALSE(page.isNull());
  // The comparison includes alpha: qRgb gives 0xffffffff, so a transparent corner, such as
  // 0x00ffffff, fails too.
  EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255)) << "the paper is white";
  QQuickItem* shown = waitFor("receipt-preview-page-0");
  ASSERT_TRUE(shown);
  // An item can exist with no height and show nothing, so finding it is not enough.
  EXPECT_GT(shown->height(), 0);
  EXPECT_EQ(root->checkout().paidSuccessHost().current(), paid) << "the success view waits under the preview";

  click("receipt-preview-close");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->printing().receiptPreview().current() == nullptr; }));
  EXPECT_EQ(root->checkout().paidSuccessHost().current(), paid);
  click("paid-new-order");
  // The host is asked here, not the kept pointer, which need not outlive the view.
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
}

}  // namespace
}  // namespace vel
