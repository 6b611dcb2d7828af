// What the new-order banner and the accept sheet's summary read from an
// order: the items line, the type's icon.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/i18n/app_i18n.h"
#include "features/orders/presentation/accept/accept_order_sheet.h"
#include "features/orders/presentation/new_order_banner.h"

namespace vel {
namespace {

using BannerJson = nlohmann::ordered_json;

// Builds one item of the order's JSON. A null name leaves out the product and gives the item the
// id "x", so it counts as a line without a name; a missing quantity or Arabic label leaves its key
// out rather than sending null.
BannerJson bannerItem(const char* name, std::optional<int> quantity = std::nullopt, const char* arabicLabel = nullptr) {
  BannerJson item = {{"id", name ? name : "x"}};
  if (quantity) item["quantity"] = *quantity;
  if (name) item["product"] = {{"id", "p"}, {"name", name}};
  if (arabicLabel) item["line_label_ar"] = arabicLabel;
  return item;
}

// The wording of the line follows the current language, so the test sets English first.
TEST(NewOrderBannerText, TheItemsLineNamesThreeAndCountsTheRest) {
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  struct Case {
    const char* name;
    BannerJson items;
    bool arabic;
    QString line;
  };
  // The line looks at the first three items only. With Tea, Cake, an unnamed one, D and E, the
  // unnamed one is dropped without a trace and the count is 5 - 3 = 2. Cake has no quantity and
  // reads as 1×. When none of the first three has a name the line is empty, even with a named
  // fourth.
  const std::vector<Case> cases = {
      {"five, the third unnamed",
       BannerJson::array({bannerItem("Tea", 2), bannerItem("Cake"), bannerItem(nullptr, 1), bannerItem("D"), bannerItem("E")}),
       false, QStringLiteral("2× Tea · 1× Cake +2 more items")},
      {"the Arabic line label first", BannerJson::array({bannerItem("Tea", 1, " شاي ")}), true, QStringLiteral("1× شاي")},
      {"a blank Arabic label falls back", BannerJson::array({bannerItem("Tea", 1, "  ")}), true, QStringLiteral("1× Tea")},
      {"the first three unnamed", BannerJson::array({bannerItem(nullptr), bannerItem(nullptr), bannerItem(nullptr), bannerItem("D")}),
       false, QString()},
      {"no items", BannerJson::array(), false, QString()},
  };
  for (const auto& c : cases) {
    const Orders order = Orders::fromJson(BannerJson{{"id", "o1"}, {"status", "pos_review"}, {"items", c.items}});
    EXPECT_EQ(newOrderItemsLine(order, c.arabic), c.line) << c.name;
  }
  // I18n is one instance for the whole test program, so Arabic is put back for the tests that
  // follow.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
}

TEST(NewOrderBannerText, TheTypesIcon) {
  // Both spellings, "dine-in" and "dine_in", must give the same icon; "qr_code" and an order
  // without a type share the bag with "take_away".
  const std::vector<std::pair<std::optional<QString>, QString>> cases = {
      {QStringLiteral("dine-in"), QStringLiteral("restaurant")}, {QStringLiteral("dine_in"), QStringLiteral("restaurant")},
      {QStringLiteral("table"), QStringLiteral("restaurant")},   {QStringLiteral("delivery"), QStringLiteral("delivery")},
      {QStringLiteral("take_away"), QStringLiteral("bag")},      {QStringLiteral("qr_code"), QStringLiteral("bag")},
      {std::nullopt, QStringLiteral("bag")},
  };
  for (const auto& [type, icon] : cases) EXPECT_EQ(orderTypeIcon(type), icon) << type.value_or("none").toStdString();
}

}  // namespace
}  // namespace vel
