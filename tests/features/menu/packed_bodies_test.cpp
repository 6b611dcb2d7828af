// The code index's packed bodies: every tree comes back exactly, the table of
// shapes stays bounded, and a table handed to a worker never changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/menu/data/packed_bodies.h"
#include "menu_catalog.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

// The tree written out with every value's type and every object's key order,
// so that an unsigned 1 read back as a signed 1 (or 1.0), or keys read back
// in another order, differ.
std::string typedTree(const json& v)
{
  std::string out = std::to_string(int(v.type())) + ":";
  if (v.is_object()) {
    out += "{";
    for (auto it = v.begin(); it != v.end(); ++it) out += json(it.key()).dump() + "=" + typedTree(it.value()) + ",";
    return out + "}";
  }
  if (v.is_array()) {
    out += "[";
    for (const json& item : v) out += typedTree(item) + ",";
    return out + "]";
  }
  return out + v.dump();
}

std::vector<json> sampleBodies()
{
  std::vector<json> bodies = {
      json::parse(R"({"id":"m1","name":"Coffee","price":"12.50","barcode":"6290000000000",
          "category":{"id":3,"name":"Hot","name_ar":"ساخن","name_en":"Hot"},"is_available":1,"updated_at":"2026-01-01T08:00:00Z"})"),
      json::parse(R"({"id":"m2","variants":[{"id":"m2-s","size":"S","price":"5"},{"id":"m2-l","size":"L","price":""},
          {"id":"m2-x","size":"XL","color":null,"price":"7"}],"sell_units":[]})"),
      json::parse(R"({"id":"m3","option_groups":[{"id":"g","min":0,"max":3,"options":[{"id":"o1","price_delta":"2.5"}]}],
          "empty_object":{},"empty_list":[],"nested_empty":[{},[],[[]]]})"),
      json::parse(R"({"none":null,"yes":true,"no":false,"zero":0,"small":127,"byte":128,"neg":-1,"neg_big":-9223372036854775808,
          "huge":18446744073709551615,"half":0.5,"tenth":0.1,"tiny":1e-300,"whole_float":3.0,"negative_zero":-0.0})"),
      json::parse(R"({"name_ar":"قهوة عربية بالهيل والزعفران — كوب كبير للعائلة","name_en":"","emoji":"☕\u0000x",
          "long_text":"a text longer than thirty-one bytes, so its length is written apart"})"),
      json::parse(R"({"name":"Coffee","price":"12.50","id":"m1"})"),  // the first body's keys in another order
      // A member text that a later member holds again, stepped over or not.
      json::parse(R"({"plain":"Latte grande","name":"Latte grande","tags":["Latte grande"],"name_en":"Latte grande","n":"Late"})"),
      json::parse(R"([1,"two",{"three":3}])"),
      json::parse(R"("a bare text")"),
      json::array(),
      json::object(),
  };
  // Built in code: a signed integer that is not negative, as a record's
  // toJson() writes it, is a signed integer again when read back.
  bodies.push_back({{"id", 5}, {"factor", std::int64_t(6)}, {"count", std::uint64_t(6)}, {"weight", 6.0}});
  json longList = json::array();
  for (int i = 0; i < 40; ++i) longList.push_back(i % 2 ? json(i) : json({{"n", i}}));
  bodies.push_back({{"id", "long"}, {"items", longList}});
  return bodies;
}

TEST(PackedBodiesTest, EveryBodyComesBackWithItsTypesAndKeyOrder) {
  BodyPacker packer;
  std::vector<std::string> packed;
  const std::vector<json> bodies = sampleBodies();
  for (const json& b : bodies) packed.push_back(packer.pack(b));
  // Read back only once all are packed: the later bodies' shapes do not
  // disturb the earlier ones'.
  for (size_t i = 0; i < bodies.size(); ++i) {
    const json back = packer.unpack(packed[i]);
    EXPECT_EQ(typedTree(back), typedTree(bodies[i])) << bodies[i].dump();
    EXPECT_EQ(back.dump(), bodies[i].dump());
  }
  EXPECT_TRUE(std::signbit(packer.unpack(packed[3])["negative_zero"].get<double>()));

  // The same key list is one shape however many bodies use it; the same keys
  // in another order are another.
  const int shapes = packer.shapeCount();
  for (const json& b : bodies) packer.pack(b);
  EXPECT_EQ(packer.shapeCount(), shapes);
  BodyPacker orders;
  const json ab = json::parse(R"({"a":1,"b":2})");
  const json ba = json::parse(R"({"b":2,"a":1})");
  const std::string abPacked = orders.pack(ab);
  const std::string baPacked = orders.pack(ba);
  EXPECT_EQ(orders.shapeCount(), 2);
  EXPECT_EQ(orders.unpack(baPacked).begin().key(), "b");
  EXPECT_EQ(orders.unpack(abPacked).begin().key(), "a");
}

// A few members read out of a body step over every other kind of value: a
// member after them comes back exactly, whatever came before it.
TEST(PackedBodiesTest, ChosenMembersComeBackAndTheRestIsSteppedOver) {
  std::vector<json> bodies = sampleBodies();
  json wide = json::object();  // past the keys a shape takes: written keyed
  for (size_t k = 0; k <= BodyPacker::kMaxShapeKeys; ++k) wide["k" + std::to_string(k)] = k % 3 ? json(k) : json({{"n", k}});
  wide["name"] = "last";
  bodies.push_back(wide);
  for (const json& b : json::array({json::parse(R"({"bin":1})"), json::binary({1, 2, 3}, 7)}))
    bodies.push_back({{"blob", json::binary({1, 2, 3}, 7)}, {"plain", json::binary({4})}, {"name", "after"}, {"x", b}});
  BodyPacker packer;
  std::vector<std::string> packed;
  for (const json& b : bodies) packed.push_back(packer.pack(b));
  const std::vector<std::string_view> keys = {"name", "name_ar", "items", "k3", "negative_zero"};
  for (size_t i = 0; i < bodies.size(); ++i) {
    json expected = bodies[i];
    if (expected.is_object()) {
      expected = json::object();
      for (auto it = bodies[i].begin(); it != bodies[i].end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) expected[it.key()] = it.value();
    }
    EXPECT_EQ(typedTree(packer.shapes()->unpackMembers(packed[i], keys)), typedTree(expected)) << bodies[i].dump();
  }
  EXPECT_THROW(packer.shapes()->unpackMembers(packed[0].substr(0, packed[0].size() - 2), keys), std::runtime_error);
}

TEST(PackedBodiesTest, AMenuProductTakesFarLessRoomThanItsMessagePack) {
  BodyPacker packer;
  size_t msgpack = 0;
  size_t packed = 0;
  for (int i = 0; i < 200; ++i) {
    const json p = vtest::MenuCatalog::product(i);
    const std::string bytes = packer.pack(p);
    ASSERT_EQ(typedTree(packer.unpack(bytes)), typedTree(p)) << i;
    packed += bytes.size();
    msgpack += json::to_msgpack(p).size();
  }
  // The key names are about half of a body.
  EXPECT_LT(packed * 3, msgpack * 2) << packed / 200 << " bytes a body against " << msgpack / 200;
  EXPECT_LT(packer.shapeCount(), 40);
}

// A member value that many bodies hold is kept once in the table; a value
// each body holds differently is never kept; a text a body holds twice is
// written once.
TEST(PackedBodiesTest, RepeatedMembersAreKeptOnceAndUniqueOnesNever) {
  BodyPacker packer;
  std::vector<std::string> packed;
  std::vector<json> bodies;
  size_t bytes = 0;
  for (int i = 0; i < 240; ++i) {
    bodies.push_back(vtest::MenuCatalog::product(i));
    packed.push_back(packer.pack(bodies.back()));
    bytes += packed.back().size();
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(typedTree(packer.unpack(packed[i])), typedTree(bodies[i])) << i;
    json names = json::object();
    for (const char* k : {"name", "name_ar", "name_en"}) names[k] = bodies[i][k];
    EXPECT_EQ(packer.shapes()->unpackMembers(packed[i], {"name_en", "name_ar"}),
              json({{"name_ar", names["name_ar"]}, {"name_en", names["name_en"]}})) << i;
  }
  // The menu's twelve categories, its one time stamp and a few more of its
  // members (the plain rows' flags and units); no id, name, code or price.
  EXPECT_GE(packer.repeatedCount(), 13);
  EXPECT_LE(packer.repeatedCount(), 40);
  const std::string one = BodyPacker().pack(bodies[200]);
  EXPECT_LT(packed[200].size() + 40, one.size()) << "the category and time stamp are named, the English name echoes";
  // Settled between two syncs, the packer still names what it kept, and the
  // bodies of both runs read back.
  packer.settle();
  const int kept = packer.repeatedCount();
  EXPECT_EQ(packer.pack(bodies[200]), packed[200]);
  for (int i = 240; i < 300; ++i) {
    const json body = vtest::MenuCatalog::product(i);
    EXPECT_EQ(typedTree(packer.unpack(packer.pack(body))), typedTree(body)) << i;
  }
  EXPECT_GE(packer.repeatedCount(), kept);
  for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(packer.unpack(packed[i]), bodies[i]) << i;

  BodyPacker unique;
  for (int i = 0; i < 300; ++i) {
    const json body = {{"id", "p" + std::to_string(i)}, {"name", "Product number " + std::to_string(i)}};
    EXPECT_EQ(unique.unpack(unique.pack(body)), body);
  }
  EXPECT_EQ(unique.repeatedCount(), 0);

  // Values that each come twice fill the table to its bound, no further.
  BodyPacker twice;
  std::vector<std::pair<json, std::string>> all;
  for (int i = 0; i < 2 * BodyPacker::kMaxRepeated + 200; ++i) {
    const json body = {{"id", i}, {"stamp", "2026-01-01T08:00:" + std::to_string(i / 2)}};
    all.emplace_back(body, twice.pack(body));
  }
  EXPECT_EQ(twice.repeatedCount(), BodyPacker::kMaxRepeated);
  for (const auto& [body, bytes] : all) EXPECT_EQ(twice.unpack(bytes), body);
}

TEST(PackedBodiesTest, TheTableStaysBoundedAndEveryBodyStillComesBack) {
  BodyPacker packer;
  std::vector<json> bodies;
  for (int i = 0; i < 3 * BodyPacker::kMaxShapes; ++i)
    bodies.push_back({{"id", i}, {"key_" + std::to_string(i), {{"inner_" + std::to_string(i), json::array({i, {{"deep", i}}})}}}});
  json wide = json::object();
  for (size_t k = 0; k <= BodyPacker::kMaxShapeKeys; ++k) wide["k" + std::to_string(k)] = k;
  bodies.push_back(wide);
  std::vector<std::string> packed;
  for (const json& b : bodies) packed.push_back(packer.pack(b));
  EXPECT_EQ(packer.shapeCount(), BodyPacker::kMaxShapes);
  for (size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(typedTree(packer.unpack(packed[i])), typedTree(bodies[i])) << i;

  // Long keys fill the table's room for key text before its count.
  BodyPacker longKeys;
  const std::string longKey(4000, 'k');
  for (int i = 0; i < 100; ++i) {
    const json body = {{longKey + std::to_string(i), i}};
    const std::string bytes = longKeys.pack(body);
    EXPECT_EQ(longKeys.unpack(bytes), body);
  }
  EXPECT_LT(longKeys.shapeCount(), 20);

  packer.reset();
  EXPECT_EQ(packer.shapeCount(), 0);
  EXPECT_EQ(packer.unpack(packer.pack(bodies[0])), bodies[0]);
}

TEST(PackedBodiesTest, AHandedOutTableNeverChangesWhileThePackerGoesOn) {
  BodyPacker packer;
  const json first = json::parse(R"({"id":"1","category":{"id":1,"name":"Hot"}})");
  const std::string firstPacked = packer.pack(first);
  const std::shared_ptr<const BodyShapes> handed = packer.shapes();
  const int handedSize = handed->size();

  const json second = json::parse(R"({"id":"2","variants":[{"id":"v","size":"S"}],"category":{"id":1,"name":"Hot"}})");
  const std::string secondPacked = packer.pack(second);
  EXPECT_EQ(handed->size(), handedSize) << "new shapes went to the packer's own copy";
  EXPECT_GT(packer.shapeCount(), handedSize);
  EXPECT_EQ(handed->unpack(firstPacked), first);
  EXPECT_EQ(packer.unpack(firstPacked), first);
  EXPECT_EQ(packer.unpack(secondPacked), second);
  EXPECT_THROW(handed->unpack(secondPacked), std::runtime_error) << "a shape the table never had";

  // A value kept after the table was handed out is kept in the packer's copy.
  const std::shared_ptr<const BodyShapes> before = packer.shapes();
  const json cold = json::parse(R"({"id":"3","category":{"id":2,"name":"Cold drinks"}})");
  const std::string once = packer.pack(cold);
  const std::string again = packer.pack(json::parse(R"({"id":"4","category":{"id":2,"name":"Cold drinks"}})"));
  EXPECT_LT(again.size(), once.size());
  EXPECT_EQ(before->repeatedCount(), 0);
  EXPECT_EQ(before->unpack(once), cold);
  EXPECT_THROW(before->unpack(again), std::runtime_error) << "a value the table never kept";
  EXPECT_EQ(packer.unpack(again)["category"], cold["category"]);

  packer.reset();
  EXPECT_EQ(handed->unpack(firstPacked), first) << "a reset leaves a handed-out table whole";
}

TEST(PackedBodiesTest, CutOrForeignBytesAreRefusedNotRead) {
  BodyPacker packer;
  for (const json& body : sampleBodies()) {
    const std::string bytes = packer.pack(body);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_THROW(packer.unpack(std::string_view(bytes).substr(0, cut)), std::runtime_error) << body.dump() << " cut at " << cut;
    EXPECT_THROW(packer.unpack(bytes + '\0'), std::runtime_error) << "bytes left over";
  }
  EXPECT_THROW(packer.unpack(std::string(1, char(0xff))), std::runtime_error);
  EXPECT_THROW(packer.unpack(std::string("\xfc\x00", 2)), std::runtime_error) << "a kept value the table lacks";
  EXPECT_THROW(packer.unpack(std::string("\xa1\xfd\x00", 3)), std::runtime_error) << "an echo of no text";
  EXPECT_THROW(packer.unpack(std::string("\xf8\xff\xff\xff\xff\x0f", 6)), std::runtime_error) << "a count past the bytes";
}

}  // namespace
}  // namespace vel
