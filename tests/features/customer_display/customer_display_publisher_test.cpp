// The customer display publisher on the fake back end: one push per burst,
// the spacing of pushes, the QR and the paid screen, the display list and
// what a refusal does to it, and the documents themselves.
#include <QtCore/QByteArray>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "auth_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/time/clock.h"
#include "display_routes.h"
#include "fake_backend.h"
#include "features/customer_display/customer_display_publisher.h"
#include "features/sale/cart_line.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace {

using CdJson = nlohmann::ordered_json;
using vel::CustomerDisplayPublisher;
using vel::Decimal;

// The publisher reads this cart through a pointer to the live vector, so a test edits `products`
// in place and then calls `display.cartChanged()` to announce it. `figures` is set by hand and
// does not follow the lines.
class CdTestCart final : public vel::CustomerDisplayCartSource {
 public:
  std::vector<vel::SelectOrderProductModel> products;
  // While true, `lines()` answers null, which is a different answer from an open cart with an
  // empty list.
  bool closed = false;
  vel::CustomerDisplayTotals figures;
  const std::vector<vel::SelectOrderProductModel>* lines() override { return closed ? nullptr : &products; }
  vel::CustomerDisplayTotals totals() override { return figures; }
};

// `price` is the total of the whole line and `unit` the price of one. Both travel as text, so a
// test can pass something that is no number, such as "abc".
vel::SelectOrderProductModel cdLine(const char* name, const char* price, qint64 qty = 1, const char* unit = "")
{
  vel::SelectOrderProductModel l;
  l.name = QString::fromUtf8(name);
  l.price = QString::fromLatin1(price);
  l.quantity = qty;
  l.initialPrice = QString::fromLatin1(unit);
  return l;
}

// Builds payload, dot, signature. Only the payload is base64url, without its trailing '='; the
// signature is appended as it stands, so its length sets the length of the link exactly.
QString cdToken(const CdJson& payload, const QString& signature = QStringLiteral("sig"))
{
  return QString::fromLatin1(QByteArray::fromStdString(payload.dump())
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
         u'.' + signature;
}

// The host must match the one handed to `display` in the fixture, or links built here are refused.
QString cdLink(const QString& token) { return QStringLiteral("https://pay.test/p/") + token; }

// Fits the fixture: store 1 is the store in the saved user data, and the tests use "ord-7" as the
// order at hand.
CdJson cdPayload() { return {{"type", "payment"}, {"v", 2}, {"id", "ord-7"}, {"amt", 2500}, {"store_id", 1}}; }

class CustomerDisplayPublisherTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Two displays of type "cfd" and one board, so a full push round is two POSTs. That is why the
    // expected counts below go up in twos.
    backend.seed()["displays"] = CdJson::parse(R"([
        {"id": "d-1", "type": "cfd", "branch_id": 11},
        {"id": "b-1", "type": "board", "branch_id": 11},
        {"id": "d-2", "type": "cfd", "branch_id": 11}])");
    vtest::installAuthRoutes(backend);
    vtest::installDisplayRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    ASSERT_TRUE(net.isOnline());
    // The publisher is already constructed when these are written, so it has to read the
    // preferences later than its constructor.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
    // The spaces around the currency are deliberate: the documents are expected to carry "EGP"
    // trimmed.
    prefs.putString(QStringLiteral("userdata"),
                    QString::fromStdString(CdJson{{"user", {{"store", {{"id", 1}, {"currency", " EGP "}}}}}}.dump()))
        .waitForFinished();
    cart.products = {cdLine("Latte", "25", 1, "25")};
    // These stay at a total of 25 however many lines a test adds, which is the amount the QR tests
    // compare against.
    cart.figures = {Decimal(25), Decimal(), Decimal(3), Decimal(25)};
  }

  // Counts a push as soon as the back end has received it, answered or not, in order of arrival.
  QList<vtest::FakeRequest> pushes() const
  {
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requests())
      if (r.method == "POST" && r.path.endsWith(QStringLiteral("/cfd"))) out.append(r);
    return out;
  }
  qsizetype lookups() const { return backend.requestsTo(QStringLiteral("/api/store/displays"), "GET").size(); }
  // Waits for the pushes the back end has answered so far to number `n`.
  bool pushed(qsizetype n)
  {
    // The three conditions cover arrival, answer and the publisher having finished its round. The
    // count is a lower bound, so a test that must rule out extra pushes drains events and checks
    // the exact size as well.
    return vtest::waitUntil([&] { return pushes().size() >= n && answered_ >= n && !display.pushing(); });
  }
  // Call this once, before the first push. Without it `answered_` stays 0 and `pushed()` can't
  // succeed for a positive count; a second call would count each answer twice.
  void SetUpAnswerCount()
  {
    QObject::connect(&backend, &vtest::FakeBackend::responded, &backend, [this](const vtest::FakeRequest& r, int) {
      if (r.method == "POST" && r.path.endsWith(QStringLiteral("/cfd"))) ++answered_;
    });
  }
  // Waits for every push round under way to end; the pushes so far.
  qsizetype rounds()
  {
    // An even count means both displays of a round have answered. This is EXPECT because gtest's
    // ASSERT macros return without a value, which a function returning a count can't do.
    EXPECT_TRUE(vtest::waitUntil(
        [&] { return answered_ % 2 == 0 && answered_ == pushes().size() && !display.pushing(); }));
    return pushes().size();
  }
  // Needs at least one push, since `last()` on an empty list is invalid.
  CdJson lastDocument() const { return pushes().last().json(); }
  // Moves time on a second at a time, letting each probe of the network
  // monitor and each push round a step starts be answered before time runs
  // on: their time-outs run on this clock, and on a busy machine an answer
  // can take longer than the rest of the pass would take to reach them.
  void pass(qint64 ms)
  {
    // The last step takes what is left over: 2500 ms runs as 1000, 1000 and 500. A failed ASSERT
    // here leaves this helper but not the calling test.
    for (qint64 left = ms; left > 0; left -= 1000) {
      clock.advance(std::min<qint64>(1000, left));
      ASSERT_TRUE(vtest::waitUntil([&] { return !net.probing() && !display.pushing(); }));
    }
  }
  // Leaves the paid screen's hold and the spacing of the last push behind.
  void settle() { pass(7000); }

  // Declaration order matters from here down: each object is built from the ones above it and
  // destroyed before them, so `display` goes before the cart, network monitor and preferences it
  // refers to.
  vel::FakeClock clock;
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::NetStatus net{http};
  CdTestCart cart;
  CustomerDisplayPublisher display{http, prefs, net, cart, QStringLiteral("pay.test")};
  qsizetype answered_ = 0;
};

TEST_F(CustomerDisplayPublisherTest, ABurstOfChangesIsOnePushPerDisplayAfterTheLast)
{
  SetUpAnswerCount();
  // Each change comes 50 ms after the one before, well inside the 300 ms wait, so every change
  // restarts that wait. Had it run from the first change, a push would have gone out during the
  // loop.
  for (int i = 0; i < 10; ++i) {
    cart.products.push_back(cdLine("Tea", "5"));
    display.cartChanged();
    clock.advance(50);
  }
  clock.advance(249);  // 299 ms after the last change
  vtest::drainEvents();
  EXPECT_TRUE(pushes().isEmpty());
  clock.advance(1);
  ASSERT_TRUE(pushed(2));
  // Gives a surplus push the chance to arrive before the exact count is taken.
  vtest::drainEvents();
  const auto sent = pushes();
  ASSERT_EQ(sent.size(), 2) << "one per customer display, none to the order board";
  EXPECT_EQ(sent[0].path, QStringLiteral("/api/store/displays/d-1/cfd"));
  EXPECT_EQ(sent[1].path, QStringLiteral("/api/store/displays/d-2/cfd"));
  EXPECT_EQ(sent[0].json(), sent[1].json());
  const auto lists = backend.requestsTo(QStringLiteral("/api/store/displays"), "GET");
  ASSERT_EQ(lists.size(), 1);
  EXPECT_EQ(lists[0].query.queryItemValue(QStringLiteral("type")), QStringLiteral("cfd"));
  const CdJson doc = sent[0].json();
  EXPECT_EQ(doc["state"], "cart");
  EXPECT_EQ(doc["items"].size(), 11u);
  // `ordered_json` keeps an object as a sequence of pairs, so this comparison also checks the
  // order of the keys.
  EXPECT_EQ(doc["items"][0], (CdJson{{"name", "Latte"}, {"qty", 1.0}, {"unit_price", 25.0}, {"total", 25.0}}));
  EXPECT_EQ(doc["currency"], "EGP");
  // The document's keys in their order.
  std::vector<std::string> keys;
  for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"state", "items", "subtotal", "discount", "vat", "total", "currency"}));

  // The same cart again sends nothing; the list is asked again after 120 s.
  display.cartChanged();
  clock.advance(400);
  vtest::drainEvents();
  EXPECT_EQ(pushes().size(), 2);
  // Makes the document differ from the last one sent; an unchanged cart would send nothing and the
  // list would not be needed.
  cart.products.pop_back();
  pass(120'000);
  // A failed probe during the two minutes would leave the monitor offline, and the change below
  // would be dropped for that reason instead.
  ASSERT_TRUE(net.isOnline());
  display.cartChanged();
  clock.advance(300);
  ASSERT_TRUE(pushed(4));
  EXPECT_EQ(lookups(), 2);
}

TEST_F(CustomerDisplayPublisherTest, PushesAreSpacedBy340Milliseconds)
{
  SetUpAnswerCount();
  const QString link = cdLink(cdToken(cdPayload()));
  struct Case {
    const char* name;
    qint64 after;   // ms after the push
    bool qr;        // a pay link, else a cart change
    qint64 dueAt;   // ms after the push it goes out
  };
  // A cart change is due at the later of its own 300 ms wait and the 340 ms spacing: 20 + 300 =
  // 320 is held to 340, while 100 + 300 = 400 stands. A pay link skips the 300 ms wait, so at 100
  // it is held back by the spacing alone.
  const Case cases[] = {
      {"a pay link 100 ms after", 100, true, 340},
      {"a change 20 ms after", 20, false, 340},
      {"a change 100 ms after", 100, false, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link left by an earlier case, then lets time pass so that no old push affects
    // the spacing measured next.
    display.setQr(std::nullopt, Decimal(25), QStringLiteral("ord-7"));
    settle();
    const qsizetype before = rounds();
    cart.products.push_back(cdLine("Tea", "5"));
    display.cartChanged();
    clock.advance(300);
    // The fake clock stands still during this wait, so the push counts as sent at the moment from
    // which `after` and `dueAt` are measured.
    ASSERT_TRUE(pushed(before + 2));
    clock.advance(c.after);
    cart.products.push_back(cdLine("Tea", "5"));
    if (c.qr) display.setQr(link, Decimal(30), QStringLiteral("ord-7"));
    else display.cartChanged();
    // Stops 1 ms short of the due time: for the first case 340 - 100 - 1 = 239, which puts the
    // clock at 339 ms after the push.
    clock.advance(c.dueAt - c.after - 1);
    vtest::drainEvents();
    EXPECT_EQ(pushes().size(), before + 2);
    clock.advance(1);
    ASSERT_TRUE(pushed(before + 4));
  }
}

TEST_F(CustomerDisplayPublisherTest, TheQrShowsWithTheCartOnlyWhenTheAmountIsTheCartsTotal)
{
  SetUpAnswerCount();
  display.cartChanged();
  settle();
  ASSERT_TRUE(pushed(2));
  const QString link = cdLink(cdToken(cdPayload()));
  // The cart's total is 25, so 25.01 is a cent off and still counts as equal, while 25.02 further
  // down does not. The padded order id must be trimmed to match the link.
  display.setQr(link, *Decimal::parse("25.01"), QStringLiteral(" ord-7 "));
  clock.advance(340);
  ASSERT_TRUE(pushed(4));
  CdJson doc = lastDocument();
  EXPECT_EQ(doc["items"].size(), 1u);
  EXPECT_EQ(doc["qr_payload"], link.toStdString());
  EXPECT_EQ(std::prev(doc.end()).key(), "qr_payload");
  EXPECT_EQ(display.qr(), link);

  // Clearing the QR changes the document, so it causes a push of its own. The 340 ms that follow
  // cover the spacing from the push before.
  display.setQr(std::nullopt, Decimal(25), QStringLiteral("ord-7"));
  clock.advance(340);
  ASSERT_TRUE(pushed(6));
  display.setQr(link, *Decimal::parse("25.02"), QStringLiteral("ord-7"));
  clock.advance(340);
  ASSERT_TRUE(pushed(8));
  doc = lastDocument();
  // With an amount that isn't the cart's, the document drops the lines and takes its subtotal and
  // total from the QR amount.
  EXPECT_EQ(doc["items"], CdJson::array());
  EXPECT_EQ(doc["subtotal"], 25.02);
  EXPECT_EQ(doc["total"], 25.02);
  EXPECT_EQ(doc["vat"], 0);

  // A link that is not this order's clears the QR.
  display.setQr(cdLink(cdToken(CdJson{{"type", "payment"}, {"v", 2}, {"id", "ord-8"}, {"amt", 1}})), Decimal(25),
                QStringLiteral("ord-7"));
  EXPECT_FALSE(display.qr());
  clock.advance(340);
  ASSERT_TRUE(pushed(10));
  EXPECT_FALSE(lastDocument().contains("qr_payload"));
}

TEST_F(CustomerDisplayPublisherTest, APayLinkCountsOnlyForItsOrderAndStore)
{
  const CdJson base = cdPayload();
  // A discarded value stands for "leave this key out"; any other value replaces the key in a copy
  // of the payload.
  const auto with = [&](const char* key, CdJson value) {
    CdJson p = base;
    if (value.is_discarded()) p.erase(key);
    else p[key] = value;
    return cdLink(cdToken(p));
  };
  const QString plain = cdLink(cdToken(base));
  // `plain` already holds the three characters of "sig", which the run of 'a' replaces, hence the
  // + 3. The result is exactly 1025 characters, the longest link accepted.
  const QString longest = cdLink(cdToken(base, QString(1025 - plain.size() + 3, u'a')));
  ASSERT_EQ(longest.size(), 1025);
  struct Case {
    const char* name;
    QString link;
    bool accepted;
  };
  const Case cases[] = {
      {"the order's link", plain, true},
      {"1025 characters", longest, true},
      {"1026 characters", longest + u'a', false},
      {"another order", with("id", "ord-8"), false},
      {"another store", with("store_id", 2), false},
      {"no store named", with("store_id", CdJson(CdJson::value_t::discarded)), true},
      {"not a payment", with("type", "refund"), false},
      {"version 1", with("v", 1), false},
      {"no version", with("v", CdJson(CdJson::value_t::discarded)), false},
      {"three parts", plain + QStringLiteral(".x"), false},
      {"bad base64url", cdLink(QStringLiteral("@@@.sig")), false},
      {"another host", QStringLiteral("https://evil.test/p/") + cdToken(base), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(display.isPayLinkFor(c.link, QStringLiteral("ord-7"), std::nullopt), c.accepted);
  }
  // The payload's `amt` is 2500. The table above passes no amount, and there the link is accepted
  // without one to compare.
  EXPECT_FALSE(display.isPayLinkFor(plain, QStringLiteral("ord-7"), 2499));
  EXPECT_TRUE(display.isPayLinkFor(plain, QStringLiteral("ord-7"), 2500));
}

TEST_F(CustomerDisplayPublisherTest, ThePaidScreenHoldsForSixSecondsThenTheDisplayGoesIdle)
{
  SetUpAnswerCount();
  display.cartChanged();
  clock.advance(300);
  ASSERT_TRUE(pushed(2));
  // The clock hasn't moved since the cart push, so the paid screen waits for neither the 300 ms
  // nor the 340 ms spacing.
  display.paid(QStringLiteral("SAR"), Decimal(25));
  ASSERT_TRUE(pushed(4));
  CdJson doc = lastDocument();
  EXPECT_EQ(doc["state"], "paid");
  // The currency given to `paid()` wins over the store's EGP.
  EXPECT_EQ(doc["currency"], "SAR");
  EXPECT_EQ(doc["items"].size(), 1u);
  // The same paid screen again is sent again.
  display.paid(QStringLiteral("SAR"), Decimal(25));
  ASSERT_TRUE(pushed(6));
  EXPECT_EQ(lastDocument(), doc);

  // The cart clears within the hold: nothing goes out until it ends.
  cart.products.clear();
  display.cartChanged();
  // The cart change's own 300 ms wait ends inside the hold, so the push is put off to 6000 ms:
  // nothing at 5999, the idle document 1 ms later.
  clock.advance(5999);
  vtest::drainEvents();
  EXPECT_EQ(pushes().size(), 6);
  clock.advance(1);
  ASSERT_TRUE(pushed(8));
  EXPECT_EQ(lastDocument(), (CdJson{{"state", "idle"}}));
}

TEST_F(CustomerDisplayPublisherTest, ARefusalAsUnknownAsksForTheListAgainAndAnyFailureSendsAgain)
{
  SetUpAnswerCount();
  struct Case {
    int status;
    bool listAgain;
  };
  const Case cases[] = {{404, true}, {403, true}, {422, true}, {500, false}};
  qsizetype n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    settle();
    // One fault for d-1 alone: its next push is refused with this status, while d-2 takes the same
    // document.
    backend.seed()["display_push_faults"] = {{"d-1", {c.status}}};
    const qsizetype before = lookups();
    cart.products.push_back(cdLine("Tea", "5"));
    display.cartChanged();
    clock.advance(300);
    n += 2;
    ASSERT_TRUE(pushed(n));
    // The same document goes again, since a display missed it.
    settle();
    display.cartChanged();
    clock.advance(300);
    n += 2;
    ASSERT_TRUE(pushed(n));
    // Each round is two pushes, so n - 4 and n - 2 are the first push of the failed round and of
    // the repeat.
    EXPECT_EQ(pushes()[n - 2].json(), pushes()[n - 4].json());
    // The first case also pays for the initial lookup, so 404 gives 1 + 1 = 2, 403 and 422 give 1,
    // and 500 gives 0. A case takes about 14.6 s, so all four end before the list's 120 s run out.
    EXPECT_EQ(lookups() - before, (before == 0 ? 1 : 0) + (c.listAgain ? 1 : 0));
  }
}

TEST_F(CustomerDisplayPublisherTest, ABadDisplayListMeansNoDisplaysForTwoMinutes)
{
  // The first answer has an object where the array belongs. The second has an entry without an id,
  // one with an empty id and one that is no object.
  const CdJson answers[] = {CdJson{{"data", {{"id", "d-1"}}}},
                            CdJson{{"data", CdJson::array({{{"type", "cfd"}}, {{"id", ""}, {"type", "cfd"}}, "d-1"})}}};
  for (const CdJson& answer : answers) {
    backend.seed()["display_list_answer"] = answer;
    const qsizetype before = lookups();
    settle();
    // Outlasts the 120 s for which the previous answer is kept, so the next change has to ask
    // again.
    pass(120'000);
    cart.products.push_back(cdLine("Tea", "5"));
    display.cartChanged();
    clock.advance(300);
    // Waits on the lookup, since no push is expected and `pushed()` would have nothing to count.
    ASSERT_TRUE(vtest::waitUntil([&] { return lookups() == before + 1; }));
    cart.products.push_back(cdLine("Tea", "5"));
    display.cartChanged();
    // Longer than the 300 ms wait, so the second change has had its turn and found the empty list
    // still in force.
    clock.advance(400);
    vtest::drainEvents();
    EXPECT_EQ(lookups(), before + 1);
    EXPECT_TRUE(pushes().isEmpty());
  }
}

TEST_F(CustomerDisplayPublisherTest, OfflineNothingIsSentOrRemembered)
{
  SetUpAnswerCount();
  ASSERT_TRUE(net.isOnline());
  // Two failures reported in a row take the monitor offline.
  net.reportApiFailure(true);
  net.reportApiFailure(true);
  ASSERT_FALSE(net.isOnline());
  display.cartChanged();
  clock.advance(300);
  vtest::drainEvents();
  EXPECT_EQ(lookups(), 0);
  net.reportApiAnswer();
  ASSERT_TRUE(net.isOnline());
  // The cart is the same as while offline. That it goes out now shows the skipped document wasn't
  // recorded as already shown.
  display.cartChanged();
  clock.advance(300);
  ASSERT_TRUE(pushed(2));
}

TEST(CustomerDisplayDocumentTest, TheCartDocumentKeepsWithinItsBounds)
{
  std::vector<vel::SelectOrderProductModel> lines;
  // Each of these letters takes two bytes in UTF-8, so the name shows that the limit of 120 counts
  // characters and not bytes.
  const QString longName = QString(200, u'ب');
  lines.push_back(cdLine("", "abc", 2, "4"));
  lines.push_back(cdLine("  Soup  ", "-3", -1, "x"));
  lines.push_back(cdLine("Rice", "12.3456", 3, "nope"));
  auto weighed = cdLine("Cheese", "45", 1, "");
  weighed.weight = Decimal::parse("0.375");
  weighed.note = QStringLiteral("  sliced  ");
  lines.push_back(weighed);
  auto named = cdLine("", "1", 1, "1");
  named.name = longName;
  named.note = QString(130, u'n');
  lines.push_back(named);
  while (lines.size() < 201) lines.push_back(cdLine("Tea", "5", 1, "5"));
  const auto doc = vel::customer_display::cartDisplayDocument(lines, {}, QStringLiteral("SAR"));
  ASSERT_TRUE(doc);
  const CdJson& items = (*doc)["items"];
  ASSERT_EQ(items.size(), 200u) << "the 201st line is left out";
  // An empty name becomes a dash and an unreadable price a total of 0. The JSON library compares
  // integers and floating-point numbers by value, so 0 matches 0.0.
  EXPECT_EQ(items[0], (CdJson{{"name", "—"}, {"qty", 2.0}, {"unit_price", 4.0}, {"total", 0}}));
  // A negative quantity becomes 0. With no readable unit price and nothing to divide by, the unit
  // price is the line's total.
  EXPECT_EQ(items[1], (CdJson{{"name", "Soup"}, {"qty", 0}, {"unit_price", -3.0}, {"total", -3.0}}));
  // Without a readable unit price it is worked out from the total: 12.3456 / 3 = 4.1152, rounded
  // to 4.115. The total is rounded to three places too.
  EXPECT_EQ(items[2], (CdJson{{"name", "Rice"}, {"qty", 3.0}, {"unit_price", 4.115}, {"total", 12.346}}));
  // The weight takes the place of the quantity, and the unit price follows from it: 45 / 0.375 =
  // 120.
  EXPECT_EQ(items[3], (CdJson{{"name", "Cheese"}, {"qty", 0.375}, {"unit_price", 120.0}, {"total", 45.0}, {"note", "sliced"}}));
  EXPECT_EQ(QString::fromStdString(items[4]["name"].get<std::string>()), longName.left(120));
  EXPECT_EQ(items[4]["note"].get<std::string>().size(), 120u);
  // An empty cart yields no document here, so callers must check the result before reading it.
  EXPECT_FALSE(vel::customer_display::cartDisplayDocument({}, {}, QStringLiteral("SAR")));
}

}  // namespace
