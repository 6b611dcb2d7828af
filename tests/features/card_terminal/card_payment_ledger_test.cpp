// The card attempt ledger: what it reads of a stored document (damaged
// ones too), the store an attempt belongs to, the queries the card screens
// ask, the place an upserted attempt keeps, and retention, which never
// drops a charge or reversal still open.
#include "features/card_terminal/card_payment_ledger.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/time/clock.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using LedgerTestJson = nlohmann::ordered_json;

// Signs a user of the given store in by writing the "userdata" preference, where the store sits
// under user.store.id. A ledger over the same prefs then narrows its lists to that store, even
// when it was built before the sign-in. The write is waited for, so the next query already sees
// it.
void ledgerSignIn(vtest::MemoryPrefs& prefs, const char* storeId)
{
  const LedgerTestJson user{{"user", {{"id", 102}, {"store", {{"id", storeId}}}}}};
  prefs.putString(QStringLiteral("userdata"), QString::fromStdString(user.dump())).waitForFinished();
}

// Puts raw text where the ledger keeps its document, past its own writer, so that damaged or very
// large documents can be set up. Call it before building the ledger that is to read the text.
void ledgerStore(vtest::MemoryPrefs& prefs, const QString& text)
{
  prefs.putString(CardPaymentLedger::kPrefKey, text).waitForFinished();
}

// Builds an attempt of 25 that is bound to no order and has no reversal. With the default store it
// belongs to none, so every signed-in store sees it. Nothing is in a ledger until ledgerPut is
// called.
CardAttemptPtr ledgerAttempt(const char* ref, CardPaymentState state, const char* orderRef = "cart-1",
                             std::optional<QString> store = std::nullopt)
{
  auto a = std::make_shared<CardAttempt>();
  a->ref = QString::fromLatin1(ref);
  a->orderRef = QString::fromLatin1(orderRef);
  a->state = state;
  a->amount = Decimal(25);
  a->provider = QStringLiteral("simulator");
  a->storeId = std::move(store);
  return a;
}

// Runs the upsert to its end before returning, which also keeps the captured references valid. The
// ledger holds the very object passed in, so tests can compare pointers and see later bindings
// through their own variable.
void ledgerPut(CardPaymentLedger& ledger, CardAttemptPtr a)
{
  vtest::resultOf([&] { return ledger.upsert(a); });
}

// Keeps the list's order, so one comparison checks both which attempts were chosen and how they
// are sorted.
QStringList ledgerRefs(const std::vector<CardAttemptPtr>& list)
{
  QStringList out;
  for (const CardAttemptPtr& a : list) out << a->ref;
  return out;
}

// Damage is contained at the smallest level: a document that is not an array reads as empty, a bad
// entry is skipped while its neighbours stay, and a bad field falls back to a default without
// losing its attempt.
TEST(CardPaymentLedger, AStoredDocumentIsReadLenientlyAndADamagedOneIsEmpty)
{
  const struct {
    const char* what;
    const char* stored;
    QStringList refs;
  } documents[] = {
      {"not JSON", "{[", {}},
      {"an object", R"({"ref": "a"})", {}},
      {"non-objects and an empty ref", R"([1, "x", null, {"ref": ""}, {"ref": "kept"}, {}])", {"kept"}},
  };
  for (const auto& d : documents) {
    vtest::MemoryPrefs prefs;
    ledgerStore(prefs, QString::fromLatin1(d.stored));
    CardPaymentLedger ledger(prefs);
    EXPECT_EQ(ledgerRefs(ledger.all()), d.refs) << d.what;
  }

  vtest::MemoryPrefs prefs;
  // Each entry mixes readable fields with damaged ones, so the checks below show that one bad
  // field does not spoil the others.
  ledgerStore(prefs, QString::fromUtf8(R"re([
      {"ref": "a", "state": "approved ", "attempt": "2", "amount": "12.5", "created_at": "yesterday"},
      {"ref": "b", "state": "approved", "attempt": 2.9, "amount": 30, "reversal": "Done",
       "created_at": "2026-12-16T21:05:00.000Z", "reversal_type": "refund", "result": "not an object"},
      {"ref": "c", "state": "pendingCard", "reversal": "pending", "store_id": 7, "attempt": null}])re"));
  // Taken before the ledger is built, because the fallback time of "a" is set during that reading
  // and must not be earlier than this.
  const QDateTime before = Clock::now();
  CardPaymentLedger ledger(prefs);
  ASSERT_EQ(ledger.all().size(), 3u);
  const CardAttempt& a = *ledger.all()[0];
  EXPECT_EQ(a.state, CardPaymentState::unknown) << "a trailing blank is no state";
  EXPECT_EQ(a.attempt, 2);
  EXPECT_EQ(a.amount, *Decimal::parse("12.5"));
  EXPECT_GE(a.createdAt, before) << "an unreadable time is the moment of reading";
  const CardAttempt& b = *ledger.all()[1];
  // 2.9 is cut to 2, not rounded to 3.
  EXPECT_EQ(b.attempt, 2);
  // State words are matched by exact case: "Done" is no known reversal state and reads as none.
  EXPECT_EQ(b.reversal, CardReversalState::none);
  EXPECT_EQ(b.reversalType, TerminalTxnType::refund);
  EXPECT_FALSE(b.result);
  EXPECT_EQ(b.createdAt, QDateTime(QDate(2026, 12, 16), QTime(21, 5), Qt::UTC));
  const CardAttempt& c = *ledger.all()[2];
  // A null attempt number falls back to 1, the first attempt.
  EXPECT_EQ(c.attempt, 1);
  // A store id stored as a number is kept as its text.
  EXPECT_EQ(c.storeId, QStringLiteral("7"));
  // "c" is listed because a charge still waiting for the card has no outcome either; "b" is
  // approved and so settled.
  EXPECT_EQ(ledgerRefs(ledger.unresolved()), (QStringList{"a", "c"})) << "an unread state blocks like an unknown one";
  EXPECT_EQ(ledgerRefs(ledger.pendingReversals()), QStringList{"c"});
}

TEST(CardPaymentLedger, WhatIsWrittenReadsBackTheSameInTheSameOrder)
{
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger(prefs);
  CardAttemptPtr a = ledgerAttempt("cart-1-1", CardPaymentState::approved, "cart-1", QStringLiteral("s1"));
  a->createdAt = QDateTime(QDate(2026, 12, 16), QTime(21, 5), Qt::UTC);
  a->currency = QStringLiteral("SAR");
  a->terminalId = QStringLiteral("SIM-000001");
  TerminalResult r;
  r.status = TerminalTxnStatus::approved;
  r.ref = a->ref;
  r.timestamp = a->createdAt;
  r.amount = a->amount;
  r.last4 = QStringLiteral("4242");
  a->result = r;
  a->clientOrderId = QStringLiteral("c-1");
  a->reversal = CardReversalState::done;
  a->reversalType = TerminalTxnType::refund;
  a->reversalRef = QStringLiteral("cart-1-1-refund2-1");
  a->reversalKey = QStringLiteral("line-2");
  a->cartKey = QStringLiteral("k");
  // An earlier refund of 5 out of the 25 charged; the current reversal, line-2, is a second one on
  // the same attempt.
  a->earlierReversals.push_back({QStringLiteral("cart-1-1-refund-1"), QStringLiteral("line-1"), Decimal(5)});
  ledgerPut(ledger, a);
  ledgerPut(ledger, ledgerAttempt("cart-1-2", CardPaymentState::declined));
  // Upserted again, an attempt keeps its place; a new ref goes last.
  ledgerPut(ledger, a);
  ledgerPut(ledger, ledgerAttempt("cart-1-3", CardPaymentState::cancelled));
  const LedgerTestJson stored = LedgerTestJson::parse(prefs.getDataString(CardPaymentLedger::kPrefKey)->toStdString());
  ASSERT_EQ(stored.size(), 3u);
  QStringList keys;
  for (auto it = stored[0].begin(); it != stored[0].end(); ++it) keys << QString::fromStdString(it.key());
  // The order of the keys is pinned as well as their names. A field with no value is left out:
  // this attempt has no server order id, so no key for one appears.
  EXPECT_EQ(keys, (QStringList{"ref", "order_ref", "attempt", "amount", "currency", "provider", "terminal_id", "state",
                               "created_at", "updated_at", "store_id", "result", "client_order_id", "reversal",
                               "reversal_type", "reversal_ref", "reversal_key", "cart_key", "earlier_reversals"}));
  // The amount is written as a JSON number with a decimal point, not as a string.
  EXPECT_EQ(stored[0]["amount"].dump(), "25.0");
  EXPECT_EQ(stored[0]["created_at"], "2026-12-16T21:05:00.000Z");
  // An attempt never reversed still writes its state; were the key missing, the empty default
  // would fail here.
  EXPECT_EQ(stored[1].value("reversal", ""), "none");
  CardPaymentLedger again(prefs);
  EXPECT_EQ(ledgerRefs(again.all()), (QStringList{"cart-1-1", "cart-1-2", "cart-1-3"}));
  EXPECT_EQ(*again.all()[0], *a);
  // The earlier refund gave back 5, and the current one, with no amount of its own recorded,
  // counts for the remaining 20: 5 + 20 = 25.
  EXPECT_EQ(again.all()[0]->reversedAmount(), Decimal(25)) << "a done refund with no answer kept gave back the rest";

  // The order's card fields, with and without a result.
  EXPECT_EQ(a->tenderMeta().dump(),
            R"({"provider":"simulator","terminal_id":"SIM-000001","idempotency_key":"cart-1-1","last4":"4242",)"
            R"("captured_at":"2026-12-16T21:05:00.000Z"})");
  CardAttemptPtr bare = ledgerAttempt("x-1", CardPaymentState::approved);
  // With no result to take a capture time from, tenderMeta uses this time. It also leaves last4
  // out, yet still writes the terminal id as an empty string.
  bare->updatedAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
  EXPECT_EQ(bare->tenderMeta().dump(),
            R"({"provider":"simulator","terminal_id":"","idempotency_key":"x-1","captured_at":"2026-12-01T08:00:00.000Z"})");
}

TEST(CardPaymentLedger, EachStoreSeesItsOwnAndThoseOfNoStore)
{
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger(prefs);
  ledgerPut(ledger, ledgerAttempt("a", CardPaymentState::unknown, "c", QStringLiteral("s1")));
  ledgerPut(ledger, ledgerAttempt("b", CardPaymentState::unknown, "c", QStringLiteral("s2")));
  ledgerPut(ledger, ledgerAttempt("n", CardPaymentState::unknown, "c"));
  EXPECT_EQ(ledgerRefs(ledger.attempts()), (QStringList{"a", "b", "n"})) << "no one signed in";
  ledgerSignIn(prefs, "s2");
  EXPECT_EQ(ledgerRefs(ledger.unresolved()), (QStringList{"b", "n"}));
  // Store s2 is signed in and sees only two of these, but the count for the cart remains 3.
  EXPECT_EQ(ledger.attemptsFor(QStringLiteral("c")), 3) << "counted over every store";
}

TEST(CardPaymentLedger, HeldApprovalsOrphansAndTheApprovalOfAnOrder)
{
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger(prefs);
  CardAttemptPtr old = ledgerAttempt("cart-1-1", CardPaymentState::approved);
  CardAttemptPtr newer = ledgerAttempt("cart-1-2", CardPaymentState::approved);
  CardAttemptPtr bound = ledgerAttempt("cart-1-3", CardPaymentState::approved);
  CardAttemptPtr voided = ledgerAttempt("cart-1-4", CardPaymentState::approved);
  voided->reversal = CardReversalState::done;
  CardAttemptPtr declined = ledgerAttempt("cart-2-1", CardPaymentState::declined, "cart-2", QStringLiteral("other"));
  CardAttemptPtr elsewhere = ledgerAttempt("cart-2-2", CardPaymentState::approved, "cart-2", QStringLiteral("other"));
  // All six are put before anyone signs in. Of cart-1, the third is then bound and the fourth is
  // already given back, which leaves the first two free.
  for (const CardAttemptPtr& a : {old, newer, bound, voided, declined, elsewhere}) ledgerPut(ledger, a);
  vtest::resultOf([&] { return ledger.bind(bound, QStringLiteral("c-3"), QStringLiteral("o-3")); });
  vtest::resultOf([&] { return ledger.bind(declined, QStringLiteral("c-9"), QStringLiteral("o-9")); });
  // Bound with a client id only, as for a sale made offline; attachServerId fills in the other id
  // further down.
  vtest::resultOf([&] { return ledger.bind(elsewhere, QStringLiteral("c-8"), std::nullopt); });
  ledgerSignIn(prefs, "s1");
  EXPECT_EQ(ledger.heldApproval(QStringLiteral("cart-1")), newer) << "the newest that is neither bound nor voided";
  EXPECT_FALSE(ledger.heldApproval(QStringLiteral("cart-3")));
  // The argument names the cart now open. Seen from cart-9, both free approvals of cart-1 are
  // orphans, while the bound, the reversed and the other store's attempts are not.
  EXPECT_EQ(ledgerRefs(ledger.orphans(QStringLiteral("cart-9"))), (QStringList{"cart-1-1", "cart-1-2"}));
  // The open cart's own approvals are no orphans, since they can still pay for it.
  EXPECT_TRUE(ledger.orphans(QStringLiteral("cart-1")).empty());
  // Any store's approval, by either id, trimmed; a declined one is none.
  EXPECT_EQ(ledger.forOrder(QStringLiteral("  o-3 ")), bound);
  EXPECT_EQ(ledger.forOrder(QStringLiteral("c-8")), elsewhere);
  EXPECT_FALSE(ledger.forOrder(QStringLiteral("o-9")));
  // An id that is blank after trimming matches no attempt.
  EXPECT_FALSE(ledger.forOrder(QStringLiteral("   ")));

  // An empty server id keeps the one it had; an offline sale gets its id
  // once, never over one it has.
  vtest::resultOf([&] { return ledger.bind(bound, QStringLiteral("c-3"), QString()); });
  EXPECT_EQ(bound->serverOrderId, QStringLiteral("o-3"));
  vtest::resultOf([&] { return ledger.attachServerId(QStringLiteral("c-8"), QStringLiteral("s-8")); });
  vtest::resultOf([&] { return ledger.attachServerId(QStringLiteral("c-3"), QStringLiteral("s-3")); });
  EXPECT_EQ(elsewhere->serverOrderId, QStringLiteral("s-8"));
  EXPECT_EQ(bound->serverOrderId, QStringLiteral("o-3"));
  // A fresh ledger over the same prefs shows that the attached id was written, not just set in
  // memory.
  CardPaymentLedger again(prefs);
  EXPECT_EQ(again.forOrder(QStringLiteral("s-8"))->ref, QStringLiteral("cart-2-2"));
}

TEST(CardPaymentLedger, RetentionDropsOldSettledAttemptsAndTheOldestPastTheCapButNeverAnOpenOne)
{
  const QDateTime start(QDate(2026, 10, 1), QTime(9, 0), Qt::UTC);
  // The fake clock must be in place before the first put, so that these attempts date from the
  // start day.
  FakeClock clock(start);
  vtest::MemoryPrefs prefs;
  CardPaymentLedger ledger(prefs);
  ledgerPut(ledger, ledgerAttempt("old-approved", CardPaymentState::approved));
  ledgerPut(ledger, ledgerAttempt("old-unknown", CardPaymentState::unknown));
  // A failed reversal does not keep an old attempt: this one is dropped along with old-approved,
  // while old-pending stays.
  CardAttemptPtr failed = ledgerAttempt("old-failed", CardPaymentState::approved);
  failed->reversal = CardReversalState::failed;
  ledgerPut(ledger, failed);
  CardAttemptPtr pending = ledgerAttempt("old-pending", CardPaymentState::approved);
  pending->reversal = CardReversalState::pending;
  ledgerPut(ledger, pending);
  // One day past the 60 days kept. Nothing goes at this moment; the put of new-0 is what drops the
  // old attempts.
  clock.setNow(start.addDays(61));
  ledgerPut(ledger, ledgerAttempt("new-0", CardPaymentState::declined));
  EXPECT_EQ(ledgerRefs(ledger.all()), (QStringList{"old-unknown", "old-pending", "new-0"}));

  // 2,001 attempts after the 60 days: the oldest settled one goes, the two
  // open ones stay however old.
  LedgerTestJson doc = LedgerTestJson::parse(prefs.getDataString(CardPaymentLedger::kPrefKey)->toStdString());
  // Adds new-1 to new-1997 to the three already stored: 3 + 1997 = 2000, exactly the cap.
  for (int i = 1; i < 1998; ++i) {
    CardAttempt more = *ledgerAttempt("", CardPaymentState::approved);
    more.ref = QStringLiteral("new-%1").arg(i);
    // Both times are the current fake time, so none of these is dropped for its age and only the
    // cap can remove one.
    more.createdAt = more.updatedAt = Clock::now();
    doc.push_back(more.toJson());
  }
  ledgerStore(prefs, QString::fromStdString(doc.dump()));
  CardPaymentLedger full(prefs);
  ASSERT_EQ(full.all().size(), 2000u);
  // The 2,001st attempt, so exactly one must go. The two at the front are open and are passed
  // over, which makes new-0, in third place, the oldest settled one.
  ledgerPut(full, ledgerAttempt("new-last", CardPaymentState::approved));
  ASSERT_EQ(full.all().size(), 2000u);
  EXPECT_EQ(full.all()[0]->ref, QStringLiteral("old-unknown"));
  EXPECT_EQ(full.all()[1]->ref, QStringLiteral("old-pending"));
  EXPECT_EQ(full.all()[2]->ref, QStringLiteral("new-1")) << "new-0 went";
  EXPECT_EQ(full.all().back()->ref, QStringLiteral("new-last"));
  // The trimmed list is also what was stored: a new ledger reads 2000, not 2001.
  CardPaymentLedger again(prefs);
  EXPECT_EQ(again.all().size(), 2000u);
}

}  // namespace
}  // namespace vel
