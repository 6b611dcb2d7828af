/*
 * Checks how a ShiftEntity is read from JSON, which flags follow from its status and how it is
 * written back, then how DialogIdempotency hands out keys. The entity cases start from JSON
 * literals, mostly through entityOf, and compare the fields, the thrown ShiftFormatError or the
 * exact dumped text. The key test takes one holder through a sequence in which each step depends
 * on the key the step before has left.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <nlohmann/json.hpp>

#include "features/shift/domain/dialog_idempotency.h"
#include "features/shift/domain/entities/shift_entity.h"

namespace vel {
namespace {

using EntityJson = nlohmann::ordered_json;

ShiftEntity entityOf(const char* json) { return ShiftEntity::fromJson(EntityJson::parse(json)); }

TEST(ShiftEntityReading, LenientFiguresAndTheFlags)
{
  const ShiftEntity blank = entityOf("{}");
  EXPECT_EQ(blank.id, QString());
  EXPECT_EQ(blank.status, QStringLiteral("open"));
  EXPECT_EQ(blank.openingCash, Decimal());
  EXPECT_FALSE(blank.countedCash || blank.closingCash || blank.expectedCash || blank.variance);
  EXPECT_FALSE(blank.openedAt || blank.reconciledAt || blank.closedAt);
  EXPECT_TRUE(blank.isActive());
  // An empty object defaults to status open and so counts as active, but it has no id, and that
  // keeps it out of transactions. The lenient record below has the id 42 and passes.
  EXPECT_FALSE(blank.isValidForTransactions());

  const ShiftEntity lenient =
      entityOf(R"({"id": 42, "status": null, "opening_cash": " 12.50 ", "counted_cash": "abc", "opened_at": "soon"})");
  EXPECT_EQ(lenient.id, QStringLiteral("42"));
  EXPECT_TRUE(lenient.isOpen());
  EXPECT_EQ(lenient.openingCash, *Decimal::parse("12.5"));
  // An optional amount that does not parse becomes nullopt, so "not counted" stays apart from a
  // counted zero. The opening cash is not optional and falls back to zero instead, as the "abc"
  // case below shows.
  EXPECT_EQ(lenient.countedCash, std::nullopt);
  EXPECT_EQ(lenient.openedAt, std::nullopt);
  EXPECT_TRUE(lenient.isValidForTransactions());
  EXPECT_EQ(entityOf(R"({"opening_cash": "abc"})").openingCash, Decimal());

  struct Flags {
    const char* status;
    bool open, reconciliation, closed, active;
  };
  // The status is matched exactly: "Open" and the empty text raise no flag at all. Only a missing
  // or null status is taken as open.
  const Flags flags[] = {
      {"open", true, false, false, true},
      {"reconciliation", false, true, false, true},
      {"closed", false, false, true, false},
      {"Open", false, false, false, false},
      {"", false, false, false, false},
  };
  for (const Flags& f : flags) {
    const ShiftEntity s = ShiftEntity::fromJson(EntityJson{{"id", "s1"}, {"status", f.status}});
    EXPECT_EQ(s.isOpen(), f.open) << f.status;
    EXPECT_EQ(s.isReconciliation(), f.reconciliation) << f.status;
    EXPECT_EQ(s.isClosed(), f.closed) << f.status;
    EXPECT_EQ(s.isActive(), f.active) << f.status;
    EXPECT_EQ(s.isValidForTransactions(), f.active) << f.status;
  }
}

TEST(ShiftEntityReading, TheExpectedCashAliasAndTheUnreadableRecords)
{
  struct Case {
    const char* json;
    std::optional<Decimal> expected;
  };
  // The key cash_expected wins as soon as it is not null, even when it cannot be read: "x" beside
  // 80 gives nothing, not 80. Only when it is null or missing does expected_cash count.
  const Case cases[] = {
      {R"({"cash_expected": null, "expected_cash": 80})", Decimal(80)},
      {R"({"expected_cash": "80"})", Decimal(80)},
      {R"({"cash_expected": "x", "expected_cash": 80})", std::nullopt},
      {R"({"cash_expected": 75, "expected_cash": 80})", Decimal(75)},
  };
  for (const Case& c : cases) EXPECT_EQ(entityOf(c.json).expectedCash, c.expected) << c.json;

  // A wrong JSON type for the status or a time throws, while a text that is no time, like "soon"
  // above, just leaves the time empty.
  for (const char* bad : {R"({"status": 5})", R"({"status": {"name": "open"}})", R"({"opened_at": 7})",
                          R"({"reconciled_at": true})", R"({"closed_at": ["2026-12-16"]})"})
    EXPECT_THROW(entityOf(bad), ShiftFormatError) << bad;
}

TEST(ShiftEntityReading, TheKeptFormReadsBackEqual)
{
  const ShiftEntity read = entityOf(R"({"id": "s1", "status": "reconciliation", "opening_cash": 100,
      "counted_cash": "182.5", "expected_cash": 180, "variance": 2.5, "opened_at": "2026-12-16T09:05:00Z",
      "reconciled_at": "2026-12-16T17:30:00.250Z", "note": "dropped"})");
  const EntityJson kept = read.toJson();
  // The dump is compared as text, so the key order counts too. The alias comes out as
  // cash_expected, 100 as 100.0, times with milliseconds, missing values as null, and the unknown
  // note is gone.
  EXPECT_EQ(kept.dump(),
            R"({"id":"s1","status":"reconciliation","opening_cash":100.0,"counted_cash":182.5,"closing_cash":null,)"
            R"("cash_expected":180.0,"variance":2.5,"opened_at":"2026-12-16T09:05:00.000Z",)"
            R"("reconciled_at":"2026-12-16T17:30:00.250Z","closed_at":null})");
  EXPECT_EQ(ShiftEntity::fromJson(kept), read);
}

TEST(ShiftDialogKeys, OneKeyPerSignature)
{
  DialogIdempotency holder;
  EXPECT_EQ(holder.key(), std::nullopt);
  const QString first = holder.keyFor(QStringLiteral("shift-open"), QStringLiteral("200.0|"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^shift-open-[0-9a-f]{32}$")).match(first).hasMatch()) << first.toStdString();
  EXPECT_EQ(holder.keyFor(QStringLiteral("shift-open"), QStringLiteral("200.0|")), first);
  EXPECT_EQ(holder.key(), first);

  const QString second = holder.keyFor(QStringLiteral("shift-open"), QStringLiteral("250.0|"));
  EXPECT_NE(second, first);
  // Only the latest signature is remembered. Going back from 250.0 to 200.0 therefore makes a
  // third key and does not bring the first one back.
  const QString third = holder.keyFor(QStringLiteral("shift-open"), QStringLiteral("200.0|"));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);

  holder.rotate();
  EXPECT_EQ(holder.key(), std::nullopt);
  // After rotate() the same signature gets a new key, so the old one cannot be sent again by a
  // later attempt.
  EXPECT_NE(holder.keyFor(QStringLiteral("shift-open"), QStringLiteral("200.0|")), third);
}

}  // namespace
}  // namespace vel
