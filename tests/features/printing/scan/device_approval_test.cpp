// The devices waiting for approval: reading each waiting device, finding
// the list in the answer, the calls' headers, and the decisions with their
// second path and their words, against the fake back end.
#include "features/printing/scan/device_approval_service.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "devices_hub_routes.h"
#include "fake_backend.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// The record is either a device or nothing. An item that is no object, or whose id is missing or
// blank, gives nullopt, while a missing name or kind still gives a record.
TEST(PendingDeviceRecord, ReadsWhatTheBackEndSendsLeniently)
{
  struct Case {
    const char* what;
    Json item;
    std::optional<PendingDevice> want;
  };
  // The wanted values show the reading rules: the number 42 becomes the text "42", and "  Kitchen
  // 2 " loses its padding. The third field comes from "type", "kind" or "app", whichever first
  // holds a usable text, so a kind of "null" gives way to an app of "pos". The name moves on in
  // the same way, past an empty "name" and a null "label" to "device_name".
  const Case cases[] = {
      {"a number id, a type and a padded label", {{"id", 42}, {"type", "kds"}, {"label", "  Kitchen 2 "}},
       PendingDevice{"42", "Kitchen 2", QString("kds")}},
      {"a blank id", {{"id", "   "}, {"name", "Till"}}, std::nullopt},
      {"no id", {{"name", "Till"}}, std::nullopt},
      {"a list", Json::array({{{"id", "1"}}}), std::nullopt},
      {"a text", "d1", std::nullopt},
      {"the text null is skipped like a blank", {{"id", "d1"}, {"kind", "null"}, {"app", "pos"}},
       PendingDevice{"d1", "", QString("pos")}},
      {"only an id", {{"id", "d2"}}, PendingDevice{"d2", "", std::nullopt}},
      {"the name from the later keys", {{"id", "d3"}, {"name", ""}, {"label", nullptr}, {"device_name", "Front"}},
       PendingDevice{"d3", "Front", std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PendingDevice::tryParse(c.item), c.want);
  }
}

TEST(PendingDeviceRecord, FindsTheListAtMostThreeLevelsDown)
{
  // The middle entry has no id and is dropped, so each shape in which the list is found counts 2
  // and not 3.
  const Json one = Json::array({{{"id", "a"}}, {{"name", "no id"}}, {{"id", "b"}}});
  struct Case {
    const char* what;
    Json body;
    int count;
  };
  // The depth limit is what ends the search: one "data" or "data" plus a second key is followed,
  // while four nested "data" keys give 0 even though a proper list sits at the bottom. A list
  // under an unlisted key such as "items" also gives 0.
  const Case cases[] = {
      {"the body itself", one, 2},
      {"under data", {{"data", one}}, 2},
      {"under data then devices", {{"data", {{"devices", one}}}}, 2},
      {"under data then pending", {{"data", {{"pending", one}}}}, 2},
      {"an object without any of the keys", {{"data", {{"items", one}}}}, 0},
      {"four levels down", {{"data", {{"data", {{"data", {{"data", one}}}}}}}}, 0},
      {"a text", "none", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DeviceApprovalService::list(c.body).size(), c.count);
  }
}

// Runs the real service over a real HTTP helper against a fake back end. The default state is a
// signed-in user on branch 7 who may approve, and each test takes away or refuses what it is
// about.
class DeviceApprovals : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The routes and the client come first; the ASSERT leaves SetUp early if the back end did not
    // start.
    vtest::installDevicesHubRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("7"));
    mayApprove(true);
  }
  // The process environment outlives the fixture, so a base URL left in it would be seen by the
  // tests that run later.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Switches just the user's permission: the store capabilities are the same either way, so a
  // difference in behaviour comes from "device_manage" being there or not.
  void mayApprove(bool may)
  {
    const Json user{{"id", "u1"}, {"store_id", "s1"}, {"permission_names", {may ? "device_manage" : "sell"}}};
    // The cached user is written asynchronously; waiting for it here means the next call already
    // sees the new permission.
    vtest::futureResult(CachingData::replaceCachedUserData(prefs, LoginModel::fromJson(Json{{"user", user}})));
    caps.applyFrom(Json{{"capabilities", {{"devices", true}, {"device_admin", {{"pos_can_manage", true}}}}}});
  }
  QList<PendingDevice> pendingNow()
  {
    return vtest::resultOf([this] { return approvals.pending(); });
  }
  std::optional<QString> decideNow(PendingDevice d, bool approve, bool arabic = false)
  {
    // "101" is the approver, which comes back as "approver_id" in the decisions the back end
    // records.
    return vtest::resultOf([this, d, approve, arabic] {
      return approvals.decide(d, approve, QString("101"), arabic);
    });
  }

  // Members are built top to bottom and destroyed in reverse, so the service goes before the
  // capabilities, the helper and the preferences it was built on.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  StoreCapabilities caps{http, prefs};
  DeviceApprovalService approvals{http, prefs, caps};
};

TEST_F(DeviceApprovals, ListsTheWaitingDevicesWithItsOwnHeaders)
{
  // The second entry's id is a single blank, so one device of the two is listed.
  backend.seed()["pending_devices"] = Json::array({{{"id", "d1"}, {"name", "Till 2"}}, {{"id", " "}}});
  const QList<PendingDevice> got = pendingNow();
  // An ASSERT, because the next line would index an empty list.
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].name, "Till 2");
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/devices/pending"), "GET");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer demo-token-102");
  EXPECT_EQ(sent[0].header("Accept"), "application/json");
  EXPECT_EQ(sent[0].header("X-Branch-Id"), "7");
}

TEST_F(DeviceApprovals, AsksNothingWithoutTheRightAndAnswersEmptyOnARefusal)
{
  // With an empty branch id the header is left out altogether, not sent blank.
  prefs.putString(QStringLiteral("branchId"), QString());
  EXPECT_FALSE(approvals.opts().has("X-Branch-Id"));
  mayApprove(false);
  EXPECT_TRUE(pendingNow().isEmpty());
  // The list was empty because no request was made, which the empty answer alone could not tell
  // from a refusal.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/devices/pending")).isEmpty());
  mayApprove(true);
  backend.seed()["pending_devices"] = Json::array({{{"id", "d1"}}});
  backend.seed()["pending_devices_refusal"] = 500;
  EXPECT_TRUE(pendingNow().isEmpty());
  // One request in all: the call without the right sent none, and the one answered with 500 was
  // not repeated.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/devices/pending")).size(), 1);
}

// The hub's check gets its answer on a later turn of the event loop; by
// then the till may have been taken down, and this service with it.
TEST_F(DeviceApprovals, AnAnswerThatComesAfterTheServiceWentIsDropped)
{
  backend.seed()["pending_devices"] = Json::array({{{"id", "d1"}}});
  auto service = std::make_unique<DeviceApprovalService>(http, prefs, caps);
  // The call is started but not waited for, so the service can be destroyed while its request is
  // still open.
  auto listed = vtest::start([&service] { return service->pending(); });
  service.reset();
  ASSERT_TRUE(vtest::finish(listed));
  ASSERT_TRUE(listed->value);
  // The back end does hold d1, so an empty list means the late answer was dropped without touching
  // the destroyed object.
  EXPECT_TRUE(listed->value->isEmpty());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/devices/pending")).size(), 1);

  // The general path now refuses, which for a device of kind "pos" would normally lead to a second
  // request. That makes this the case where a resumed call would need the service again.
  backend.seed()["device_decision_first_path"] = "missing";
  service = std::make_unique<DeviceApprovalService>(http, prefs, caps);
  auto decided = vtest::start([&service] {
    return service->decide(PendingDevice{"d1", "", QString("pos")}, true, QString("101"), false);
  });
  service.reset();
  ASSERT_TRUE(vtest::finish(decided));
  ASSERT_TRUE(decided->value);
  // The caller still gets words to show, never a nullopt, which would mean success.
  EXPECT_EQ(*decided->value, QString("Could not finish. Try again."));
  // Refused on the general path, the gone service sends nothing more.
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/pos-devices/d1/allow")).isEmpty());
}

TEST_F(DeviceApprovals, ATillRefusedOnTheGeneralPathGoesToThePosDevicePath)
{
  // From here the general path does not know the device, so each decision depends on whether its
  // kind allows the second path.
  backend.seed()["device_decision_first_path"] = "missing";
  backend.seed()["pending_devices"] = Json::array({{{"id", "p1"}, {"kind", "pos"}}, {{"id", "n1"}}, {{"id", "k1"}}});
  EXPECT_EQ(decideNow(PendingDevice{"p1", "Till 2", QString("pos")}, true), std::nullopt);
  // A device without a kind is tried on the second path too, so only a kind that is known to be
  // something else is held back.
  EXPECT_EQ(decideNow(PendingDevice{"n1", "", std::nullopt}, false), std::nullopt);
  // A kiosk has no POS-device path: the 404 stands.
  EXPECT_EQ(decideNow(PendingDevice{"k1", "", QString("kiosk")}, true),
            QString("This device was already handled elsewhere."));
  const Json decisions = backend.seed()["device_decisions"];
  // The kiosk's decision is not recorded, which leaves two; the ASSERT also guards the indexing
  // below.
  ASSERT_EQ(decisions.size(), 2u) << decisions.dump();
  EXPECT_EQ(decisions[0]["path"], "/api/store/pos-devices/p1/allow");
  EXPECT_EQ(decisions[0]["approver_id"], "101");
  // The second path has its own verbs, "allow" and "deny", where the general path says "approve".
  EXPECT_EQ(decisions[1]["path"], "/api/store/pos-devices/n1/deny");
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/pos-devices/k1/allow")).isEmpty());
}

TEST_F(DeviceApprovals, AnIdIsSentAsOnePathSegment)
{
  backend.seed()["pending_devices"] = Json::array({{{"id", "a/b c"}}});
  EXPECT_EQ(decideNow(PendingDevice{"a/b c", "", QString("kds")}, true), std::nullopt);
  // The fake back end is asked by the decoded path, in which the id looks like two segments; the
  // encoded path below shows what was really sent.
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/devices/a/b c/approve"), "POST");
  ASSERT_EQ(sent.size(), 1);
  // The slash must be sent as %2F and the blank as %20, or "a/b c" would split into the segments
  // "a" and "b c" and name another route.
  EXPECT_EQ(sent[0].encodedPath, "/api/store/devices/a%2Fb%20c/approve");
  // Nothing that could leave its segment is sent at all.
  EXPECT_EQ(decideNow(PendingDevice{"..", "", QString("kds")}, true), QString("Could not finish. Try again."));
}

TEST_F(DeviceApprovals, EachRefusalHasItsWords)
{
  backend.seed()["pending_devices"] = Json::array({{{"id", "d1"}}});
  struct Case {
    Json refusal;
    const char* english;
  };
  // The status picks the words and a code in the body refines them: 403 alone blames the account,
  // 403 with "capability_locked" blames the company setting. The code is read from "code" in one
  // case and from "error" in another. A plain 500 falls through to the general words.
  const Case cases[] = {
      {{{"status", 410}}, "This device was already handled elsewhere."},
      {{{"status", 503}}, "Approving from the POS is still being prepared. Use the store dashboard."},
      {{{"status", 403}, {"body", {{"code", "capability_locked"}}}}, "This setting is locked by the company admin."},
      {{{"status", 403}}, "The signed-in account can't approve devices."},
      {{{"status", 422}, {"body", {{"error", "kds_disabled"}}}}, "The kitchen screen is off for this branch."},
      {{{"status", 500}}, "Could not finish. Try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal.dump());
    backend.seed()["device_decision_refusal"] = c.refusal;
    // A kiosk has no second path, so the words come from the refusal given here and not from a
    // second request.
    EXPECT_EQ(decideNow(PendingDevice{"d1", "", QString("kiosk")}, true), QString(c.english));
  }
  backend.seed().erase("device_decision_refusal");
  // With the server stopped there is no status at all, and the words must come from the failed
  // connection.
  backend.stop();
  EXPECT_EQ(decideNow(PendingDevice{"d1", "", QString("pos")}, true), QString("You need internet for this."));
  EXPECT_EQ(decideNow(PendingDevice{"d1", "", QString("pos")}, true, true), QString("محتاج نت عشان توافق على الجهاز."));
}

}  // namespace

}  // namespace vel
