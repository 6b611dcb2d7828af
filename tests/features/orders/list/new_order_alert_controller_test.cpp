// The new-order alert: what waits, when the alarm rings, and what a snooze,
// a hold and a resolved order do to it, on a fake clock.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "sound_rig.h"
#include "core/time/clock.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {
namespace {

// Drives the alert controller with orders built from JSON and checks what it shows, what it queues
// and whether the sound service rings. The first test is a table: each row's steps run on a fresh
// clock, sound rig and controller, then the same expectations apply to all rows. The other two
// follow one controller through a longer sequence, for slim against full copies and for the memory
// of resolved ids. Orders made here wait for review and differ only in id and creation time.
Orders altWaiting(const std::string& id, const std::string& createdAt = "2026-01-01T08:00:00Z")
{
  return Orders::fromJson(nlohmann::ordered_json{{"id", id}, {"status", "pos_review"}, {"created_at", createdAt}});
}

// The queue is checked apart from visible because a snooze or a hold hides the alert but keeps its
// orders: one snoozed order gives visible false with n1 still queued.
struct AltCase {
  const char* name;
  std::function<void(NewOrderAlertController&, FakeClock&)> steps;
  bool visible;
  bool ringing;
  QStringList queue;
};

TEST(NewOrderAlertController, SnoozeHoldReleaseAndResolve)
{
  const AltCase cases[] = {
      {"a waiting order rings", [](auto& a, auto&) { a.offer(altWaiting("n1")); }, true, true, {"n1"}},
      {"a copy replaces in place, a burst rings once",
       [](auto& a, auto&) {
         a.offer(altWaiting("n1"));
         a.offer(altWaiting("n2"));
         // The repeated n1 keeps its first place, so the queue reads n1, n2 and not n2, n1.
         a.offer(altWaiting("n1"));
       },
       true, true, {"n1", "n2"}},
      {"snoozed: quiet for two minutes",
       [](auto& a, auto& c) {
         a.offer(altWaiting("n1"));
         a.snooze();
         // One millisecond short of the end is still quiet; the next row advances by the full
         // length and rings, which pins the boundary.
         c.advance(NewOrderAlertController::kSnoozeMs - 1);
       },
       false, false, {"n1"}},
      {"the snooze ends",
       [](auto& a, auto& c) {
         a.offer(altWaiting("n1"));
         a.snooze();
         c.advance(NewOrderAlertController::kSnoozeMs);
       },
       true, true, {"n1"}},
      {"held: an arrival stays quiet",
       [](auto& a, auto&) {
         a.offer(altWaiting("n1"));
         a.hold();
         a.offer(altWaiting("n2"));
       },
       false, false, {"n1", "n2"}},
      {"released: rings again",
       [](auto& a, auto&) {
         a.offer(altWaiting("n1"));
         a.hold();
         a.release();
       },
       true, true, {"n1"}},
      {"resolved: gone for good, even from a later scan",
       [](auto& a, auto&) {
         a.offer(altWaiting("n1"));
         a.resolve(QStringLiteral("n1"));
         a.offer(altWaiting("n1"));
         // A resolved id is refused on both ways in, a single offer and a whole scan.
         a.syncPending({altWaiting("n1")}, true);
       },
       false, false, {}},
      {"an order that no longer waits resolves itself",
       [](auto& a, auto&) {
         a.offer(altWaiting("n1"));
         a.offer(Orders::fromJson(nlohmann::ordered_json{{"id", "n1"}, {"status", "placed"}}));
       },
       false, false, {}},
      {"a whole scan drops what it lacks; the oldest shows first",
       [](auto& a, auto&) {
         a.offer(altWaiting("gone"));
         // The flag true marks the scan as whole, so the order it lacks leaves the queue. The rest
         // sort by creation time: 07:00 comes before 08:30 although it was passed second.
         a.syncPending({altWaiting("late", "2026-01-01T08:30:00Z"), altWaiting("early", "2026-01-01T07:00:00Z")}, true);
       },
       true, true, {"early", "late"}},
      {"a release within a snooze stays quiet",
       [](auto& a, auto& c) {
         a.offer(altWaiting("n1"));
         a.snooze();
         a.hold();
         c.advance(1000);
         // Release lifts only the hold; after 1000 ms the snooze is still running and keeps the
         // alert quiet.
         a.release();
       },
       false, false, {"n1"}},
      {"an empty whole scan silences without resolving",
       [](auto& a, auto&) {
         a.offer(altWaiting("n1"));
         a.syncPending({}, true);
         // Dropping by scan does not record n1 as resolved, so this offer queues it and rings
         // again, unlike an offer after resolve.
         a.offer(altWaiting("n1"));
       },
       true, true, {"n1"}},
      {"a partial scan drops nothing",
       [](auto& a, auto&) {
         a.offer(altWaiting("kept", "2026-01-01T06:00:00Z"));
         // With false, absence from the scan proves nothing, so kept stays, and its 06:00 puts it
         // ahead of the default 08:00.
         a.syncPending({altWaiting("more")}, false);
       },
       true, true, {"kept", "more"}},
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made first, so the sounds and the controller are built and destroyed while the fake clock
    // exists.
    FakeClock clock;
    vtest::StartedSounds soundRig;
    PosSoundService& sounds = soundRig.sounds;
    NewOrderAlertController alerts(sounds);
    c.steps(alerts, clock);
    EXPECT_EQ(alerts.visible(), c.visible);
    EXPECT_EQ(sounds.newOrderAlarmRinging(), c.ringing);
    QStringList queued;
    for (const Orders& o : alerts.queue()) queued << o.id.value_or(QString());
    EXPECT_EQ(queued, c.queue);
    // A row that goes quiet and rings again may start the alarm twice; one start for each of the
    // three offers in the burst row would exceed the limit.
    EXPECT_LE(sounds.newOrderAlarmsStarted(), 2);
  }
}

// The scan's slim rows carry no items: one no newer than a queued full copy
// leaves that copy, a newer one takes its place, and a full copy completes a
// queued slim row (or resolves it when it no longer waits).
TEST(NewOrderAlertController, ASlimRowLeavesAQueuedFullCopyUnlessItIsNewer)
{
  vtest::StartedSounds soundRig;
  PosSoundService& sounds = soundRig.sounds;
  NewOrderAlertController alerts(sounds);
  // A slim row is marked by its list view and has no items; a full one carries a single item.
  const auto row = [](const char* id, const char* updatedAt, bool slim, const char* status = "pos_review") {
    nlohmann::ordered_json j{{"id", id}, {"status", status}, {"updated_at", updatedAt}};
    if (slim) j["view"] = "list";
    else j["items"] = nlohmann::ordered_json::array({nlohmann::ordered_json{{"id", "i"}, {"quantity", 1}}});
    return Orders::fromJson(j);
  };
  alerts.offer(row("f", "2026-01-01T08:00:00Z", false));
  alerts.syncPending({row("f", "2026-01-01T08:00:00Z", true)}, true);
  EXPECT_FALSE(alerts.current()->isSlim) << "same stamp";
  // A stamp that can't be read counts as not newer, so the full copy stays.
  alerts.offer(row("f", "garbage", true));
  EXPECT_FALSE(alerts.current()->isSlim) << "unreadable stamp";
  alerts.syncPending({row("f", "2026-01-01T08:05:00Z", true)}, true);
  EXPECT_TRUE(alerts.current()->isSlim) << "newer";
  // The stamps are equal here, yet the full copy goes in, because the queued one is slim.
  alerts.complete(row("f", "2026-01-01T08:05:00Z", false));
  EXPECT_FALSE(alerts.current()->isSlim);
  EXPECT_TRUE(alerts.current()->items.has_value());
  alerts.complete(row("gone", "2026-01-01T08:05:00Z", false));
  EXPECT_EQ(alerts.queueLength(), 1) << "a copy of an order not queued is not queued";
  // Makes the queued copy slim again, so that the completion below meets a slim row and its placed
  // status empties the queue.
  alerts.syncPending({row("f", "2026-01-01T08:09:00Z", true)}, true);
  alerts.complete(row("f", "2026-01-01T08:09:00Z", false, "placed"));
  EXPECT_EQ(alerts.queueLength(), 0);
}

TEST(NewOrderAlertController, RemembersThe300LatestResolvedIdsAndClearsAtSignOut)
{
  vtest::StartedSounds soundRig;
  PosSoundService& sounds = soundRig.sounds;
  NewOrderAlertController alerts(sounds);
  // The bound is inclusive, so one id more than the limit is resolved: r0 to r300 with a limit of
  // 300, which pushes out r0.
  for (int i = 0; i <= NewOrderAlertController::kMaxResolved; ++i) alerts.resolve(QStringLiteral("r%1").arg(i));
  EXPECT_EQ(alerts.resolvedIds().size(), NewOrderAlertController::kMaxResolved);
  alerts.offer(altWaiting("r0"));
  alerts.offer(altWaiting("r1"));
  ASSERT_EQ(alerts.queueLength(), 1) << "the 301st resolution forgot the first; the second is still known";
  EXPECT_EQ(alerts.currentId(), "r0");

  // Held first, so that the check on held below shows that clear lifts a hold too.
  alerts.hold();
  alerts.clear();
  EXPECT_EQ(alerts.queueLength(), 0);
  EXPECT_TRUE(alerts.resolvedIds().isEmpty());
  EXPECT_FALSE(alerts.held());
  EXPECT_FALSE(sounds.newOrderAlarmRinging());
  // r5 was among the resolved ids; that it shows now proves clear forgot them.
  alerts.offer(altWaiting("r5"));
  EXPECT_TRUE(alerts.visible());
}

}  // namespace
}  // namespace vel
