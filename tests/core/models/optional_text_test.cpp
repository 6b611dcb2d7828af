#include <gtest/gtest.h>

#include "core/models/field_table.h"
#include "core/models/optional_text.h"

namespace vel {
namespace {

// Absent and the empty text must stay apart: a record written back sends
// null for one and "" for the other.
TEST(OptionalText, KeepsAbsentApartFromEveryPresentTextAndTurnsIntoAnOptional)
{
  struct Case {
    const char* what;
    OptionalText text;
    bool present;
    QString value;
  };
  const Case cases[] = {
      {"made empty", OptionalText(), false, {}},
      {"nullopt", OptionalText(std::nullopt), false, {}},
      {"an absent optional", OptionalText(std::optional<QString>()), false, {}},
      {"a text", OptionalText(QStringLiteral("Latte")), true, QStringLiteral("Latte")},
      {"UTF-8 bytes", OptionalText("قهوة"), true, QStringLiteral("قهوة")},
      {"the empty text", OptionalText(QStringLiteral("")), true, QString()},
      // A null QString is still a text that was given.
      {"a null QString", OptionalText(QString()), true, QString()},
      {"an optional holding a null QString", OptionalText(std::optional<QString>(QString())), true, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.text.has_value(), c.present);
    EXPECT_EQ(bool(c.text), c.present);
    const std::optional<QString> back = c.text;
    EXPECT_EQ(back.has_value(), c.present);
    if (c.present) {
      EXPECT_EQ(*c.text, c.value);
      EXPECT_FALSE(c.text->isNull());
      EXPECT_EQ(c.text, c.value);
      EXPECT_NE(c.text, std::nullopt);
    } else {
      EXPECT_EQ(c.text, std::nullopt);
      EXPECT_NE(c.text, QString());
      EXPECT_EQ(c.text.value_or(QStringLiteral("none")), QStringLiteral("none"));
      EXPECT_THROW((void)c.text.value(), std::bad_optional_access);
    }
  }
  EXPECT_NE(OptionalText(), OptionalText(QStringLiteral("")));
  EXPECT_EQ(OptionalText("a"), OptionalText(QStringLiteral("a")));
  EXPECT_EQ(OptionalText("a"), std::optional<QString>(QStringLiteral("a")));
  EXPECT_NE(OptionalText(), std::optional<QString>(QString()));

  OptionalText t = QStringLiteral("x");
  t = std::nullopt;
  EXPECT_FALSE(t);
  t.emplace(QStringLiteral("y"));
  EXPECT_EQ(t, "y");
  t.reset();
  EXPECT_FALSE(t);
}

struct OtRecord {
  OptionalText name;
  OptionalText note;
};

TEST(OptionalText, AFieldTableReadsAndWritesItAsItDoesAnOptionalText)
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<OtRecord>({
      f::text("name", &OtRecord::name),
      f::trimmedText("note", &OtRecord::note).ifSet(),
  });
  struct Case {
    const char* json;
    OptionalText name;
    OptionalText note;
    const char* written;
  };
  const Case cases[] = {
      {R"({})", {}, {}, R"({"name":null})"},
      {R"({"name":null,"note":null})", {}, {}, R"({"name":null})"},
      {R"({"name":"","note":"  "})", QStringLiteral(""), {}, R"({"name":""})"},
      {R"({"name":12,"note":" a "})", QStringLiteral("12"), QStringLiteral("a"), R"({"name":"12","note":"a"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    OtRecord r;
    modeljson::readFields(nlohmann::ordered_json::parse(c.json), r, table, modeljson::kOneForm, "record");
    EXPECT_EQ(r.name, c.name);
    EXPECT_EQ(r.note, c.note);
    EXPECT_EQ(modeljson::writeFields(r, table, modeljson::kOneForm).dump(), c.written);
  }
}

}  // namespace
}  // namespace vel
