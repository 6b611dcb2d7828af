// The card slip rows of an order known to the back end: built from its first
// card payment, read once as a record, under whichever of its names the back
// end used for each detail.
#include "features/card_terminal/card_receipt_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using CrlJson = nlohmann::ordered_json;

std::vector<CardPayment> crlPayments(const char* list)
{
  std::vector<CardPayment> out;
  for (const CrlJson& e : CrlJson::parse(list)) out.push_back(CardPayment::fromJson(e));
  return out;
}

QStringList crlRows(const std::vector<ReceiptCardLine>& lines)
{
  QStringList out;
  for (const ReceiptCardLine& l : lines) out << l.label + QStringLiteral("=") + l.value;
  return out;
}

TEST(CardReceiptLines, TheFirstServerPaymentUnderAnyOfItsNames)
{
  const struct {
    const char* payments;
    bool arabic;
    QStringList rows;
  } cases[] = {
      {R"([{"card_last4": "4242", "auth_code": "A1", "rrn": 12, "terminal_id": "T9"}])", false,
       {"Card=**** 4242", "Auth code=A1", "RRN=12", "Terminal=T9"}},
      // The later names stand in for blank, missing or "null" earlier ones;
      // a whole card number prints its last four.
      {R"([{"card_last4": " ", "last4": "null", "card_number": "5105105105105100", "approval_code": " B2 ",
            "reference": "R7", "tid": "T1"}])",
       false, {"Card=**** 5100", "Auth code=B2", "RRN=R7", "Terminal=T1"}},
      {R"([{"rrn": "9"}, {"last4": "1111"}])", true, {"RRN=9"}},
      {R"([{"rrn": " "}])", false, {}},
      {"[]", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(crlRows(CardReceiptLines::forOrder(QStringLiteral("o1"), c.arabic, crlPayments(c.payments))), c.rows)
        << c.payments;
  EXPECT_EQ(crlRows(CardReceiptLines::forOrder(QStringLiteral("o1"), true, crlPayments(R"([{"last4": "4242"}])"))),
            QStringList{QStringLiteral("البطاقة=**** 4242")});
}

TEST(CardReceiptLines, APaymentWritesBackTheNamesItWasSent)
{
  const CardPayment p = CardPayment::fromJson(CrlJson::parse(R"({"tid": 5, "amount": "10", "rrn": "R", "last4": null})"));
  EXPECT_EQ(p.toJson().dump(), R"({"rrn":"R","tid":"5"})");
  EXPECT_EQ(CardPayment::fromJson(p.toJson()), p);
  EXPECT_EQ(CardPayment::fromJson(CrlJson::array()).toJson().dump(), "{}");
}

}  // namespace
}  // namespace vel
