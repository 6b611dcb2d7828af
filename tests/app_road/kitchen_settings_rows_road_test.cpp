// The settings page's two kitchen rows, tried as a new user would on a fresh
// till against the demo café's back end, with the fake kitchen screen on
// 127.0.0.1. The local link row turned on while another program holds its
// port says so with the port; with the port free it serves, shows its code
// split in two and a new one on request, and lists the kitchen screen that
// paired with it, muted once it has not been heard from for 30 s. The
// kitchen send row asks a manager before the store's mode changes: Cancel
// keeps Automatic, the manager's PIN makes it Chef hat on the back end, and
// a back end that asks again while the gate is open gets the dialog again.
// A store without kitchen screens shows only the auto-print switch. Both
// rows are kept in Arabic and English.
#include <QImage>
#include <QQuickItem>
#include <QtNetwork/QTcpServer>

#include "core/lan_link/lan_link_scope.h"
#include "core/time/clock.h"
#include "fake_kds.h"
#include "kitchen_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using RowsRoadJson = nlohmann::ordered_json;

// Fixed so that the kept screenshots show the same address every run, below
// the system's range of ports for outgoing connections.
constexpr quint16 kRowsRoadPort = 27893;

// The codes' digits, the same every run for the screenshots.
class RowsRoadDigits final : public LanRandom {
 public:
  quint32 below(quint32 bound) override { return kDigits[next_++ % 7] % bound; }

 private:
  static constexpr quint32 kDigits[7] = {4, 1, 9, 2, 7, 3, 8};
  int next_ = 0;
};

class KitchenSettingsRowsRoad : public vtest::TillRoad {
 protected:
  TillPlatform platform() override
  {
    EXPECT_TRUE(kds.listen());
    TillPlatform p = TillRoad::platform();
    p.lanLink.httpPort = 0;
    p.lanLink.beaconPort = kds.beaconPort();
    p.lanLink.random = std::make_shared<RowsRoadDigits>();
    return p;
  }
  void SetUp() override
  {
    backend.seed()["kitchen_send_mode"] = "auto";
    vtest::installKitchenRoutes(backend);
    TillRoad::SetUp();
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    openPane("settings");
    ASSERT_TRUE(onPage("page.SettingsScreen"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("settings-group-device");
    ASSERT_TRUE(waitFor("settings-row-kitchenSend"));
  }
  // The row's area of the page, in both languages, beside its reference.
  void rowShots(const char* row, const char* name)
  {
    // Each language picked on its panel, as a manager picks it, and back to
    // the row's group.
    for (const char* lang : {"ar", "en"}) {
      ASSERT_NO_FATAL_FAILURE(pickLanguageInSettings(QString::fromLatin1(lang)));
      click("settings-group-device");
      ASSERT_TRUE(waitFor(QString::fromLatin1(row)));
      ASSERT_NO_FATAL_FAILURE(scrollTo(row));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      QQuickItem* item = waitFor(QString::fromLatin1(row));
      ASSERT_TRUE(item);
      QImage shot;
      ASSERT_NO_FATAL_FAILURE(settledShotOf(item, shot));
      const QString file = QStringLiteral("settings_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(shot, file))
          << file.toStdString();
      const QStringList wrong = vtest::misfits(view.get());
      EXPECT_TRUE(wrong.isEmpty()) << lang << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    }
  }
  bool switchOn(const char* name)
  {
    QQuickItem* s = find(QString::fromLatin1(name));
    return s && s->property("checked").toBool();
  }
  QColor screenMark()
  {
    QQuickItem* mark = find(QStringLiteral("settings-lan-link-screen-mark-0"));
    return mark ? mark->property("color").value<QColor>() : QColor();
  }
  int modePuts() { return int(backend.requestsTo(kSettingsPath, "PUT").size()); }

  vtest::FakeKds kds;
  const QString kSettingsPath = QStringLiteral("/api/store/kitchen-send/settings");
};

// The local link on a port of its own, which another program holds first:
// the one road here whose till serves on a fixed port.
class LocalLinkRowRoad : public KitchenSettingsRowsRoad {
 protected:
  TillPlatform platform() override
  {
    EXPECT_TRUE(holder.listen(QHostAddress(QStringLiteral("127.0.0.1")), kRowsRoadPort)) << "port taken before the road";
    TillPlatform p = KitchenSettingsRowsRoad::platform();
    p.lanLink.httpPort = kRowsRoadPort;
    return p;
  }
  QTcpServer holder;
};

TEST_F(LocalLinkRowRoad, TheLocalLinkSaysItsPortIsTakenThenPairsAScreenWithItsCode)
{
  ASSERT_NO_FATAL_FAILURE(scrollTo("settings-lan-link"));
  EXPECT_FALSE(switchOn("settings-lan-link"));
  EXPECT_FALSE(shown("settings-lan-link-panel"));
  EXPECT_EQ(shownText("settings-value-lanLink"),
            u"If the internet drops, the kitchen screen takes orders from this POS over the same Wi-Fi.");

  // Another program holds the port.
  click("settings-lan-link");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-lan-link-problem"); }, std::chrono::seconds(10)));
  EXPECT_TRUE(switchOn("settings-lan-link"));
  EXPECT_EQ(shownText("settings-lan-link-problem"),
            u"Port busy (27893) — close the app using it, or turn this off and on.");

  // The port freed, off and on: the link serves on 127.0.0.1.
  holder.close();
  click("settings-lan-link");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("settings-lan-link-panel"); }));
  click("settings-lan-link");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-lan-link-panel") && !shown("settings-lan-link-problem"); },
                               std::chrono::seconds(10)));
  const QString first = shownText("settings-lan-link-code");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3} \\d{3}$")).match(first).hasMatch()) << first.toStdString();
  EXPECT_EQ(shownText("settings-lan-link-hint"), u"Type this code once on the kitchen screen.");
  EXPECT_EQ(shownText("settings-lan-link-address"), QString::fromUtf16(u"\u2066127.0.0.1:27893\u2069"));
  EXPECT_TRUE(shown("settings-lan-link-no-screens"));

  click("settings-lan-link-new-code");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("settings-lan-link-code") != first; }));
  EXPECT_EQ(shownText("settings-lan-link-hint"), u"Linked kitchen screens need the new code.");

  // The kitchen screen hears the till and is typed the code it shows.
  ASSERT_TRUE(vtest::waitUntil([&] { return kds.heardTill(); }, std::chrono::seconds(10)));
  kds.typeCode(shownText("settings-lan-link-code"));
  const int ping = kds.ping();
  ASSERT_TRUE(vtest::waitUntil([&] { return kds.answer(ping).has_value(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("settings-lan-link-screen-0"); }));
  EXPECT_FALSE(shown("settings-lan-link-no-screens"));
  const QColor heard = screenMark();

  // Half a minute without a word: the line's mark is muted by the row's own
  // redraw, with no news from the hub.
  FakeClock clock(QDateTime::currentDateTimeUtc());
  clock.advance(31'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return screenMark() != heard; }));
  QQuickItem* line = find("settings-lan-link-screen-0");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->property("title").toString(), u"Kitchen screen 1");
  EXPECT_EQ(line->property("age").toString(), u"Last seen 31s ago");
  ASSERT_NO_FATAL_FAILURE(rowShots("settings-lan-link-panel", "lan_link_paired"));
}

TEST_F(KitchenSettingsRowsRoad, ChefHatWaitsForAManagerAndCancelKeepsAutomatic)
{
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.requestsTo(kSettingsPath, "GET").size() >= 1; }));
  ASSERT_TRUE(waitFor("settings-kitchen-send-auto"));
  EXPECT_TRUE(switchOn("settings-kitchen-send-auto"));
  EXPECT_EQ(shownText("settings-kitchen-send-mode"), u"Orders go as soon as they are placed");
  ASSERT_NO_FATAL_FAILURE(rowShots("settings-row-kitchenSend", "kitchen_send_auto"));

  // The dialog comes before any request; Cancel puts the selector back.
  click("settings-kitchen-send-chef");
  ASSERT_TRUE(waitFor("approval.dialog"));
  EXPECT_EQ(modePuts(), 0);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return switchOn("settings-kitchen-send-auto"); }));
  EXPECT_FALSE(switchOn("settings-kitchen-send-chef"));
  EXPECT_EQ(modePuts(), 0);
  EXPECT_FALSE(shown("settings-kitchen-send-error"));

  // With the manager's PIN the back end keeps "manual".
  click("settings-kitchen-send-chef");
  ASSERT_NO_FATAL_FAILURE(managerApproves(QStringLiteral("2468")));
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["kitchen_send_mode"] == "manual"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return switchOn("settings-kitchen-send-chef") && shown("settings-kitchen-send"); }));
  EXPECT_EQ(shownText("settings-kitchen-send-mode"), QString::fromUtf8("Orders go when you tap 👨‍🍳"));
  const RowsRoadJson sent = backend.requestsTo(kSettingsPath, "PUT").back().json();
  EXPECT_EQ(sent.value("approver_id", ""), "101");
  EXPECT_EQ(sent.value("kitchen_send_mode", ""), "manual");

  // The gate is open now, but this back end wants a manager for every
  // change: the dialog is asked again, and its Cancel keeps the mode in force.
  backend.seed()["kitchen_send_needs_approval"] = true;
  click("settings-kitchen-send-auto");
  ASSERT_TRUE(waitFor("approval.dialog"));
  EXPECT_EQ(modePuts(), 2) << "sent once without a PIN while the gate was open";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary", find("approval.dialog"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return switchOn("settings-kitchen-send-chef"); })) << "the mode in force is kept";
  EXPECT_EQ(backend.seed()["kitchen_send_mode"], "manual");

  // A refusal, or no answer, while the gate is open: its words under the
  // selector, which goes back to the mode in force. A dropped connection is
  // sent again once by the network layer, so no answer is two drops.
  backend.seed()["kitchen_send_needs_approval"] = false;
  const RowsRoadJson lost{{"lose", true}};
  const struct {
    RowsRoadJson refusals;
    const char16_t* said;
  } refusals[] = {
      {RowsRoadJson::array({{{"status", 422}, {"body", {{"code", "capability_locked"}}}}}),
       u"This setting is locked by the company admin."},
      {RowsRoadJson::array({{{"status", 503}, {"body", {{"message", "Service Unavailable"}}}}}),
       u"This feature is still being set up. Try again shortly."},
      {RowsRoadJson::array({lost, lost}), u"You need internet to change this setting."},
  };
  for (const auto& r : refusals) {
    backend.seed()["kitchen_send_refusals"] = r.refusals;
    const int sent = modePuts() + int(r.refusals.size());
    click("settings-kitchen-send-auto");
    ASSERT_TRUE(vtest::waitUntil([&] { return modePuts() == sent && shown("settings-kitchen-send-error"); },
                                 std::chrono::seconds(20)))
        << r.refusals.dump();
    EXPECT_EQ(shownText("settings-kitchen-send-error"), QString::fromUtf16(r.said)) << r.refusals.dump();
    ASSERT_TRUE(vtest::waitUntil([&] { return switchOn("settings-kitchen-send-chef"); })) << r.refusals.dump();
    EXPECT_EQ(backend.seed()["kitchen_send_mode"], "manual");
  }
}

TEST_F(KitchenSettingsRowsRoad, AStoreWithoutKitchenScreensShowsOnlyTheAutoPrintSwitch)
{
  // The store's kitchen screens are switched off on the back end; the row
  // reads the kitchen settings again each time it shows.
  ASSERT_TRUE(waitFor("settings-kitchen-send"));
  RowsRoadJson& store = backend.seed()["store"];
  if (!store.is_object()) store = RowsRoadJson::object();
  store["capabilities"]["kds"] = {{"enabled", false}};
  click("settings-group-account");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("settings-row-kitchenSend"); }));
  click("settings-group-device");
  ASSERT_TRUE(waitFor("settings-kitchen-auto-print-no-kds"));
  EXPECT_FALSE(shown("settings-kitchen-send"));
  EXPECT_TRUE(switchOn("settings-kitchen-auto-print-no-kds"));
  click("settings-kitchen-auto-print-no-kds");
  ASSERT_TRUE(vtest::waitUntil([&] { return !switchOn("settings-kitchen-auto-print-no-kds"); }));
}

}  // namespace
}  // namespace vel
