// The store's scale label layout card against the fake back end: when it
// takes room, what it reads of the settings document, the owner's switch
// behind a warning and the refusals that keep the old layout.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>

#include "auth_routes.h"
#include "client_start.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "core/scale/scale_diagnosis.h"
#include "core/scale/scale_service.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_backend.h"
#include "features/settings/presentation/scale/scale_label_format_state.h"
#include "features/settings/presentation/scale/scale_settings_model.h"
#include "memory_prefs.h"
#include "scale_page_ports.h"
#include "scale_label_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using LabelTestJson = nlohmann::ordered_json;

// Runs the card against a back end in memory, with a real HTTP helper between them. A test changes
// the seed or queues an answer first, then creates the card, because the card starts reading as
// soon as it gets its ports.
class ScaleLabelCardTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    prefs.initInMemory();
    vtest::installAuthRoutes(backend);
    vtest::installScaleLabelRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The usual start is a till whose profile sells by unit, so a test that needs the card shown
    // while it loads has to sign in again.
    signedInAs("demo-token-101", "unit");
    window = std::make_unique<QQuickWindow>();
    // The window's content item is the parent and deletes this item, so the plain pointer must not
    // be deleted here.
    root = new QQuickItem(window->contentItem());
    host.setHostItem(root);
    host.setGlobal(true);
  }
  void TearDown() override
  {
    // The environment and the language belong to the whole process; left as they are, they would
    // carry over into the next test.
    qunsetenv("VELMORA_API_BASE_URL");
    I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  }
  // Sets two separate things: the token decides who the back end takes the user for, and sell_by
  // in the cached user is the profile the till knows before any answer. Calling it again replaces
  // both, but it must come before the card is created.
  void signedInAs(const char* token, const char* sellBy)
  {
    prefs.putString("token", QString::fromLatin1(token)).waitForFinished();
    LabelTestJson user{{"id", "u1"}, {"store", {{"catalog_profile", {{"sell_by", sellBy}}}}}};
    vtest::futureResult(CachingData::replaceCachedUserData(prefs, LoginModel::fromJson(LabelTestJson{{"user", user}})));
  }
  // A card, with its first read done.
  std::unique_ptr<ScaleLabelFormatState> card()
  {
    auto c = std::make_unique<ScaleLabelFormatState>();
    c->setPorts(&ports);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. The wait works because setPorts has already turned loading on.
    EXPECT_TRUE(vtest::waitUntil([&] { return !c->loading(); }));
    return c;
  }
  // Writes the chips as one list in their shown order, with a star after the selected key, so a
  // single comparison checks content, order and selection.
  static QStringList chipKeys(const ScaleLabelFormatState& c)
  {
    QStringList out;
    auto* m = c.chips();
    for (int i = 0; i < m->rowCount(); ++i) {
      const QModelIndex at = m->index(i, 0);
      // The role is looked up by its name, so the test does not rest on the role numbers.
      QString key = m->data(at, m->roleNames().key("key")).toString();
      if (m->data(at, m->roleNames().key("chipSelected")).toBool()) key += QStringLiteral("*");
      out << key;
    }
    return out;
  }
  QString storedKey() const
  {
    // The defaults cover a store that has saved nothing yet: without an entry under "1" the key
    // reads as "default".
    const LabelTestJson& all = backend.seed().value("scale_settings", LabelTestJson::object());
    const LabelTestJson entry = all.value("1", LabelTestJson::object());
    return QString::fromStdString(entry.value("label_barcode_preset", std::string("default")));
  }
  // Counts the saves only; the reads go to the same path with GET.
  int puts() const { return int(backend.requestsTo(QStringLiteral("/api/store/scale/settings"), "PUT").size()); }
  QStringList notices() const
  {
    QStringList out;
    for (const NoticeData& n : host.shown()) out << n.text;
    return out;
  }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  // Left null, so the scale service runs without a serial port backend.
  std::shared_ptr<SerialPortBackend> noSerial;
  // The members below refer to the ones above them, so their order of declaration matters: they
  // are built from top to bottom and destroyed in reverse.
  ScaleService scale{prefs, noSerial};
  ScaleDiagnosis diagnosis{scale};
  vtest::ScalePagePorts ports{scale, diagnosis, http, prefs};
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* root = nullptr;
  AppNoticeHostState host;
};

// Whether the card takes room, while it loads and after, by what the till's
// profile and the back end's answer say.
TEST_F(ScaleLabelCardTest, TakesRoomInAWeighedStoreOrOnceTheBackEndSaysItWeighs)
{
  // The profile alone is enough to show the card, and a false from the back end does not hide it
  // again. For a till that sells by unit, the card appears only once the answer says true.
  struct Case {
    const char* profile;
    // JSON rather than bool, so that the text "true" can be sent as well.
    LabelTestJson sellsByWeight;
    bool shownWhileLoading;
    bool shownAfter;
  };
  const Case cases[] = {
      {"weight", false, true, true},
      {"unit", true, false, true},
      {"unit", false, false, false},
      // Only a true is a yes.
      {"unit", "true", false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.profile) + " " + k.sellsByWeight.dump());
    signedInAs("demo-token-101", k.profile);
    vtest::FakeResponse held =
        vtest::FakeResponse::json(200, {{"data", {{"sells_by_weight", k.sellsByWeight}, {"can_edit", true}}}});
    // Holding the answer keeps the card in its loading state for as long as the checks need.
    held.held = true;
    backend.enqueue("GET", QStringLiteral("/api/store/scale/settings"), held);
    ScaleLabelFormatState c;
    c.setPorts(&ports);
    // The request has to arrive before the answer is released, or there would be nothing held to
    // let go.
    ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/scale/settings"), 1, 5000));
    EXPECT_TRUE(c.loading());
    EXPECT_EQ(c.shown(), k.shownWhileLoading);
    EXPECT_EQ(backend.releaseHeld(), 1);
    ASSERT_TRUE(vtest::waitUntil([&] { return !c.loading(); }));
    EXPECT_EQ(c.shown(), k.shownAfter);
    // Without this, the next round's wait for one request would be met at once by the request of
    // this round.
    backend.clearRequests();
  }
}

TEST_F(ScaleLabelCardTest, ReadsOnlyTheLayoutsItCanOfferInTheServersOrder)
{
  // Only entries with both a key and some label become chips: of these five, price_5 and
  // english_only. The others are skipped without spoiling the rest of the list.
  backend.seed()["scale_label_presets"] = LabelTestJson::array({
      {{"key", "price_5"}, {"label_ar", "سعر"}, {"label_en", "Price"}, {"example", "2112345012507"}},
      "not an object",
      {{"key", "nameless"}},
      {{"label_en", "No key"}},
      {{"key", "english_only"}, {"label_en", "English only"}},
  });
  backend.seed()["scale_settings"]["1"] = {{"label_barcode_preset", "price_5"}};
  auto c = card();
  // "default" does not come from the server's list; the card puts it first.
  EXPECT_EQ(chipKeys(*c), (QStringList{"default", "price_5*", "english_only"}));
  EXPECT_EQ(c->example(), "2112345012507");
  EXPECT_TRUE(c->canEdit());
  // The other language's label where the layout has none in this one.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  // Rows 1 and 2 are price_5 and english_only, after the default. The labels follow the new
  // language without another load.
  const auto* m = c->chips();
  EXPECT_EQ(m->data(m->index(2, 0), m->roleNames().key("chipLabel")).toString(), "English only");
  EXPECT_EQ(m->data(m->index(1, 0), m->roleNames().key("chipLabel")).toString(), QString::fromUtf8("سعر"));

  // A list that is not one offers nothing but the default; a key set
  // elsewhere shows as the custom chip, selected.
  backend.seed()["scale_label_presets"] = {{"key", "price_5"}};
  backend.seed()["scale_settings"]["1"] = {{"label_barcode_preset", "custom"}};
  c->load();
  ASSERT_TRUE(vtest::waitUntil([&] { return !c->loading(); }));
  EXPECT_EQ(chipKeys(*c), (QStringList{"default", "custom*"}));
  // The example belongs to a listed layout, so a custom key has none to show.
  EXPECT_EQ(c->example(), "");
}

TEST_F(ScaleLabelCardTest, TheOwnerSwitchesTheLayoutAfterTheWarningAndTheBackEndKeepsIt)
{
  backend.seed()["store"]["sells_by_weight"] = true;
  auto c = card();
  ASSERT_EQ(chipKeys(*c), (QStringList{"default*", "price_5", "weight_6", "price_6"}));

  // Cancelled: nothing is sent.
  ports.answer = false;
  // resultOf runs the whole choice to its end, so the counts below are final and need no further
  // wait.
  vtest::resultOf([&] { return c->chooseNow(QStringLiteral("price_5"), root); });
  EXPECT_EQ(ports.asked.size(), 1u);
  EXPECT_EQ(puts(), 0);

  ports.answer = true;
  vtest::resultOf([&] { return c->chooseNow(QStringLiteral("price_5"), root); });
  // The cancelled question still counts, so the one confirmed now is at index 1.
  ASSERT_EQ(ports.asked.size(), 2u);
  EXPECT_EQ(ports.asked[1].title, "Change the scale label format?");
  EXPECT_EQ(ports.asked[1].confirmLabel, "Change format");
  EXPECT_EQ(ports.asked[1].tone, VoTone::warning);
  // Checked on both sides: what the back end stored, and below it what the card shows as selected.
  EXPECT_EQ(storedKey(), "price_5");
  EXPECT_EQ(chipKeys(*c), (QStringList{"default", "price_5*", "weight_6", "price_6"}));
  EXPECT_EQ(notices(), QStringList{"Scale label format saved."});

  // The chip already chosen asks nothing and sends nothing.
  vtest::resultOf([&] { return c->chooseNow(QStringLiteral("price_5"), root); });
  EXPECT_EQ(ports.asked.size(), 2u);
  // Still the one save from the confirmed switch.
  EXPECT_EQ(puts(), 1);
}

// The profile is "weight", so the card is shown and only the right to edit is missing. The choice
// must stop before the question, not merely before the save.
TEST_F(ScaleLabelCardTest, SomeoneWhoMayNotEditCannotStartASwitch)
{
  // The cashier of the demo café.
  signedInAs("demo-token-102", "weight");
  auto c = card();
  EXPECT_TRUE(c->shown());
  EXPECT_FALSE(c->canEdit());
  vtest::resultOf([&] { return c->chooseNow(QStringLiteral("price_5"), root); });
  EXPECT_TRUE(ports.asked.empty());
  EXPECT_EQ(puts(), 0);
}

// A refused or lost save keeps the layout the card had, with the warning of
// what the back end said.
TEST_F(ScaleLabelCardTest, ARefusedSaveKeepsTheOldLayoutAndSaysWhy)
{
  // A reason is read from either "code" or "error_code". An answer without a known reason, or no
  // answer at all, gives the general text that asks to try again.
  struct Case {
    const char* name;
    vtest::FakeResponse answer;
    QString warning;
  };
  vtest::FakeResponse dropped = vtest::FakeResponse::json(200, {});
  // The connection closes with no reply, so the 200 given above never reaches the card.
  dropped.dropWithoutResponse = true;
  const Case cases[] = {
      {"code", vtest::FakeResponse::json(422, {{"code", "store_not_weighed"}}), "This store does not sell by weight."},
      {"error_code", vtest::FakeResponse::json(403, {{"error_code", "store_owner_required"}}),
       "Only the store owner can change the format."},
      {"500", vtest::FakeResponse::json(500, {{"message", "down"}}), "Could not save the format. Try again."},
      {"none", dropped, "Could not save the format. Try again."},
  };
  auto c = card();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Clears the warning of the row before, since the check below expects exactly one notice.
    host.dismiss();
    // A dropped answer twice: the network layer sends a PUT again once
    // when its connection closes unanswered.
    for (int i = 0; i < (k.answer.dropWithoutResponse ? 2 : 1); ++i)
      backend.enqueue("PUT", QStringLiteral("/api/store/scale/settings"), k.answer);
    vtest::resultOf([&] { return c->chooseNow(QStringLiteral("weight_6"), root); });
    // A failed save must release the saving state too, or the next row could not start its own
    // switch.
    EXPECT_FALSE(c->saving());
    // Each row starts from "default" again, so choosing weight_6 is a real change every time.
    EXPECT_EQ(c->currentKey(), "default");
    EXPECT_EQ(notices(), QStringList{k.warning});
  }
  EXPECT_EQ(storedKey(), "default");
}

TEST_F(ScaleLabelCardTest, AFailedLoadOffersARetryThatReadsAgain)
{
  // Queued before the card exists, because its first read starts on creation.
  backend.enqueue("GET", QStringLiteral("/api/store/scale/settings"), vtest::FakeResponse::json(500, {}));
  auto c = card();
  EXPECT_TRUE(c->loadFailed());
  // An answer without a settings document fails the same way.
  backend.enqueue("GET", QStringLiteral("/api/store/scale/settings"), vtest::FakeResponse::json(200, {{"data", "x"}}));
  vtest::resultOf([&] { return c->loadNow(); });
  EXPECT_TRUE(c->loadFailed());
  // Nothing is queued any more, so the usual route answers and the same card recovers without
  // being created again.
  vtest::resultOf([&] { return c->loadNow(); });
  EXPECT_FALSE(c->loadFailed());
  EXPECT_EQ(chipKeys(*c).first(), "default*");
}

}  // namespace
}  // namespace vel
