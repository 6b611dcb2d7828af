// The store's tax rules: lenient reading, the stored form, the date test,
// the VAT pick and the extra taxes, the refresh from the back end and the
// read-once of the stored list.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "client_start.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "money_fixture.h"
#include "store_routes.h"
#include "test_doubles.h"
#include "test_support.h"

namespace vel {
using vtest::dec;
using Json = nlohmann::ordered_json;

namespace {

class TaxRulesTest : public vtest::MoneyTest {
 protected:
  PosTaxRules& rules() { return taxRules(); }
  // The fallback of 99 matches no rate stored in these tests, so getting 99 back shows that no
  // rule was picked.
  Decimal vat(const std::optional<QString>& branch, const char* fallback = "99")
  {
    return rules().vatRate(branch, QString("1"), dec(fallback));
  }
  // Keeps the order extraTaxes returned, so a comparison checks the sorting as well as the rates;
  // an empty text means no extra tax.
  QString extras(const std::optional<QString>& branch)
  {
    QStringList out;
    for (const auto& t : rules().extraTaxes(branch, QString("1"))) out << t.type + u'=' + t.rate.toString();
    return out.join(u',');
  }
};

TEST_F(TaxRulesTest, ReadsRulesLeniently)
{
  struct Case {
    const char* name;
    Json in;
    std::optional<QString> type;  // none: no rule
    const char* rate;
  };
  const std::vector<Case> cases = {
      {"not an object", Json::array({1}), std::nullopt, ""},
      {"rate missing", Json{{"tax_type", "vat"}}, std::nullopt, ""},
      {"rate unreadable text", Json{{"rate", "abc"}}, std::nullopt, ""},
      {"rate a boolean", Json{{"rate", true}}, std::nullopt, ""},
      {"rate as text", Json{{"rate", " 2.5 "}}, QString("vat"), "2.5"},
      {"type missing is VAT", Json{{"rate", 15}}, QString("vat"), "15"},
      {"type blank is VAT", Json{{"rate", 15}, {"tax_type", "  "}}, QString("vat"), "15"},
      {"type trimmed", Json{{"rate", 1.25}, {"tax_type", " tourism "}}, QString("tourism"), "1.25"},
  };
  for (const auto& c : cases) {
    const auto r = PosTaxRule::fromJson(c.in);
    // Stops here on a mismatch, because the lines below read through r and c.type, which must both
    // be set.
    ASSERT_EQ(r.has_value(), c.type.has_value()) << c.name;
    if (!r) continue;
    EXPECT_EQ(r->taxType, *c.type) << c.name;
    EXPECT_EQ(r->rate, dec(c.rate)) << c.name;
  }

  // A blank name becomes no name, and a numeric branch_id becomes the text "12", so it can be
  // compared with the text ids used in lookups.
  const auto r = PosTaxRule::fromJson(Json{{"tax_type", "tourism"}, {"rate", 2.5}, {"name_ar", " رسوم "},
                                           {"name_en", ""}, {"branch_id", 12}, {"category_id", nullptr},
                                           {"effective_from", "2025-01-01"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->nameAr, QString("رسوم"));
  EXPECT_EQ(r->nameEn, std::nullopt);
  EXPECT_EQ(r->branchId, QString("12"));
  // Stored with exactly the nine keys in order, absent values as null.
  EXPECT_EQ(r->toJson().dump(),
            R"({"tax_type":"tourism","rate":2.5,"name_ar":"رسوم","name_en":null,"branch_id":"12",)"
            R"("category_id":null,"product_id":null,"effective_from":"2025-01-01","effective_to":null})");
  EXPECT_EQ(PosTaxRule::fromJson(r->toJson()), r);
}

TEST_F(TaxRulesTest, ActiveOnComparesDateTexts)
{
  PosTaxRule r;
  EXPECT_FALSE(r.activeOn("2025-07-15")) << "no start date: never active";
  r.effectiveFrom = QString("2025-07-01");
  r.effectiveTo = QString("2025-07-15");
  EXPECT_TRUE(r.activeOn("2025-07-01"));
  EXPECT_TRUE(r.activeOn("2025-07-15"));
  EXPECT_FALSE(r.activeOn("2025-07-16"));
  EXPECT_FALSE(r.activeOn("2025-06-30"));
  r.effectiveFrom = QString("2025-07-15T00:00:00");
  r.effectiveTo.reset();
  // Dates compare as plain text: "2025-07-15" is a prefix of the longer start and so sorts before
  // it, while "2025-07-16" is already greater at its last digit.
  EXPECT_FALSE(r.activeOn("2025-07-15")) << "a start with a time part counts from the next day";
  EXPECT_TRUE(r.activeOn("2025-07-16"));
}

TEST_F(TaxRulesTest, VatPickFollowsDatesBranchAndServerOrder)
{
  storeRules(Json::array({rule("vat", 15, nullptr, nullptr)}));
  EXPECT_EQ(vat(std::nullopt), 99) << "a VAT rule without a start leaves the fallback";

  storeRules(Json::array({rule("vat", 15, nullptr, "2025-01-01"), rule("vat", 14, nullptr, "2025-01-01")}));
  EXPECT_EQ(vat(std::nullopt), 15) << "equal starts: the first in server order";

  storeRules(Json::array({rule("vat", 15, nullptr, "2025-07-01", "2025-07-15"), rule("vat", 5, nullptr, "2020-01-01")}));
  EXPECT_EQ(vat(std::nullopt), 15);
  // Only the date moves here and the stored list stays, so the pick must depend on the day of the
  // call, not on the day of loading.
  setToday(QDate(2025, 7, 16));
  EXPECT_EQ(vat(std::nullopt), 5) << "ended yesterday";

  // A branch rule beats later store-wide rules; category and product rules
  // never apply.
  Json scoped = rule("vat", 0, "B1", "2025-07-01");
  scoped["category_id"] = "c1";
  // The scoped rule names B1 and has the latest start, so it would give 0 if its category were
  // ignored; the answer 5 shows it is left out. B9 has no rule of its own and takes the store-wide
  // 10.
  storeRules(Json::array({rule("vat", 5, "B1", "2020-01-01"), rule("vat", 10, nullptr, "2025-06-01"), scoped}));
  EXPECT_EQ(vat(QString("B1")), 5);
  EXPECT_EQ(vat(QString("B9")), 10);
  Json product = rule("vat", 0, nullptr, "2025-07-01");
  product["product_id"] = "p1";
  storeRules(Json::array({product}));
  EXPECT_EQ(vat(std::nullopt), 99);

  // Rules of another store are never used.
  storeRules(Json::array({rule("vat", 10, nullptr, "2020-01-01")}), "2");
  // The list was saved for store "2" while both helpers ask as store "1".
  EXPECT_EQ(vat(std::nullopt), 99);
  EXPECT_EQ(extras(std::nullopt), "");
  EXPECT_EQ(rules().vatRate(std::nullopt, std::nullopt, 7), 7) << "no store id";
}

TEST_F(TaxRulesTest, ExtraTaxesOnePerTypeOrderedByType)
{
  storeRules(Json::array({
      rule("tourism", 2, nullptr, "2024-01-01"),
      rule("tourism", 3, nullptr, "2024-01-01"),    // same start: the first wins
      rule("tourism", 1, nullptr, "2023-01-01"),    // earlier start: loses
      rule("tourism", 0, "B1", "2020-01-01"),       // exempts B1 only
      rule("alpha", "1.5", nullptr, "2024-01-01"),
      rule("Zeta", 4, nullptr, "2024-01-01"),       // upper case sorts first
      rule("fee", 2, "B2", "2024-01-01"),
      rule("fee", 1, nullptr, "2025-01-01"),        // later, but the branch rule wins for B2
      rule("later", 1, nullptr, "2025-08-01"),      // not yet active
  }));
  // Without a branch the B1 and B2 rules do not count, so fee is 1 and tourism 2.
  EXPECT_EQ(extras(std::nullopt), "Zeta=4,alpha=1.5,fee=1,tourism=2");
  // For B1 its own tourism rule wins despite the oldest start, and its rate of 0 removes the type
  // from the list instead of showing tourism=0.
  EXPECT_EQ(extras(QString("B1")), "Zeta=4,alpha=1.5,fee=1");
  EXPECT_EQ(extras(QString("B2")), "Zeta=4,alpha=1.5,fee=2,tourism=2");
}

TEST_F(TaxRulesTest, StoredListIsReadOnceAndUnreadableMeansNone)
{
  storeRules(Json::array({rule("vat", 10, nullptr, "2020-01-01")}));
  // Nothing is read until the first lookup, which is why loaded() must be checked before vat()
  // runs.
  EXPECT_FALSE(rules().loaded());
  EXPECT_EQ(vat(std::nullopt), 10);
  EXPECT_TRUE(rules().loaded());
  // Written behind its back: not read again by this object.
  prefs.putString(PosTaxRules::kPrefKey, QString("{\"store_id\":\"1\",\"rules\":[]}"));
  // A second read would find the empty list and give 99.
  EXPECT_EQ(vat(std::nullopt), 10);

  for (const char* text : {"not json", "[1,2]", "{\"store_id\":\"1\",\"rules\":{}}"}) {
    prefs.putString(PosTaxRules::kPrefKey, QString(text));
    // A new object is needed for each text, since one that has loaded keeps its list.
    freshTaxRules();
    EXPECT_EQ(vat(std::nullopt), 99) << text;
    EXPECT_EQ(extras(std::nullopt), "") << text;
  }
}

// The refresh, against the fake back end's seed.
class TaxRulesRefreshTest : public TaxRulesTest {
 protected:
  void SetUp() override
  {
    // The base fixture comes first, then the routes, so the back end can answer before the client
    // starts. A failed ASSERT here skips the test body, but TearDown still runs.
    TaxRulesTest::SetUp();
    vtest::installTaxRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http, {.waitForIdentity = true}));
  }
  void TearDown() override
  {
    // The variable belongs to the whole process and would reach later tests if it stayed set.
    qunsetenv("VELMORA_API_BASE_URL");
    TaxRulesTest::TearDown();
  }
  void refresh(std::optional<QString> storeId)
  {
    const auto done = vtest::start([this, storeId] { return rules().refresh(storeId, QStringLiteral("tok-1")); });
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(vtest::finish(done));
  }
  vtest::FakeBackend backend;
};

TEST_F(TaxRulesRefreshTest, ReplacesAndStoresTheSeedRules)
{
  refresh(QString("1"));
  const auto asked = backend.requestsTo("/api/store/tax-rules");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].header("Authorization"), QByteArray("Bearer tok-1"));

  EXPECT_TRUE(rules().loaded());
  EXPECT_EQ(rules().storeId(), QString("1"));
  ASSERT_TRUE(rules().rules());
  ASSERT_EQ(rules().rules()->size(), 2);
  EXPECT_EQ(vat(QString("11")), 15);
  EXPECT_EQ(extras(QString("11")), "");
  EXPECT_EQ(extras(QString("12")), "tourism=2.5");

  const Json stored = Json::parse(prefs.getDataString(PosTaxRules::kPrefKey).value_or("").toStdString());
  EXPECT_EQ(stored["store_id"], "1");
  ASSERT_EQ(stored["rules"].size(), 2u);
  EXPECT_EQ(stored["rules"][1].dump(),
            R"({"tax_type":"tourism","rate":2.5,"name_ar":"رسوم السياحة","name_en":"Tourism fee","branch_id":"12",)"
            R"("category_id":null,"product_id":null,"effective_from":"2024-01-01","effective_to":null})");
}

TEST_F(TaxRulesRefreshTest, FailuresKeepWhatWasHeld)
{
  // These two calls come before the first real refresh, because the check below wants a request
  // log that is still empty.
  refresh(std::nullopt);
  refresh(QString(""));
  EXPECT_TRUE(backend.requests().isEmpty()) << "no store id: nothing asked";

  refresh(QString("1"));
  const QString storedBefore = prefs.getDataString(PosTaxRules::kPrefKey).value_or("");
  // A server error, data that is an object, and a body that is a bare list are each refused whole:
  // the held rules and the stored text stay as they were.
  const std::vector<std::pair<int, Json>> replies = {
      {500, Json{{"message", "down"}}},
      {200, Json{{"data", Json::object()}}},
      {200, Json::array()},
  };
  for (const auto& [status, body] : replies) {
    backend.reply("GET", "/api/store/tax-rules", status, body);
    refresh(QString("1"));
    EXPECT_EQ(vat(QString("11")), 15) << body.dump();
    EXPECT_EQ(rules().rules()->size(), 2) << body.dump();
    EXPECT_EQ(prefs.getDataString(PosTaxRules::kPrefKey), storedBefore) << body.dump();
  }

  // A usable reply with a bad element keeps the others.
  backend.reply("GET", "/api/store/tax-rules", 200,
                Json{{"data", Json::array({Json{{"rate", "x"}}, rule("vat", 5, nullptr, "2020-01-01")})}});
  // The new list replaces the held one rather than joining it: two rules become one, and VAT goes
  // from 15 to 5.
  refresh(QString("1"));
  EXPECT_EQ(rules().rules()->size(), 1);
  EXPECT_EQ(vat(QString("11")), 5);

  backend.stop();
  // The back end is stopped, so the request fails at the connection and the last good list keeps
  // answering.
  refresh(QString("1"));
  EXPECT_EQ(vat(QString("11")), 5) << "no network";
}

}  // namespace

}  // namespace vel
