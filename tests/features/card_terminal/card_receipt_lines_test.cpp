// The card slip rows of an order: the till's own terminal approval bound to
// it first (with the demo line for the simulated terminal), else the slip
// the cashier typed for it, else the back end's first card payment, read
// under whichever of its names the back end used for each detail.
#include "features/card_terminal/card_receipt_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoroTask>

#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/manual_card_entry.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using CrlJson = nlohmann::ordered_json;

// Parses the JSON text and hands each element to CardPayment::fromJson, keeping the list's order.
// The order matters because the rows of an order are read from the first payment.
std::vector<CardPayment> crlPayments(const char* list)
{
  std::vector<CardPayment> out;
  for (const CrlJson& e : CrlJson::parse(list)) out.push_back(CardPayment::fromJson(e));
  return out;
}

// Flattens each row to "label=value", so a single list comparison checks the labels, the values,
// how many rows there are and their order.
QStringList crlRows(const std::vector<ReceiptCardLine>& lines)
{
  QStringList out;
  for (const ReceiptCardLine& l : lines) out << l.label + QStringLiteral("=") + l.value;
  return out;
}

TEST(CardReceiptLines, TheFirstServerPaymentUnderAnyOfItsNames)
{
  // The first case also gives rrn as the number 12, which has to print as text. In the Arabic case
  // the first payment has a reference but no digits: the second payment's 1111 is not borrowed,
  // and the separator stays in front of the reference. A payment whose single detail is blank
  // gives no rows, the same as an empty list.
  const struct {
    const char* payments;
    bool arabic;
    QStringList rows;
  } cases[] = {
      {R"([{"card_last4": "4242", "auth_code": "A1", "rrn": 12, "terminal_id": "T9"}])", false,
       {"Card=**** 4242 · Ref 12", "Auth code=A1", "Terminal=T9"}},
      // The later names stand in for blank, missing or "null" earlier ones;
      // a whole card number prints its last four.
      {R"([{"card_last4": " ", "last4": "null", "card_number": "5105105105105100", "approval_code": " B2 ",
            "reference": "R7", "tid": "T1"}])",
       false, {"Card=**** 5100 · Ref R7", "Auth code=B2", "Terminal=T1"}},
      {R"([{"rrn": "9"}, {"last4": "1111"}])", true, {"كارت=· مرجع 9"}},
      {R"([{"rrn": " "}])", false, {}},
      {"[]", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(crlRows(CardReceiptLines::fromServer(crlPayments(c.payments), c.arabic)), c.rows) << c.payments;
  // The reverse of the case above: digits without a reference print with no separator and no
  // reference word.
  EXPECT_EQ(crlRows(CardReceiptLines::fromServer(crlPayments(R"([{"last4": "4242"}])"), true)),
            QStringList{QStringLiteral("كارت=**** 4242")});
}

TEST(CardReceiptLines, APaymentWritesBackTheNamesItWasSent)
{
  // One object covers a numeric tid, which becomes the text "5", an amount, which is not carried
  // over, and a null last4, which is left out. The dump also fixes the key order: rrn is written
  // before tid although it was sent after it.
  const CardPayment p = CardPayment::fromJson(CrlJson::parse(R"({"tid": 5, "amount": "10", "rrn": "R", "last4": null})"));
  EXPECT_EQ(p.toJson().dump(), R"({"rrn":"R","tid":"5"})");
  EXPECT_EQ(CardPayment::fromJson(p.toJson()), p);
  // A value that is not an object reads as an empty payment instead of throwing.
  EXPECT_EQ(CardPayment::fromJson(CrlJson::array()).toJson().dump(), "{}");
}

// One till's ledger and slips: which source an order's rows come from.
TEST(CardReceiptLines, TheTerminalApprovalComesFirstThenTheTypedSlipThenTheBackEnd)
{
  // The ledger and the slips share one set of prefs, and the lines are built on both stores, so
  // what is saved below is what forOrder has to choose from.
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger(prefs);
  ManualCardStore slips(prefs);
  CardReceiptLines lines(ledger, slips);
  // Saves an approved attempt bound to a server order. Leaving withCard false keeps both last4 and
  // scheme unset, which is what drops the card row for o-2.
  const auto approval = [&](const char* ref, const char* order, const char* provider, bool withCard) {
    auto a = std::make_shared<CardAttempt>();
    a->ref = QString::fromLatin1(ref);
    a->state = CardPaymentState::approved;
    a->provider = QString::fromLatin1(provider);
    a->terminalId = QStringLiteral("SIM-000001");
    a->serverOrderId = QString::fromLatin1(order);
    TerminalResult r;
    r.status = TerminalTxnStatus::approved;
    r.authCode = QStringLiteral("A1B2C3");
    r.rrn = QStringLiteral("612345678901");
    if (withCard) {
      r.last4 = QStringLiteral("4242");
      r.scheme = QStringLiteral("visa");
    }
    a->result = r;
    vtest::resultOf([&] { return ledger.upsert(a); });
  };
  // The provider differs as well as the card: r-1 is expected to end with the demo line, r-2 to
  // have none.
  approval("r-1", "o-1", "simulator", true);
  approval("r-2", "o-2", "fake", false);
  CrlJson typed = {{"provider", "manual"}, {"last4", "1111"}, {"rrn", "998877"}};
  // This slip competes with r-1 for o-1. Its digits, 1111, would show up in the rows if the
  // approval did not win.
  vtest::resultOf([&] { return slips.save(typed, QStringLiteral("c-1"), QStringLiteral("o-1")); });
  // Saved with no server order id, so the lookup by "c-3" below can succeed just through the
  // client's id.
  vtest::resultOf([&] { return slips.save(typed, QStringLiteral("c-3"), std::nullopt); });
  // Each source has its own digits (4242, 1111 and 5555), so the printed card number tells which
  // one was used.
  const std::vector<CardPayment> server = crlPayments(R"([{"last4": "5555", "rrn": "77"}])");

  // The blanks around the id must not stop it from matching o-1.
  EXPECT_EQ(crlRows(lines.forOrder(QStringLiteral(" o-1 "), false, server)),
            (QStringList{"Card=**** 4242 visa", "Auth code=A1B2C3", "RRN=612345678901", "Terminal=SIM-000001",
                         "Demo=no real money"}))
      << "the approval only, the demo line last";
  EXPECT_EQ(crlRows(lines.forOrder(QStringLiteral("o-1"), true)),
            (QStringList{"الكارت=**** 4242 visa", "رقم الموافقة=A1B2C3", "RRN=612345678901", "الماكينة=SIM-000001",
                         "تجريبي=مفيش فلوس حقيقية"}));
  EXPECT_EQ(crlRows(lines.forOrder(QStringLiteral("o-2"), false)),
            (QStringList{"Auth code=A1B2C3", "RRN=612345678901", "Terminal=SIM-000001"}))
      << "no card row without its digits or scheme";
  EXPECT_EQ(crlRows(lines.forOrder(QStringLiteral("c-3"), false, server)), QStringList{"Card=**** 1111 · Ref 998877"});
  // No approval or slip belongs to o-9, so the back end's payment is used; without that list, the
  // next check gets no rows at all.
  EXPECT_EQ(crlRows(lines.forOrder(QStringLiteral("o-9"), false, server)), QStringList{"Card=**** 5555 · Ref 77"});
  EXPECT_TRUE(lines.forOrder(QStringLiteral("o-9"), false).empty());
  EXPECT_TRUE(lines.forOrder(QString(), false).empty());
}

}  // namespace
}  // namespace vel
