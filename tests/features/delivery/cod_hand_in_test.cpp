// A driver's cash hand-in: the key kept while the details stay the same,
// one pending attempt per driver, the uncertain mark after a lost answer,
// one submission at a time; and the record hand-in dialog's pre-fill, its
// two limits, its amounts read by the currency and its replayed notice.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "delivery_gate.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/presentation/cod/cod_hand_in_cubit.h"
#include "features/delivery/presentation/cod/cod_report_models.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::HandInRequest;

vel::HandInResult handInAnswer(Json answer)
{
  return vel::HandInResult::fromJson(answer);
}

// No status means that no answer came back at all; a number is the code the back end answered
// with. The holder draws its uncertain mark from this difference.
vel::DeliveryFailure handInFailure(std::optional<int> status, const char* message)
{
  return vel::DeliveryFailure(QString::fromUtf8(message), std::nullopt, status);
}

// Gives each test its own repository, whose hand-ins wait until the test answers them by index,
// and one holder over it. Whatever a test submits through holder therefore shares its pending
// entries.
class CodHandIn : public ::testing::Test {
 protected:
  // Errors and notices are compared as English text, so the language is fixed before each test.
  void SetUp() override { vel::I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  // The gate notes a hand-in as the key, a bar and the JSON body. This takes the part before the
  // first bar.
  QString keyOf(std::size_t call) const { return repo->handIns.calls.at(call).asked.section(u'|', 0, 0); }
  Json bodyOf(std::size_t call) const
  {
    // Takes everything after the first bar, so a bar inside a note would not cut the body short.
    return Json::parse(repo->handIns.calls.at(call).asked.section(u'|', 1).toStdString());
  }
  // Declared before holder because members are built in that order and holder is given repo.
  std::shared_ptr<vtest::GatedDeliveryRepository> repo = std::make_shared<vtest::GatedDeliveryRepository>();
  // Counts the keys made: the first is key-1, and a test can read here whether a retry asked for a
  // new one.
  int made = 0;
  vel::CodHandInCubit holder{repo, [this] { return QStringLiteral("key-%1").arg(++made); }};
};

TEST_F(CodHandIn, TheKeyStaysWhileTheDetailsDoAndIsRenewedWhenOneChanges)
{
  const HandInRequest first{501, 15000, QStringLiteral("2026-12-30"), QStringLiteral("evening")};
  struct Case {
    const char* what;
    HandInRequest request;
    bool sameKey;
  };
  // Each row differs from first in one detail at most. Spaces around the note do not count as a
  // change, but leaving out the note or the date does.
  const Case cases[] = {
      {"the same details", first, true},
      {"spaces around the note", {501, 15000, QStringLiteral("2026-12-30"), QStringLiteral("  evening ")}, true},
      {"another amount", {501, 14000, QStringLiteral("2026-12-30"), QStringLiteral("evening")}, false},
      {"another business date", {501, 15000, QStringLiteral("2026-12-29"), QStringLiteral("evening")}, false},
      {"no business date", {501, 15000, std::nullopt, QStringLiteral("evening")}, false},
      {"another note", {501, 15000, QStringLiteral("2026-12-30"), QStringLiteral("morning")}, false},
      {"no note", {501, 15000, QStringLiteral("2026-12-30"), std::nullopt}, false},
  };
  for (const Case& c : cases) {
    // A new gate, holder and counter for each row: a kept key shows as key-1 twice, a renewed one
    // as key-1 and then key-2.
    auto gate = std::make_shared<vtest::GatedDeliveryRepository>();
    int keys = 0;
    vel::CodHandInCubit h{gate, [&keys] { return QStringLiteral("key-%1").arg(++keys); }};
    // The first attempt gets no answer: it may have been recorded.
    auto lost = vtest::start([&] { return h.submit(first); });
    EXPECT_EQ(h.state().status, vel::HandInStatus::submitting);
    gate->handIns.answer(0, handInFailure(std::nullopt, "No connection"));
    ASSERT_TRUE(lost->done);
    // The outer optional says that the submission ended, the inner one whether it brought a
    // result. Here it ended with none.
    EXPECT_FALSE(*lost->value);
    ASSERT_TRUE(h.state().pendingFor(501));
    EXPECT_TRUE(h.state().pendingFor(501)->uncertain);
    EXPECT_EQ(h.state().errorMessage, QStringLiteral("No connection"));

    h.submit(c.request);
    ASSERT_EQ(gate->handIns.calls.size(), 2u) << c.what;
    const QString firstKey = gate->handIns.calls[0].asked.section(u'|', 0, 0);
    const QString secondKey = gate->handIns.calls[1].asked.section(u'|', 0, 0);
    EXPECT_EQ(firstKey == secondKey, c.sameKey) << c.what;
    EXPECT_EQ(h.state().pendingFor(501)->request, c.request) << c.what << ": the entry is replaced";
    // Sending again takes the mark off; it comes back only if this attempt fails without a clear
    // answer.
    EXPECT_FALSE(h.state().pendingFor(501)->uncertain) << c.what << ": sent, not yet failed";
    EXPECT_EQ(Json::parse(gate->handIns.calls[1].asked.section(u'|', 1).toStdString()), c.request.toJson()) << c.what;
    gate->handIns.answer(1, handInFailure(503, "Try later"));
  }
}

TEST_F(CodHandIn, RefusedAndBrokenAnswersKeepTheEntryAndOnlyALostOneIsUncertain)
{
  struct Case {
    const char* what;
    std::optional<int> status;
    bool uncertain;
  };
  // A 422 is a decision, so nothing is in doubt. After a 500 or silence the cash may have been
  // recorded, so the entry is marked uncertain.
  const Case cases[] = {{"refused 422", 422, false}, {"broken 500", 500, true}, {"no answer", std::nullopt, true}};
  for (const Case& c : cases) {
    // The three cases share one repository, so the index of the coming call is the number made
    // before it.
    const std::size_t at = repo->handIns.calls.size();
    holder.submit(HandInRequest{501, 2000, std::nullopt, std::nullopt});
    repo->handIns.answer(at, handInFailure(c.status, "The amount is not valid"));
    ASSERT_TRUE(holder.state().pendingFor(501)) << c.what;
    EXPECT_EQ(holder.state().pendingFor(501)->uncertain, c.uncertain) << c.what;
    EXPECT_EQ(holder.state().status, vel::HandInStatus::failure) << c.what;
  }
  // The entry survives each failure with its key, so the second and third submissions of 2000 for
  // driver 501 ask for no new one.
  EXPECT_EQ(made, 1) << "the same details went under one key every time";
  // A failure that did not come from the client counts as uncertain too.
  holder.submit(HandInRequest{502, 100, std::nullopt, std::nullopt});
  repo->handIns.answer(repo->handIns.calls.size() - 1, vel::LocalFailures(QStringLiteral("Something went wrong")));
  EXPECT_TRUE(holder.state().pendingFor(502)->uncertain);
}

TEST_F(CodHandIn, ARecordedHandInClearsOnlyItsDriverAndOneRunsAtATime)
{
  // Leaves an uncertain entry for 502 behind, which must outlast the success of 501 below.
  holder.submit(HandInRequest{502, 800, std::nullopt, std::nullopt});
  repo->handIns.answer(0, handInFailure(std::nullopt, "No connection"));
  auto recorded = vtest::start([&] { return holder.submit(HandInRequest{501, 1500, std::nullopt, std::nullopt}); });
  // Asked for while 501's runs: dropped, nothing sent, the state untouched.
  const vel::CodHandInState during = holder.state();
  auto dropped = vtest::start([&] { return holder.submit(HandInRequest{502, 800, std::nullopt, std::nullopt}); });
  ASSERT_TRUE(dropped->done) << "dropped at once";
  EXPECT_FALSE(*dropped->value);
  EXPECT_EQ(repo->handIns.calls.size(), 2u);
  EXPECT_EQ(holder.state(), during);
  // Only call 1 is open, the one for 501. The text " TRUE " also checks that the replayed mark is
  // read through the spaces and capitals.
  repo->handIns.answer(1, handInAnswer({{"data", {{"id", 9}, {"driver_id", 501}, {"amount", 1500}}},
                                        {"replayed", " TRUE "},
                                        {"summary", {{"owed", 1500}, {"handed_in", 1500}, {"outstanding", 0}}}}));
  ASSERT_TRUE(recorded->done);
  ASSERT_TRUE(*recorded->value);
  // Opened twice: first the value that the submission ended with, then the optional result inside
  // it.
  EXPECT_TRUE((**recorded->value).replayed);
  EXPECT_EQ(holder.state().status, vel::HandInStatus::success);
  EXPECT_FALSE(holder.state().pendingFor(501));
  ASSERT_TRUE(holder.state().pendingFor(502)) << "another driver's attempt stays";
  EXPECT_TRUE(holder.state().pendingFor(502)->uncertain);
}

TEST(CodHandInAnswer, ReplayedIsTrueOnlyForTrueANumberOrOneOrTrueInAnyCase)
{
  // A number counts when it is not zero, so 2.5 is true and 0 is not. A text has to say 1 or true,
  // so "yes" is false.
  const std::pair<Json, bool> cases[] = {{true, true},    {" TRUE ", true}, {1, true},      {"1", true},
                                         {2.5, true},     {"yes", false},   {0, false},     {"", false},
                                         {nullptr, false}, {false, false}};
  for (const auto& [value, replayed] : cases)
    EXPECT_EQ(vel::HandInResult::fromJson({{"replayed", value}}).replayed, replayed) << value.dump();
  EXPECT_FALSE(vel::HandInResult::fromJson(Json::object()).replayed);
}

// The dialog over a holder: one driver's, as a page opens it.
class HandInDialog : public CodHandIn {
 protected:
  // The dialogs of one test share the fixture's holder, which is how a dialog opened later finds
  // the attempt that an earlier one left.
  std::unique_ptr<vel::RecordHandInDialog> open(qint64 outstanding, std::optional<QString> date = QStringLiteral("2026-12-30"))
  {
    vel::DriverRef driver;
    driver.id = 501;
    driver.name = QStringLiteral("Khalid Al-Otaibi");
    return std::make_unique<vel::RecordHandInDialog>(holder, driver, outstanding, QStringLiteral("SAR"), date);
  }
};

TEST_F(HandInDialog, AmountsAreReadByTheCurrencyAndHeldToWhatTheDriverOwes)
{
  // Amounts travel in hundredths for SAR, so 15000 is shown as 150.00.
  EXPECT_EQ(open(15000)->amount(), QStringLiteral("150.00")) << "pre-filled with what the driver owes";
  // Owing 160.00 leaves room for 150.50 to pass, while 160.00 itself sits exactly on the limit.
  auto dialog = open(16000);
  struct Case {
    const char* typed;
    const char* error;  // empty: sent
    qint64 amount;
  };
  // A comma or the Arabic separator works as the decimal point, so 150,5 becomes 15050. Three
  // decimals are refused, not rounded. 160 gives 16000 and equals the debt, so it is sent; 160.01
  // gives 16001 and is over.
  const Case cases[] = {
      {"150,5", "", 15050},
      {"\u0661\u0665\u0660\u066B\u0665", "", 15050},
      {" 1 50 ", "", 15000},
      {"150.005", "Enter a valid amount", 0},
      {"0", "Enter a valid amount", 0},
      {"", "Enter a valid amount", 0},
      {"   ", "Enter a valid amount", 0},
      {"-5", "Enter a valid amount", 0},
      {"200", "The amount is more than the driver owes", 0},
      {"160.01", "The amount is more than the driver owes", 0},
      {"160", "", 16000},
  };
  for (const Case& c : cases) {
    const std::size_t before = repo->handIns.calls.size();
    dialog->setAmount(QString::fromUtf8(c.typed));
    dialog->confirm();
    if (*c.error) {
      EXPECT_EQ(dialog->error(), QString::fromUtf8(c.error)) << c.typed;
      EXPECT_EQ(repo->handIns.calls.size(), before) << c.typed << ": nothing is sent";
      continue;
    }
    ASSERT_EQ(repo->handIns.calls.size(), before + 1) << c.typed;
    EXPECT_EQ(bodyOf(before).value("amount", 0), c.amount) << c.typed;
    EXPECT_EQ(bodyOf(before).value("business_date", ""), "2026-12-30");
    // The same dialog serves all the rows, so this also shows that a new confirm clears the error
    // left by the row before.
    EXPECT_TRUE(dialog->error().isEmpty());
    // The refusal keeps the dialog open for the next row, and it ends the submission; while one
    // runs, the holder would drop the next.
    repo->handIns.answer(before, handInFailure(422, "Refused"));
    EXPECT_EQ(dialog->error(), QStringLiteral("Refused")) << "the failure's message shows in the dialog";
    EXPECT_FALSE(dialog->isDone());
  }
}

TEST_F(HandInDialog, NothingOwedOrLessStartsAtZeroWhichIsRefusedAndAnyAmountPasses)
{
  // With nothing owed there is no upper limit to hold the amount to, so 99999 goes out. The check
  // against zero stays in force.
  for (const qint64 outstanding : {qint64(0), qint64(-2500)}) {
    auto dialog = open(outstanding);
    if (outstanding == 0) {
      EXPECT_EQ(dialog->amount(), QStringLiteral("0.00"));
    }
    dialog->setAmount(QStringLiteral("0.00"));
    dialog->confirm();
    EXPECT_EQ(dialog->error(), QStringLiteral("Enter a valid amount"));
    const std::size_t before = repo->handIns.calls.size();
    dialog->setAmount(QStringLiteral("99999"));
    dialog->confirm();
    ASSERT_EQ(repo->handIns.calls.size(), before + 1) << outstanding;
    // Ends the attempt before the next round, which goes through the same holder and would
    // otherwise be dropped.
    repo->handIns.answer(before, handInFailure(422, "Refused"));
  }
}

TEST_F(HandInDialog, AFailedAttemptIsPrefilledAgainAndAReplayClosesWithItsNotice)
{
  {
    // The inner block destroys the first dialog, so what the second one shows can only come from
    // the holder's entry.
    auto dialog = open(15000);
    dialog->setAmount(QStringLiteral("120"));
    dialog->setNote(QStringLiteral("  first bag "));
    dialog->confirm();
    EXPECT_TRUE(dialog->submitting());
    // A cancel during sending is ignored; the same call closes the dialog below, once the attempt
    // has failed.
    dialog->cancel();
    EXPECT_FALSE(dialog->isDone()) << "not closed while the hand-in is sent";
    repo->handIns.answer(0, handInFailure(std::nullopt, "The request timed out"));
    EXPECT_TRUE(dialog->retryNotice());
    dialog->cancel();
    EXPECT_TRUE(dialog->isDone());
    EXPECT_FALSE(dialog->result());
  }
  // Opened again for the driver, with another day: the failed attempt's
  // amount, note and day.
  auto again = open(15000, QStringLiteral("2026-12-31"));
  // The failed attempt wins over what the page passes in: 120.00 and not the 150.00 owed, the 30th
  // and not the 31st.
  EXPECT_EQ(again->amount(), QStringLiteral("120.00"));
  EXPECT_EQ(again->note(), QStringLiteral("first bag"));
  EXPECT_EQ(again->businessDate(), QStringLiteral("2026-12-30"));
  EXPECT_TRUE(again->retryNotice());
  again->confirm();
  ASSERT_EQ(repo->handIns.calls.size(), 2u);
  // The key is kept only because amount, note and day were all restored. With the 31st in the
  // request the details would differ and a new key would be made.
  EXPECT_EQ(keyOf(1), keyOf(0)) << "confirming at once reuses the key";
  repo->handIns.answer(1, handInAnswer({{"data", {{"id", 3}, {"amount", 12000}}}, {"replayed", 1}}));
  EXPECT_TRUE(again->isDone());
  ASSERT_TRUE(again->result());
  EXPECT_TRUE(again->result()->replayed);
  // A recorded hand-in removes the driver's entry, and the retry notice goes with it.
  EXPECT_FALSE(again->retryNotice());
}

}  // namespace
