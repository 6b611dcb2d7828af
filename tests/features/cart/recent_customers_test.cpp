/*
 * Checks the stored list of recently used customers through its two calls, remember and load,
 * against preferences held in memory. remember gives a future, so each test waits for it to settle
 * before it reads the list back with load. The store is either passed in or left out, and then it
 * is the one signed in to the prefs. The last test also writes raw text under the key, to see how
 * load reads values that remember did not write.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cart_test_doubles.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/cart/data/recent_customers.h"

namespace {

QStringList recentIds(const std::vector<vel::Customer>& list) {
  QStringList ids;
  // A customer without an id shows as "?", so a lost id fails the comparison instead of shortening
  // the list.
  for (const auto& c : list) ids.append(c.id.value_or(QStringLiteral("?")));
  return ids;
}

// False covers both a future still unfinished when the wait ends and one that finished with false.
// Checking isFinished first also keeps result() from blocking the test.
bool recentSettled(QFuture<bool> f) {
  vtest::waitUntil([&] { return f.isFinished(); });
  return f.isFinished() && f.result();
}

class RecentCustomersTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
  }
};

}  // namespace

TEST_F(RecentCustomersTest, KeepsTheSixNewestAndMovesARepeatToTheFront) {
  // Seven customers are one more than the list keeps: once "7" goes in, "1" has dropped off the
  // end.
  for (int i = 1; i <= 7; ++i)
    ASSERT_TRUE(recentSettled(vel::RecentCustomers::remember(
        prefs, cart_test::customer(QString::number(i), QStringLiteral("C%1").arg(i)), QStringLiteral("s1"))));
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs, QStringLiteral("s1"))),
            QStringList({"7", "6", "5", "4", "3", "2"}));

  // Customer 4 stands fourth in 7, 6, 5, 4, 3, 2. Remembering it again moves that entry to the
  // front with the newer name and phone, and nobody drops off because the count stays at six.
  ASSERT_TRUE(recentSettled(
      vel::RecentCustomers::remember(prefs, cart_test::customer("4", "C4 again", "0500"), QStringLiteral("s1"))));
  const auto list = vel::RecentCustomers::load(prefs, QStringLiteral("s1"));
  EXPECT_EQ(recentIds(list), QStringList({"4", "7", "6", "5", "3", "2"}));
  EXPECT_EQ(list.front().name, QStringLiteral("C4 again"));
  EXPECT_EQ(list.front().phone, QStringLiteral("0500"));

  // Each entry holds the customer's eight keys, under its store.
  const auto doc = nlohmann::ordered_json::parse(
      prefs.getDataString(vel::RecentCustomers::kKey).value_or(QString()).toStdString());
  ASSERT_TRUE(doc.contains("s1"));
  std::vector<std::string> keys;
  // ordered_json keeps the keys in the order of the text, so the comparison pins the stored order
  // as well as the names.
  for (const auto& [k, v] : doc["s1"][0].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "name_ar", "name_en", "phone", "country_code", "email",
                                            "avatar"}));
}

TEST_F(RecentCustomersTest, ACustomerWithoutIdOrStoreIsNotRemembered) {
  // One valid customer goes in first, so the last check can show that the refused calls left the
  // list as it was.
  ASSERT_TRUE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("1", "A"), QStringLiteral("s1"))));
  EXPECT_FALSE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer(QString(), "No id"), "s1")));
  EXPECT_FALSE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("  ", "Blank id"), "s1")));
  EXPECT_FALSE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("2", "B"), "  ")));
  // Nobody signed in: no store to keep it under.
  EXPECT_FALSE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("3", "C"))));
  // Without a sign-in, a load that names no store is empty, although s1 has an entry in the same
  // prefs.
  EXPECT_TRUE(vel::RecentCustomers::load(prefs).empty());
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs, QStringLiteral("s1"))), QStringList({"1"}));
}

TEST_F(RecentCustomersTest, EachStoreHasItsOwnList) {
  cart_test::signInToStore(prefs, QStringLiteral("s1"));
  ASSERT_TRUE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("a", "In A"))));
  cart_test::signInToStore(prefs, QStringLiteral("s2"));
  // Signing in to s2 changes which list the calls without a store use. The entry made under s1
  // stays and can still be read by naming s1.
  EXPECT_TRUE(vel::RecentCustomers::load(prefs).empty());
  ASSERT_TRUE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("b", "In B"))));
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs)), QStringList({"b"}));
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs, QStringLiteral("s1"))), QStringList({"a"}));
}

TEST_F(RecentCustomersTest, APlainListIsTheSignedInStoresAndAnUnreadableValueIsEmpty) {
  // A bare array has no store keys and is read as the list of the store asked for. The number 9
  // becomes the id "9", and the element 5 is skipped because it is not an object.
  prefs.putString(vel::RecentCustomers::kKey, QStringLiteral(R"([{"id": 9, "name": "Old"}, 5])"));
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs, QStringLiteral("s1"))), QStringList({"9"}));
  ASSERT_TRUE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("1", "New"), QStringLiteral("s1"))));
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs, QStringLiteral("s1"))), QStringList({"1", "9"}));
  // After the write above, the old entry belongs to s1 alone: it stays there behind the new one,
  // and s2 reads empty.
  EXPECT_TRUE(vel::RecentCustomers::load(prefs, QStringLiteral("s2")).empty());

  // The values fail at different levels: text that does not parse, a number at the top, a store
  // whose value is a number or an object instead of an array, and an array without a single object
  // in it.
  for (const char* stored : {"", "not json", "42", R"({"s1": 5})", R"({"s1": {"id": "1"}})", "[1, 2]"}) {
    // The expectation in the loop is the same for each value, so the trace is what tells which
    // stored text failed.
    SCOPED_TRACE(stored);
    prefs.putString(vel::RecentCustomers::kKey, QString::fromUtf8(stored));
    EXPECT_TRUE(vel::RecentCustomers::load(prefs, QStringLiteral("s1")).empty());
  }
  // Remembering over an unreadable value starts a fresh list.
  prefs.putString(vel::RecentCustomers::kKey, QStringLiteral("{broken"));
  ASSERT_TRUE(recentSettled(vel::RecentCustomers::remember(prefs, cart_test::customer("2", "B"), QStringLiteral("s1"))));
  EXPECT_EQ(recentIds(vel::RecentCustomers::load(prefs, QStringLiteral("s1"))), QStringList({"2"}));
}
