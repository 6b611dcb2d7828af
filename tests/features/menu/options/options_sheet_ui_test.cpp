// The options sheet on screen, wired by the real root over the fake back
// end's menu: a product with sizes and two add-on groups tapped in the menu,
// chosen in the sheet and read back from the live cart; a tap on its cart
// line opens the sheet again pre-filled, and the result replaces the line.
// The sheet blocked and ready, in English and Arabic, against references.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <algorithm>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "app_root/locator_setup.h"
#include "auth_routes.h"
#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "features/menu/presentation/product_options_sheet.h"
#include "fake_backend.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "qml_view_host.h"
#include "../menu_till_fixture.h"
#include "test_support.h"

namespace {

using OsuJson = nlohmann::ordered_json;

// A latte in two sizes with a required milk and optional extras.
OsuJson osuLatte()
{
  // Starts from the catalogue's first product, so fields that are not overwritten here, its id
  // among them, stay as the seed has them; the test then taps it as product-tile-m1.
  OsuJson p = vtest::MenuCatalog::product(0);
  const auto option = [](const char* id, const char* ar, const char* en, const char* delta) {
    return OsuJson{{"id", id}, {"name_ar", ar}, {"name_en", en}, {"price_delta", delta}};
  };
  p["name"] = p["name_en"] = "Latte";
  p["name_ar"] = "لاتيه";
  p["price"] = "12";
  // The size sets the base price, so with L, oat and an extra shot one unit comes to 15 + 2.5 + 3
  // = 20.5.
  p["variants"] = OsuJson::array({{{"id", "m1-s"}, {"size", "S"}, {"price", "12"}},
                                  {{"id", "m1-l"}, {"size", "L"}, {"price", "15"}}});
  // The explicit array() calls matter: nlohmann reads a braced list of pairs that start with a
  // string as an object, not as a list. Milk must have exactly one choice (min 1, max 1), which
  // blocks the sheet until it is made; Extras may stay empty.
  p["option_groups"] = OsuJson::array(
      {{{"id", "m1-milk"}, {"name_ar", "الحليب"}, {"name_en", "Milk"}, {"min", 1}, {"max", 1},
        {"options", OsuJson::array({option("m1-full", "كامل الدسم", "Full", "0"), option("m1-oat", "شوفان", "Oat", "2.5")})}},
       {{"id", "m1-extra"}, {"name_ar", "إضافات"}, {"name_en", "Extras"}, {"min", 0}, {"max", 3},
        {"options", OsuJson::array({option("m1-shot", "شوت إضافي", "Extra shot", "3"),
                                    option("m1-syrup", "سيرب", "Syrup", "1.5")})}}});
  return p;
}

class OptionsSheetUiTest : public vtest::MenuTillTest {
 protected:
  void SetUp() override
  {
    // The seed is changed before startTill, which starts the back end and wires the root, so the
    // menu is loaded with the latte already in it. A fatal failure inside startTill would only
    // leave that helper; the macro around it ends SetUp as well.
    OsuJson products = vtest::MenuCatalog::products(120);
    products[0] = osuLatte();
    backend.seed()["products"] = products;
    ASSERT_NO_FATAL_FAILURE(startTill({.withLocator = true}));
  }
  void show(const char* qml, QSize size = {1100, 760}) { showView(qml, size); }
  // find sees shown items only, so an item that was hidden counts as gone just like one that was
  // destroyed.
  bool gone(const QString& name)
  {
    return vtest::waitUntil([&] { return !find(name); }, std::chrono::seconds(10));
  }
  // Hides the fixture's click, so names tapped in these tests go through clickItem and its
  // scrolling inside the sheet's body. A failed ASSERT here leaves only this helper; the test's
  // next expectation still runs.
  void click(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    clickItem(item);
  }
  // A chip below the sheet's fold is scrolled into the body first, as the
  // cashier would.
  void reveal(QQuickItem* item)
  {
    // Climbs to the scrolling body that holds the item. Menu tiles, cart rows and whatever else
    // sits outside it end the climb at null and are clicked where they are.
    QQuickItem* body = item->parentItem();
    while (body && body->objectName() != u"options-body") body = body->parentItem();
    if (!body) return;
    // Measured against the content item, y does not depend on how far the body is scrolled and can
    // be compared with contentY directly.
    QQuickItem* content = body->property("contentItem").value<QQuickItem*>();
    const double y = item->mapToItem(content, QPointF(0, 0)).y();
    const double visible = body->height();
    const double now = body->property("contentY").toDouble();
    // An item already wholly in view must not move the body. With contentY 100 and a body 400
    // high, a chip at 450 that is 40 high ends at 490, within 500, and stays.
    if (y >= now && y + item->height() <= now + visible) return;
    // The floor of 0 covers content shorter than the body; without it the upper bound would be
    // negative and std::clamp would be called with its bounds reversed, which is undefined.
    const double most = std::max(0.0, body->property("contentHeight").toDouble() - visible);
    // Puts the item a tenth of the body below its top edge, as far as the content allows. For
    // content 900 and a body of 400 the limit is 500: an item at 450 gives 410, one at 700 would
    // give 660 and is held at 500.
    body->setProperty("contentY", std::clamp(y - visible * 0.1, 0.0, most));
  }
  // The order counts: scrolling and settling come first, and the centre is mapped to the scene
  // only afterwards, or the click would land where the item used to be.
  void clickItem(QQuickItem* item)
  {
    reveal(item);
    (void)vtest::settledGrab(view.get());
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QCoreApplication::processEvents();
  }
  // An item that never appears gives an empty string, so a comparison with the expected text fails
  // instead of a null pointer being read.
  QString textOf(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    return item ? item->property("text").toString() : QString();
  }
  bool selected(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    return item && item->property("selected").toBool();
  }
  // The first cart line row on screen (its key is the line's).
  QQuickItem* cartLineRow(QQuickItem* from)
  {
    // Searches depth first and drops a hidden item with its whole subtree, so a row inside a
    // hidden panel is not returned.
    if (!from || !from->isVisible()) return nullptr;
    const QString name = from->objectName();
    // The delete button's name starts with the same prefix as the row's, so it has to be ruled out
    // or a tap could remove the line instead of opening it.
    if (name.startsWith(u"cart-line-") && !name.startsWith(u"cart-line-delete") && name != u"cart-lines") return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* hit = cartLineRow(child)) return hit;
    return nullptr;
  }
  vel::OrderDetailsCubit& cart() { return *root->core().providers().orderDetailsCubit(); }
  bool latteShown()
  {
    // Waits until more than 100 of the 120 seeded products are shown, so that the taps do not race
    // a list that is still filling.
    return vtest::waitUntil([&] { return root->menu().salePane().shownProducts().size() > 100; }, std::chrono::seconds(60));
  }
};

TEST_F(OptionsSheetUiTest, ASizeAndTwoAddonsReachTheCartAndTheLineTapEditsThemInPlace)
{
  // The two panes take 660 + 440 = 1100, the default width of show.
  show("Item {\n"
       "  CustomProductWidget { x: 0; y: 0; width: 660; height: parent.height }\n"
       "  CustomOrderDetailsSideWidget { x: 660; y: 0; width: 440; height: parent.height; orderMode: 1; tableOrder: false }\n"
       "  CartSheetsHost {}\n"
       "}");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  ASSERT_TRUE(latteShown());

  // Dismissed: nothing reaches the cart.
  click("product-tile-m1");
  ASSERT_TRUE(waitFor("options-confirm"));
  QTest::keyClick(view.get(), Qt::Key_Escape);
  ASSERT_TRUE(gone("options-confirm"));
  EXPECT_TRUE(cart().cart().products.empty());

  // Opened afresh after the dismissal. The button names the group that still lacks a choice, and
  // turns to "Add to cart" once oat satisfies Milk.
  click("product-tile-m1");
  ASSERT_TRUE(waitFor("options-confirm"));
  EXPECT_EQ(textOf("options-title"), "Latte");
  EXPECT_TRUE(selected("options-size-S"));  // the first size in stock
  EXPECT_EQ(textOf("options-confirm-label"), "Choose Milk");
  click("options-size-L");
  click("options-addon-m1-oat");
  click("options-addon-m1-shot");
  EXPECT_EQ(textOf("options-confirm-label"), "Add to cart");
  EXPECT_EQ(textOf("options-total"), "20.50 SAR");
  click("options-confirm");
  ASSERT_TRUE(gone("options-confirm"));
  // The sheet closing and the line reaching the cart are waited for separately, since one does not
  // prove the other.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart().cart().products.size() == 1; }));
  {
    // The reference is kept to this block because the later edit replaces the line it points to.
    const vel::SelectOrderProductModel& line = cart().cart().products.front();
    EXPECT_EQ(line.productId, "m1");
    EXPECT_EQ(line.name, "Latte / L");
    EXPECT_EQ(line.variantId, QStringLiteral("m1-l"));
    EXPECT_EQ(line.optionIds, (QStringList{"m1-oat", "m1-shot"}));
    EXPECT_EQ(line.addonLabels, (QStringList{"Oat", "Extra shot"}));
    EXPECT_EQ(line.initialPrice, "20.5");
    EXPECT_EQ(line.price, "20.5");
  }
  // Copied as a value, so it can still be compared after the line has been replaced.
  const quint64 firstIdentity = cart().cart().products.front().identity();

  // The line's tap: the sheet again, with the line's choices.
  QQuickItem* row = nullptr;
  ASSERT_TRUE(vtest::waitUntil([&] { return (row = cartLineRow(top())) != nullptr; }));
  clickItem(row);
  ASSERT_TRUE(waitFor("options-confirm"));
  EXPECT_FALSE(find("cart-sheet-lineEditor-save"));  // not the plain editor
  EXPECT_TRUE(selected("options-size-L"));
  EXPECT_TRUE(selected("options-addon-m1-oat"));
  EXPECT_TRUE(selected("options-addon-m1-shot"));
  EXPECT_EQ(textOf("options-qty"), "1");
  EXPECT_EQ(textOf("options-confirm-label"), "Save changes");
  click("options-addon-m1-shot");
  click("options-qty-plus");
  click("options-confirm");
  ASSERT_TRUE(gone("options-confirm"));
  // Waits on the quantity, as the line count is 1 both before and after the edit. Without the shot
  // a unit is 15 + 2.5 = 17.5, and two make the 35 checked below.
  ASSERT_TRUE(vtest::waitUntil([&] { return cart().cart().products.front().quantity == 2; }));
  ASSERT_EQ(cart().cart().products.size(), 1u);
  const vel::SelectOrderProductModel& edited = cart().cart().products.front();
  EXPECT_NE(edited.identity(), firstIdentity);  // a new line in its place
  EXPECT_EQ(edited.optionIds, QStringList{"m1-oat"});
  EXPECT_EQ(edited.price, "35.0");
  EXPECT_EQ(root->core().providers().layoutCubit()->cartTotal(), vel::Decimal(35));
}

// Adds only the parameter interface, because the fixture already derives from ::testing::Test and
// must not do so twice.
class OptionsSheetShots : public OptionsSheetUiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OptionsSheetShots, BlockedAndReadyAgainstTheirReferences)
{
  const QString lang = QString::fromLatin1(GetParam());
  // Comes after SetUp, which sets English, and before the view is made, so the sheet is built in
  // the language under test. TearDown restores both settings.
  vel::I18n::instance().setCurrentLanguage(lang);
  vel::setCurrencyLabelArabicDefault(lang == u"ar");
  show("Rectangle { color: \"#E2E8F0\"; objectName: \"shot-host\" }", {760, 900});
  QQuickItem* host = waitFor("shot-host");
  ASSERT_TRUE(host);

  vel::ProductOptionsRequest request;
  request.product = std::make_shared<const vel::Products>(vel::Products::fromJson(osuLatte()));
  request.title = lang == u"ar" ? QString::fromUtf8("لاتيه") : QStringLiteral("Latte");
  request.currencyCode = QStringLiteral("SAR");
  // The outer optional tells whether the callback has run, the inner one whether it brought a
  // result; a single level could not tell a missing answer from an empty one.
  std::optional<std::optional<vel::ProductOptionsResult>> answer;
  vel::ProductOptionsSheet::show(host, root->core().prefs(), request, [&](std::optional<vel::ProductOptionsResult> r) { answer = std::move(r); });
  ASSERT_TRUE(waitFor("options-confirm"));
  // Grabbing before the opening animation ends would compare a half-open sheet with the reference.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "options_blocked_" + lang + ".png"));

  click("options-size-L");
  click("options-addon-m1-oat");
  click("options-addon-m1-syrup");
  // The taps scrolled the body to wherever each chip sat at that moment;
  // the shot is of the sheet's top, wherever the last tap left it.
  QQuickItem* body = waitFor("options-body");
  ASSERT_TRUE(body);
  body->setProperty("contentY", 0.0);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "options_ready_" + lang + ".png"));
  click("options-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return answer.has_value(); }));
  // The wait above proves only that the callback ran; this checks that it carried a result, which
  // the next line dereferences.
  ASSERT_TRUE(answer->has_value());
  EXPECT_EQ((*answer)->addons.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsSheetShots, ::testing::Values("en", "ar"));

}  // namespace
