/*
 * Reads a JSON array of discount lines into receipt lines and writes them back in the server's
 * form. The input lines are uneven on purpose, so the same list covers the choice of kind, the
 * label fallbacks and unreadable amounts. The expected server JSON is compared as text, which pins
 * the order of its keys too.
 */
#include "features/sale/offer_receipt_line.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using vel::OfferReceiptLine;
using Json = nlohmann::ordered_json;

TEST(OfferReceiptLine, KindsLabelsAndAmounts)
{
  // The type decides first (free_delivery, free_item); otherwise the source does, so "bundle" from
  // "points" is points, and an unknown pair becomes "promotion". The bare 3 is dropped, leaving
  // five lines.
  const auto lines = OfferReceiptLine::fromDiscountLines(Json::parse(R"([
      {"type": "free_delivery", "label_en": " Free delivery ", "amount": 15},
      {"type": "free_item", "label_ar": " هدية ", "amount": "7.5"},
      {"type": "bundle", "source": "points", "amount": "lots"},
      {"source": "campaign", "label_ar": "  ", "label_en": "Summer", "amount": 0.1},
      {"type": "x", "source": "x"},
      3])"));
  ASSERT_EQ(lines.size(), 5u);
  // A blank or missing Arabic label takes the English one, but a missing English label stays
  // unset.
  const struct { const char* kind; const char* ar; std::optional<const char*> en; const char* amount; } want[] = {
      {"delivery", "Free delivery", "Free delivery", "15"},
      {"free_item", "هدية", std::nullopt, "7.5"},
      {"points", "", std::nullopt, "0"},
      {"campaign", "Summer", "Summer", "0.1"},
      {"promotion", "", std::nullopt, "0"},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].kind, want[i].kind) << i;
    EXPECT_EQ(lines[i].labelAr, QString::fromUtf8(want[i].ar)) << i;
    EXPECT_EQ(lines[i].labelEn, want[i].en ? std::optional<QString>(QString::fromUtf8(*want[i].en)) : std::nullopt) << i;
    EXPECT_EQ(lines[i].amount.toString(), want[i].amount) << i;
    EXPECT_EQ(lines[i].quantity, 1);
  }
  // Writing fills label_en from the Arabic label where it is unset, and a campaign goes out as
  // type "offer" with its source kept.
  EXPECT_EQ(lines[0].toServerJson().dump(),
            R"({"type":"free_delivery","label_ar":"Free delivery","label_en":"Free delivery","amount":15.0,"source":"store"})");
  EXPECT_EQ(lines[1].toServerJson().dump(),
            R"({"type":"free_item","label_ar":"هدية","label_en":"هدية","amount":7.5,"source":"store"})");
  EXPECT_EQ(lines[2].toServerJson().dump(),
            R"({"type":"points","label_ar":"","label_en":"","amount":0.0,"source":"points"})");
  EXPECT_EQ(lines[3].toServerJson().dump(),
            R"({"type":"offer","label_ar":"Summer","label_en":"Summer","amount":0.1,"source":"campaign"})");
  EXPECT_TRUE(OfferReceiptLine::fromDiscountLines(Json::object()).empty());
}
