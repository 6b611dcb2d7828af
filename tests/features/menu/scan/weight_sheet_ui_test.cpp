// The sale menu pane on screen, wired by the real root over the fake back
// end's demo menu: a weighed product tapped and weighed on a fake scale,
// one typed in grams, a scale label scanned through the keyboard wedge;
// each read back from the live cart. The weight sheet blocked and ready,
// in Arabic and English, against its references.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "auth_routes.h"
#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/scale/scale_service.h"
#include "core/scale/scale_label.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "fake_backend.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "qml_view_host.h"
#include "../menu_till_fixture.h"
#include "person_typing.h"
#include "test_support.h"

namespace {

using SheetJson = nlohmann::ordered_json;

class WeightSheetUiTest : public vtest::MenuTillTest {
 protected:
  void SetUp() override
  {
    SheetJson store{{"id", "1"}, {"currency", "SAR"}, {"vat", "0.15"},
                    {"catalog_profile", {{"scale_enabled", true}, {"weight_step", "0.005"}}}};
    SheetJson user{{"id", "101"}, {"store_id", "1"}, {"branch_id", "11"}, {"store", store}};
    // The till's scale is switched on: the simulator, whose readings the
    // test sends through the scale service.
    ASSERT_NO_FATAL_FAILURE(startTill({.kept = {{"userdata", QString::fromStdString(
                                         SheetJson{{"user", user}, {"branches", SheetJson::array()}}.dump())},
                                        {"scale_config_v1", R"({"enabled":true,"connection_type":"simulator"})"}}}));
    vtest::resultOf([this] { return root->core().scaleService().init(); });
  }
  void sendReading(double kg, bool stable)
  {
    emit root->core().scaleService().readings(vel::ScaleReading{kg, stable, {}});
  }
  void setLanguage(const char* lang)
  {
    vel::I18n::instance().setCurrentLanguage(lang);
    vel::setCurrencyLabelArabicDefault(QLatin1String(lang) == u"ar");
  }
  void show()
  {
    showView("CustomProductWidget {}", {1000, 760});
    ASSERT_TRUE(waitFor("product-tile-4"));
    ASSERT_TRUE(waitFor("cat-more"));  // the category chips are in
  }
  // The weighed demo product's sheet.
  void openDates()
  {
    click("product-tile-4");
    ASSERT_TRUE(waitFor("weight-confirm"));
  }
  // Keys as a keyboard-wedge scanner gives them, to the window: all at once.
  void typeKeys(const QString& text)
  {
    for (QChar c : text) QTest::keyClick(view.get(), char(c.unicode()));
  }
  bool confirmEnabled() { return find("weight-confirm")->property("enabledNow").toBool(); }
  const std::vector<vel::SelectOrderProductModel>& lines()
  {
    return root->core().providers().orderDetailsCubit()->cart().products;
  }

};

TEST_F(WeightSheetUiTest, AWeighedProductFromTheScaleLandsInTheCart)
{
  show();
  openDates();
  sendReading(0.512, false);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("weight-settling")->isVisible(); }));
  EXPECT_FALSE(confirmEnabled());
  click("weight-confirm");
  EXPECT_TRUE(lines().empty());

  sendReading(0.5, true);
  ASSERT_TRUE(vtest::waitUntil([&] { return confirmEnabled(); }));
  EXPECT_TRUE(waitFor("weight-connected"));
  EXPECT_EQ(find("weight-field")->property("text").toString(), "0.500");
  click("weight-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines().size() == 1u; }));
  EXPECT_EQ(lines()[0].productId, "4");
  EXPECT_EQ(*lines()[0].weight, *vel::Decimal::parse("0.5"));
  EXPECT_EQ(lines()[0].price, "16.0");
  EXPECT_EQ(root->core().providers().layoutCubit()->cartTotal(), *vel::Decimal::parse("16"));
}

TEST_F(WeightSheetUiTest, GramsTypedInTheFieldAndAScannedScaleLabel)
{
  show();
  openDates();
  click("weight-field");
  vtest::selectAllAsAPerson(view.get());
  vtest::typeAsAPerson(view.get(), "250");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("weight-grams-hint")->isVisible(); }));
  EXPECT_EQ(find("weight-grams-hint")->property("text").toString(), "250 g = 0.250 kg");
  QTest::keyClick(view.get(), Qt::Key_Return);
  EXPECT_EQ(find("weight-field")->property("text").toString(), "0.250");
  click("weight-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return lines().size() == 1u; }));
  EXPECT_EQ(*lines()[0].weight, *vel::Decimal::parse("0.25"));
  EXPECT_EQ(lines()[0].price, "8.0");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("weight-confirm") || !find("weight-confirm")->isVisible(); }));

  // 0.750 kg of item 00042 on a weight label, typed by the keyboard wedge.
  const QString first12 = "200004200750";
  const QString label = first12 + QString::number(vel::ScaleLabel::checkDigit(first12));
  view->requestActivate();
  typeKeys(label);
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return lines().size() == 2u; }));
  EXPECT_EQ(lines()[1].productId, "4");
  EXPECT_EQ(*lines()[1].weight, *vel::Decimal::parse("0.75"));
  EXPECT_EQ(lines()[1].price, "24.0");
}

TEST_F(WeightSheetUiTest, TheScanButtonLooksACodeUpOnTheBackEnd)
{
  show();
  click("menu-scan");
  QQuickItem* field = waitFor("barcode-lookup-field.input");
  ASSERT_TRUE(field);
  ASSERT_TRUE(vtest::waitUntil([&] { return field->hasActiveFocus(); }));
  typeKeys("6281000000028");
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return lines().size() == 1u; }));
  EXPECT_EQ(lines()[0].productId, "2");
  EXPECT_EQ(lines()[0].price, "14.50");
  bool asked = false;
  for (const auto& r : backend.requests()) asked = asked || r.path == "/api/store/product/barcode/6281000000028";
  EXPECT_TRUE(asked);
}

struct SheetShot {
  const char* lang;
  bool ready;
};

void PrintTo(const SheetShot& shot, std::ostream* os) { *os << shot.lang << (shot.ready ? " ready" : " blocked"); }

class WeightSheetShotTest : public WeightSheetUiTest, public ::testing::WithParamInterface<SheetShot> {};

TEST_P(WeightSheetShotTest, BlockedAndReady)
{
  setLanguage(GetParam().lang);
  show();
  openDates();
  if (GetParam().ready) sendReading(0.5, true);
  else sendReading(0.512, false);
  ASSERT_TRUE(vtest::waitUntil([&] { return confirmEnabled() == GetParam().ready; }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const QString name = QStringLiteral("weight_sheet_%1_%2.png")
                           .arg(GetParam().ready ? QStringLiteral("ready") : QStringLiteral("blocked"))
                           .arg(QLatin1String(GetParam().lang));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shots, WeightSheetShotTest,
                         ::testing::Values(SheetShot{"en", false}, SheetShot{"en", true}, SheetShot{"ar", false},
                                           SheetShot{"ar", true}),
                         [](const auto& info) {
                           return std::string(info.param.lang) + (info.param.ready ? "_ready" : "_blocked");
                         });

}  // namespace
