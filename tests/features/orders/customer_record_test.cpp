// The store's customer as the customer search returns it: read leniently,
// written with every key in a fixed order, and a missing standing made from
// the customer's own id.
#include "features/orders/data/models/customer_model.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using CrJson = nlohmann::ordered_json;

TEST(CustomerRecord, WrittenWithEveryKeyAndReadBack)
{
  const Customer c = Customer::fromJson(CrJson::parse(
      R"({"id": 5, "name": "Sara", "avatar_is_default": "true", "location": 3, "review_count": "4.5",
          "pivot": {"store_id": 2, "points": "12.5"}})"));
  EXPECT_EQ(c.id, "5");
  EXPECT_FALSE(c.avatarIsDefault);  // only a boolean counts
  EXPECT_FALSE(c.location);         // not an object: absent
  EXPECT_EQ(c.pivot.storeId, "2");
  EXPECT_EQ(c.pivot.customerId, QString());
  EXPECT_EQ(c.toJson().dump(),
            R"({"id":"5","name":"Sara","name_ar":null,"name_en":null,"email":null,"avatar":null,)"
            R"("avatar_is_default":null,"initials":null,"color":null,"text_color":null,"country_code":null,)"
            R"("phone":null,"notes":null,"location":null,"balance":null,"currency":null,"review":null,)"
            R"("review_count":4.5,"status":null,"language":null,"email_verified_at":null,"created_at":null,)"
            R"("updated_at":null,"pivot":{"store_id":"2","customer_id":"","points":12.5,"balance":0}})");
  EXPECT_EQ(Customer::fromJson(c.toJson()), c);

  // Without a standing the customer stands with nothing, under its own id.
  const Customer bare = Customer::fromJson(CrJson::parse(R"({"id": "c9", "avatar_is_default": false,
      "location": {"id": 1, "latitude": 24.5}})"));
  EXPECT_EQ(bare.pivot.customerId, "c9");
  EXPECT_EQ(bare.pivot.points, Decimal());
  EXPECT_EQ(bare.avatarIsDefault, false);
  ASSERT_TRUE(bare.location);
  EXPECT_EQ(bare.location->toJson().dump(), R"({"id":"1","latitude":"24.5","longitude":""})");
}

TEST(CustomerRecord, ASearchAnswerNeedsItsList)
{
  EXPECT_FALSE(CustomerModel::fromJson(CrJson::parse(R"({"status": 200})")));
  EXPECT_FALSE(CustomerModel::fromJson(CrJson::parse(R"({"customers": {"a": {"id": 1}}})")));
  const auto m = CustomerModel::fromJson(CrJson::parse(R"({"status": "200", "message": 7, "customers": [{"id": 1}, 2]})"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->status, 200);
  EXPECT_EQ(m->message, "7");
  ASSERT_EQ(m->customers.size(), 1u);
  EXPECT_EQ(m->customers[0].id, "1");
}

}  // namespace
}  // namespace vel
