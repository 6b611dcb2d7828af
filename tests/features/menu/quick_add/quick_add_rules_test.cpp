// The empty menu's rules as plain values: the categories the quick add
// offers and starts on, the bodies it sends, the price it reads, the
// presets it lists, the text of a failed request, and the language of its
// texts.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "features/menu/domain/quick_add_rules.h"

namespace {

using vel::QuickAddCategory;
using vel::QuickAddRules;
using Json = nlohmann::ordered_json;

// Builds the failure a request ends with when the server did answer, but with an error status: the
// kind is badResponse and the response carries the status and the JSON body. A failure without any
// answer, such as a timeout, has no response and is built by hand where it is needed.
vel::HttpResult quickAddRulesFailure(int status, Json body)
{
  vel::TransportError e;
  e.kind = vel::TransportErrorKind::badResponse;
  vel::HttpResponse r;
  r.status = status;
  r.data = std::move(body);
  e.response = r;
  return vel::HttpResult(e);
}

TEST(QuickAddRules, OffersRealCategoriesAndStartsOnTheSelectedOne)
{
  // Two of the four rows are dropped, the one with id "0" and the one with an empty id, so "4" and
  // "7" remain in their loaded order and "4" is the fallback start.
  const std::vector<QuickAddCategory> loaded{{"0", "All", "", ""},
                                             {"", "Nameless", "", ""},
                                             {"4", "Coffee", "قهوة", "Coffee"},
                                             {"7", "Sweets", "", ""}};
  const auto choices = QuickAddRules::choices(loaded);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].id, "4");
  EXPECT_EQ(QuickAddRules::startCategory(choices, QString("7")), "7");
  // "All" selected, or a category not offered: the first real one.
  EXPECT_EQ(QuickAddRules::startCategory(choices, QString("0")), "4");
  EXPECT_EQ(QuickAddRules::startCategory(choices, std::nullopt), "4");
  // With nothing to offer there is no start either, even though an id was selected.
  EXPECT_EQ(QuickAddRules::startCategory({}, QString("4")), std::nullopt);
  EXPECT_EQ(QuickAddRules::categoryLabel(choices[0], true), QString::fromUtf8("قهوة"));
  // This row's translated names are empty, so the label falls back to its plain name, even for
  // Arabic.
  EXPECT_EQ(QuickAddRules::categoryLabel(choices[1], true), "Sweets");
}

TEST(QuickAddRules, ReadsAPriceAboveZero)
{
  // Spaces around the number are ignored; the expected value is an exact decimal.
  EXPECT_EQ(QuickAddRules::price(" 12.5 "), vel::Decimal::parse("12.5"));
  EXPECT_FALSE(QuickAddRules::price("0"));
  EXPECT_FALSE(QuickAddRules::price("0.00"));
  EXPECT_FALSE(QuickAddRules::price(""));
  // The price field accepts a lone point while someone is typing, so the reading has to refuse it.
  EXPECT_FALSE(QuickAddRules::price("."));
  EXPECT_FALSE(QuickAddRules::price("-3"));
}

TEST(QuickAddRules, BodiesKeepTheirKeysInOrder)
{
  // The name is trimmed and fills both languages, and the price is sent again as the delivery
  // price. Comparing the dumped text also checks the key order, which ordered_json keeps as
  // inserted.
  const Json product = QuickAddRules::productBody("  Mint tea ", *vel::Decimal::parse("12.5"), "4");
  EXPECT_EQ(product.dump(),
            R"({"name_ar":"Mint tea","name_en":"Mint tea","is_retail":1,"pricing_method":"fixed","price":12.5,)"
            R"("cost_calculation_method":"fixed","cost":0,"selling_unit":"unit","category_id":"4","is_delivery":1,)"
            R"("delivery_price":12.5})");
  EXPECT_TRUE(product["price"].is_number_float());
  EXPECT_TRUE(product["cost"].is_number_integer());
  // The seed wraps at 900000 and is added to 1000000, which keeps the number at seven digits:
  // 899999 gives 1899999, and 900000 starts again at 1000000.
  EXPECT_EQ(QuickAddRules::referenceNumber(0), 1000000);
  EXPECT_EQ(QuickAddRules::referenceNumber(899999), 1899999);
  EXPECT_EQ(QuickAddRules::referenceNumber(900000), 1000000);
  EXPECT_EQ(QuickAddRules::categoryBody(1000123).dump(),
            R"({"name_ar":"منتجاتنا","name_en":"Our products","reference_number":1000123,"is_delivery":1})");
}

TEST(QuickAddRules, ReadsTheAnswers)
{
  // A numeric id comes back as text. A null or empty id, a category that is no object and a body
  // that is an array all give no id instead of throwing.
  EXPECT_EQ(QuickAddRules::createdCategoryId(Json::parse(R"({"category":{"id":42}})")), "42");
  EXPECT_EQ(QuickAddRules::createdCategoryId(Json::parse(R"({"category":{"id":"c-9"}})")), "c-9");
  EXPECT_FALSE(QuickAddRules::createdCategoryId(Json::parse(R"({"category":{"id":null}})")));
  EXPECT_FALSE(QuickAddRules::createdCategoryId(Json::parse(R"({"category":{"id":""}})")));
  EXPECT_FALSE(QuickAddRules::createdCategoryId(Json::parse(R"({"category":7})")));
  EXPECT_FALSE(QuickAddRules::createdCategoryId(Json::parse(R"([1])")));

  // Of the five entries, those with an empty key, without a key or that are plain text are
  // skipped. The fractional count 12.7 is cut to 12, not rounded to 13.
  const auto presets = QuickAddRules::presets(Json::parse(R"({"data":[
      {"key":"cafe","label_ar":"كافيه","label_en":"Cafe","product_count":12.7,"applied":true},
      {"key":"","label_en":"no key"}, {"label_en":"missing key"}, "text",
      {"key":"bakery","product_count":"3","applied":"yes"}]})"));
  ASSERT_EQ(presets.size(), 2u);
  EXPECT_EQ(presets[0].key, "cafe");
  EXPECT_EQ(presets[0].productCount, 12);
  EXPECT_TRUE(presets[0].applied);
  // Only a number counts, only true is applied.
  EXPECT_EQ(presets[1].productCount, std::nullopt);
  EXPECT_FALSE(presets[1].applied);
  // The list is read from "data" alone; the same list under another key counts as none.
  EXPECT_TRUE(QuickAddRules::presets(Json::parse(R"({"presets":[{"key":"x"}]})")).empty());
  EXPECT_TRUE(QuickAddRules::presets(Json::parse(R"({"data":[{"label_en":"x"}]})")).empty());
}

TEST(QuickAddRules, FailedRequestsShowTheServersReason)
{
  EXPECT_EQ(QuickAddRules::errorFor(quickAddRulesFailure(403, Json::object()), false),
            "Your account cannot add products. Ask the store owner.");
  // A text under "errors" wins over the general message; with "errors" empty, as in the next case,
  // the message is used.
  EXPECT_EQ(QuickAddRules::errorFor(
                quickAddRulesFailure(422, Json::parse(R"({"message":"Invalid data","errors":{"price":["The price is too high."],"name":["x"]}})")),
                false),
            "The price is too high.");
  EXPECT_EQ(QuickAddRules::errorFor(quickAddRulesFailure(422, Json::parse(R"({"message":"The name is taken.","errors":{}})")), false),
            "The name is taken.");
  // Anything else: the notice system's text, never empty.
  EXPECT_FALSE(QuickAddRules::errorFor(quickAddRulesFailure(500, Json::object()), false).isEmpty());

  // After a timeout or a 503 the server may or may not have saved the product, so the outcome is
  // unknown. A 422 or 403 is a definite refusal.
  vel::TransportError timeout;
  timeout.kind = vel::TransportErrorKind::receiveTimeout;
  EXPECT_TRUE(QuickAddRules::outcomeUnknown(vel::HttpResult(timeout)));
  EXPECT_TRUE(QuickAddRules::outcomeUnknown(quickAddRulesFailure(503, Json::object())));
  EXPECT_FALSE(QuickAddRules::outcomeUnknown(quickAddRulesFailure(422, Json::object())));
  EXPECT_FALSE(QuickAddRules::outcomeUnknown(quickAddRulesFailure(403, Json::object())));
}

TEST(QuickAddRules, TextsAreArabicUnlessTheUiIsEnglish)
{
  for (const char* lang : {"fr", "es", "de", "zh", "ar"}) {
    // A language that cannot be set is skipped, since the check would otherwise run against the
    // previous one.
    if (!vel::I18n::instance().setCurrentLanguage(lang)) continue;
    EXPECT_TRUE(QuickAddRules::arabicTexts()) << lang;
  }
  // Ending on English also leaves the shared I18n instance in that language for whatever test runs
  // next.
  ASSERT_TRUE(vel::I18n::instance().setCurrentLanguage("en"));
  EXPECT_FALSE(QuickAddRules::arabicTexts());
}

}  // namespace
