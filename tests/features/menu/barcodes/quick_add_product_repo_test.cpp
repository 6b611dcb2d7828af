// The quick add of a scanned code: its body, its answers and how each
// refusal is worded for the cashier.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/quick_add_product_repo.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using QJson = nlohmann::ordered_json;
// Used both to queue answers and to find the sent requests, so it must match the path the repo
// calls.
const QString kQuickAddPath = "/api/store/product/quick-add";

// A test queues the back end's next answer, calls add, and reads either the outcome or the
// QuickAddError. The members are declared in the order they depend on each other: prefs before
// http, and http before repo.
class QuickAddProductRepoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(I18n::instance().setCurrentLanguage("en"));
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString("token", "tok").waitForFinished();
  }

  // The request and key are captured by value, so the lambda owns what it passes on. A test that
  // does not care about the key gets "key-1".
  QuickAddOutcome add(QuickAddRequest request, QString key = "key-1") {
    return vtest::resultOf([this, request, key]() { return repo.quickAdd(request, key); });
  }
  // The message and field a refusal became, and whether the back end
  // decided ("!" before the field when it did not).
  std::pair<QString, QString> refusal(const vtest::FakeResponse& answer) {
    // The answer must be queued before the call, as add waits for the reply before it returns.
    backend.enqueue("POST", kQuickAddPath, answer);
    try {
      add({"6221", false, std::nullopt, "شاي", "5"});
    } catch (const QuickAddError& e) {
      // Example: a 500 with a blank message gives "!-", meaning that the back end did not decide
      // and no field is to blame. A 422 on the price gives "price".
      return {e.message(), (e.answered() ? QString() : QStringLiteral("!")) + e.field().value_or("-")};
    }
    return {"<none>", "-"};
  }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  QuickAddProductRepo repo{http};
};

TEST(QuickAddRequestBody, TrimsAndLeavesOutAnUnchosenCategory)
{
  // A price of " 0 " is trimmed to "0" and sent, so zero counts as a price and not as a missing
  // one.
  const QuickAddRequest plain{"6221", false, std::nullopt, "  شاي ", " 0 "};
  // Comparing dumps also checks the key order, and that category_id is left out entirely instead
  // of being sent as null.
  EXPECT_EQ(plain.body().dump(),
            QJson({{"barcode", "6221"}, {"name_ar", "شاي"}, {"price", "0"}, {"sell_by", "unit"}}).dump());
  const QuickAddRequest weighed{"6221", true, QString("12"), "جبنة", "85.50"};
  EXPECT_EQ(weighed.body().dump(), QJson({{"barcode", "6221"}, {"name_ar", "جبنة"}, {"price", "85.50"},
                                          {"category_id", "12"}, {"sell_by", "weight"}})
                                       .dump());
}

TEST_F(QuickAddProductRepoTest, AnswersGiveTheProduct)
{
  backend.enqueue("POST", kQuickAddPath, vtest::FakeResponse::json(201, {{"data", {{"id", 9001}}}, {"created", true}}));
  const QuickAddOutcome made = add({"6221", false, std::nullopt, "شاي", "5"});
  EXPECT_FALSE(made.alreadyRegistered);
  EXPECT_EQ(made.product["id"], 9001);
  const auto sent = backend.requestsTo(kQuickAddPath, "POST");
  ASSERT_EQ(sent.size(), 1);
  // The caller's key has to reach the header unchanged, since it is what lets a repeated attempt
  // be recognised as the same one.
  EXPECT_EQ(sent[0].header("Idempotency-Key"), "key-1");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok");

  // Either sign is enough to mean that the product existed: created being false, or the error code
  // with no created field at all.
  for (const QJson& answer : {QJson{{"data", {{"id", 7}}}, {"created", false}},
                              QJson{{"data", {{"id", 7}}}, {"error_code", "already_registered"}}}) {
    backend.enqueue("POST", kQuickAddPath, vtest::FakeResponse::json(200, answer));
    const QuickAddOutcome had = add({"6221", false, std::nullopt, "شاي", "5"});
    EXPECT_TRUE(had.alreadyRegistered) << answer.dump();
    EXPECT_EQ(had.product["id"], 7);
  }
}

TEST_F(QuickAddProductRepoTest, RefusalsAreWordedForTheCashier)
{
  struct Case {
    int status;
    const char* body;
    const char* message;
    const char* field;
  };
  // A known status or error code decides before the field errors do: the scale label case has a
  // barcode error, yet its own label is shown. After that comes a field's first message, given as
  // a list or as plain text, with the name ahead of the price. An empty list falls back to the
  // general message and a blank message to qaFailed. A barcode error names no field. A 200 without
  // a product is a refusal, but still an answer.
  const Case cases[] = {
      {403, R"({"message": "This action is unauthorized."})", "qaNoPermission", "-"},
      {409, R"({"message": "Conflict"})", "qaBusy", "-"},
      {423, R"({"error_code": "quick_add_busy"})", "qaBusy", "-"},
      {422, R"({"error_code": "scale_label_code", "errors": {"barcode": ["scale"]}})", "qaScaleLabel", "-"},
      {422, R"({"error_code": "category_required"})", "qaNoCategories", "category"},
      {422, R"({"errors": {"name_ar": ["The name is taken."], "price": ["Bad"]}})", "=The name is taken.", "name"},
      {422, R"({"errors": {"price": ["Must be a number.", "Too big"]}})", "=Must be a number.", "price"},
      {422, R"({"errors": {"category_id": "Unknown category"}})", "=Unknown category", "category"},
      {422, R"({"errors": {"barcode": ["Too long"]}})", "=Too long", "-"},
      {422, R"({"errors": {"name_ar": []}, "message": "Invalid data"})", "=Invalid data", "-"},
      {500, R"({"message": "  "})", "qaFailed", "!-"},
      {503, R"({"message": "Down for maintenance"})", "=Down for maintenance", "!-"},
      {200, R"({"data": "not an object"})", "qaFailed", "-"},
      {200, R"([1, 2])", "qaFailed", "-"},
  };
  for (const Case& c : cases) {
    // A leading "=" marks text expected word for word; anything else is a label key looked up in
    // the current language.
    const QString expected = c.message[0] == '=' ? QString::fromUtf8(c.message + 1) : LabelStrings::t(c.message);
    EXPECT_EQ(refusal(vtest::FakeResponse::json(c.status, QJson::parse(c.body))),
              std::make_pair(expected, QString(c.field)))
        << c.status << " " << c.body;
  }
  // The back end is stopped after the table because every case in it needs a reply.
  backend.stop();
  try {
    add({"6221", false, std::nullopt, "شاي", "5"});
    ADD_FAILURE() << "no refusal offline";
  } catch (const QuickAddError& e) {
    EXPECT_EQ(e.message(), "Needs internet to add a product");
    EXPECT_FALSE(e.answered()) << "without an answer the product may have been made";
  }
}

}  // namespace
}  // namespace vel
