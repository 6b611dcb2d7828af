// Each store's terminal settings: read leniently (a broken or foreign
// preference, or a store without an entry, is the default, off), an id of
// blanks saved as the store's own default id, one store's save leaving the
// others' entries, and a change of signed-in store read at the next look.
#include "features/card_terminal/terminal_settings.h"

#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using SettingsTestJson = nlohmann::ordered_json;

// Stores a signed-in user whose store has this id. The id is a JSON value because both text
// ("st_9a1b2c3d") and numbers (1) are used. The write is waited for, so the next read sees it.
void signInToStore(vtest::MemoryPrefs& prefs, const SettingsTestJson& storeId)
{
  // The doubled braces matter: {{"id", storeId}} is an object with one key, while {"id", storeId}
  // would be an array of two values.
  const SettingsTestJson user{{"user", {{"id", 102}, {"store", {{"id", storeId}}}}}};
  prefs.putString(QStringLiteral("userdata"), QString::fromStdString(user.dump())).waitForFinished();
}

TEST(TerminalSettings, WhatIsStoredReadsLenientlyAndOutOfRangeIsMended)
{
  // Nobody is signed in, so the entry read is "_". A root or an entry that is not an object gives
  // the default. Delays end up whole and within 1 to 15: 0 becomes 1, 40 and 1e300 become 15, and
  // 2.9 becomes 2. Mode and outcome names are matched by exact case, so "Simulator" counts as
  // unknown.
  const struct {
    // Null writes nothing at all, which is not the same as storing text that cannot be read.
    const char* stored;
    TerminalConfig expected;
  } cases[] = {
      {nullptr, TerminalConfig{}},
      {"not json", TerminalConfig{}},
      {R"([{"mode": "simulator"}])", TerminalConfig{}},
      {R"({"_": "simulator"})", TerminalConfig{}},
      {R"({"_": {"mode": "simulator", "sim_outcome": "cardBlocked", "sim_delay_seconds": 0}})",
       {TerminalMode::simulator, SimOutcome::cardBlocked, 1, QString()}},
      {R"({"_": {"mode": "simulator", "sim_delay_seconds": 40, "terminal_id": "T-9"}})",
       {TerminalMode::simulator, SimOutcome::approve, 15, QStringLiteral("T-9")}},
      {R"({"_": {"mode": "simulator", "sim_delay_seconds": 2.9}})", {TerminalMode::simulator, SimOutcome::approve, 2, {}}},
      {R"({"_": {"mode": "simulator", "sim_delay_seconds": 1e300}})", {TerminalMode::simulator, SimOutcome::approve, 15, {}}},
      {R"({"_": {"mode": "Simulator", "sim_outcome": "RANDOM"}})", TerminalConfig{}},
      {R"({"other-store": {"mode": "simulator"}})", TerminalConfig{}},
  };
  for (const auto& c : cases) {
    vtest::MemoryPrefs prefs;
    if (c.stored) prefs.putString(TerminalSettings::kPrefKey, QString::fromUtf8(c.stored)).waitForFinished();
    TerminalSettings settings(prefs);
    EXPECT_EQ(settings.config(), c.expected) << (c.stored ? c.stored : "(nothing stored)");
  }
}

TEST(TerminalSettings, ASaveFillsABlankIdAndLeavesTheOtherStoresAsTheyWere)
{
  vtest::MemoryPrefs prefs;
  const QString other = QString::fromLatin1(R"({"st-other": {"mode": "simulator", "sim_outcome": "timeout"}})");
  prefs.putString(TerminalSettings::kPrefKey, other).waitForFinished();
  signInToStore(prefs, "st_9a1b2c3d");
  TerminalSettings settings(prefs);
  QSignalSpy changed(&settings, &TerminalSettings::changed);
  // An empty argument of copyWith keeps the field as it was, so the outcome stays approve here.
  const TerminalConfig blank = TerminalConfig{}.copyWith(TerminalMode::simulator, std::nullopt, 5, QStringLiteral("   "));
  EXPECT_TRUE(vtest::resultOf([&] { return settings.save(blank); }));
  EXPECT_EQ(changed.count(), 1);
  // The id st_9a1b2c3d without its underscore ends in 1b2c3d, which is put in capitals after
  // "SIM-".
  EXPECT_EQ(settings.config().terminalId, QStringLiteral("SIM-1B2C3D"));
  const SettingsTestJson stored =
      SettingsTestJson::parse(prefs.getDataString(TerminalSettings::kPrefKey).value_or(QString()).toStdString());
  // Both sides are ordered JSON, so the comparison covers the order of keys too: the new entry
  // follows the old one. The other store's entry keeps its two fields, with no defaults written
  // into it.
  EXPECT_EQ(stored.dump(), SettingsTestJson::parse(R"({"st-other": {"mode": "simulator", "sim_outcome": "timeout"},
    "st_9a1b2c3d": {"mode": "simulator", "sim_outcome": "approve", "sim_delay_seconds": 5,
                    "terminal_id": "SIM-1B2C3D"}})").dump());

  // Changes the id alone. It holds more than blanks, so its outer spaces are not trimmed.
  const TerminalConfig named = settings.config().copyWith(std::nullopt, std::nullopt, std::nullopt, QStringLiteral(" T 7 "));
  EXPECT_TRUE(vtest::resultOf([&] { return settings.save(named); }));
  EXPECT_EQ(settings.config().terminalId, QStringLiteral(" T 7 ")) << "kept exactly";
}

TEST(TerminalSettings, TheDefaultIdIsTheStoresLastSixLettersAndDigits)
{
  // No letter or digit is left, so all six places are filled with zeros; "1" below is padded on
  // the left in the same way.
  EXPECT_EQ(TerminalSettings::defaultTerminalId(QStringLiteral("_")), QStringLiteral("SIM-000000"));
  EXPECT_EQ(TerminalSettings::defaultTerminalId(QStringLiteral("1")), QStringLiteral("SIM-000001"));
  EXPECT_EQ(TerminalSettings::defaultTerminalId(QStringLiteral("st_9a1b2c3d")), QStringLiteral("SIM-1B2C3D"));
  // Arabic letters are not counted, which leaves "ab" and four zeros before it.
  EXPECT_EQ(TerminalSettings::defaultTerminalId(QStringLiteral("مخزن-ab")), QStringLiteral("SIM-0000AB"));
  EXPECT_EQ(TerminalConfig{}.effectiveTerminalId(), QStringLiteral("SIM-000000"));
}

TEST(TerminalSettings, AnotherSignedInStoreIsReadAtTheNextLook)
{
  vtest::MemoryPrefs prefs;
  prefs.putString(TerminalSettings::kPrefKey,
                  QString::fromLatin1(R"({"1": {"mode": "simulator", "terminal_id": "SIM-000001"}, "2": {"mode": "off"}})"))
      .waitForFinished();
  TerminalSettings settings(prefs);
  // Without a user the entry looked for is neither "1" nor "2", so the default applies.
  EXPECT_EQ(settings.config().mode, TerminalMode::off) << "no one signed in";
  signInToStore(prefs, 1);
  QSignalSpy changed(&settings, &TerminalSettings::changed);
  // The mode is read before the signal is counted, because the new store is noticed when the
  // settings are looked at.
  EXPECT_EQ(settings.config().mode, TerminalMode::simulator);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(settings.config().terminalId, QStringLiteral("SIM-000001"));
  EXPECT_EQ(changed.count(), 1) << "the same store again tells nothing";
  signInToStore(prefs, 2);
  EXPECT_EQ(settings.config().mode, TerminalMode::off);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_TRUE(prefs.getDataString(TerminalSettings::kPrefKey)->contains(u"SIM-000001")) << "the other store's entry stays";
}

}  // namespace
}  // namespace vel
