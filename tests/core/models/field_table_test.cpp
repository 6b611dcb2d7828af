// The field table: a key is named once and a custom entry has the functions
// it is walked with (a table that breaks either does not compile), and the entries that a plain member kind cannot say (a value
// of any type, a list of records written back, a key only written) walk as
// the readers and writers of the records expect.
#include "core/models/field_table.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using FtJson = nlohmann::ordered_json;
namespace ftf = modeljson::field;

struct FtPair {
  std::optional<QString> a, b;
};

// What modeljson::table checks before it makes a table: the same key under
// two members, also apart and under different kinds, is refused.
constexpr modeljson::Field<FtPair> ftDistinct[] = {ftf::text("a", &FtPair::a), ftf::text("b", &FtPair::b)};
constexpr modeljson::Field<FtPair> ftTwice[] = {ftf::text("a", &FtPair::a), ftf::text("a", &FtPair::b)};
constexpr modeljson::Field<FtPair> ftTwiceApart[] = {ftf::text("a", &FtPair::a), ftf::text("b", &FtPair::b),
                                                     ftf::trimmedText("a", &FtPair::b).readOnly()};
static_assert(modeljson::namesEachKeyOnce(ftDistinct));
static_assert(!modeljson::namesEachKeyOnce(ftTwice));
static_assert(!modeljson::namesEachKeyOnce(ftTwiceApart));

// A custom entry is read and written only through its functions.
void readFtA(const nlohmann::ordered_json& v, FtPair& p, const char*, const char*) { p.a = coerceString(v); }
constexpr modeljson::Field<FtPair> ftReadOnly[] = {ftf::custom<FtPair>("a", &readFtA, nullptr).readOnly()};
constexpr modeljson::Field<FtPair> ftNoWriter[] = {ftf::custom<FtPair>("a", &readFtA, nullptr)};
constexpr modeljson::Field<FtPair> ftNoReader[] = {ftf::custom<FtPair>("a", nullptr, nullptr).readOnly()};
static_assert(modeljson::customEntriesComplete(ftReadOnly));
static_assert(!modeljson::customEntriesComplete(ftNoWriter));
static_assert(!modeljson::customEntriesComplete(ftNoReader));

struct FtTag {
  nlohmann::ordered_json id;
  static FtTag fromJson(const FtJson& j) { return {jsonField(j, "id")}; }
  FtJson toJson() const { return FtJson{{"id", id}}; }
  bool operator==(const FtTag&) const = default;
};

struct FtRecord {
  int count = 0;
  std::vector<FtTag> tags;
  std::optional<QString> stamp;
};

int ftCount(const FtJson& v) { return int(coerceInt(v).value_or(-1)); }
FtJson writeFtCount(const int& n) { return n; }
FtJson writeFtStamp(const FtRecord& r) { return modeljson::write(r.stamp); }

const auto& ftFields()
{
  static constexpr auto table = modeljson::table<FtRecord>({
      ftf::value<&FtRecord::count, &ftCount, &writeFtCount>("count"),
      ftf::recordList<&FtRecord::tags>("tags").ifSet(),
      ftf::custom<FtRecord>("stamp", nullptr, &writeFtStamp).writeOnly(),
  });
  return table;
}

TEST(FieldTable, ValuesRecordListsAndWriteOnlyKeysWalkBothWays)
{
  FtRecord r;
  modeljson::readFields(FtJson::parse(R"({"count": "4", "tags": [{"id": 7}, 3, {"id": "x"}], "stamp": "kept out"})"), r,
                        ftFields(), modeljson::kOneForm, "test record");
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.tags, (std::vector<FtTag>{{7}, {"x"}}));
  EXPECT_FALSE(r.stamp);  // only written
  r.stamp = QStringLiteral("t1");
  EXPECT_EQ(modeljson::writeFields(r, ftFields(), modeljson::kOneForm).dump(),
            R"({"count":4,"tags":[{"id":7},{"id":"x"}],"stamp":"t1"})");

  // A missing value reads as its reader says; an empty list is left out.
  FtRecord none;
  modeljson::readFields(FtJson::object(), none, ftFields(), modeljson::kOneForm, "test record");
  EXPECT_EQ(none.count, -1);
  EXPECT_EQ(modeljson::writeFields(none, ftFields(), modeljson::kOneForm).dump(), R"({"count":-1,"stamp":null})");
}

}  // namespace
}  // namespace vel
