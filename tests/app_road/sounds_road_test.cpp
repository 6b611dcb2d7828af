// The till's sounds as a new cashier meets them, heard through a recording
// of the machine's audio: the sign-in keys' tones, a product's click into
// the cart, an online order found by the poll ringing at once and every 6 s
// until it is accepted; the quick sound button's tap silencing the next
// product and lasting over a restart (the heartbeat says "timed"); a long
// press with a manager's PIN muting for good; the dashboard's unmute in a
// heartbeat answer with its note under the button. On a machine without
// audio output the same road is silent and nothing fails.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QTest>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "pharmacy_routes.h"
#include "recording_sound_output.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using SoundsRoadJson = nlohmann::ordered_json;

SoundsRoadJson waitingOrder(const char* id, int number)
{
  return SoundsRoadJson{{"id", id},
                        {"order_number", number},
                        {"order_type", "qr_code"},
                        {"status", "pos_review"},
                        {"payment_status", "paid"},
                        {"method", "card"},
                        {"total_price", "12.50"},
                        {"created_at", "2026-01-01T08:55:00Z"},
                        {"updated_at", "2026-01-01T08:55:00Z"},
                        {"items", SoundsRoadJson::array({SoundsRoadJson{
                                      {"id", std::string(id) + "-1"},
                                      {"quantity", 2},
                                      {"price", "6.25"},
                                      {"product", {{"id", "1"}, {"name", "Tea"}, {"name_en", "Tea"}}}}})}};
}

class SoundsRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    // The manager's PIN check of the long press.
    vtest::installPharmacyRoutes(backend);
    deviceGateReady = true;
    TillRoad::SetUp();
  }
  TillPlatform platform() override
  {
    TillPlatform p = vtest::testPlatform();
    p.audio = audio;
    return p;
  }
  // The names heard of one use since `from`.
  QStringList heardSince(qsizetype from, std::optional<SoundUse> use = std::nullopt) const
  {
    QStringList out;
    for (qsizetype i = from; i < audio->heard.size(); ++i)
      if (!use || audio->heard[i].use == *use) out << audio->heard[i].name;
    return out;
  }
  qsizetype beats() const { return backend.requestsTo(QStringLiteral("/api/store/pos-devices/heartbeat"), "POST").size(); }
  // The next heartbeat the till sends after `from` beats, the clock moved on
  // until it comes.
  SoundsRoadJson nextBeat(FakeClock& clock, qsizetype from)
  {
    if (!stepClockUntil(clock, 60'000, [&] { return beats() > from; })) return {};
    return backend.requestsTo(QStringLiteral("/api/store/pos-devices/heartbeat"), "POST").last().json();
  }
  QString soundSubLabel()
  {
    QQuickItem* sub = find(QStringLiteral("pos-nav-sound-sub"));
    return sub ? sub->property("text").toString() : QString();
  }
  // The sound button held down until the manager's dialog asks, as a
  // finger holds it.
  bool holdSoundButton()
  {
    QQuickItem* button = waitFor(QStringLiteral("pos-nav-sound"));
    if (!button || !vtest::waitForAnimations(view.get())) return false;
    const QPoint at = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    const bool asked =
        vtest::waitUntil([&] { return find(QStringLiteral("approval.approver.101")) != nullptr; }, std::chrono::seconds(10));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    return asked;
  }
  // An online order waiting for approval found by the orders poll: its
  // banner over the sale screen.
  void orderArrives(FakeClock& clock, const char* id, int number)
  {
    backend.seed()["orders"].push_back(waitingOrder(id, number));
    const QString banner = QStringLiteral("new-order-banner-") + QLatin1String(id);
    ASSERT_TRUE(stepClockUntil(clock, 30'000, [&] { return find(banner) != nullptr; }));
  }
  void acceptTheOrder(const char* id)
  {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("newOrderAlert.accept"));
    ASSERT_TRUE(waitFor(QStringLiteral("accept.preset.30")));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("accept.preset.30"));
    click(QStringLiteral("accept.accept"));
    ASSERT_TRUE(vtest::waitUntil([&] {
      for (const auto& o : backend.seed()["orders"])
        if (o["id"] == id) return o["status"] == "placed";
      return false;
    }));
    ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("accept.accept")) == nullptr; }));
  }
  // The demo café's espresso into the cart, from the rail's menu (whose
  // key clicks too); what was heard before the tile's tap.
  qsizetype addProduct()
  {
    click(QStringLiteral("pos-nav-menu"));
    waitFor(QStringLiteral("product-tile-1"));
    vtest::waitForAnimations(view.get());
    const qsizetype before = audio->heard.size();
    tapTile("1");
    return before;
  }
  // Moves the clock on by `ms` in steps the back end can follow.
  void clockOn(FakeClock& clock, qint64 ms)
  {
    for (qint64 left = ms; left > 0; left -= 3000) {
      clock.advance(std::min<qint64>(left, 3000));
      vtest::drainEvents();
    }
  }

  std::shared_ptr<vtest::RecordingSoundOutput> audio = std::make_shared<vtest::RecordingSoundOutput>();
};

TEST_F(SoundsRoad, KeysOrdersAndTheQuickMuteSoundAsACashierHearsThem)
{
  // The PIN pad's keys: each digit its tone, at the tones' own volume.
  signInAsCashier();
  const QStringList keys = heardSince(0, SoundUse::keys);
  ASSERT_GE(keys.size(), 4) << keys.join(u' ').toStdString();
  EXPECT_EQ(keys.mid(keys.size() - 4), (QStringList{"pin-4", "pin-3", "pin-2", "pin-1"}));

  // A product into the cart clicks (the tile's key and the cart's add).
  qsizetype mark = addProduct();
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 1; }));
  EXPECT_EQ(heardSince(mark), (QStringList{"tap_click", "tap_click"}));

  // An online order rings at once and every 6 s until it is accepted.
  FakeClock clock(QDateTime::currentDateTimeUtc());
  mark = audio->heard.size();
  ASSERT_NO_FATAL_FAILURE(orderArrives(clock, "snd-1", 51));
  EXPECT_EQ(heardSince(mark), QStringList{"online_order_alert"});
  clockOn(clock, 6000);
  clockOn(clock, 6000);
  EXPECT_EQ(heardSince(mark), (QStringList{"online_order_alert", "online_order_alert", "online_order_alert"}));
  ASSERT_NO_FATAL_FAILURE(acceptTheOrder("snd-1"));
  const qsizetype accepted = audio->heard.size();
  clockOn(clock, 18'000);
  EXPECT_EQ(heardSince(accepted), QStringList()) << "quiet once accepted";

  // A tap on the sound button: the next product goes in unheard, and the
  // heartbeat tells the back office.
  click(QStringLiteral("pos-nav-sound"));
  ASSERT_TRUE(vtest::waitUntil([&] { return soundSubLabel() == u"10:00" || soundSubLabel() == u"9:59"; }));
  mark = addProduct();
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 1 && root->core().providers().orderDetailsCubit()->itemCount() >= 2; }));
  EXPECT_EQ(heardSince(mark), QStringList());
  EXPECT_EQ(nextBeat(clock, beats()).value("mute", ""), "timed");

  // The till started again is still muted: the PIN screen's keys are quiet,
  // and the first heartbeat still says so.
  const qsizetype before = beats();
  restartTill();
  ASSERT_TRUE(waitFor(QStringLiteral("page.PinCodeScreen")));
  mark = audio->heard.size();
  pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen"));
  EXPECT_EQ(heardSince(mark), QStringList());
  EXPECT_FALSE(soundSubLabel().isEmpty()) << "the countdown goes on";
  EXPECT_EQ(nextBeat(clock, before).value("mute", ""), "timed");

  // A tap turns the sound back on; a long press with the manager's PIN
  // mutes for good.
  click(QStringLiteral("pos-nav-sound"));
  ASSERT_TRUE(vtest::waitUntil([&] { return soundSubLabel().isEmpty(); }));
  ASSERT_TRUE(holdSoundButton());
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("approval.approver.101"));
  for (const char* key : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
  click(QStringLiteral("approval.approve"));
  ASSERT_TRUE(vtest::waitUntil([&] { return soundSubLabel() == translate(QStringLiteral("quickSound.always")); }));
  const SoundsRoadJson forGood = nextBeat(clock, beats());
  EXPECT_EQ(forGood.value("mute", ""), "forever") << forGood.dump();
  EXPECT_TRUE(forGood.contains("mute_until") && forGood["mute_until"].is_null());

  // The back office turns the sound on: the next heartbeat's answer
  // unmutes the till, and the button says so.
  backend.seed()["heartbeat_answer"]["unmute_requested_at"] = QDateTime::currentMSecsSinceEpoch();
  ASSERT_TRUE(stepClockUntil(clock, 60'000, [&] { return shown(QStringLiteral("pos-nav-sound-remote")); }));
  EXPECT_EQ(textOf("pos-nav-sound-remote"), translate(QStringLiteral("quickSound.soundOn")));
  EXPECT_TRUE(soundSubLabel().isEmpty());
  mark = addProduct();
  ASSERT_TRUE(vtest::waitUntil([&] { return audio->heard.size() >= mark + 2; }));
  EXPECT_EQ(heardSince(mark), (QStringList{"tap_click", "tap_click"}));
}

TEST_F(SoundsRoad, OnAMachineWithoutAudioOutputTheSameRoadIsSilent)
{
  audio->device = false;
  signInAsCashier();
  addProduct();
  ASSERT_TRUE(vtest::waitUntil([&] { return lines() == 1; }));
  FakeClock clock(QDateTime::currentDateTimeUtc());
  ASSERT_NO_FATAL_FAILURE(orderArrives(clock, "snd-2", 52));
  clockOn(clock, 12'000);
  ASSERT_NO_FATAL_FAILURE(acceptTheOrder("snd-2"));
  click(QStringLiteral("pos-nav-sound"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !soundSubLabel().isEmpty(); }));
  EXPECT_TRUE(audio->heard.isEmpty());
  EXPECT_EQ(audio->restarts, 0);
  EXPECT_EQ(audio->systemClicks, 0);
  EXPECT_FALSE(shown(QStringLiteral("appNotice.banner"))) << "no sound is a failure to tell";
}

}  // namespace
}  // namespace vel
