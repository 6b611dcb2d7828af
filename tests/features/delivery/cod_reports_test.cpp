// The four delivery report pages over their held answers: what each asks,
// the frame's reading of totals, currency and rows, the newest load
// winning over an earlier one that comes late, and each page's own rows,
// limits and ranges.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include "core/i18n/app_i18n.h"
#include "delivery_gate.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/presentation/cod/cod_report_models.h"

namespace {

using Json = nlohmann::ordered_json;

// Ports for a real DeliveryTill that is online and gets a yes to each question, so the pages
// differ only in what the held repository answers.
class ReportPorts final : public vel::DeliveryScreenPorts {
 public:
  std::shared_ptr<vel::DeliveryRepository> repository() override { return repo; }
  bool online() override { return true; }
  bool canConvertToCod() override { return true; }
  QCoro::Task<bool> confirm(vel::ConfirmRequest) override { co_return true; }
  // Kept under its own type so that tests can reach the gates, while repository() hands it out as
  // the plain interface.
  std::shared_ptr<vtest::GatedDeliveryRepository> repo = std::make_shared<vtest::GatedDeliveryRepository>();
};

vel::DeliveryReportPage reportPage(Json answer)
{
  // The row reader passes each row on unchanged, so the page models get the raw JSON and their own
  // reading of it is what is tested.
  return vel::DeliveryReportPage::fromJson(answer, [](const Json& row) { return row; });
}

// A driver who owes 10000, handed in 4000 and has 6000 outstanding. extra replaces whole top-level
// keys, so a text given as "driver" takes the place of the id and name together.
Json driverRow(int id, Json extra = Json::object())
{
  Json row{{"driver", {{"id", id}, {"name", "Driver " + std::to_string(id)}}},
           {"cod_deliveries", 2},
           {"owed", 10000},
           {"handed_in", 4000},
           {"outstanding", 6000}};
  row.update(extra);
  return row;
}

class CodReports : public ::testing::Test {
 protected:
  void SetUp() override { vel::I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  // Gives the load's request as one text split by slashes, with a dash where nothing was named, as
  // in drivers/-/all.
  QString asked(std::size_t i) const { return ports.repo->reports.calls.at(i).asked; }
  void answer(std::size_t i, Json page) { ports.repo->reports.answer(i, reportPage(std::move(page))); }
  ReportPorts ports;
  // Declared after ports, since it is built from them, and so also destroyed before them.
  vel::DeliveryTill till{ports};
};

TEST_F(CodReports, TheDriversReportTakesTheBackEndsDayAndSendsItAfter)
{
  vel::CodReconciliationModel page;
  // Attached before the till is set, so Qt's own checks of the model's signals and indexes also
  // cover the arrival of the first rows.
  QAbstractItemModelTester tester(page.rows());
  // Setting the till starts the first load, so whatever the page needs for its request has to be
  // set before it.
  page.setTill(&till);
  ASSERT_EQ(ports.repo->reports.calls.size(), 1u);
  EXPECT_EQ(asked(0), QStringLiteral("drivers/-/all")) << "the first load names no day";
  EXPECT_EQ(page.phase(), QStringLiteral("loading"));
  // The second row is broken on purpose: its driver is a text and its outstanding a negative
  // number written as text. It must still become a row and not spoil the first one.
  answer(0, {{"data", Json::array({driverRow(501, {{"day", {{"date", "2026-12-30"}, {"owed", 10000}, {"handed_in", 0}}}}),
                                   driverRow(502, {{"driver", "not a map"}, {"outstanding", "-150"}})})},
             {"meta", {{"date", "2026-12-30"}, {"currency", "KWD"},
                       {"totals", {{"owed", 20000}, {"handed_in", 4000}, {"outstanding", "16000"}}}}}});
  EXPECT_EQ(page.date(), QStringLiteral("2026-12-30"));
  EXPECT_EQ(page.currency(), QStringLiteral("KWD"));
  // The total came as the text "16000"; whole numbers are read from text too.
  EXPECT_EQ(page.outstanding(), 16000.0);
  ASSERT_EQ(page.rowViews().rows().size(), 2u);
  const vel::CodDriverRowView& khalid = page.rowViews().rows()[0];
  EXPECT_TRUE(khalid.hasDay);
  EXPECT_TRUE(khalid.canHandIn);
  EXPECT_EQ(khalid.deliveriesLine, QStringLiteral("COD deliveries: 2"));
  const vel::CodDriverRowView& nobody = page.rowViews().rows()[1];
  EXPECT_EQ(nobody.title, QStringLiteral("#0")) << "a row without a usable driver";
  EXPECT_EQ(nobody.driverId, 0);
  EXPECT_FALSE(nobody.hasDay);
  EXPECT_FALSE(nobody.canHandIn) << "owes nothing";
  EXPECT_EQ(nobody.outstanding, -150.0);

  page.setOutstandingOnly(true);
  // The day in this request was never picked. It comes from the meta of the first answer, so a
  // reload stays on the day that the back end chose.
  EXPECT_EQ(asked(1), QStringLiteral("drivers/2026-12-30/only"));
  EXPECT_EQ(page.phase(), QStringLiteral("list")) << "the rows stay while it reloads";
  EXPECT_EQ(page.outstanding(), 16000.0) << "so do the figures";
  ports.repo->reports.answer(1, vel::DeliveryFailure(QStringLiteral("Server error"), std::nullopt, 500));
  // The failure takes the place of the list, but the figures and the day remain, so a retry would
  // ask for the same day.
  EXPECT_EQ(page.phase(), QStringLiteral("failure"));
  EXPECT_EQ(page.message(), QStringLiteral("Server error"));
  EXPECT_EQ(page.outstanding(), 16000.0) << "a failed reload keeps the figures";
  EXPECT_EQ(page.date(), QStringLiteral("2026-12-30"));
}

TEST_F(CodReports, TheFrameReadsOddTotalsCurrenciesAndAmountsAsNothing)
{
  struct Case {
    const char* what;
    Json meta;
    QString currency;
    double outstanding;
  };
  // Fractions are rounded, so 15.6 reads as 16, but the text "150.00" reads as 0 and not 150. An
  // empty currency falls back to SAR just as a missing one does.
  const Case cases[] = {
      {"totals not a map", {{"totals", Json::array({1, 2})}, {"currency", ""}}, QStringLiteral("SAR"), 0},
      {"no currency", {{"totals", {{"outstanding", 15.6}}}}, QStringLiteral("SAR"), 16},
      {"a text with a point", {{"totals", {{"outstanding", "150.00"}}}, {"currency", "EGP"}}, QStringLiteral("EGP"), 0},
      {"no meta at all", nullptr, QStringLiteral("SAR"), 0},
  };
  for (const Case& c : cases) {
    vel::CodReconciliationModel page;
    page.setTill(&till);
    Json answerJson{{"data", Json::array()}};
    // A null in the table means that the answer has no meta key at all, not one holding null.
    if (!c.meta.is_null()) answerJson["meta"] = c.meta;
    // The rows share one repository, so the load just started is the last call on its list.
    answer(ports.repo->reports.calls.size() - 1, answerJson);
    EXPECT_EQ(page.currency(), c.currency) << c.what;
    EXPECT_EQ(page.outstanding(), c.outstanding) << c.what;
    EXPECT_EQ(page.phase(), QStringLiteral("empty")) << c.what;
    EXPECT_EQ(page.message(), QStringLiteral("No driver cash for this day")) << c.what;
    if (c.meta.is_null()) {
      EXPECT_EQ(page.date(), QString()) << "no day named: none is kept";
    }
  }
}

// Two quick date picks: the first day's answer comes last and is dropped,
// so its rows and its outstanding never stand under the second day.
TEST_F(CodReports, TheNewestLoadWinsOverAnEarlierDayAnsweredLate)
{
  vel::CodReconciliationModel page;
  page.setTill(&till);
  answer(0, {{"data", Json::array({driverRow(501)})}, {"meta", {{"date", "2026-12-30"}}}});
  page.pickDate(QDate(2026, 12, 28));
  page.pickDate(QDate(2026, 12, 29));
  ASSERT_EQ(ports.repo->reports.calls.size(), 3u);
  EXPECT_EQ(asked(1), QStringLiteral("drivers/2026-12-28/all"));
  EXPECT_EQ(asked(2), QStringLiteral("drivers/2026-12-29/all"));
  // The later pick is answered first. The answer for the 28th follows with two rows and a total of
  // 96000, so any part of it that got through would show below.
  answer(2, {{"data", Json::array({driverRow(501, {{"outstanding", 2500}})})},
             {"meta", {{"date", "2026-12-29"}, {"totals", {{"outstanding", 2500}}}}}});
  answer(1, {{"data", Json::array({driverRow(501, {{"outstanding", 90000}}), driverRow(502)})},
             {"meta", {{"date", "2026-12-28"}, {"totals", {{"outstanding", 96000}}}}}});
  EXPECT_EQ(page.date(), QStringLiteral("2026-12-29"));
  ASSERT_EQ(page.rowViews().rows().size(), 1u);
  EXPECT_EQ(page.rowViews().rows()[0].outstanding, 2500.0);
  EXPECT_EQ(page.outstanding(), 2500.0);
  EXPECT_EQ(page.phase(), QStringLiteral("list"));
  // The hand-in's limit is the second day's outstanding.
  page.handInFor(501);
  ASSERT_TRUE(page.dialog());
  EXPECT_EQ(page.dialog()->outstanding(), 2500.0);
  EXPECT_EQ(page.dialog()->businessDate(), QStringLiteral("2026-12-29"));
  // 30 is 3000, more than the 2500 of the 29th but far below the 90000 of the 28th. A limit taken
  // from the late answer would let it pass.
  page.dialog()->setAmount(QStringLiteral("30"));
  page.dialog()->confirm();
  EXPECT_EQ(page.dialog()->error(), QStringLiteral("The amount is more than the driver owes"));
}

// The other three pages drop a superseded answer too: a ledger's by-day
// lines after it turned to shifts, an audit's or profit's earlier range.
TEST_F(CodReports, TheLedgerAuditAndProfitDropAnAnswerTheirNextLoadSuperseded)
{
  vel::CodLedgerModel ledger;
  // The driver has to be known before the till is set, because that starts the load that names
  // him.
  ledger.setDriverId(42);
  ledger.setTill(&till);
  // Turned before the by-day answer is in, so call 0 is the day load and call 1 the shift load,
  // and both are open at once.
  ledger.chooseByShift(true);
  ASSERT_EQ(ports.repo->reports.calls.size(), 2u);
  answer(1, {{"data", Json::array({{{"shift", {{"id", 7}, {"status", "open"}}}, {"owed", 100}}})},
             {"meta", {{"totals", {{"outstanding", 100}}}}}});
  answer(0, {{"data", Json::array({{{"date", "2026-12-30"}, {"owed", 5000}}, {{"date", "2026-12-29"}}})},
             {"meta", {{"totals", {{"outstanding", 5000}}}}}});
  // The late answer carried two day lines, so one row here already shows that it was dropped.
  ASSERT_EQ(ledger.rowViews().rows().size(), 1u);
  EXPECT_TRUE(ledger.rowViews().rows()[0].first.startsWith(QStringLiteral("#7"))) << "still the shifts";
  EXPECT_EQ(ledger.outstanding(), 100.0);

  vel::CodAuditModel audit;
  audit.setTill(&till);
  audit.pickRange(QDate(2026, 12, 1), QDate(2026, 12, 7));
  ASSERT_EQ(ports.repo->settlements.calls.size(), 2u);
  vel::Paged<vel::CodSettlement> week;
  week.items.push_back(vel::CodSettlement::fromJson({{"driver_id", 5}, {"amount", 250}}));
  // Copies the week's page and adds a second hand-in, so the two answers can be told apart by
  // their number of rows.
  vel::Paged<vel::CodSettlement> everything = week;
  everything.items.push_back(vel::CodSettlement::fromJson({{"driver_id", 6}, {"amount", 900}}));
  ports.repo->settlements.answer(1, week);
  ports.repo->settlements.answer(0, everything);
  EXPECT_EQ(audit.rowViews().rows().size(), 1u) << "the week's one hand-in, not every driver's";
  EXPECT_EQ(audit.phase(), QStringLiteral("list"));

  vel::DeliveryProfitModel profit;
  profit.setTill(&till);
  profit.pickRange(QDate(2026, 12, 20), QDate(2026, 12, 21));
  // The ledger above used the same list of report calls. Its two loads are 0 and 1, so the profit
  // loads are 2 and 3, and counting back from the end gives first = 2.
  const std::size_t first = ports.repo->reports.calls.size() - 2;
  answer(first + 1, {{"data", Json::array()}, {"meta", {{"totals", {{"deliveries", 0}, {"net", 0}}}}}});
  answer(first, {{"data", Json::array({{{"date", "2026-12-30"}, {"deliveries", 4}}})},
                 {"meta", {{"totals", {{"deliveries", 4}, {"net", 3000}}}}}});
  // Had the first range's late answer won, its line with 4 deliveries would have made the phase a
  // list.
  EXPECT_EQ(profit.phase(), QStringLiteral("empty")) << "the two days without deliveries";
  EXPECT_EQ(profit.deliveries(), 0);
  EXPECT_EQ(profit.net(), 0.0);
}

TEST_F(CodReports, AHandInFromARowReloadsTheDayAndTheLedgerSharesItsHolder)
{
  vel::CodReconciliationModel page;
  page.setTill(&till);
  // Driver 501 keeps the 6000 outstanding of driverRow; 502 is set to 0 to check the refusal
  // below.
  answer(0, {{"data", Json::array({driverRow(501), driverRow(502, {{"outstanding", 0}})})},
             {"meta", {{"date", "2026-12-30"}}}});
  page.handInFor(502);
  EXPECT_FALSE(page.dialog()) << "nothing owed: no hand-in";
  page.handInFor(501);
  ASSERT_TRUE(page.dialog());
  // Pre-filled from the row's outstanding, 6000.
  EXPECT_EQ(page.dialog()->amount(), QStringLiteral("60.00"));
  page.dialog()->confirm();
  ASSERT_EQ(ports.repo->handIns.calls.size(), 1u);
  // A failure without a status leaves an uncertain attempt of 6000 for the 30th in the page's
  // holder. The ledger below picks it up from there.
  ports.repo->handIns.answer(0, vel::DeliveryFailure(QStringLiteral("timed out"), std::nullopt, std::nullopt));
  page.dialog()->cancel();
  // The page lets go of the closed dialog by way of the event loop, so the events are drained
  // before looking.
  vtest::drainEvents();
  EXPECT_FALSE(page.dialog());
  EXPECT_EQ(ports.repo->reports.calls.size(), 1u) << "a dialog closed without a hand-in reloads nothing";

  // The driver's ledger over the page's holder sees the pending attempt.
  vel::CodLedgerModel ledger;
  ledger.setDriverId(501);
  ledger.setDriverName(QStringLiteral("Driver 501"));
  // Handed over before the till is set, so the ledger works on the page's holder from its first
  // load.
  ledger.setHandIn(page.handIn());
  ledger.setTill(&till);
  EXPECT_EQ(ledger.handInHolder(), page.handInHolder());
  EXPECT_EQ(asked(1), QStringLiteral("ledger/501/day"));
  // No lines, but an outstanding total of 6000: the hand-in depends on the total and not on there
  // being rows.
  answer(1, {{"data", Json::array()}, {"meta", {{"totals", {{"outstanding", 6000}}}}}});
  ASSERT_TRUE(ledger.canHandIn());
  ledger.handInNow();
  ASSERT_TRUE(ledger.dialog());
  EXPECT_TRUE(ledger.dialog()->retryNotice());
  EXPECT_EQ(ledger.dialog()->businessDate(), QStringLiteral("2026-12-30")) << "the attempt's own day";
  ledger.dialog()->confirm();
  ASSERT_EQ(ports.repo->handIns.calls.size(), 2u);
  // The pre-fill brought back amount and day unchanged, so the second attempt goes out under the
  // first one's key.
  EXPECT_EQ(ports.repo->handIns.calls[1].asked.section(u'|', 0, 0), ports.repo->handIns.calls[0].asked.section(u'|', 0, 0));
  // The answer holds nothing but the replayed mark. That is enough to count as recorded, close the
  // dialog and reload the ledger.
  ports.repo->handIns.answer(1, vel::HandInResult::fromJson({{"replayed", true}}));
  vtest::drainEvents();
  EXPECT_FALSE(ledger.dialog());
  ASSERT_EQ(ports.repo->reports.calls.size(), 3u) << "the recorded hand-in reloads the ledger";
  EXPECT_EQ(asked(2), QStringLiteral("ledger/501/day"));
}

TEST_F(CodReports, TheLedgerGroupsByDayOrShiftAndMakesItsOwnHolderWithoutOne)
{
  vel::CodLedgerModel ledger;
  ledger.setDriverId(42);
  ledger.setTill(&till);
  // No name was given, so the title falls back to the driver's number.
  EXPECT_EQ(ledger.title(), QStringLiteral("Driver ledger — #42"));
  EXPECT_EQ(asked(0), QStringLiteral("ledger/42/day"));
  // The second line has no date and no end-of-day figure, which must read as a dash and 0 and not
  // drop the line.
  answer(0, {{"data", Json::array({{{"date", "2026-12-30"}, {"owed", 5000}, {"handed_in", 2000}, {"difference", 3000},
                                    {"settlements", 1}, {"outstanding_end_of_day", 3000}},
                                   {{"owed", 100}}})},
             {"meta", {{"totals", {{"outstanding", 0}}}}}});
  ASSERT_EQ(ledger.rowViews().rows().size(), 2u);
  EXPECT_EQ(ledger.rowViews().rows()[0].endOfDay, 3000.0);
  EXPECT_EQ(ledger.rowViews().rows()[1].endOfDay, 0.0) << "no end-of-day figure reads 0";
  EXPECT_TRUE(ledger.rowViews().rows()[1].first.contains(QStringLiteral("—")));
  // The lines do carry amounts owed, but the total outstanding is 0, and the total decides.
  EXPECT_FALSE(ledger.canHandIn()) << "nothing outstanding";

  ledger.chooseByShift(false);
  EXPECT_EQ(ports.repo->reports.calls.size(), 1u) << "the grouping in use sends nothing";
  ledger.chooseByShift(true);
  EXPECT_TRUE(ledger.byShift());
  EXPECT_EQ(asked(1), QStringLiteral("ledger/42/shift"));
  // Day lines would be wrong under the shift heading, so they are cleared at once, unlike the
  // drivers report, which keeps its rows when its filter changes.
  EXPECT_EQ(ledger.phase(), QStringLiteral("loading")) << "the old lines go while it reloads";
  // The second line has no shift at all: its number becomes a dash, its time stays blank and it
  // counts as closed.
  answer(1, {{"data", Json::array({{{"shift", {{"id", 7}, {"status", "open"}, {"opened_at", "2026-12-30T08:15:00"}}}},
                                   {{"owed", 1}}})},
             {"meta", {{"totals", {{"outstanding", 700}}}}}});
  ASSERT_EQ(ledger.rowViews().rows().size(), 2u);
  EXPECT_EQ(ledger.rowViews().rows()[0].first, QStringLiteral("#7 · 30 Dec 08:15 · Open"));
  EXPECT_EQ(ledger.rowViews().rows()[1].first, QStringLiteral("#— ·  · Closed")) << "a line without a shift";

  // Opened without a holder (as from the fleet): its own, for its life.
  EXPECT_TRUE(ledger.canHandIn());
  ledger.handInNow();
  ASSERT_TRUE(ledger.dialog());
  // No holder was set on this ledger, so one must have been made by the time its dialog is open.
  EXPECT_TRUE(ledger.handIn());
  EXPECT_EQ(ledger.dialog()->businessDate(), QString()) << "the ledger names no business day";
  ledger.dialog()->confirm();
  ASSERT_EQ(ports.repo->handIns.calls.size(), 1u);
  // An empty day is left out of the body altogether, not sent as an empty text.
  EXPECT_FALSE(ports.repo->handIns.calls[0].asked.contains(QStringLiteral("business_date")));
}

TEST_F(CodReports, TheAuditListsEachHandInInItsOwnCurrencyForOneDriverOrAll)
{
  vel::CodAuditModel all;
  all.setTill(&till);
  ASSERT_EQ(ports.repo->settlements.calls.size(), 1u);
  // The request reads as from, to and driver, with a dash for each one that is not named.
  EXPECT_EQ(ports.repo->settlements.calls[0].asked, QStringLiteral("-/-/-")) << "no range, every driver";
  EXPECT_EQ(all.rangeText(), QStringLiteral("Date range"));
  vel::Paged<vel::CodSettlement> page;
  // Carries neither a currency, a recorder, a time nor a driver's name, so each fallback shows on
  // this one row.
  page.items.push_back(vel::CodSettlement::fromJson({{"driver_id", 77}, {"amount", 1500}, {"outstanding_before", 1500}}));
  page.items.push_back(vel::CodSettlement::fromJson({{"driver_id", 5}, {"amount", 250}, {"currency", "KWD"},
                                                     {"recorded_by", "u-9"}, {"created_at", "2026-12-30T10:05:00"},
                                                     {"driver", {{"id", 5}, {"name", "Omar"}}}}));
  // The report's own currency differs from both rows, so a row that borrowed it would show EGP.
  page.rawMeta = {{"currency", "EGP"}};
  ports.repo->settlements.answer(0, page);
  ASSERT_EQ(all.rowViews().rows().size(), 2u);
  const vel::CodAuditRowView& first = all.rowViews().rows()[0];
  EXPECT_EQ(first.currency, QStringLiteral("SAR")) << "a hand-in without a currency is SAR, whatever the report's";
  EXPECT_EQ(first.recorder, QStringLiteral("—"));
  EXPECT_TRUE(first.recordedAt.isEmpty());
  // Without a driver record the id alone names the driver.
  EXPECT_EQ(first.driver, QStringLiteral("#77"));
  const vel::CodAuditRowView& second = all.rowViews().rows()[1];
  EXPECT_EQ(second.currency, QStringLiteral("KWD"));
  EXPECT_EQ(second.recorder, QStringLiteral("u-9"));
  EXPECT_EQ(second.recordedAt, QStringLiteral("30 Dec 2026 10:05"));
  EXPECT_EQ(second.driver, QStringLiteral("Omar"));

  all.pickRange(QDate(2026, 12, 24), QDate(2026, 12, 31));
  EXPECT_EQ(ports.repo->settlements.calls[1].asked, QStringLiteral("2026-12-24/2026-12-31/-"));
  EXPECT_TRUE(all.rangeText().contains(QStringLiteral("2026-12-24 → 2026-12-31")));

  vel::CodAuditModel one;
  // Set before the till, so the first load already asks for this driver only.
  one.setDriverId(501);
  one.setTill(&till);
  EXPECT_EQ(ports.repo->settlements.calls[2].asked, QStringLiteral("-/-/501"));
}

TEST_F(CodReports, ProfitTakesEachEndOfTheBackEndsRangeAndIsEmptyWithoutDeliveries)
{
  vel::DeliveryProfitModel profit;
  profit.setTill(&till);
  EXPECT_EQ(asked(0), QStringLiteral("profit/-/-"));
  // The number 0 and the text "0" both count as no deliveries. The phase follows from these lines,
  // while the figures come from the totals, which is why 3 deliveries can stand beside an empty
  // list.
  answer(0, {{"data", Json::array({{{"date", "2026-12-30"}, {"deliveries", 0}, {"net", 0}},
                                   {{"date", "2026-12-29"}, {"deliveries", "0"}}})},
             {"meta", {{"date_from", "2026-12-24"},
                       {"totals", {{"deliveries", 3}, {"delivery_fees", 4500}, {"net", 2100}}}}}});
  EXPECT_EQ(profit.phase(), QStringLiteral("empty")) << "day lines without one delivery";
  EXPECT_EQ(profit.message(), QStringLiteral("No deliveries in this period"));
  EXPECT_EQ(profit.deliveries(), 3) << "the figures still show";
  EXPECT_EQ(profit.fees(), 4500.0);
  EXPECT_EQ(profit.net(), 2100.0);
  profit.refresh();
  EXPECT_EQ(asked(1), QStringLiteral("profit/2026-12-24/-")) << "each end taken on its own";
  // This answer names only the end of the range, and the start taken from the first answer is
  // kept, so the next request has both.
  answer(1, {{"data", Json::array({{{"date", "2026-12-30"}, {"deliveries", 2}}, {{"date", "2026-12-29"}}})},
             {"meta", {{"date_to", "2026-12-30"}}}});
  EXPECT_EQ(profit.phase(), QStringLiteral("list"));
  // One line with deliveries is enough to show them all; lines without any are not filtered out.
  EXPECT_EQ(profit.rowViews().rows().size(), 2u) << "a day without deliveries stays beside one with";
  profit.refresh();
  EXPECT_EQ(asked(2), QStringLiteral("profit/2026-12-24/2026-12-30"));
  ports.repo->reports.answer(2, vel::DeliveryFailure(QStringLiteral("No connection"), std::nullopt, std::nullopt));
  EXPECT_EQ(profit.phase(), QStringLiteral("failure"));
  // The range is wrapped in the Unicode marks that isolate left-to-right text, so the dates and
  // the arrow keep their order inside a right-to-left sentence.
  EXPECT_EQ(profit.rangeText(), QStringLiteral("\u20662026-12-24 → 2026-12-30\u2069")) << "the range stays";
  // The profit picker ends today; the audit's tomorrow.
  EXPECT_EQ(vel::ReportPageModel::latestDay(true), vel::ReportPageModel::latestDay(false).addDays(1));
}

}  // namespace
