// The ticket log and status outbox: gapless numbering, what pruning keeps,
// paging, the scope, the stored and wire JSON, and what a damaged
// preference costs.
#include <gtest/gtest.h>

#include "core/lan_link/lan_ticket_log.h"
#include "core/time/clock.h"
#include "memory_prefs.h"

namespace {

using vel::LanStatusChange;
using vel::LanTicket;
using vel::LanTicketLog;
using TicketJson = nlohmann::ordered_json;

// The log is built on prefs, so prefs must be declared before it. The log starts without load(),
// with no tickets, and its first ticket gets number 1.
class LanTicketLogTest : public ::testing::Test {
 protected:
  // A ticket for `id` made now (or `age` seconds ago).
  std::function<LanTicket(qint64)> ticket(const QString& id, qint64 age = 0)
  {
    // The log supplies the number when it calls this function, so a test never picks one. id is
    // captured by value because the function outlives the argument it came from.
    return [id, age](qint64 seq) {
      LanTicket t;
      t.seq = seq;
      t.clientOrderId = id;
      t.number = QStringLiteral("12");
      t.type = QStringLiteral("take_away");
      t.createdAt = vel::Clock::now().addSecs(-age);
      t.updatedAt = t.createdAt;
      return t;
    };
  }
  QList<qint64> seqs(const QList<LanTicket>& list)
  {
    QList<qint64> out;
    for (const LanTicket& t : list) out << t.seq;
    return out;
  }
  // Reads what was really written to the preferences, not the log's memory. A missing preference
  // becomes an empty text, which does not parse, so the test then fails with an exception.
  TicketJson stored(const QString& key) { return TicketJson::parse(prefs.getDataString(key).value_or(QString()).toStdString()); }

  // The time moves only when a test advances it, so times taken at different steps can be compared
  // exactly.
  vel::FakeClock clock;
  vtest::MemoryPrefs prefs;
  LanTicketLog log{prefs};
};

TEST_F(LanTicketLogTest, AKnownClientIdUsesNoNumber)
{
  log.add(ticket(QStringLiteral("a")));
  // The log learns the client id only from the ticket the function makes. It therefore offers a
  // number first, and must not use it up when the id turns out to be known.
  log.add(ticket(QStringLiteral("a")));
  log.add(ticket(QStringLiteral("b")));
  EXPECT_EQ(seqs(log.since(0)), (QList<qint64>{1, 2}));
  EXPECT_EQ(log.seq(), 2);
  EXPECT_EQ(stored(LanTicketLog::kTicketsKey)["seq"], 2);
}

TEST_F(LanTicketLogTest, StatusesNumberTheTicketAgainAndEnterTheOutboxOncePerStatus)
{
  log.add(ticket(QStringLiteral("a")));
  const QDateTime at = vel::Clock::now();
  // setStatus has three answers: true for a change, nullopt when the ticket already has that
  // status, false when no ticket has the id.
  EXPECT_EQ(log.setStatus(QStringLiteral("a"), QStringLiteral("ready"), at), std::optional<bool>(true));
  // The ticket keeps its place in the log but takes the next number, so that readers who already
  // have number 1 see the change.
  EXPECT_EQ(log.byClientId(QStringLiteral("a"))->seq, 2);
  // A repeat changes nothing: no number, no outbox entry.
  EXPECT_EQ(log.setStatus(QStringLiteral("a"), QStringLiteral("ready"), at), std::nullopt);
  EXPECT_EQ(log.seq(), 2);
  EXPECT_EQ(log.setStatus(QStringLiteral("a"), QStringLiteral("preparing"), at.addSecs(1)), std::optional<bool>(true));
  EXPECT_EQ(log.setStatus(QStringLiteral("a"), QStringLiteral("ready"), at.addSecs(2)), std::optional<bool>(true));
  EXPECT_EQ(log.setStatus(QStringLiteral("nobody"), QStringLiteral("ready"), at), std::optional<bool>(false));
  // Three changes leave two entries. The second "ready" replaces the first and goes to the end:
  // the entry from `at` is gone, and "preparing" at one second comes before "ready" at two.
  const QList<LanStatusChange> out = log.outbox();
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out.at(0).status, u"preparing");
  EXPECT_EQ(out.at(1).status, u"ready");
  EXPECT_EQ(out.at(1).at, at.addSecs(2));
  EXPECT_EQ(stored(LanTicketLog::kOutboxKey).size(), 2u);
  // `out` is a copy, so removing the first entry from the log does not shift out.at(1).
  log.removeFromOutbox(out.at(0));
  log.removeFromOutbox(out.at(1));
  // An empty outbox leaves no preference behind.
  EXPECT_FALSE(prefs.getDataString(LanTicketLog::kOutboxKey).has_value());
}

TEST_F(LanTicketLogTest, TheOutboxKeepsItsNewest500)
{
  log.add(ticket(QStringLiteral("a")));
  // 501 distinct changes: the oldest goes.
  for (int i = 0; i <= LanTicketLog::kMaxOutbox; ++i) {
    // value_or(false) makes both other answers fail, the repeat as well as the unknown id. Each
    // round must be a real change, or fewer than 501 entries would go in.
    ASSERT_TRUE(log.setStatus(QStringLiteral("a"), QStringLiteral("s%1").arg(i), vel::Clock::now()).value_or(false));
  }
  const QList<LanStatusChange> out = log.outbox();
  ASSERT_EQ(out.size(), LanTicketLog::kMaxOutbox);
  // The key is the client id, a bar and the status. s0 was dropped, so s1 is now the oldest.
  EXPECT_EQ(out.first().key(), u"a|s1");
  EXPECT_EQ(out.last().key(), u"a|s500");
  EXPECT_EQ(stored(LanTicketLog::kOutboxKey).size(), size_t(LanTicketLog::kMaxOutbox));
}

TEST_F(LanTicketLogTest, PruningKeepsADayAndTheNewest300)
{
  log.add(ticket(QStringLiteral("old")));
  clock.advance(3'600'000);
  log.add(ticket(QStringLiteral("fresh")));
  // A day and a second after "old" changed, 23 h after "fresh": pruning
  // runs on adding only.
  clock.advance(23 * 3'600'000 + 1'000);
  // "old" is 1 h + 23 h + 1 s old and past the limit, yet reading does not remove it.
  EXPECT_EQ(log.since(0).size(), 2);
  log.add(ticket(QStringLiteral("next")));
  EXPECT_FALSE(log.byClientId(QStringLiteral("old")));
  EXPECT_TRUE(log.byClientId(QStringLiteral("fresh")));

  for (int i = 0; i < 298; ++i) log.add(ticket(QStringLiteral("n%1").arg(i)));
  // "fresh", "next" and 298 more: the next add leaves the newest 300.
  EXPECT_TRUE(log.byClientId(QStringLiteral("fresh")));
  // This add makes 301. "fresh" goes because of the count: the clock has not moved, so it is still
  // younger than a day.
  log.add(ticket(QStringLiteral("last")));
  EXPECT_FALSE(log.byClientId(QStringLiteral("fresh")));
  EXPECT_TRUE(log.byClientId(QStringLiteral("next")));
  // The stored list is cut together with the one in memory.
  EXPECT_EQ(stored(LanTicketLog::kTicketsKey)["tickets"].size(), 300u);
}

TEST_F(LanTicketLogTest, PagesHoldTheLowest100)
{
  for (int i = 0; i < 150; ++i) log.add(ticket(QStringLiteral("t%1").arg(i)));
  // A page starts at the lowest numbers, so a reader goes on by passing the last number it got.
  // Pages of the newest would skip tickets.
  const QList<LanTicket> first = log.since(0);
  ASSERT_EQ(first.size(), 100);
  EXPECT_EQ(first.first().seq, 1);
  EXPECT_EQ(first.last().seq, 100);
  // The argument is exclusive: since(100) holds 101 to 150.
  EXPECT_EQ(log.since(100).size(), 50);
  EXPECT_TRUE(log.since(151).isEmpty());
  // A changed ticket comes back after the others.
  ASSERT_TRUE(log.setStatus(QStringLiteral("t0"), QStringLiteral("ready"), vel::Clock::now()).value_or(false));
  // t0 gave up number 1 for 151, so this page holds 150 and then t0.
  EXPECT_EQ(log.since(149).last().clientOrderId, u"t0");
}

TEST_F(LanTicketLogTest, AnotherScopeEmptiesTheLogButTheNumberingGoesOn)
{
  log.add(ticket(QStringLiteral("before")));
  // The first binding keeps what was there.
  log.bindScope(QStringLiteral("s1"), QStringLiteral("b1"));
  EXPECT_TRUE(log.byClientId(QStringLiteral("before")));
  ASSERT_TRUE(log.setStatus(QStringLiteral("before"), QStringLiteral("ready"), vel::Clock::now()).value_or(false));
  // Binding the same store and branch again changes nothing, and the outbox entry survives.
  log.bindScope(QStringLiteral("s1"), QStringLiteral("b1"));
  EXPECT_EQ(log.outbox().size(), 1);
  // Losing the branch is a change of scope like any other, and it empties the tickets and the
  // outbox together.
  log.bindScope(QStringLiteral("s1"), std::nullopt);
  EXPECT_TRUE(log.since(0).isEmpty());
  EXPECT_TRUE(log.outbox().isEmpty());
  log.add(ticket(QStringLiteral("after")));
  // Adding "before" took 1 and its status took 2. Starting again at 1 would hide new tickets from
  // a reader that asks for those after 2.
  EXPECT_EQ(log.byClientId(QStringLiteral("after"))->seq, 3);
  const TicketJson doc = stored(LanTicketLog::kTicketsKey);
  EXPECT_EQ(doc["store"], "s1");
  // An absent branch is stored as null, not left out.
  EXPECT_TRUE(doc["branch"].is_null());
}

TEST_F(LanTicketLogTest, TheWireFormLeavesOutWhatIsEmpty)
{
  // The function is called directly with number 7; no log takes part.
  LanTicket t = ticket(QStringLiteral("c1"))(7);
  // Five milliseconds must be written as .005, padded to three digits.
  t.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0, 0, 5), Qt::UTC);
  t.updatedAt = t.createdAt.addMSecs(1500);
  t.lines = TicketJson::array({{{"name", "Latte"}, {"qty", 2}}});
  // The table and the back-end id are written as null when absent, and offline is written even
  // when false. The note, addon and table id below appear only once they are set.
  EXPECT_EQ(QString::fromStdString(t.toWire().dump()),
            QString::fromLatin1(R"j({"seq":7,"client_order_id":"c1","number":"12","type":"take_away","table":null,)j"
                                R"j("server_order_id":null,"lines":[{"name":"Latte","qty":2}],)j"
                                R"j("created_at":"2026-01-01T09:00:00.005Z","status":"placed",)j"
                                R"j("updated_at":"2026-01-01T09:00:01.505Z","offline":false})j"));
  t.note = QStringLiteral("no ice");
  t.addon = true;
  t.offline = true;
  t.table = QStringLiteral("T1");
  t.tableId = QStringLiteral("9");
  t.serverOrderId = QStringLiteral("srv-1");
  const TicketJson wire = t.toWire();
  EXPECT_EQ(wire["note"], "no ice");
  EXPECT_EQ(wire["addon"], true);
  EXPECT_EQ(wire["table_id"], "9");
  EXPECT_FALSE(wire.contains("table_name_ar"));
  // The wire form reads back as the same ticket.
  const auto back = LanTicket::fromJson(wire);
  ASSERT_TRUE(back);
  // Comparing the two wire forms covers every member that is written, including those that were
  // left out.
  EXPECT_EQ(back->toWire(), wire);
}

TEST_F(LanTicketLogTest, StoredTicketsAreReadLeniently)
{
  struct Case {
    const char* json;
    bool kept;
  };
  // A ticket needs an integer number and a client id that is not empty. The text "5" and 5.5 are
  // both refused, not converted, while the other members may be missing.
  const Case cases[] = {
      {R"({"seq":5,"client_order_id":"a"})", true},
      {R"({"seq":"5","client_order_id":"a"})", false},
      {R"({"seq":5.5,"client_order_id":"a"})", false},
      {R"({"seq":5,"client_order_id":""})", false},
      {R"({"seq":5})", false},
      {R"([1,2])", false},
      {R"("ticket")", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LanTicket::fromJson(TicketJson::parse(c.json)).has_value(), c.kept) << c.json;
  // Beyond the number and the id, a wrong type costs only the member concerned.
  const auto odd = LanTicket::fromJson(TicketJson::parse(
      R"({"seq":5,"client_order_id":9,"number":12,"lines":[{"a":1},"x",2],"addon":"true","created_at":"2026-02-03T04:05:06+02:00","updated_at":"later"})"));
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->clientOrderId, u"9");
  EXPECT_EQ(odd->number, u"12");
  EXPECT_EQ(odd->status, u"placed");
  // Only objects count as lines, so "x" and 2 are dropped and {"a":1} stays.
  EXPECT_EQ(odd->lines.size(), 1u);
  EXPECT_FALSE(odd->addon);
  // 04:05:06 at +02:00 is 02:05:06 UTC.
  EXPECT_EQ(odd->createdAt.toUTC(), QDateTime(QDate(2026, 2, 3), QTime(2, 5, 6), Qt::UTC));
  // "later" is no time and becomes the present one, which the standing clock lets us compare
  // exactly.
  EXPECT_EQ(odd->updatedAt, vel::Clock::now());
}

TEST_F(LanTicketLogTest, ADamagedPreferenceCostsOnlyItself)
{
  // The second ticket has a text for its number and is dropped alone. The counter 9 is above the
  // remaining ticket's 4, as happens when later tickets are gone.
  const QString goodTickets = QString::fromLatin1(
      R"j({"seq":9,"store":"s1","branch":null,"tickets":[{"seq":4,"client_order_id":"a"},{"seq":"x","client_order_id":"b"}]})j");
  const QString goodOutbox = QString::fromLatin1(
      R"j([{"client_order_id":"a","status":"ready","at":"2026-01-01T09:00:00.000Z"},{"client_order_id":"","status":"x"}])j");
  struct Case {
    QString tickets;
    QString outbox;
    int ticketCount;
    int outboxCount;
    qint64 seq;
  };
  // The counter is the higher of the stored one and the highest ticket number: 9 over 4 in the
  // first row, 7 over 2 in the last. Otherwise a number could be given out twice. A text as
  // counter counts for nothing, and damage to one preference leaves the other readable.
  const Case cases[] = {
      {goodTickets, goodOutbox, 1, 1, 9},
      {goodTickets, QStringLiteral("{not json"), 1, 0, 9},
      {goodTickets, QString::fromLatin1(R"j({"client_order_id":"a"})j"), 1, 0, 9},
      {QStringLiteral("[1,2,3]"), goodOutbox, 0, 1, 0},
      {QString::fromLatin1(R"j({"seq":"5","tickets":{"a":1}})j"), goodOutbox, 0, 1, 0},
      {QString::fromLatin1(R"j({"seq":2,"tickets":[{"seq":7,"client_order_id":"a"}]})j"), QString(), 1, 0, 7},
  };
  for (const Case& c : cases) {
    // Each row has its own preferences, so nothing stored by one row reaches the next.
    vtest::MemoryPrefs own;
    (void)own.putString(LanTicketLog::kTicketsKey, c.tickets);
    if (!c.outbox.isEmpty()) (void)own.putString(LanTicketLog::kOutboxKey, c.outbox);
    LanTicketLog fresh(own);
    fresh.load();
    // The argument is exclusive, so -1 would also show a ticket numbered 0.
    EXPECT_EQ(fresh.since(-1).size(), c.ticketCount) << c.tickets.toStdString();
    EXPECT_EQ(fresh.outbox().size(), c.outboxCount) << c.outbox.toStdString();
    EXPECT_EQ(fresh.seq(), c.seq) << c.tickets.toStdString();
  }
}

}  // namespace

// The stored log is the text of every ticket's wire JSON as it is now: a
// status, a back-end id or a prune since its last write shows in the next.
TEST_F(LanTicketLogTest, TheStoredLogFollowsEveryChangeOfItsTickets)
{
  // The tickets in the order they were added.
  QStringList ids;
  // Builds the document anew from the tickets as they are now and compares it as text, so a stale
  // ticket text shows up as a difference. `ids` may name only tickets the log still holds, since
  // each one is looked up and dereferenced.
  const auto expected = [&] {
    TicketJson doc;
    doc["seq"] = log.seq();
    doc["store"] = "s1";
    doc["branch"] = nullptr;
    TicketJson list = TicketJson::array();
    for (const QString& id : ids) list.push_back(log.byClientId(id)->toWire());
    doc["tickets"] = list;
    return QString::fromStdString(doc.dump());
  };
  log.bindScope(QStringLiteral("s1"), std::nullopt);
  log.add(ticket(QStringLiteral("a")));
  log.add(ticket(QStringLiteral("b")));
  ids = {QStringLiteral("a"), QStringLiteral("b")};
  EXPECT_EQ(prefs.getDataString(LanTicketLog::kTicketsKey), expected());
  ASSERT_TRUE(log.setStatus(QStringLiteral("a"), QStringLiteral("ready"), vel::Clock::now()));
  // "a" now has a higher number than "b" but is still written first: the stored list keeps the
  // order of adding, not of numbers.
  EXPECT_EQ(prefs.getDataString(LanTicketLog::kTicketsKey), expected());
  log.attachServerId(QStringLiteral("b"), QStringLiteral("77"));
  EXPECT_EQ(prefs.getDataString(LanTicketLog::kTicketsKey), expected());
  // A day on, the next add prunes both; their texts go with them.
  clock.advance(LanTicketLog::kKeepSecs * 1000 + 1000);
  log.add(ticket(QStringLiteral("c")));
  ids = {QStringLiteral("c")};
  EXPECT_EQ(log.since(0).size(), 1);
  EXPECT_EQ(prefs.getDataString(LanTicketLog::kTicketsKey), expected());
  // Another scope starts empty, and a ticket of a known id is made afresh.
  log.bindScope(QStringLiteral("s2"), std::nullopt);
  log.bindScope(QStringLiteral("s1"), std::nullopt);
  log.add(ticket(QStringLiteral("c")));
  // The text written for "c" must come from the new ticket and its new number, not from the one
  // dropped with the earlier scope.
  ASSERT_TRUE(log.setStatus(QStringLiteral("c"), QStringLiteral("served"), vel::Clock::now()));
  EXPECT_EQ(prefs.getDataString(LanTicketLog::kTicketsKey), expected());
}
