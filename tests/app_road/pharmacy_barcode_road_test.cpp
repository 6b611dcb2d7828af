// The pharmacy's barcode dialogs tried as a new user would, on the demo
// pharmacy: the scan button's dialog adds the medicine whose code the
// cashier types; an unknown code, or any code while the back end is down,
// offers to add a product with it. A medicine's Link barcode refuses five
// digits, links eight, which then scan the medicine in; a scan while the
// dialog is open fills its field, not the cart; its camera button says the
// till has no camera, in Arabic and English beside the references, within
// reach at 1280×720 and 800×1280.
#include <QQuickItem>
#include <QTest>

#include "pharmacy_road.h"
#include "road_fit.h"

namespace vtest {
namespace {

class PharmacyBarcodeRoad : public PharmacyRoad {
 protected:
  // The scan button's dialog, a code typed into it as a person types, Enter.
  void lookUp(const QString& code)
  {
    click("menu-scan");
    ASSERT_NO_FATAL_FAILURE(settled("barcode-lookup-field.input"));
    ASSERT_TRUE(waitUntil([&] { return find("barcode-lookup-field.input")->hasActiveFocus(); }));
    typeAsAPerson(view.get(), code);
    QTest::keyClick(view.get(), Qt::Key_Return);
  }
  // The quick add sheet the scan offers for a code no product has, closed.
  void quickAddOfferedFor(const QString& code)
  {
    ASSERT_NO_FATAL_FAILURE(settled("quick-add-hint")) << code.toStdString();
    EXPECT_FALSE(shown("barcode-lookup-field"));
    click("voDialog.close", cardOf("quick-add-hint"));
    ASSERT_TRUE(gone("quick-add-hint"));
  }
  // The field of the link dialog emptied and typed again, as a person does.
  void retypeLink(const QString& code)
  {
    click("link-barcode-field.input");
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    typeAsAPerson(view.get(), code);
  }
  // The dialog card an item of a dialog is in (a popup is no item to find).
  QQuickItem* cardOf(const char* inside)
  {
    QQuickItem* card = find(QString::fromLatin1(inside));
    while (card && card->objectName() != u"voDialog") card = card->parentItem();
    return card;
  }
  QString linkField() { return find("link-barcode-field.input")->property("text").toString(); }
  QString linkError()
  {
    QQuickItem* error = find("link-barcode-field.error");
    return error && error->isVisible() ? error->property("text").toString() : QString();
  }
  // A medicine's action sheet, its Link barcode tile, the dialog at rest.
  void openLink(const char* tile)
  {
    ASSERT_TRUE(longPressTile(tile, "link-barcode"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("link-barcode");
    ASSERT_NO_FATAL_FAILURE(settled("link-barcode-field.input"));
  }
};

TEST_F(PharmacyBarcodeRoad, TheScanDialogAddsAPharmacyCodeAndAnUnknownOrUnreachedOneOffersQuickAdd)
{
  ASSERT_NO_FATAL_FAILURE(signInAndOpenTheShift());
  ASSERT_NO_FATAL_FAILURE(lookUp(QStringLiteral("6281000200049")));
  ASSERT_TRUE(waitUntil([&] { return cart()->lineCount() == 1; })) << story();
  EXPECT_EQ(cart()->cart().products[0].productId, QStringLiteral("4"));
  EXPECT_TRUE(gone("barcode-lookup-field"));

  ASSERT_NO_FATAL_FAILURE(lookUp(QStringLiteral("99999999")));
  ASSERT_NO_FATAL_FAILURE(quickAddOfferedFor(QStringLiteral("99999999")));
  EXPECT_FALSE(backend.requestsTo(QStringLiteral("/api/store/pharmacy/products/barcode/99999999")).isEmpty())
      << "the pharmacy's catalogue is asked after the store's";

  backend.stop();
  ASSERT_NO_FATAL_FAILURE(lookUp(QStringLiteral("6281000200049")));
  ASSERT_NO_FATAL_FAILURE(quickAddOfferedFor(QStringLiteral("6281000200049")));
  EXPECT_EQ(cart()->lineCount(), 1);
  ASSERT_TRUE(backend.start());
}

TEST_F(PharmacyBarcodeRoad, LinkBarcodeRefusesFiveDigitsLinksEightWhichThenScanTheMedicineIn)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  ASSERT_NO_FATAL_FAILURE(signInAndOpenTheShift());
  ASSERT_NO_FATAL_FAILURE(openLink("product-tile-4"));
  EXPECT_EQ(linkField(), QStringLiteral("6281000200049")) << "the medicine's own code to start with";
  const QString linkPath = QStringLiteral("/api/store/pharmacy/products/4/barcode");

  retypeLink(QStringLiteral("12345"));
  click("link-barcode-save");
  ASSERT_TRUE(waitUntil([&] { return !linkError().isEmpty(); }));
  EXPECT_EQ(linkError(), QStringLiteral("Barcode must be digits only (6 to 20)"));
  EXPECT_TRUE(backend.requestsTo(linkPath).isEmpty());

  retypeLink(QStringLiteral("62810077"));
  EXPECT_TRUE(linkError().isEmpty() || linkField() == u"62810077");
  click("link-barcode-save");
  ASSERT_TRUE(backend.waitForRequestsTo(linkPath, 1));
  ASSERT_TRUE(gone("link-barcode-field"));
  QQuickItem* banner = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    banner = find("appNotice.banner");
    return banner && banner->isVisible() && banner->property("title").toString() == u"Barcode linked to the catalog.";
  })) << (banner ? banner->property("title").toString().toStdString() : std::string("no notice"));
  for (const auto& p : backend.seed()["products"]) {
    if (p["id"] == 4) {
      EXPECT_EQ(p["barcode"], "62810077");
    }
  }

  // The new code scans the medicine in.
  EXPECT_EQ(cart()->lineCount(), 0);
  wedgeScan("62810077");
  ASSERT_TRUE(waitUntil([&] { return cart()->lineCount() == 1; })) << story();
  EXPECT_EQ(cart()->cart().products[0].productId, QStringLiteral("4"));

  // With the dialog open a scan goes into its field, never into the cart.
  ASSERT_NO_FATAL_FAILURE(openLink("product-tile-1"));
  wedgeScan("62810099");
  ASSERT_TRUE(waitUntil([&] { return linkField() == u"62810099"; })) << linkField().toStdString();
  EXPECT_EQ(cart()->lineCount(), 1);
  click("voDialog.secondary", cardOf("link-barcode-field"));
  ASSERT_TRUE(gone("link-barcode-field"));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/pharmacy/products/1/barcode")).isEmpty())
      << "cancelled: nothing linked";
}

// The camera button on a till without a camera, in the cashier's language.
class PharmacyCameraShots : public PharmacyBarcodeRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(PharmacyCameraShots, TheCameraButtonSaysTheTillHasNoCamera)
{
  const QString language = QString::fromLatin1(GetParam());
  if (language != u"ar") {
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(language));
  }
  ASSERT_NO_FATAL_FAILURE(signInAndOpenTheShift());
  ASSERT_NO_FATAL_FAILURE(openLink("product-tile-4"));
  click("link-barcode-camera");
  ASSERT_NO_FATAL_FAILURE(settled("camera-scan-none"));
  EXPECT_EQ(find("camera-scan-none")->property("text").toString(),
            vel::translate(QStringLiteral("pharmacy.camera.none")));
  QTest::mouseMove(view.get(), QPoint(640, 1));
  const QString name = QStringLiteral("pharmacy_camera_none_%1.png").arg(language);
  EXPECT_TRUE(compareShot(settledGrab(view.get()), name)) << name.toStdString();
  const QStringList wrong = misfitsAtBothSizes(view.get());
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
  settleAt(view.get(), QSize(1280, 720));

  // Closed, the link dialog is there again, and fits as well.
  click("camera-scan-close");
  ASSERT_TRUE(gone("camera-scan-none"));
  ASSERT_TRUE(shown("link-barcode-field"));
  const QStringList dialogWrong = misfitsAtBothSizes(view.get());
  EXPECT_TRUE(dialogWrong.isEmpty()) << dialogWrong.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PharmacyCameraShots, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vtest
