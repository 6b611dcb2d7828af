/*
 * Checks two holders of a text that may be absent, one plain and one whose copies share a block.
 * Each is compared with std::optional<QString>, which both can turn into, and then used as a
 * member in a field table that reads and writes JSON. The rule behind the cases is that absent,
 * written as null, and the empty text, written as "", never become each other, even when the text
 * given is a null QString.
 */
#include <gtest/gtest.h>

#include "core/models/field_table.h"
#include "core/models/optional_text.h"
#include "core/models/shared_text.h"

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
  // Whether a text is present depends on whether one was given, not on its content. The expected
  // QString() stands for the empty text, since Qt compares a null and an empty QString as equal.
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
    // The conversion is implicit, so the type can be handed to code that expects an optional.
    const std::optional<QString> back = c.text;
    EXPECT_EQ(back.has_value(), c.present);
    if (c.present) {
      EXPECT_EQ(*c.text, c.value);
      // The comparison above cannot tell a null QString from an empty one, so this is checked
      // separately: a null that was given is held as an empty text that is not null.
      EXPECT_FALSE(c.text->isNull());
      EXPECT_EQ(c.text, c.value);
      EXPECT_NE(c.text, std::nullopt);
    } else {
      EXPECT_EQ(c.text, std::nullopt);
      // Absent differs even from a null QString, because a QString on the right counts as a
      // present text.
      EXPECT_NE(c.text, QString());
      EXPECT_EQ(c.text.value_or(QStringLiteral("none")), QStringLiteral("none"));
      EXPECT_THROW((void)c.text.value(), std::bad_optional_access);
    }
  }
  EXPECT_NE(OptionalText(), OptionalText(QStringLiteral("")));
  EXPECT_EQ(OptionalText("a"), OptionalText(QStringLiteral("a")));
  EXPECT_EQ(OptionalText("a"), std::optional<QString>(QStringLiteral("a")));
  // The optional on the right holds a value, although that value is a null QString.
  EXPECT_NE(OptionalText(), std::optional<QString>(QString()));

  OptionalText t = QStringLiteral("x");
  t = std::nullopt;
  EXPECT_FALSE(t);
  // emplace must also work on an object that has just been made absent.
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
  // `name` is written even when absent, as null. `note` is trimmed on reading and, through ifSet,
  // left out when absent.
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
  // In the third row the empty name stays present and is written as "", while the note of two
  // blanks is trimmed to nothing and becomes absent. In the last row the number 12 is read as the
  // text "12".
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
    // The record just read is written again, so one row covers both directions.
    EXPECT_EQ(modeljson::writeFields(r, table, modeljson::kOneForm).dump(), c.written);
  }
}

// The shared form reads as the optional text does; what it adds is that a
// copy holds the same block, and that a text given anew never changes the
// block other copies hold.
TEST(SharedText, ReadsAsAnOptionalTextAndItsCopiesShareOneBlock)
{
  const struct {
    const char* what;
    SharedText text;
    bool present;
  } cases[] = {
      {"made empty", SharedText(), false},
      {"nullopt", SharedText(std::nullopt), false},
      {"an absent optional text", SharedText(OptionalText()), false},
      {"a text", SharedText(QStringLiteral("fixed")), true},
      {"a null QString", SharedText(QString()), true},
      {"an optional holding a null QString", SharedText(std::optional<QString>(QString())), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bool(c.text), c.present);
    EXPECT_EQ(std::optional<QString>(c.text).has_value(), c.present);
    // An absent shared text can still be dereferenced and gives a null QString, whereas a present
    // one gives a text that is not null. isNull therefore tells the two apart here.
    if (c.present) EXPECT_FALSE(c.text->isNull());
    else EXPECT_TRUE(c.text->isNull());
  }
  EXPECT_NE(SharedText(), SharedText(QStringLiteral("")));
  EXPECT_EQ(SharedText("unit"), SharedText(QStringLiteral("unit"))) << "equal by value, though two blocks";
  EXPECT_EQ(SharedText("unit"), std::optional<QString>(QStringLiteral("unit")));
  EXPECT_EQ(SharedText("unit").value_or(QString()), QStringLiteral("unit"));
  EXPECT_THROW((void)SharedText().value(), std::bad_optional_access);

  SharedText held = QStringLiteral("fixed");
  SharedText copy = held;
  EXPECT_TRUE(copy.sharesWith(held));
  // Sharing comes from copying, not from equal content: a second "fixed" made on its own has its
  // own block.
  EXPECT_FALSE(SharedText("fixed").sharesWith(held));
  // The assignment gives `copy` another block and does not write into the shared one. Writing in
  // place would change `held` as well.
  copy = QStringLiteral("weighed");
  EXPECT_EQ(held, "fixed") << "a copy given another text leaves the first alone";
  // Resetting lets go of the block of this copy alone.
  copy.reset();
  EXPECT_FALSE(copy);
  EXPECT_EQ(held, "fixed");

  struct StRecord {
    SharedText unit;
  };
  namespace f = modeljson::field;
  // The member is passed as a template argument here, not as a function argument as with text and
  // trimmedText.
  static constexpr auto table = modeljson::table<StRecord>({f::sharedText<&StRecord::unit>("unit")});
  // A missing unit is written as null, an empty one stays "", and the number 3 becomes the text
  // "3", just as with the plain optional text.
  for (const auto& [in, out] : {std::pair{R"({})", R"({"unit":null})"}, std::pair{R"({"unit":""})", R"({"unit":""})"},
                                std::pair{R"({"unit":3})", R"({"unit":"3"})"}}) {
    StRecord r;
    modeljson::readFields(nlohmann::ordered_json::parse(in), r, table, modeljson::kOneForm, "record");
    EXPECT_EQ(modeljson::writeFields(r, table, modeljson::kOneForm).dump(), out) << in;
  }
}

}  // namespace
}  // namespace vel
