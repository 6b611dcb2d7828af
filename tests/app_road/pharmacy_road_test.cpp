// The pharmacy checks in the assembled till: in a pharmacy store a medicine
// tapped in the menu opens the batch picker, the chosen batch rides on the
// cart line into the placed order; a controlled medicine asks for the
// prescription and the pharmacist's PIN, and backing out takes the add
// back.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "app_root/modules/menu_scan_ports.h"
#include "catalog_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "fake_backend.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "menu_catalog.h"
#include "order_routes.h"
#include "pharmacy_routes.h"
#include "printer_settings_routes.h"
#include "test_support.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Drives the assembled till by tapping tiles and dialogs against a fake back end, then checks what
// a pharmacy add leaves on the cart line and in the requests. The fixture seeds the products and
// batches and installs the routes before the base set-up, and each test signs in first, which
// makes the store a pharmacy and opens a shift. A tap puts the medicine in the cart at once, and
// the checks that follow give that line a batch or a prescription, leave it as it is, or take it
// out again. Results are read from the cart's cubit and from the back end's request log.
class PharmacyRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    Json products = vtest::MenuCatalog::products(20);
    // The products are numbered from m1, so index 1 is the controlled m2, which leads to the
    // prescription sheet and the PIN. Index 2 is m3, which needs a prescription but is not
    // controlled and gets only a confirmation.
    products[1]["is_controlled"] = true;
    products[1]["requires_prescription"] = true;
    products[2]["requires_prescription"] = true;
    backend.seed()["products"] = products;
    // Only m1 has batches, so m2 and m3 finish without a picker. The far expiry dates keep the
    // first two on offer whenever the test runs, and the third has no expiry date at all.
    backend.seed()["pharmacy_batches"]["m1"] = Json::array(
        {{{"id", 501}, {"batch_number", "PX-1"}, {"quantity", 10}, {"expiry_date", "2099-01-31"}},
         {{"id", 502}, {"batch_number", "PX-2"}, {"quantity", 4}, {"expiry_date", "2099-06-30"}},
         {{"id", 503}, {"batch_number", "PX-3"}, {"quantity", 2}}});
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installPharmacyRoutes(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
  }
  // Signed in with an open shift, in a pharmacy store.
  void signIn()
  {
    // A pharmacy, as its back end says at the sign-in.
    backend.seed()["store"]["business_vertical"] = "pharmacy";
    signInAsCashier();
    openShiftFromItsPane();
  }
  void typeText(const QString& field, const QString& text)
  {
    // The field may still be on its way in, so it is waited for. If it does not come, the
    // assertion returns before the null pointer is used.
    QQuickItem* box = waitFor(field);
    ASSERT_TRUE(box) << field.toStdString();
    box->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), text);
  }
  bool gone(const char* name)
  {
    // A dialog counts as gone when it is destroyed or merely hidden. It is looked up afresh on
    // each poll, since a pointer kept from an earlier poll could outlive its item. A timeout gives
    // false, and the caller decides whether that ends the test.
    return vtest::waitUntil([&] { return !find(QString::fromLatin1(name)) || !find(QString::fromLatin1(name))->isVisible(); });
  }
  std::string story()
  {
    // One line for each request, method then path. Tests stream it after an assertion, so it is
    // built only when that assertion fails.
    QStringList out;
    for (const auto& r : backend.requests()) out << QString::fromLatin1(r.method) + u' ' + r.path;
    return out.join(u'\n').toStdString();
  }
};

TEST_F(PharmacyRoad, ThePickedBatchRidesOnTheLineIntoThePlacedOrder)
{
  signIn();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("product-tile-m1");
  // Rows count from zero, so row 2 is the third batch. Waiting for it shows that the batch without
  // an expiry date is offered too.
  ASSERT_TRUE(waitFor("batch-picker-row-2")) << story();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(cart->lineCount(), 1) << "the medicine is in the cart while the picker is open";
  click("batch-picker-row-1");
  // The line count is already 1 while the picker is open, so the batch id is what this waits for.
  // The count is tested first so that products[0] is not read from an empty cart.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1 && cart->cart().products[0].productBatchId; }));
  EXPECT_EQ(cart->cart().products[0].productBatchId, QStringLiteral("502"));
  ASSERT_TRUE(gone("batch-picker-dialog"));

  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("retail-pay-screen") != nullptr; }));
  ASSERT_TRUE(waitFor("retail-charge"));
  click("retail-charge");
  ASSERT_TRUE(vtest::waitUntil([&] { return !backend.requestsTo("/api/store/order/place-order").isEmpty(); },
                               std::chrono::seconds(20)))
      << story();
  const Json sent = backend.requestsTo("/api/store/order/place-order").front().json();
  // The body is searched as compact text, hence no space after the colon. The quotes matter: the
  // batch is seeded as the number 502 but must go out as a string.
  EXPECT_NE(sent.dump().find(R"("product_batch_id":"502")"), std::string::npos) << sent.dump();
}

TEST_F(PharmacyRoad, AControlledMedicineAsksThePrescriptionThenThePharmacistAndBackingOutTakesTheAddBack)
{
  signIn();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m2"));
  click("product-tile-m2");
  ASSERT_TRUE(waitFor("rx-sheet-number")) << story();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // The line is there before the prescription is written, which makes the zero at the end a
  // removal and not an add that never happened.
  EXPECT_EQ(cart->lineCount(), 1);
  typeText("rx-sheet-number", QStringLiteral("RX-77"));
  typeText("rx-sheet-patient", QStringLiteral("Mona"));
  click("rx-sheet-continue");
  ASSERT_TRUE(waitFor("approval.dialog")) << story();
  ManagerApprovalCubit* approval = root->core().approvals().dialog();
  ASSERT_TRUE(approval);
  EXPECT_EQ(approval->title(), PharmacyStrings::t(QStringLiteral("pinTitle")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // Several dialogs name their second button voDialog.secondary, so the tap is limited to the one
  // inside the approval dialog.
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 0; })) << "the add is taken back";
  ASSERT_TRUE(gone("approval.dialog"));
}

TEST_F(PharmacyRoad, AnApprovedPharmacistPutsThePrescriptionOnTheLine)
{
  // Seeded before the sign-in: one pharmacist, keyed by id 101, whose PIN is the 2468 tapped below
  // and who may dispense controlled medicines.
  backend.seed()["pharmacists"] = {{"101", {{"pin", "2468"}, {"can_dispense_controlled", true}}}};
  signIn();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m2"));
  click("product-tile-m2");
  ASSERT_TRUE(waitFor("rx-sheet-number")) << story();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  typeText("rx-sheet-number", QStringLiteral("RX-78"));
  typeText("rx-sheet-patient", QStringLiteral("Omar"));
  click("rx-sheet-continue");
  ASSERT_TRUE(waitFor("approval.key.2")) << story();
  ASSERT_TRUE(vtest::waitUntil([&] {
    ManagerApprovalCubit* d = root->core().approvals().dialog();
    return d && !d->loading() && d->selectedId() == QStringLiteral("101");
  })) << "the one approver is chosen";
  // The dialog pops in: the keys are tapped where they come to rest.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  for (const char* key : {"approval.key.2", "approval.key.4", "approval.key.6", "approval.key.8"}) click(key);
  // Approve is tapped only after all four digits have registered, otherwise a shorter PIN could be
  // sent.
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().approvals().dialog()->pinLength() == 4; }));
  ASSERT_TRUE(tapUntil("approval.approve",
                       [&] { return !backend.requestsTo("/api/store/kitchen/manager-check").isEmpty(); }));
  // The check reaching the back end is not yet its answer, so the prescription on the line is
  // waited for separately. No picker comes between, because m2 has no batches.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1 && cart->cart().products[0].rx.has_value(); },
                               std::chrono::seconds(10)))
      << story();
  const Json rx = *cart->cart().products[0].rx;
  EXPECT_EQ(rx["prescription_number"], "RX-78");
  EXPECT_EQ(rx["pharmacist_id"], "101");
  EXPECT_EQ(rx["pin_verified"], true);
  EXPECT_EQ(cart->cart().products[0].toJson()["rx"], rx) << "the order body carries it";
  const auto checks = backend.requestsTo("/api/store/kitchen/manager-check");
  // Exactly one check must have gone out, even though approve was tapped through a helper that
  // waits on a condition.
  ASSERT_EQ(checks.size(), 1);
  EXPECT_EQ(checks[0].json()["supervisor_pin"], "2468");
}

TEST_F(PharmacyRoad, APrescriptionOnlyMedicineIsConfirmedAndItsCartLineShowsTheBadge)
{
  signIn();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m3"));
  click("product-tile-m3");
  // The demo store says nothing of "rx_soft_confirm" and the cashier is no
  // pharmacist: the confirmation is asked.
  ASSERT_TRUE(waitFor("rx-soft-confirm-yes")) << story();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("rx-soft-confirm-yes");
  ASSERT_TRUE(gone("rx-soft-confirm-dialog"));
  ASSERT_EQ(cart->lineCount(), 1);
  EXPECT_FALSE(cart->cart().products[0].productBatchId) << "no batches: the line stays without one";
  EXPECT_TRUE(root->pharmacy().marks().has(QStringLiteral("m3")));
  QQuickItem* badge = waitFor("cart-line-rx-m3");
  ASSERT_TRUE(badge);
  EXPECT_TRUE(badge->isVisible()) << "the prescription badge under the line's name";
}

// A scanned code that carries its lot: the scan's add hands it on through
// the till's scan ports, and the one batch with that lot is taken without
// the picker.
TEST_F(PharmacyRoad, AScannedLotPicksItsBatchWithoutThePicker)
{
  signIn();
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  QQuickItem* tile = waitFor("product-tile-m1");
  ASSERT_TRUE(tile);
  PharmacyAddFacts facts;
  facts.displayName = QStringLiteral("Medicine");
  facts.productId = QStringLiteral("m1");
  facts.batch = QStringLiteral("PX-3");
  facts.context = tile;
  SelectOrderProductModel line;
  line.productId = QStringLiteral("m1");
  line.name = QStringLiteral("Medicine");
  line.price = line.initialPrice = QStringLiteral("12");
  // The scan is played by hand: the line goes into the cart first, then the port is told of the
  // add, because the batch found for PX-3 needs a line to land on.
  cart->selectOrder(line);
  root->menu().salePane().scanPorts()->afterPharmacyAdd(facts);
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1 && cart->cart().products[0].productBatchId; }))
      << story();
  EXPECT_EQ(cart->cart().products[0].productBatchId, QStringLiteral("503"));
  // The dialog must not be found at all, which is stricter than gone(), where a hidden one passes.
  EXPECT_FALSE(find("batch-picker-dialog"));

  // A grid add that changed nothing for the product runs no check.
  const int reads = int(backend.requestsTo("/api/store/pharmacy/batches").size());
  PharmacyAddFacts unchanged = facts;
  unchanged.batch.reset();
  unchanged.onlyWhenAdded = true;
  // The mark lists each product with the quantity the cart holds right now. Compared with the same
  // cart it shows no increase, so with onlyWhenAdded set the call has nothing to check.
  for (const SelectOrderProductModel& l : cart->cart().products) unchanged.mark.emplace_back(l.productId, l.quantity);
  tillPharmacyAfterAdd(root->pharmacy(), unchanged);
  EXPECT_FALSE(root->pharmacy().checks().running(QStringLiteral("m1")));
  // Pending events are run before the batch requests are counted again, so that a read started
  // late would still show.
  vtest::drainEvents();
  EXPECT_EQ(int(backend.requestsTo("/api/store/pharmacy/batches").size()), reads);
}

}  // namespace
}  // namespace vel
