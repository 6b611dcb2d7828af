// The navigation's badges decided from their sources: the orders badge, the
// devices dot and the store name label.
#include <gtest/gtest.h>

#include "features/home/domain/nav_badges.h"

namespace vel {
namespace {

using BadgeKind = PeripheralKind;
using BadgeHealth = PeripheralHealth;
using BadgePresence = KitchenPresenceState;

// Unseen orders decide both the number and the pulse; the pending count is used only when nothing
// is unseen.
TEST(OrdersBadge, UnseenOrdersPulseAndHideThePendingCount)
{
  struct Case {
    int unseen;
    int pending;
    // The second flag is true in just the rows with unseen orders, and the empty value stands for
    // no badge.
    OrdersBadge want;
  };
  // 99 is the last number written out; 100 unseen and 150 pending both become "99+".
  const Case cases[] = {
      {3, 5, {true, true, "3"}},          // the pending count waits for the unseen to clear
      {0, 150, {true, false, "99+"}},     // a plain badge, capped
      {0, 99, {true, false, "99"}},
      {100, 0, {true, true, "99+"}},
      {0, 0, {}},                          // nothing at all
  };
  for (const auto& c : cases)
    EXPECT_EQ(ordersBadge(c.unseen, c.pending), c.want) << c.unseen << " unseen, " << c.pending << " pending";
}

// One device in error outweighs working ones wherever it stands in the list, hence the same pair
// in both orders. For the kitchen screens the presence counts as well: offline needs fixing
// although their health is ok, none ignores even an error, and online counts as working without
// any health.
TEST(DevicesDot, WalksTheStatusListWithTheKitchenPresence)
{
  struct Case {
    const char* what;
    std::vector<std::pair<BadgeKind, BadgeHealth>> list;
    BadgePresence presence;
    DevicesDot want;
  };
  const Case cases[] = {
      {"only the till itself", {{BadgeKind::pos, BadgeHealth::ok}}, BadgePresence::online, DevicesDot::nothing},
      {"a scale in error before a working printer", {{BadgeKind::scale, BadgeHealth::error}, {BadgeKind::receiptPrinter, BadgeHealth::ok}}, BadgePresence::unknown,
       DevicesDot::needsFixing},
      {"a working printer before a scale in error", {{BadgeKind::receiptPrinter, BadgeHealth::ok}, {BadgeKind::scale, BadgeHealth::error}}, BadgePresence::unknown,
       DevicesDot::needsFixing},
      {"the kitchen screens offline, printers fine", {{BadgeKind::receiptPrinter, BadgeHealth::ok}, {BadgeKind::kds, BadgeHealth::ok}}, BadgePresence::offline,
       DevicesDot::needsFixing},
      {"no kitchen screens: the kds entry is ignored", {{BadgeKind::kds, BadgeHealth::error}}, BadgePresence::none, DevicesDot::nothing},
      {"kitchen screens online count", {{BadgeKind::kds, BadgeHealth::none}}, BadgePresence::online, DevicesDot::allWorking},
      {"an unknown presence with no health counts nothing", {{BadgeKind::kds, BadgeHealth::none}}, BadgePresence::unknown, DevicesDot::nothing},
      {"a printer with a warning counts as working", {{BadgeKind::kitchenPrinter, BadgeHealth::warn}}, BadgePresence::unknown, DevicesDot::allWorking},
      {"no health is skipped", {{BadgeKind::drawer, BadgeHealth::none}}, BadgePresence::unknown, DevicesDot::nothing},
      {"weight labels and the customer display are not devices here",
       {{BadgeKind::weightLabel, BadgeHealth::error}, {BadgeKind::customerDisplay, BadgeHealth::error}}, BadgePresence::unknown, DevicesDot::nothing},
      {"an empty list", {}, BadgePresence::online, DevicesDot::nothing},
  };
  for (const auto& c : cases) {
    // Only kind and health are set on each status; the other fields keep their defaults.
    std::vector<PeripheralStatus> lines;
    for (const auto& [kind, health] : c.list) {
      PeripheralStatus s;
      s.kind = kind;
      s.health = health;
      lines.push_back(s);
    }
    EXPECT_EQ(devicesDot(lines, c.presence), c.want) << c.what;
  }
  EXPECT_EQ(devicesDotName(DevicesDot::allWorking), "ok");
  // This "warn" names the dot, not a device's health: a printer whose health is a warning still
  // gives "ok".
  EXPECT_EQ(devicesDotName(DevicesDot::needsFixing), "warn");
  EXPECT_EQ(devicesDotName(DevicesDot::nothing), "");
}

// The flag picks which of the two names is tried first. A name that is missing or blank gives way
// to the other, and the one chosen is trimmed.
TEST(StoreNameLabel, PrefersTheInterfaceLanguageAndFallsBack)
{
  EXPECT_EQ(navStoreName(false, QStringLiteral("قهوة"), std::nullopt), QStringLiteral("قهوة"));
  EXPECT_EQ(navStoreName(false, QStringLiteral("قهوة"), QStringLiteral(" Cafe ")), "Cafe");
  // The first name is asked for but holds only spaces, so it counts as missing.
  EXPECT_EQ(navStoreName(true, QStringLiteral("  "), QStringLiteral("Cafe")), "Cafe");
  EXPECT_EQ(navStoreName(true, QStringLiteral("قهوة"), QStringLiteral("Cafe")), QStringLiteral("قهوة"));
  // With neither name the label is empty text, not a null the view would have to handle.
  EXPECT_EQ(navStoreName(true, std::nullopt, std::nullopt), "");
}

}  // namespace
}  // namespace vel
