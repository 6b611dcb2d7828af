// The salon booking sheet over the salon client and the fake back end's
// salon seed: readiness of each step, the staff the sheet picks, the search
// after the keys rest, the free starts chained from one request per staff
// member in turn, the answers that come too late, a booking retried after
// its lost answer, and answers of the wrong shape.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QUrlQuery>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/salon/presentation/salon_booking_sheet.h"
#include "salon_backend_test.h"
#include "test_support.h"

namespace vel {
namespace {

using BookingSheetJson = nlohmann::ordered_json;

// These are paths without their query, which the tests read apart, from the recorded request.
const QString kAvailabilityPath = QStringLiteral("/api/store/appointments/availability");
const QString kClientsPath = QStringLiteral("/api/store/salon/clients");

// gtest builds a fresh fixture for each test, so routes replaced and records added to the seed in
// one test don't reach the next.
class SalonBookingSheetTest : public vtest::SalonBackendTest {
 protected:
  // Gives the sheet once its services are loaded and its first client search is over, so that
  // later counts of requests start from a known state. The check is an EXPECT because an ASSERT
  // can't be used in a function that returns a value; after a timeout the sheet is still returned.
  std::unique_ptr<SalonBookingSheetState> open()
  {
    auto sheet = std::make_unique<SalonBookingSheetState>(std::make_shared<SalonRepoImpl>(http),
                                                          BookingCurrency{QStringLiteral("SAR"), 2});
    EXPECT_TRUE(vtest::waitUntil([&] { return sheet->servicesPhase() == u"ready" && !sheet->searching(); }));
    return sheet;
  }
  // Waits for the last reply and then lets queued events run, so that a late answer has had its
  // chance to change the sheet before a test looks at it.
  void settle()
  {
    ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));
    vtest::drainEvents();
  }
  // Client Layla, a haircut with Nour and a manicure with Rana, on the day
  // two days from now: the time step with its starts loaded.
  void walkToTimes(SalonBookingSheetState& sheet)
  {
    // An ASSERT in here only leaves this helper, not the test that called it. That is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    sheet.setNewClient(true);
    sheet.setName(QStringLiteral("Layla"));
    sheet.setPhone(QStringLiteral("05511122"));
    sheet.next();
    sheet.toggle(QStringLiteral("svc-cut"));
    // Two members do the haircut, so the sheet picks nobody by itself and the step would not be
    // ready. The manicure below needs no such call, as only Rana does it.
    sheet.chooseStaff(QStringLiteral("svc-cut"), QStringLiteral("s-1"));
    sheet.toggle(QStringLiteral("svc-mani"));
    sheet.next();
    // Today's starts, asked on the way in, are none of the test's.
    ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loadingOptions(); }));
    // This has to come before clearRequests: a request for today recorded after the clearing would
    // be counted among those of the picked day.
    settle();
    backend.clearRequests();
    // A day still to come keeps the starts clear of the rule that drops those already past today.
    sheet.pickDay(BookingUi::dayStart(2, Clock::now()));
    ASSERT_TRUE(vtest::waitUntil([&] { return !sheet.loadingOptions(); }));
    settle();
  }
  // Keeps the order of arrival and any repeats, so one list shows both who was asked first and how
  // many requests went out.
  QStringList staffAsked()
  {
    QStringList out;
    for (const vtest::FakeRequest& r : backend.requestsTo(kAvailabilityPath))
      out << r.query.queryItemValue(QStringLiteral("staff_user_id"));
    return out;
  }
  // Free starts answered for every staff member asked, at these local times
  // of the asked day (each 45 minutes long).
  void answerStarts(const QStringList& times)
  {
    // The times are captured by value because the handler is called long after this function has
    // returned.
    backend.on("GET", kAvailabilityPath, [times](const vtest::FakeRequest& req) {
      // The day is taken from the request, so the same handler serves today's first request and
      // those for a day picked later.
      const QDate day = QDate::fromString(req.query.queryItemValue(QStringLiteral("date")), u"yyyy-MM-dd");
      BookingSheetJson starts = BookingSheetJson::array();
      for (const QString& t : times) {
        const QDateTime at(day, QTime::fromString(t, u"HH:mm"));
        // The local time goes out as UTC, and the sheet reads it back as local, so a test can
        // compare wall-clock times in any time zone.
        starts.push_back({{"starts_at", salonUtcIso(at).toStdString()},
                         {"ends_at", salonUtcIso(at.addSecs(45 * 60)).toStdString()}});
      }
      const std::string staff = req.query.queryItemValue(QStringLiteral("staff_user_id")).toStdString();
      return vtest::FakeResponse::json(200, {{"data", {{{"staff_user_id", staff}, {"slots", starts}}}}});
    });
  }
};

// Walks one sheet through the client and service steps, with canNext() asked after each change.
TEST_F(SalonBookingSheetTest, EachStepIsReadyOnlyWithWhatItNeeds)
{
  auto sheet = open();
  EXPECT_FALSE(sheet->canNext()) << "no client yet";
  sheet->setNewClient(true);
  const struct {
    const char* name;
    const char* phone;
    bool ready;
  } clients[] = {
      {"Layla", "0551112", false},       // seven
      {"Layla", " 0551112 ", false},     // seven once trimmed
      {"Layla", "05511122", true},       // eight
      {"   ", "05511122", false},        // a blank name
      {"Layla", "", false},
  };
  // The same sheet takes all the rows, and a ready row is followed by rows that are not, so
  // readiness has to be worked out anew and can't stay on once reached.
  for (const auto& c : clients) {
    sheet->setName(QString::fromLatin1(c.name));
    sheet->setPhone(QString::fromLatin1(c.phone));
    EXPECT_EQ(sheet->canNext(), c.ready) << c.name << "/" << c.phone;
  }
  // What was typed for a new client no longer counts once the sheet is back to existing ones.
  sheet->setNewClient(false);
  EXPECT_FALSE(sheet->canNext()) << "an existing client is picked from the list";
  sheet->selectClient(QStringLiteral("c-3"));
  ASSERT_TRUE(sheet->canNext());
  sheet->next();
  EXPECT_FALSE(sheet->canNext()) << "no service yet";
  EXPECT_EQ(sheet->nextLabel(), translate(QStringLiteral("booking.next")));
  sheet->toggle(QStringLiteral("svc-cut"));
  EXPECT_FALSE(sheet->canNext()) << "two do a haircut: nobody is picked for it";
  // The sheet takes the choice without complaint, but a member who is not eligible does not make
  // the step ready.
  sheet->chooseStaff(QStringLiteral("svc-cut"), QStringLiteral("s-9"));
  EXPECT_FALSE(sheet->canNext()) << "s-9 does no haircut";
  sheet->chooseStaff(QStringLiteral("svc-cut"), QStringLiteral("s-2"));
  EXPECT_TRUE(sheet->canNext());
  EXPECT_TRUE(sheet->nextLabel().contains(QStringLiteral("45")));
}

// The order of ticking matters here: the manicure goes first so that Rana is already chosen when
// the haircut, which two members do, is ticked.
TEST_F(SalonBookingSheetTest, TheStaffOfTheServiceBeforeOrTheOnlyOneIsPickedAndUntickingDropsIt)
{
  auto sheet = open();
  sheet->selectClient(QStringLiteral("c-1"));
  sheet->next();
  sheet->toggle(QStringLiteral("svc-mani"));
  EXPECT_EQ(sheet->staffChoice().value(QStringLiteral("svc-mani")), QStringLiteral("s-2")) << "Rana alone";
  sheet->toggle(QStringLiteral("svc-cut"));
  EXPECT_EQ(sheet->staffChoice().value(QStringLiteral("svc-cut")), QStringLiteral("s-2"))
      << "Rana, chosen for the service before, also cuts";
  sheet->toggle(QStringLiteral("svc-cut"));
  EXPECT_FALSE(sheet->staffChoice().contains(QStringLiteral("svc-cut")));
  // With the manicure unticked too, no service is left to lend its staff member. Rana must not be
  // remembered from before, so the haircut ticked next starts with nobody.
  sheet->toggle(QStringLiteral("svc-mani"));
  sheet->toggle(QStringLiteral("svc-cut"));
  EXPECT_FALSE(sheet->staffChoice().contains(QStringLiteral("svc-cut"))) << "first and done by two: nobody";
}

// Two guards are checked: the delay that joins quick typing into one request, and the dropping of
// an answer that a newer search has overtaken.
TEST_F(SalonBookingSheetTest, TheSearchGoesOnceTheKeysRestAndOnlyTheLatestAnswerCounts)
{
  FakeClock clock(QDateTime::currentDateTime(), RunningTimers::keepRealTime);
  auto sheet = open();
  ASSERT_EQ(backend.requestsTo(kClientsPath).size(), 1) << "the first list, with no search";
  // The second text comes before the delay is over and replaces the first, so the count goes from
  // 1 to 2 and not to 3, with "mo" as the text sent.
  sheet->setSearch(QStringLiteral("m"));
  sheet->setSearch(QStringLiteral("mo"));
  // Moving the clock by hand puts the edge at an exact millisecond: after 349 nothing has gone
  // out, and one more sends the search.
  clock.advance(349);
  vtest::drainEvents();
  EXPECT_EQ(backend.requestsTo(kClientsPath).size(), 1);
  clock.advance(1);
  ASSERT_TRUE(backend.waitForRequestsTo(kClientsPath, 2));
  EXPECT_EQ(backend.requestsTo(kClientsPath).back().query.queryItemValue(QStringLiteral("search")), QStringLiteral("mo"));
  settle();
  ASSERT_EQ(sheet->clientList().rows().size(), 1u);

  // "sa" is held; "hud", asked after it, answers first.
  vtest::FakeResponse held = vtest::FakeResponse::json(
      200, {{"data", {{{"client_key", "c-2"}, {"name", "Sara Khaled"}, {"visits", 3}}}}});
  // A held answer stays with the back end until releaseHeld(), which is how the older search is
  // made to answer last.
  held.held = true;
  // A queued answer serves one request; the search after it gets its answer from the salon route
  // again.
  backend.enqueue("GET", kClientsPath, held);
  sheet->setSearch(QStringLiteral("sa"));
  clock.advance(350);
  // The request for "sa" must have arrived before more is typed. Otherwise "hud" would replace it
  // within the delay and take the held answer itself.
  ASSERT_TRUE(backend.waitForRequestsTo(kClientsPath, 3));
  sheet->setSearch(QStringLiteral("hud"));
  clock.advance(350);
  ASSERT_TRUE(backend.waitForRequestsTo(kClientsPath, 4));
  // The search counts as over although "sa" is still unanswered: only the newest request decides
  // it.
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->searching(); }));
  // The count of 1 proves that an answer really was waiting; without it the check below could pass
  // with nothing having come late.
  ASSERT_EQ(backend.releaseHeld(), 1);
  settle();
  ASSERT_EQ(sheet->clientList().rows().size(), 1u);
  EXPECT_EQ(sheet->clientList().rows()[0].clientKey, QStringLiteral("c-3")) << "Sara's older answer is dropped";
}

// Covers the order of the requests, the chaining of the starts, and which moves between steps ask
// the back end again.
TEST_F(SalonBookingSheetTest, StartsAreChainedFromOneRequestPerStaffMemberInTurn)
{
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
  // The order is that of the plans, so it follows the services as ticked: the haircut with s-1,
  // then the manicure with s-2.
  EXPECT_EQ(staffAsked(), (QStringList{QStringLiteral("s-1"), QStringLiteral("s-2")}));
  ASSERT_FALSE(sheet->offered().empty());
  // This refers to an entry in the sheet's own list, so it is read before the steps below ask for
  // the starts anew.
  const BookingSlotOption& first = sheet->offered().front();
  EXPECT_EQ(first.startsAt.time(), QTime(9, 0));
  ASSERT_EQ(first.segmentStarts.size(), 2u);
  EXPECT_EQ(first.segmentStarts[1].time(), QTime(10, 0)) << "Rana's day starts at ten";
  EXPECT_EQ(first.endsAt.time(), QTime(10, 40));
  // The expected label starts with a left-to-right mark, which a failure message won't show. A
  // label that looks the same but lacks it does not match.
  EXPECT_EQ(sheet->optionList().rows().front().label, QStringLiteral("\u200E09:00 – 10:40"));

  // Back from the confirm step keeps the starts; back to the services and
  // on again asks anew and forgets the chosen one.
  sheet->chooseOption(0);
  sheet->next();
  ASSERT_EQ(sheet->step(), int(SalonBookingSheetState::confirm));
  sheet->back();
  EXPECT_EQ(sheet->chosenOption(), std::optional<int>(0));
  EXPECT_EQ(staffAsked().size(), 2);
  // Leaving the time step backwards and entering it again asks both members once more: 2 requests
  // and 2 more make 4.
  sheet->back();
  sheet->next();
  // Checked before the wait, since the choice has to go as soon as the step is entered: it is an
  // index into a list about to be replaced.
  EXPECT_FALSE(sheet->chosenOption());
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->loadingOptions(); }));
  EXPECT_EQ(staffAsked().size(), 4);
}

// walkToTimes is of no use here, as it moves on to a later day; this test has to stay on today,
// the day the sheet opens with.
TEST_F(SalonBookingSheetTest, TodayAStartFourMinutesPastIsOfferedAndOneFiveMinutesPastIsNot)
{
  const QDateTime now(QDate::currentDate(), QTime(12, 0));
  FakeClock clock(now);
  // At noon, 11:55 is exactly five minutes past and already too old, while 11:56 is four minutes
  // past and still offered.
  answerStarts({QStringLiteral("11:54"), QStringLiteral("11:55"), QStringLiteral("11:56"), QStringLiteral("13:00")});
  auto sheet = open();
  sheet->selectClient(QStringLiteral("c-1"));
  sheet->next();
  // One service with one member means no chaining, so each start is kept or dropped by its own
  // time alone.
  sheet->toggle(QStringLiteral("svc-mani"));
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->loadingOptions(); }));
  QList<QTime> starts;
  for (const BookingSlotOption& o : sheet->offered()) starts << o.startsAt.time();
  EXPECT_EQ(starts, (QList<QTime>{QTime(11, 56), QTime(13, 0)}));
}

TEST_F(SalonBookingSheetTest, TwoStaffWithNoChainedStartsSayNoSlots)
{
  // Nour's only start ends at 09:45; Rana's first is 40 minutes later.
  int asked = 0;
  backend.on("GET", kAvailabilityPath, [&asked](const vtest::FakeRequest& req) {
    const QDate day = QDate::fromString(req.query.queryItemValue(QStringLiteral("date")), u"yyyy-MM-dd");
    const QDateTime at(day, ++asked == 1 ? QTime(9, 0) : QTime(10, 25));
    const std::string staff = req.query.queryItemValue(QStringLiteral("staff_user_id")).toStdString();
    BookingSheetJson slot = {{"starts_at", salonUtcIso(at).toStdString()},
                             {"ends_at", salonUtcIso(at.addSecs(2700)).toStdString()}};
    return vtest::FakeResponse::json(200, {{"data", {{{"staff_user_id", staff}, {"slots", {slot}}}}}});
  });
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
  // Both members answered with a start, yet no two of them chain. That is an empty day and not a
  // failure, so the message of no slots shows and the error stays empty.
  EXPECT_TRUE(sheet->noSlots());
  EXPECT_TRUE(sheet->optionsError().isEmpty());
}

// The late answer is an empty list on purpose: if it were taken, the starts of the day now picked
// would vanish.
TEST_F(SalonBookingSheetTest, AnOlderDaysStartsAnsweringLastAreDropped)
{
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", BookingSheetJson::array()}});
  held.held = true;
  backend.enqueue("GET", kAvailabilityPath, held);
  // Counted afresh because the walk has already left requests to this path.
  const int before = int(backend.requestsTo(kAvailabilityPath).size());
  sheet->pickDay(BookingUi::dayStart(3, Clock::now()));
  // The held answer must go to the later day, so its request has to arrive before the day is
  // changed back.
  ASSERT_TRUE(backend.waitForRequestsTo(kAvailabilityPath, before + 1));
  sheet->pickDay(BookingUi::dayStart(2, Clock::now()));
  // Loading ends with the picked day's own answers, while the older request is still open.
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->loadingOptions(); }));
  ASSERT_EQ(backend.releaseHeld(), 1);
  settle();
  EXPECT_FALSE(sheet->offered().empty()) << "the empty day asked first came last";
  // The starts must also be those of the day picked last, not just any that are not empty.
  EXPECT_EQ(BookingUi::ymd(sheet->offered().front().startsAt), BookingUi::ymd(BookingUi::dayStart(2, Clock::now())));
}

// A lost answer leaves the sheet unable to know whether it booked, so it has to send the same
// booking again under the same key and not start a new one.
TEST_F(SalonBookingSheetTest, AConfirmAfterALostAnswerBooksOnceAndTheBackEndHoldsBoth)
{
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
  sheet->chooseOption(0);
  sheet->next();
  // One character more than the limit, to show that the text is cut and not refused.
  sheet->setNotes(QString(501, u'n'));
  EXPECT_EQ(sheet->notes().size(), 500);
  backend.seed()["salon_lose_answers"] = 1;
  // The seed may bring appointments of its own, so the check below goes by the growth and not by
  // the total.
  const std::size_t seeded = backend.seed()["appointments"].size();
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->saving(); }, std::chrono::seconds(20)));
  EXPECT_FALSE(sheet->bookError().isEmpty());
  EXPECT_EQ(sheet->step(), int(SalonBookingSheetState::confirm));
  EXPECT_EQ(sheet->notes().size(), 500) << "the choices stay";
  EXPECT_EQ(sheet->chosenOption(), std::optional<int>(0));
  // Nothing was changed since the failure, so this is the same booking once more, and the key has
  // to stay the same.
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->isFinished(); }, std::chrono::seconds(20)));
  ASSERT_TRUE(sheet->result());
  ASSERT_EQ(sheet->result()->size(), 2u) << "one appointment per staff member";
  // Two posts for two members would make four appointments if each were booked; growth by two
  // shows that one of them was recognised as a repeat.
  EXPECT_EQ(backend.seed()["appointments"].size(), seeded + 2) << "booked once";
  const auto posts = backend.requestsTo(QStringLiteral("/api/store/appointments"), "POST");
  ASSERT_EQ(posts.size(), 2);
  // The shared key is what ties the second post to the first.
  EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
  const BookingSheetJson body = posts[1].json();
  // The client was typed in and not picked, so the body carries a name and no id.
  EXPECT_FALSE(body.contains("customer_id"));
  EXPECT_EQ(body.value("customer_name", ""), "Layla");
  // This counts UTF-8 bytes, while notes() counts UTF-16 units. The two agree because the letter
  // used takes one byte.
  EXPECT_EQ(body["notes"].get<std::string>().size(), 500u);
  EXPECT_EQ(body["segments"].size(), 2u);
}

// The opposite of the retry above: once the choice changes it is a different booking, and the old
// key must not go with it.
TEST_F(SalonBookingSheetTest, ATakenStartSaysWhyAndAnotherChoiceGoesWithANewKey)
{
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
  sheet->chooseOption(0);
  sheet->next();
  // Someone else took Nour's 09:00 meanwhile.
  const QDateTime start = sheet->offered().front().startsAt;
  // Added to the seed after the starts were loaded, so the sheet still offers 09:00 and learns of
  // the clash only from the booking. The appointment covers 09:00 to 09:30, and a start at 09:30
  // touches it without overlapping.
  backend.seed()["appointments"].push_back({{"id", "x-1"}, {"staff_user_id", "s-1"}, {"status", "booked"},
                                            {"starts_at", salonUtcIso(start).toStdString()},
                                            {"ends_at", salonUtcIso(start.addSecs(1800)).toStdString()}});
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->saving(); }));
  EXPECT_EQ(sheet->bookError(), QStringLiteral("That time is already taken."));
  sheet->back();
  EXPECT_TRUE(sheet->bookError().isEmpty()) << "a step change clears it";
  // 09:30 is Nour's first start after the one taken.
  sheet->chooseOption(2);
  // Going back from the confirm step keeps the list as it was loaded, 09:00 included, so 09:30 is
  // still found at index 2.
  ASSERT_EQ(sheet->offered()[2].startsAt.time(), QTime(9, 30));
  // The first call goes on to the confirm step, the second sends the booking.
  sheet->next();
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->isFinished(); }));
  const auto posts = backend.requestsTo(QStringLiteral("/api/store/appointments"), "POST");
  ASSERT_EQ(posts.size(), 2);
  EXPECT_NE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
}

// A broken answer must end as a state the user can go on from: an error text on the time step, an
// empty list in the client search, with the sheet alive in both.
TEST_F(SalonBookingSheetTest, AnswersOfTheWrongShapeGiveTheFriendlyErrorOrAnEmptyList)
{
  // A start without its end, or one that is no time.
  for (const BookingSheetJson& slot : {BookingSheetJson{{"starts_at", "2026-01-03T09:00:00Z"}},
                                       BookingSheetJson{{"starts_at", "2026-01-03T24:61:00"}, {"ends_at", "2026-01-03T10:00:00Z"}}}) {
    // Replaced on each pass and before the sheet opens, so today's starts are broken too. The walk
    // still gets through, because it waits for loading to end and not for starts to come.
    backend.on("GET", kAvailabilityPath, [slot](const vtest::FakeRequest&) {
      return vtest::FakeResponse::json(200, {{"data", {{{"staff_user_id", "s-1"}, {"slots", {slot}}}}}});
    });
    auto sheet = open();
    ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
    EXPECT_EQ(sheet->optionsError(), translate(QStringLiteral("booking.err_generic"))) << slot.dump();
    EXPECT_TRUE(sheet->offered().empty());
    // Only the starts are lost; both ticked services stay for another try.
    EXPECT_EQ(sheet->chosenServices().size(), 2u) << "the choices stay";
  }
  // "visits" as text: the search shows nobody.
  backend.on("GET", kClientsPath, [](const vtest::FakeRequest&) {
    // This has to be in place before open(), as the list read here is the one the sheet asks for
    // by itself at the start.
    return vtest::FakeResponse::json(200, {{"data", {{{"client_key", "c-1"}, {"name", "Mona"}, {"visits", "3"}}}}});
  });
  auto sheet = open();
  EXPECT_TRUE(sheet->noClients());
}

// A service id that is no plain word reaches the back end whole, and a day
// of five thousand starts is offered whole.
TEST_F(SalonBookingSheetTest, AnIdWithAnAmpersandIsAskedWholeAndFiveThousandStartsAreOffered)
{
  // Put into a query as it is, the ampersand would end the value at "a" and begin another
  // parameter named "b".
  backend.seed()["salon_services"].push_back({{"id", "a&b"}, {"name_en", "Brows"}, {"duration_minutes", 15},
                                              {"price", 20}, {"eligible_staff", {{{"id", "s-1"}, {"name", "Nour"}}}}});
  auto sheet = open();
  sheet->selectClient(QStringLiteral("c-1"));
  sheet->next();
  sheet->toggle(QStringLiteral("a&b"));
  ASSERT_TRUE(sheet->canNext()) << "Nour alone does it";
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->loadingOptions(); }));
  settle();
  const auto asked = backend.requestsTo(kAvailabilityPath);
  ASSERT_FALSE(asked.isEmpty());
  QStringList ids;
  // The items are fully decoded, so the ampersand is compared as itself and not as its percent
  // form.
  for (const auto& [k, v] : asked.back().query.queryItems(QUrl::FullyDecoded))
    if (k == u"service_ids[]") ids << v;
  EXPECT_EQ(ids, QStringList{QStringLiteral("a&b")});
  EXPECT_TRUE(sheet->optionsError().isEmpty()) << sheet->optionsError().toStdString();

  backend.on("GET", kAvailabilityPath, [](const vtest::FakeRequest& req) {
    const QDate day = QDate::fromString(req.query.queryItemValue(QStringLiteral("date")), u"yyyy-MM-dd");
    BookingSheetJson many = BookingSheetJson::array();
    for (int i = 0; i < 5000; ++i) {
      // Steps of 17 seconds keep the starts distinct and within the asked day: the last lies 4999
      // × 17 = 84983 seconds after midnight, at 23:36:23.
      const QDateTime at = QDateTime(day, QTime(0, 0)).addSecs(i * 17);
      many.push_back({{"starts_at", salonUtcIso(at).toStdString()}, {"ends_at", salonUtcIso(at.addSecs(900)).toStdString()}});
    }
    return vtest::FakeResponse::json(200, {{"data", {{{"staff_user_id", "s-1"}, {"slots", many}}}}});
  });
  // Tomorrow, so that none of the starts can be dropped as past. With a single member there is no
  // chaining either, and 5000 starts give 5000 options.
  sheet->pickDay(BookingUi::dayStart(1, Clock::now()));
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->loadingOptions(); }, std::chrono::seconds(20)));
  EXPECT_EQ(sheet->optionList().rows().size(), 5000u);
}

// The sheet normally takes a booking of several members from "group". When that is no list, it
// falls back on the single appointment in "data" and still finishes.
TEST_F(SalonBookingSheetTest, AGroupThatIsNoListBooksTheOneAppointmentOfData)
{
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToTimes(*sheet));
  sheet->chooseOption(0);
  sheet->next();
  BookingSheetJson one = {{"id", "ap-x"}, {"staff_user_id", "s-1"}, {"status", "booked"},
                          {"starts_at", "2026-01-03T09:00:00Z"}, {"ends_at", "2026-01-03T09:45:00Z"}};
  // Queued for one post, in place of the salon route's answer, with a number where the list should
  // be.
  backend.enqueue("POST", QStringLiteral("/api/store/appointments"),
                  vtest::FakeResponse::json(201, {{"data", one}, {"group", 7}}));
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->isFinished(); }));
  // Two members were booked, so a result of one shows that it came from "data".
  ASSERT_EQ(sheet->result()->size(), 1u);
  EXPECT_EQ(sheet->result()->front().id, QStringLiteral("ap-x"));
}

}  // namespace
}  // namespace vel
