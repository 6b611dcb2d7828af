#include "core/models/model_fields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {

// An amount the back end may send as a number or a text, and whose absence
// (or anything unreadable) counts as nothing to take off.
TEST(ModelFields, AmountOrZeroReadsNumbersAndTextsAndNothingElse)
{
  using Json = nlohmann::ordered_json;
  const struct {
    const char* body;
    const char* amount;
  } cases[] = {
      {R"({"v": 5})", "5"},
      {R"({"v": 2.5})", "2.5"},
      {R"({"v": " 7.25 "})", "7.25"},
      {R"({"v": "abc"})", "0"},
      {R"({"v": ""})", "0"},
      {R"({"v": true})", "0"},
      {R"({"v": null})", "0"},
      {R"({"v": {"a": 1}})", "0"},
      {R"({"v": [3]})", "0"},
      {R"({})", "0"},
      {R"([1, 2])", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(modeljson::amountOrZero(Json::parse(c.body), "v"), *Decimal::parse(QString::fromLatin1(c.amount)))
        << c.body;
}

}  // namespace vel
