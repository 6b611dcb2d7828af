// A slip typed from a stand-alone machine: what each field keeps of what is
// typed, the slip kept for a card order (and only a card order), found by
// either of its ids, given its server id later, the newest 500 kept, its
// receipt rows, and a damaged store read as empty.
#include "features/card_terminal/manual_card_entry.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using ManualTestJson = nlohmann::ordered_json;

TEST(ManualCardEntry, EachFieldKeepsWhatItsFormatterMakesOfTheTyping)
{
  // The texts are UTF-8 because two rows hold Arabic and Persian digits, which are kept as plain 0
  // to 9. What is too long loses its end: 12345 keeps 1234, and the rrn keeps its first twelve
  // characters once the plus sign is gone.
  const struct {
    const char* field;
    const char* typed;
    const char* kept;
  } cases[] = {
      {"last4", "٤٢٤٢", "4242"},
      {"last4", "۱۲۳۴", "1234"},
      {"last4", "12a3", "123"},
      {"last4", "12345", "1234"},
      {"rrn", "ab-12 34/x", "AB1234X"},
      {"rrn", "+612345678901234", "612345678901"},
      {"terminalId", "sim-000001", "SIM000001"},
      {"authCode", " a1b2c3 ", "A1B2C3"},
      {"other", "1234", ""},
  };
  // A fresh entry for each row means the four fields joined hold only what this typing left. A
  // text that landed in two fields would show up twice, and the unknown field must leave all four
  // empty.
  for (const auto& c : cases) {
    ManualCardEntry entry;
    entry.setField(QString::fromLatin1(c.field), QString::fromUtf8(c.typed));
    const ManualCardSlip& s = entry.slip();
    const QString kept = s.last4 + s.rrn + s.terminalId + s.authCode;
    EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.field << " " << c.typed;
  }
  // With 0 as the first value nothing is cut: all three digits stay and only the space and the
  // hyphen go.
  EXPECT_EQ((ManualCardFormatter{0, true}.formatEditUpdate(QStringLiteral("1 2-3"))), QStringLiteral("123"));
}

TEST(ManualCardEntry, ACardOrderKeepsItsSlipUnderOneKeyAndAnyOtherKeepsNothing)
{
  // The test and the entry share one store, so what the entry saves when an order is placed can be
  // looked up here directly.
  vtest::MemoryPrefs prefs;
  auto store = std::make_shared<ManualCardStore>(prefs);
  ManualCardEntry entry(store);
  entry.setField(QStringLiteral("last4"), QStringLiteral("4242"));
  entry.setField(QStringLiteral("rrn"), QStringLiteral("998877"));
  const auto first = entry.payload(QStringLiteral("2026-12-16T10:00:00.000Z"));
  ASSERT_TRUE(first);
  // The argument differs between the two calls and the key does not: it belongs to the entry, not
  // to the call.
  EXPECT_EQ(entry.payload(QStringLiteral("x"))->value("idempotency_key", ""), first->value("idempotency_key", ""))
      << "a retried confirmation sends the same key";
  // A cash order stores nothing but still empties the entry, so the typed slip can't end up on the
  // next order.
  vtest::resultOf([&] {
    return entry.onOrderPlaced(QStringLiteral("c-1"), QStringLiteral("cash"), QStringLiteral("o-1"));
  });
  EXPECT_TRUE(entry.isEmpty());
  EXPECT_FALSE(store->forOrder(QStringLiteral("o-1")));

  entry.setField(QStringLiteral("last4"), QStringLiteral("1111"));
  const QString key = QString::fromStdString(entry.payload(QStringLiteral("x"))->value("idempotency_key", ""));
  EXPECT_NE(key, QString::fromStdString(first->value("idempotency_key", ""))) << "a new entry, a new key";
  // Credit counts as a card order. The order has no server id yet, and its own id is stored
  // without the spaces around it, which is why c-2 finds it below.
  vtest::resultOf([&] { return entry.onOrderPlaced(QStringLiteral(" c-2 "), QStringLiteral("credit"), std::nullopt); });
  vtest::resultOf([&] { return store->attachServerId(QStringLiteral("c-2"), QStringLiteral("o-2")); });
  // The second server id is ignored, because the slip already has o-2.
  vtest::resultOf([&] { return store->attachServerId(QStringLiteral("c-2"), QStringLiteral("o-other")); });
  // A second store on the same preferences shows what was really written, not what the first one
  // holds in memory.
  ManualCardStore again(prefs);
  ASSERT_TRUE(again.forOrder(QStringLiteral("o-2")));
  // The order's own id still finds the slip after the server id was added, and the key is the one
  // the payload carried.
  EXPECT_EQ(again.forOrder(QStringLiteral("c-2"))->value("idempotency_key", ""), key.toStdString());
  EXPECT_EQ(again.entries()[0].dump().find("o-other"), std::string::npos) << "a server id it has stays";
  EXPECT_FALSE(again.forOrder(QStringLiteral(" ")));
  // Nothing is kept for an order without ids.
  vtest::resultOf([&] { return again.save(ManualTestJson{{"last4", "1"}}, QStringLiteral(" "), std::nullopt); });
  EXPECT_EQ(again.entries().size(), 1u);
}

TEST(ManualCardStore, TheNewest500AreKeptTheNewestFoundFirstAndADamagedStoreIsEmpty)
{
  vtest::MemoryPrefs prefs;
  // Fills the store to its limit with c-0 to c-499, where c-0 holds 1000 as its last four digits.
  ManualTestJson many = ManualTestJson::array();
  for (int i = 0; i < 500; ++i)
    many.push_back({{"client_order_id", "c-" + std::to_string(i)}, {"meta", {{"last4", std::to_string(1000 + i)}}}});
  // The write has to be finished before the store below is built, or the store could read nothing.
  prefs.putString(ManualCardStore::kPrefKey, QString::fromStdString(many.dump())).waitForFinished();
  ManualCardStore store(prefs);
  const ManualTestJson later = {{"last4", "9999"}};
  // Another slip for c-0, the oldest order. The list stays at 500 and now starts at c-1, and
  // looking up c-0 gives the new 9999, not the old 1000.
  vtest::resultOf([&] { return store.save(later, QStringLiteral("c-0"), QStringLiteral("o-0")); });
  ASSERT_EQ(store.entries().size(), 500u);
  EXPECT_EQ(store.entries()[0].value("client_order_id", ""), "c-1") << "the oldest went";
  EXPECT_EQ(store.forOrder(QStringLiteral("c-0"))->value("last4", ""), "9999");
  ManualCardStore again(prefs);
  EXPECT_EQ(again.entries().size(), 500u);

  // Broken JSON, an object where a list belongs, and a list of unusable members. The last one does
  // hold an entry with the id looked up, but its meta is a text, so it must not be returned as a
  // slip.
  for (const char* damaged : {"{[", R"({"a": 1})", R"([1, "x", {"client_order_id": "c", "meta": "text"}])"}) {
    vtest::MemoryPrefs other;
    other.putString(ManualCardStore::kPrefKey, QString::fromLatin1(damaged)).waitForFinished();
    ManualCardStore read(other);
    EXPECT_FALSE(read.forOrder(QStringLiteral("c"))) << damaged;
  }
}

TEST(ManualCardStore, TheReceiptRowsOfASlip)
{
  const ManualTestJson meta = {{"provider", "manual"}, {"last4", "4242"}, {"rrn", "998877"},
                               {"auth_code", " A1 "}, {"terminal_id", "T9"}};
  // Flattens each row to label=value, so that one comparison checks the texts, their number and
  // their order.
  const auto rows = [](const std::vector<ReceiptCardLine>& lines) {
    QStringList out;
    for (const ReceiptCardLine& l : lines) out << l.label + u'=' + l.value;
    return out;
  };
  // The last four digits and the reference share the first row, the auth code loses its spaces,
  // and the provider gets no row.
  EXPECT_EQ(rows(ManualCardStore::receiptLines(meta, false)),
            (QStringList{"Card=**** 4242 · Ref 998877", "Auth code=A1", "Terminal=T9"}));
  // The flag chooses the language, whatever the app's current one is. It changes the labels and
  // also the word inside the first value.
  EXPECT_EQ(rows(ManualCardStore::receiptLines(meta, true)),
            (QStringList{"كارت=**** 4242 · مرجع 998877", "رقم الموافقة=A1", "الماكينة=T9"}));
  // A slip that is not an object gives no rows rather than an error.
  EXPECT_TRUE(ManualCardStore::receiptLines(ManualTestJson::array(), false).empty());
}

}  // namespace
}  // namespace vel
