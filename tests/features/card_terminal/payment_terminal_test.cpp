// What the till keeps of a terminal's answer: card data never stays in it
// (members named like card data go, card-number-like runs in texts are
// masked, a bare twelve-digit reference number stays), a stored result reads
// back leniently whatever a newer or broken writer left, and the card
// screens write a card and a time the same way.
#include "features/card_terminal/payment_terminal.h"

#include <gtest/gtest.h>

#include "core/time/clock.h"
#include "features/card_terminal/card_display.h"
#include "features/card_terminal/terminal_sanitizer.h"

namespace vel {
namespace {

using CardJson = nlohmann::ordered_json;

TEST(TerminalSanitizer, MembersNamedLikeCardDataGoAtEveryDepthAndTextsAreMasked)
{
  // Names match whatever their case and word separators: card_number, cardNumber and PinBlock all
  // go. A part of a longer word is no match, so expected and spin stay although they contain exp
  // and pin. A member goes by its name alone, even when its value is harmless, as with the x of
  // cardNumber.
  const CardJson raw = CardJson::parse(R"({
    "card_number": "4111111111111111", "PinBlock": "AB12", "cardNumber": "x", "emv_data": "9F26", "exp": "12/29",
    "pan_hash": "h", "expected": "yes", "spin": 3, "note": "paid by 4242 4242 4242 4242 at the door",
    "host": {"track2": ";4111=29", "online": true, "reply": "ok"},
    "lines": ["4111-1111-1111-1111", "rrn 612345678901 ok", 7]
  })");
  const CardJson kept = TerminalSanitizer::sanitize(raw);
  // Comparing the written text also checks that the members keep their order and that numbers and
  // booleans keep their type.
  EXPECT_EQ(kept.dump(), CardJson::parse(R"({
    "expected": "yes", "spin": 3, "note": "paid by ****4242 at the door",
    "host": {"online": true, "reply": "ok"},
    "lines": ["****1111", "rrn 612345678901 ok", 7]
  })").dump());
  EXPECT_EQ(TerminalSanitizer::sanitize(CardJson::array({1, 2})), CardJson::object()) << "not an object";
}

TEST(TerminalSanitizer, OnlyRunsThatCanBeCardNumbersAreMasked)
{
  // The length decides first: runs of 11 and 20 digits stay, runs of 13 and 16 are masked. Twelve
  // digits can be either, so the grouping decides: a bare run is taken for a reference number and
  // stays, while the same length split by hyphens is masked.
  const struct {
    const char* text;
    const char* masked;
  } cases[] = {
      {"4242 4242 4242 4242", "****4242"},
      // The separator after the number stays with the words that follow.
      {"card 4242 4242 4242 4242 approved", "card ****4242 approved"},
      {"rrn 612345678901", "rrn 612345678901"},
      {"rrn 612345678901 kept", "rrn 612345678901 kept"},
      {"6123-4567-8901", "****8901"},
      {"6123456789012", "****9012"},
      {"12345678901234567890", "12345678901234567890"},
      {"12345678901", "12345678901"},
      {"a4242424242424242", "a4242424242424242"},
      {"two: 4000000000000002 and 5555555555554444.", "two: ****0002 and ****4444."},
  };
  // Digits that directly follow a letter are left whole. In a longer text each number is masked on
  // its own, and the full stop or the words around it remain.
  for (const auto& c : cases)
    EXPECT_EQ(TerminalSanitizer::maskPanLike(QString::fromLatin1(c.text)), QString::fromLatin1(c.masked)) << c.text;
}

// Everything but digits is dropped before counting. Fewer than four digits give nothing rather
// than a shorter text, so ab12 has no last four.
TEST(TerminalSanitizer, LastFourAreTheLastFourDigitsOrNone)
{
  EXPECT_EQ(TerminalSanitizer::last4(QStringLiteral("**** 4242")), QStringLiteral("4242"));
  EXPECT_EQ(TerminalSanitizer::last4(QStringLiteral("4111-1111-1111-1234")), QStringLiteral("1234"));
  EXPECT_EQ(TerminalSanitizer::last4(QStringLiteral("ab12")), std::nullopt);
  EXPECT_EQ(TerminalSanitizer::last4(std::nullopt), std::nullopt);
}

TEST(TerminalResult, ReadsWhateverWasStoredAndFallsBackMemberByMember)
{
  // Holds the time still, so the time a result falls back to equals the one read in the check
  // afterwards.
  FakeClock clock;
  const TerminalResult empty = TerminalResult::fromJson(CardJson::object());
  // A missing status reads as unknown, so a result that can't be read claims neither a charge nor
  // a refusal.
  EXPECT_EQ(empty.status, TerminalTxnStatus::unknown);
  EXPECT_EQ(empty.type, TerminalTxnType::sale);
  EXPECT_TRUE(empty.ref.isEmpty() && empty.terminalId.isEmpty() && empty.currency.isEmpty());
  EXPECT_EQ(empty.amount, Decimal());
  EXPECT_EQ(empty.declineReason, std::nullopt);
  EXPECT_EQ(empty.raw, CardJson::object());
  EXPECT_EQ(empty.timestamp, Clock::now());
  EXPECT_EQ(TerminalResult::fromJson(CardJson::array()).status, TerminalTxnStatus::unknown) << "not an object";

  // Status names must match exactly, so APPROVED is unknown. A reason that is present but not
  // recognised becomes other, while null stays no reason. An amount may be a number or a numeric
  // text; a word or a boolean gives 0.
  const struct {
    const char* json;
    TerminalTxnStatus status;
    TerminalTxnType type;
    std::optional<TerminalDeclineReason> reason;
    const char* amount;
  } cases[] = {
      {R"({"status": "APPROVED"})", TerminalTxnStatus::unknown, TerminalTxnType::sale, std::nullopt, "0"},
      {R"({"status": "declined", "decline_reason": "noSuchReason"})", TerminalTxnStatus::declined,
       TerminalTxnType::sale, TerminalDeclineReason::other, "0"},
      {R"({"status": "declined", "decline_reason": null})", TerminalTxnStatus::declined, TerminalTxnType::sale,
       std::nullopt, "0"},
      {R"({"status": "cancelled", "type": "voidSale", "amount": "12.5"})", TerminalTxnStatus::cancelled,
       TerminalTxnType::voidSale, std::nullopt, "12.5"},
      {R"({"type": "refundX", "amount": 7.25})", TerminalTxnStatus::unknown, TerminalTxnType::sale, std::nullopt,
       "7.25"},
      {R"({"amount": "twelve"})", TerminalTxnStatus::unknown, TerminalTxnType::sale, std::nullopt, "0"},
      {R"({"amount": true})", TerminalTxnStatus::unknown, TerminalTxnType::sale, std::nullopt, "0"},
  };
  for (const auto& c : cases) {
    const TerminalResult r = TerminalResult::fromJson(CardJson::parse(c.json));
    EXPECT_EQ(r.status, c.status) << c.json;
    EXPECT_EQ(r.type, c.type) << c.json;
    EXPECT_EQ(r.declineReason, c.reason) << c.json;
    // The expected amount is parsed from text, so the comparison is between exact decimals.
    EXPECT_EQ(r.amount, *Decimal::parse(c.amount)) << c.json;
  }

  // Each member falls back on its own: the numeric ref is read as text, the unreadable time
  // becomes now, and last4 is reduced to its digits.
  const TerminalResult odd = TerminalResult::fromJson(CardJson::parse(
      R"({"ref": 42, "timestamp": "yesterday", "last4": "**** 4242", "raw": {"pan": "4111111111111111", "code": "00"}})"));
  EXPECT_EQ(odd.ref, QStringLiteral("42"));
  EXPECT_EQ(odd.timestamp, Clock::now());
  EXPECT_EQ(odd.last4, QStringLiteral("4242"));
  // Raw data is sanitised on reading too, so card data that some other writer stored does not come
  // back into the till.
  EXPECT_EQ(odd.raw, CardJson({{"code", "00"}}));
  EXPECT_EQ(TerminalResult::fromJson(CardJson::parse(R"({"raw": "text"})")).raw, CardJson::object());
}

TEST(TerminalResult, WritesItsPresentMembersAndReadsBackTheSame)
{
  TerminalResult approved;
  approved.status = TerminalTxnStatus::approved;
  approved.ref = QStringLiteral("cart-1-1");
  approved.terminalId = QStringLiteral("SIM-000001");
  // The moment is set in UTC and then turned into local time. The text written must be the UTC
  // moment again, with its milliseconds, whatever zone the test machine is in.
  approved.timestamp = QDateTime(QDate(2026, 12, 16), QTime(21, 5, 7, 250), Qt::UTC).toLocalTime();
  approved.amount = Decimal(100);
  approved.currency = QStringLiteral("SAR");
  approved.rrn = QStringLiteral("012345678901");
  approved.authCode = QStringLiteral("A1B2C3");
  approved.last4 = QStringLiteral("4242");
  approved.scheme = QStringLiteral("Visa");
  const CardJson json = approved.toJson();
  // The amount is written as a JSON number, 100.0. The empty raw data and the missing decline
  // reason leave no member behind.
  EXPECT_EQ(json.dump(), CardJson::parse(R"({"status": "approved", "type": "sale", "ref": "cart-1-1",
    "terminal_id": "SIM-000001", "timestamp": "2026-12-16T21:05:07.250Z", "amount": 100.0, "currency": "SAR",
    "rrn": "012345678901", "auth_code": "A1B2C3", "last4": "4242", "scheme": "Visa"})").dump());
  EXPECT_EQ(TerminalResult::fromJson(json), approved);

  // A copy of the approved result, so whatever only an approval carries has to be cleared by hand.
  TerminalResult declined = approved;
  declined.status = TerminalTxnStatus::declined;
  declined.rrn.reset();
  declined.authCode.reset();
  declined.declineReason = TerminalDeclineReason::cardBlocked;
  declined.amount = *Decimal::parse("12.5");
  declined.raw = CardJson({{"response_code", "62"}, {"cvv", "123"}});
  const CardJson written = declined.toJson();
  EXPECT_EQ(written["decline_reason"], "cardBlocked");
  EXPECT_EQ(written["amount"], 12.5);
  EXPECT_EQ(written["raw"], CardJson({{"response_code", "62"}})) << "stored sanitised";
  // Writing sanitises what goes into the JSON and leaves the result itself alone, so the cvv is
  // still in declined. It has to go before the two can be equal.
  declined.raw.erase("cvv");
  EXPECT_EQ(TerminalResult::fromJson(written), declined);
}

// The fields left unset write no member. original_ref ties the refund to the sale it gives money
// back for.
TEST(SettlementEntry, WritesItsPresentMembersOnly)
{
  SettlementEntry e;
  e.type = TerminalTxnType::refund;
  e.amount = Decimal(40);
  e.timestamp = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
  e.ref = QStringLiteral("r-2");
  e.originalRef = QStringLiteral("s-1");
  EXPECT_EQ(e.toJson().dump(), CardJson::parse(R"({"type": "refund", "amount": 40.0,
    "timestamp": "2026-01-01T09:00:00.000Z", "ref": "r-2", "original_ref": "s-1"})").dump());
}

TEST(CardDisplay, CardsAndTimesReadTheSameOnEveryCardScreen)
{
  // The dot between the two parts appears only when both are there, so a missing part leaves no
  // stray separator.
  EXPECT_EQ(cardLabel(QStringLiteral("4242"), QStringLiteral("Visa")), QStringLiteral("•••• 4242 · Visa"));
  EXPECT_EQ(cardLabel(QStringLiteral("4242"), QString()), QStringLiteral("•••• 4242"));
  EXPECT_EQ(cardLabel(QString(), QStringLiteral("Meeza")), QStringLiteral("Meeza"));
  EXPECT_EQ(cardLabel(QString(), QString()), QString());
  // A local time, shown as it is. The day comes before the month: 7 March reads 07/03.
  const QDateTime at(QDate(2026, 3, 7), QTime(8, 4));
  EXPECT_EQ(cardTime(at), QStringLiteral("08:04"));
  EXPECT_EQ(cardDateTime(at), QStringLiteral("07/03 08:04"));
}

}  // namespace
}  // namespace vel
