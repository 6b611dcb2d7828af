// The demo pharmacy tried as a new user would: a fresh till against the
// fake back end serving the pharmacy seed (the store `scripts/run.sh --store
// pharmacy` starts), its cashier signed in with the store code and PIN, the
// shift opened from the first-run sheet, and everything after through the
// till's own screens: the batch picker puts the second box into the placed
// order; a controlled medicine takes its prescription, refuses a wrong PIN
// and the owner's, and the pharmacist's puts the prescription on the line;
// a scanned code with its lot picks that batch without the picker; a
// cancelled picker takes the add back. A back end that lost its pharmacist
// check (the demo's `scripts/demo.sh pharmacist-check off`) approves
// nothing. The picker and the refused PIN are compared with
// their references in Arabic and in English.
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTest>

#include <cstring>
#include <optional>

#include "checkout_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_control_routes.h"
#include "demo_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/presentation/approval/manager_approval_cubit.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "store_kinds.h"
#include "pharmacy_road.h"

namespace vel {
namespace {

using PharmacyDemoJson = nlohmann::ordered_json;

const QString kPharmacistCheckPath = QStringLiteral("/api/store/kitchen/manager-check");

class PharmacyDemoRoad : public vtest::PharmacyRoad {
 protected:
  void SetUp() override
  {
    // scripts/demo.sh's control, with no channel to announce on.
    vtest::installDemoControlRoutes(backend, vtest::FakeRealtimeApp{});
    PharmacyRoad::SetUp();
  }
  // What scripts/demo.sh sends: one POST with a JSON body.
  void demoCommand(const char* verb, const PharmacyDemoJson& body)
  {
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/demo/") + QLatin1String(verb)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* reply = nam.post(request, QByteArray::fromStdString(body.dump()));
    ASSERT_TRUE(vtest::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    delete reply;
  }

  // The approval dialog's keypad, once the approver is chosen.
  void approve(const char* approver, const char* digits)
  {
    const QString row = QStringLiteral("approval.approver.") + QLatin1String(approver);
    ASSERT_TRUE(waitFor(row)) << story();
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(row);
    ASSERT_TRUE(vtest::waitUntil([&] {
      ManagerApprovalCubit* d = root->core().approvals().dialog();
      return d && !d->loading() && !d->submitting() && d->selectedId() == QLatin1String(approver);
    }));
    for (const char* d = digits; *d; ++d) click(QStringLiteral("approval.key.") + QChar(*d));
    ASSERT_TRUE(vtest::waitUntil([&] { return root->core().approvals().dialog()->pinLength() == int(strlen(digits)); }));
    const qsizetype checks = backend.requestsTo(kPharmacistCheckPath).size();
    click("approval.approve");
    // Answered: the dialog shows why not, or has closed approved.
    ASSERT_TRUE(vtest::waitUntil([&] {
      ManagerApprovalCubit* d = root->core().approvals().dialog();
      return backend.requestsTo(kPharmacistCheckPath).size() > checks && (!d || !d->submitting());
    }, std::chrono::seconds(10))) << story();
  }
  // The refusal the approval dialog shows for the last PIN.
  QString refusal()
  {
    QQuickItem* error = find("approval.error");
    return error && error->isVisible() ? error->property("text").toString() : QString();
  }
  // The controlled medicine tapped, its prescription written and sent on.
  void prescribeTheControlledOne()
  {
    click("product-tile-3");
    ASSERT_NO_FATAL_FAILURE(settled("rx-sheet-number"));
    typeText("rx-sheet-number", QStringLiteral("RX-2041"));
    typeText("rx-sheet-patient", QStringLiteral("Mona Adel"));
    click("rx-sheet-continue");
    ASSERT_NO_FATAL_FAILURE(settled("approval.dialog"));
  }
};

class PharmacyDemoLanguages : public PharmacyDemoRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  QString language() const { return QString::fromLatin1(GetParam()); }
  // The language a new cashier picks on the sign-in screen; the till
  // starts in Arabic.
  void pickTheLanguage()
  {
    if (language() == QLatin1String("ar")) {
      ASSERT_EQ(I18n::instance().language(), QStringLiteral("ar"));
      return;
    }
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(language()));
  }
  QString shotName(const char* what) const { return QStringLiteral("pharmacy_%1_%2.png").arg(QLatin1String(what), language()); }
};

TEST_P(PharmacyDemoLanguages, TheCashierSellsABoxOfTheSecondBatchAndAControlledMedicineWithThePharmacistsPin)
{
  ASSERT_NO_FATAL_FAILURE(pickTheLanguage());
  ASSERT_NO_FATAL_FAILURE(signInAndOpenTheShift());

  // Paracetamol: of its three batches the expired one is not offered.
  click("product-tile-1");
  ASSERT_NO_FATAL_FAILURE(settled("batch-picker-row-1"));
  EXPECT_FALSE(find("batch-picker-row-2")) << "the expired box is not offered";
  EXPECT_EQ(cart()->lineCount(), 1) << "the box is in the cart while its batch is chosen";
  EXPECT_TRUE(vtest::compareShot(shotOf("batch-picker-row-0"), shotName("picker")));
  click("batch-picker-row-1");
  ASSERT_TRUE(gone("batch-picker-dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1 && cart()->cart().products[0].productBatchId; }));
  EXPECT_EQ(cart()->cart().products[0].productBatchId, QStringLiteral("203"));

  // Tramadol: the prescription, then a wrong PIN and the owner's, both
  // refused; the pharmacist's approves.
  ASSERT_NO_FATAL_FAILURE(prescribeTheControlledOne());
  ASSERT_NO_FATAL_FAILURE(approve("104", "1111"));
  EXPECT_FALSE(refusal().isEmpty()) << "a wrong PIN is refused";
  ASSERT_NO_FATAL_FAILURE(approve("101", "2468"));
  const bool arabic = language() == QLatin1String("ar");
  EXPECT_EQ(refusal(), PharmacyStrings::t(arabic, QStringLiteral("pinNotPharmacist"))) << "the owner is no pharmacist";
  EXPECT_TRUE(vtest::compareShot(shotOf("approval.error"), shotName("not_pharmacist")));
  EXPECT_FALSE(cart()->cart().products.back().rx) << "a refusal puts nothing on the line";
  ASSERT_NO_FATAL_FAILURE(approve("104", "2580"));
  ASSERT_NO_FATAL_FAILURE(settled("batch-picker-row-0"));
  click("batch-picker-row-0");
  ASSERT_TRUE(gone("batch-picker-dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 2 && cart()->cart().products[1].productBatchId; }));
  const SelectOrderProductModel tramadol = cart()->cart().products[1];
  ASSERT_TRUE(tramadol.rx);
  EXPECT_EQ((*tramadol.rx)["prescription_number"], "RX-2041");
  EXPECT_EQ((*tramadol.rx)["patient_name"], "Mona Adel");
  EXPECT_EQ((*tramadol.rx)["pharmacist_id"], "104");
  EXPECT_EQ((*tramadol.rx)["pin_verified"], true);
  EXPECT_EQ(tramadol.productBatchId, QStringLiteral("221"));

  // Charged: the back end keeps each line's batch and prescription.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("retail-pay-screen") != nullptr; }));
  ASSERT_TRUE(waitFor("retail-charge"));
  click("retail-charge");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().value("orders", PharmacyDemoJson::array()).size() == 1; },
                               std::chrono::seconds(20)))
      << story();
  const PharmacyDemoJson items = backend.seed()["orders"][0]["items"];
  ASSERT_EQ(items.size(), 2u) << items.dump();
  EXPECT_EQ(items[0]["product_batch_id"], "203");
  EXPECT_FALSE(items[0].contains("rx"));
  EXPECT_EQ(items[1]["product_batch_id"], "221");
  EXPECT_EQ(items[1]["rx"], *tramadol.rx);
}

INSTANTIATE_TEST_SUITE_P(Languages, PharmacyDemoLanguages, ::testing::Values("ar", "en"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

// A box scanned with its lot in the code: the batch of that lot, no picker.
// Then a prescription-only medicine confirmed and its picker cancelled: the
// add is taken back.
TEST_F(PharmacyDemoRoad, AScannedLotPicksItsBatchAndACancelledPickerTakesTheAddBack)
{
  ASSERT_NO_FATAL_FAILURE(signInAndOpenTheShift());
  FakeClock clock(QDateTime::currentDateTimeUtc());
  // As a keyboard-wedge scanner types it, each key 20 ms after the last.
  const auto wedge = [&](const QString& code) {
    for (const QChar c : code) {
      QTest::keyClick(view.get(), c.toLatin1());
      clock.advance(20);
    }
    QTest::keyClick(view.get(), Qt::Key_Return);
    clock.advance(20);
  };
  // GS1's product code and lot.
  wedge(QStringLiteral("010628100020001810PA-2406"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1 && cart()->cart().products[0].productBatchId; },
                               std::chrono::seconds(10)))
      << story();
  EXPECT_EQ(cart()->cart().products[0].productId, QStringLiteral("1"));
  EXPECT_EQ(cart()->cart().products[0].productBatchId, QStringLiteral("202"));
  EXPECT_FALSE(shown("batch-picker-dialog"));

  // The same product with the expiry of its expired box: refused with the
  // box's date, nothing added.
  wedge(QStringLiteral("010628100020001817241130"));
  const QString expired = PharmacyStrings::t(true, QStringLiteral("expired"),
                                             {{QStringLiteral("date"), PharmacyStrings::date(QDate(2024, 11, 30))}});
  // The notice heads with the text up to its dash.
  const QString heading = expired.section(QStringLiteral(" — "), 0, 0);
  QQuickItem* banner = nullptr;
  ASSERT_TRUE(vtest::waitUntil([&] {
    banner = find("appNotice.banner");
    return banner && banner->isVisible() && banner->property("title").toString() == heading;
  })) << (banner ? banner->property("title").toString().toStdString() : std::string("no notice"));
  EXPECT_EQ(cart()->lineCount(), 1);
  EXPECT_EQ(cart()->cart().products[0].quantity, 1);

  click("product-tile-2");
  ASSERT_NO_FATAL_FAILURE(settled("rx-soft-confirm-yes"));
  click("rx-soft-confirm-yes");
  ASSERT_NO_FATAL_FAILURE(settled("batch-picker-row-0"));
  EXPECT_EQ(cart()->lineCount(), 2);
  click("voDialog.secondary", find("batch-picker-dialog"));
  ASSERT_TRUE(gone("batch-picker-dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1; })) << "the add is taken back";
  EXPECT_EQ(cart()->cart().products[0].productId, QStringLiteral("1"));
}

// A back end that has lost its pharmacist check (`scripts/demo.sh
// pharmacist-check off`; it answers 404): the PIN dialog says so, the
// pharmacist's own PIN approves nothing, and backing out takes the medicine
// out of the cart.
TEST_F(PharmacyDemoRoad, WithoutThePharmacistCheckThePharmacistsPinApprovesNothing)
{
  ASSERT_NO_FATAL_FAILURE(signInAndOpenTheShift());
  ASSERT_NO_FATAL_FAILURE(demoCommand("pharmacist-check", {{"state", "off"}}));
  ASSERT_NO_FATAL_FAILURE(prescribeTheControlledOne());
  ASSERT_NO_FATAL_FAILURE(approve("104", "2580"));
  EXPECT_EQ(refusal(), PharmacyStrings::t(true, QStringLiteral("pinNoCheck")));
  EXPECT_EQ(cart()->lineCount(), 1);
  EXPECT_FALSE(cart()->cart().products[0].rx);
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(gone("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 0; })) << "the add is taken back";
  EXPECT_TRUE(backend.requestsTo("/api/store/discount-approvals").isEmpty());
  EXPECT_TRUE(backend.requestsTo("/api/store/pharmacy/batches").isEmpty()) << "no batch is asked for";
}

}  // namespace
}  // namespace vel
