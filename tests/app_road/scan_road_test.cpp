// Scans at the till tried as a new user would: a fresh till against a
// fresh fake back end, the cashier signed in with the store code and PIN,
// the menu opened from the navigation, and codes typed into the window as a
// keyboard-wedge scanner types them, keys apart by the scanner's pace on the
// till's clock. A burst of an EAN adds its product; a weight label adds the
// weighed line; a signed product link is resolved by the back end; the same
// digits at a person's pace land in the search and add nothing; and a code
// type the store turned off is refused with the scanner's own text, in
// Arabic and in English.
#include <QQuickItem>
#include <QTest>

#include <optional>

#include "catalog_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "customer_qr_routes.h"
#include "menu_catalog.h"
#include "onboarding_routes.h"
#include "person_typing.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using ScanRoadJson = nlohmann::ordered_json;

// m1 carries a good EAN-13; m28 is weighed, scale code 10027; the signed
// link "Tok-5" names m5; the store has a scale.
class ScanRoadBase : public vtest::TillRoad {
 protected:
  void seedTheStore()
  {
    ScanRoadJson products = vtest::MenuCatalog::products(40);
    products[0]["barcode"] = "6291000000006";
    backend.seed()["products"] = products;
    backend.seed()["store"]["catalog_profile"] = {{"scale_enabled", true}};
    backend.seed()["product_qr"] = {{"Tok-5", {{"id", "m5"}, {"store_id", 1}}}};
    vtest::installCatalogRoutes(backend);
    vtest::installCustomerQrRoutes(backend);
  }
  // Signed in, on the menu; from here the clock stands until a key moves it.
  void toTheMenu()
  {
    signInAsCashier();
    click("pos-nav-menu");
    // The 40 products come in one page, so the first tile shown means m28
    // is on the menu too (below the screen, where no tile is made for it).
    ASSERT_TRUE(waitFor("product-tile-m1"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    clock.emplace(QDateTime::currentDateTimeUtc());
  }
  // What the scanner types: each key `gapMs` after the one before, Enter last.
  void wedge(const QString& code, qint64 gapMs)
  {
    for (const QChar c : code) {
      QTest::keyClick(view.get(), c.toLatin1());
      clock->advance(gapMs);
    }
    QTest::keyClick(view.get(), Qt::Key_Return);
    clock->advance(gapMs);
  }
  OrderDetailsCubit* cart() { return root->core().providers().orderDetailsCubit(); }
  // The sheet alone, once it stands still: the menu behind it may still be
  // refreshing after the scan.
  QImage sheetShot(const char* inside)
  {
    QQuickItem* card = find(QString::fromLatin1(inside));
    while (card && card->objectName() != u"voDialog") card = card->parentItem();
    if (!card) return {};
    vtest::waitForPolish(view.get());
    const QRect at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).toAlignedRect();
    QImage last;
    QImage now;
    vtest::waitUntil([&] {
      now = view->grabWindow().copy(at);
      const bool same = !last.isNull() && now == last;
      last = now;
      return same;
    });
    return now;
  }
  QString story()
  {
    QStringList out;
    for (const auto& r : backend.requests()) out << QString::fromLatin1(r.method) + u' ' + r.path;
    return out.join(u'\n');
  }

  std::optional<FakeClock> clock;
};

class ScanRoad : public ScanRoadBase {
 protected:
  void SetUp() override
  {
    seedTheStore();
    TillRoad::SetUp();
  }
};

// Then a code no product has, scanned by a cashier who may create
// products: the quick add opens (in Arabic and in English, beside
// references), the cashier names and prices the product, and it lands in
// the cart.
TEST_F(ScanRoad, AWedgeBurstOfAnEanAddsOneLine)
{
  for (auto& user : backend.seed()["users"])
    if (user["employee_number"] == "1001") user["permission_names"].push_back("product_create");
  vtest::installOnboardingRoutes(backend);
  toTheMenu();
  wedge("6291000000006", 20);
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1; }));
  vtest::drainEvents();
  EXPECT_EQ(cart()->lineCount(), 1);
  EXPECT_EQ(cart()->cart().products[0].productId, "m1");
  EXPECT_EQ(cart()->cart().products[0].quantity, 1);
  EXPECT_TRUE(waitFor("menu-search")->property("text").toString().isEmpty()) << "no key of it reached the search";

  for (const char* lang : {"ar", "en"}) {
    I18n::instance().setCurrentLanguage(lang);
    clock->advance(5000);  // past the pipeline's drop of a repeated code
    wedge("6299999999994", 20);
    ASSERT_TRUE(waitFor("quick-add-start")) << lang << story().toStdString();
    QTest::mouseMove(view.get(), QPoint(view->width() / 2, 1));
    const QString name = QStringLiteral("scan_quick_add_sheet_%1.png").arg(QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(sheetShot("quick-add-start"), name)) << name.toStdString();
    if (QLatin1String(lang) == u"en") break;
    click("voDialog.secondary", find("quick-add-sheet"));
    ASSERT_TRUE(vtest::waitUntil([&] { return find("quick-add-sheet") == nullptr; }));
  }
  click("quick-add-start");
  for (const auto& [field, text] : {std::pair{"quick-add-name", "Mint tea"}, std::pair{"quick-add-price", "12.5"}}) {
    click(QString::fromLatin1(field));
    QQuickItem* input = waitFor(QString::fromLatin1(field) + QStringLiteral(".input"));
    ASSERT_TRUE(input);
    input->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), QString::fromLatin1(text), &*clock);
    ASSERT_TRUE(vtest::waitUntil([&] { return input->property("text").toString() == QLatin1String(text); }));
  }
  click("quick-add-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 2; })) << story().toStdString();
  const QList<vtest::FakeRequest> made = backend.requestsTo(QStringLiteral("/api/store/product/quick-add"), "POST");
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made[0].json()["barcode"], "6299999999994");
  EXPECT_NE(cart()->cart().products[1].productId, "m1");
  I18n::instance().setCurrentLanguage("en");
}

TEST_F(ScanRoad, AWeightLabelAddsTheWeighedLine)
{
  toTheMenu();
  // Prefix 20, scale code 10027, 750 g, and its check digit.
  wedge("2010027007508", 20);
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1; })) << story().toStdString();
  const SelectOrderProductModel& line = cart()->cart().products[0];
  EXPECT_EQ(line.productId, "m28");
  ASSERT_TRUE(line.weight);
  EXPECT_EQ(*line.weight, *Decimal::parse("0.75"));
}

TEST_F(ScanRoad, ASignedProductLinkIsResolvedByTheBackEnd)
{
  toTheMenu();
  wedge("https://velmora.app/pr/Tok-5", 10);
  ASSERT_TRUE(vtest::waitUntil([&] { return cart()->lineCount() == 1; }, std::chrono::seconds(10)))
      << story().toStdString();
  EXPECT_EQ(cart()->cart().products[0].productId, "m5");
  const QList<vtest::FakeRequest> asked = backend.requestsTo(QStringLiteral("/api/customer/qr/verify"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].json(), ScanRoadJson({{"code", "https://velmora.app/pr/Tok-5"}}));
}

TEST_F(ScanRoad, TheSameDigitsAtAPersonsPaceReachTheSearchAndAddNothing)
{
  toTheMenu();
  click("menu-search-open");
  QQuickItem* search = waitFor("menu-search");
  ASSERT_TRUE(search);
  ASSERT_TRUE(vtest::waitUntil([&] { return search->property("enabled").toBool(); }));
  wedge("6291000000006", 120);
  EXPECT_TRUE(vtest::waitUntil([&] { return search->property("text").toString() == "6291000000006"; }))
      << search->property("text").toString().toStdString();
  vtest::drainEvents();
  EXPECT_EQ(cart()->lineCount(), 0);
}

// The store turned EAN-13 off: a good EAN-13 is refused with the scanner's
// text, in the language picked on the sign-in screen.
class ScanTypeOffRoad : public ScanRoadBase, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    seedTheStore();
    backend.seed()["store"]["scanner_config"] = {{"symbologies", {{"ean13", false}}}};
    TillRoad::SetUp();
  }
};

TEST_P(ScanTypeOffRoad, ItsTextShowsAndNothingIsAdded)
{
  const char* lang = GetParam();
  click("auth.language");
  click(QStringLiteral("auth-lang-") + QLatin1String(lang));
  ASSERT_TRUE(vtest::waitUntil([&] { return I18n::instance().language() == QLatin1String(lang); }));
  toTheMenu();
  wedge("4006381333931", 20);
  const QString text = QByteArray(lang) == "ar" ? QStringLiteral("النوع ده من الكود مقفول من إعدادات السكانر")
                                               : QStringLiteral("This code type is turned off in scanner settings");
  QQuickItem* banner = nullptr;
  ASSERT_TRUE(vtest::waitUntil([&] {
    banner = find("appNotice.banner");
    return banner && banner->isVisible() && banner->property("title").toString() == text;
  })) << (banner ? banner->property("title").toString().toStdString() : std::string("no notice"));
  EXPECT_EQ(cart()->lineCount(), 0);

  // The banner has faded in.
  ASSERT_TRUE(vtest::waitUntil([&] { return banner->parentItem()->opacity() == 1; }));
  QTest::mouseMove(view.get(), QPoint(1, 1));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const QImage whole = vtest::settledGrab(view.get());
  const qreal dpr = whole.devicePixelRatio();
  const QRectF area = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
  const QImage shot = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
  EXPECT_TRUE(vtest::compareShot(shot, QStringLiteral("scan_type_off_%1.png").arg(QLatin1String(lang))));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScanTypeOffRoad, ::testing::Values("en", "ar"));

}  // namespace
}  // namespace vel
