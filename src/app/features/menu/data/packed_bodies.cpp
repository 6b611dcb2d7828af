/*
 * Packs JSON bodies into compact bytes and reads them back, whole or for chosen members only.
 * BodyPacker writes tagged values and builds up a table of object key lists and repeated member
 * values; the bytes refer to that table by number, so they can be read only with a BodyShapes that
 * holds those entries. Within one body, a member text can also refer back to an equal earlier one.
 * Writer and reader must therefore note the same texts in the same order. The table is copied
 * before a change once it has been handed out.
 */
#include "features/menu/data/packed_bodies.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// One tag byte starts each value; the small ones carry their value, length or
// shape in the tag itself.
namespace packed_tag {
// The ranges lie end to end, and the reader tells them apart by testing the upper bounds in rising
// order, so moving one bound means changing its neighbour and both readers too.
constexpr unsigned char kSmallUnsignedEnd = 0x80;  // 0x00..0x7f: 0..127
constexpr unsigned char kShortText = 0x80;         // 0x80..0x9f: text of 0..31 bytes
constexpr unsigned char kShortList = 0xa0;         // 0xa0..0xaf: a list of 0..15 values
constexpr unsigned char kLowShape = 0xb0;          // 0xb0..0xef: an object of shape 0..63
constexpr unsigned char kNull = 0xf0;
constexpr unsigned char kFalse = 0xf1;
constexpr unsigned char kTrue = 0xf2;
constexpr unsigned char kUnsigned = 0xf3;  // then its varint
constexpr unsigned char kSigned = 0xf4;    // then its zigzag varint
constexpr unsigned char kFloat32 = 0xf5;   // a double a float holds exactly
constexpr unsigned char kFloat64 = 0xf6;
constexpr unsigned char kText = 0xf7;        // then its length and bytes
constexpr unsigned char kList = 0xf8;        // then its count and values
constexpr unsigned char kShape = 0xf9;       // then the shape and the values
constexpr unsigned char kKeyedObject = 0xfa; // then its count and (key, value) pairs
constexpr unsigned char kBinary = 0xfb;      // then its length, bytes, and subtype (0, or 1 and the subtype)
constexpr unsigned char kRepeated = 0xfc;    // a member value the table keeps: then its number
constexpr unsigned char kEcho = 0xfd;        // a member text the body held already: then its number among them
// These three must equal the widths of the ranges above: 0xa0 - 0x80 = 32, 0xb0 - 0xa0 = 16 and
// 0xf0 - 0xb0 = 64. A larger count would run into the next range's tags.
constexpr unsigned shortTexts = 32;
constexpr unsigned shortLists = 16;
constexpr unsigned lowShapes = 64;
// An echo of a shorter text saves next to nothing.
constexpr size_t minEchoBytes = 4;
}  // namespace packed_tag

// Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes 0xac
// 0x02. A full 64-bit value takes ten bytes.
void packedVarint(std::string& out, std::uint64_t n)
{
  while (n >= 0x80) {
    out.push_back(char((n & 0x7f) | 0x80));
    n >>= 7;
  }
  out.push_back(char(n));
}

void packedBytes(std::string& out, std::string_view bytes)
{
  packedVarint(out, bytes.size());
  out.append(bytes);
}

// Copies the value in the machine's own byte order, which raw() reads back the same way.
template <typename T>
void packedRaw(std::string& out, T value)
{
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

[[noreturn]] void packedBodyBroken() { throw std::runtime_error("a packed body that this table did not write"); }

// Depth 0 is the body, 1 its members: a member text written in place is
// noted, since a later member of the same body may echo it.
class PackedReader {
 public:
  // Holds only views and references: the bytes and both tables must outlive the reader.
  PackedReader(std::string_view bytes, const std::vector<std::vector<std::string>>& shapes,
               const std::vector<std::string>& repeated)
      : at_(bytes.data()), end_(bytes.data() + bytes.size()), shapes_(shapes), repeated_(repeated) {}

  bool atEnd() const { return at_ == end_; }

  // Reads one value and leaves at_ just past it. Counts, lengths and table numbers are checked
  // before use, and a bad one throws.
  Json value(int depth = 0)
  {
    namespace t = packed_tag;
    const unsigned char tag = byte();
    if (tag < t::kSmallUnsignedEnd) return Json(std::uint64_t(tag));
    if (tag < t::kShortList) return Json(std::string(text(tag - t::kShortText, depth)));
    if (tag < t::kLowShape) return list(tag - t::kShortList, depth);
    if (tag < t::kNull) return shaped(tag - t::kLowShape, depth);
    switch (tag) {
      case t::kNull: return Json();
      case t::kFalse: return Json(false);
      case t::kTrue: return Json(true);
      case t::kUnsigned: return Json(varint());
      case t::kSigned: {
        const std::uint64_t z = varint();
        // Undoes the zigzag: the low bit is the sign and the rest the size. For z = 3 this is 1
        // xor all ones, which is -2; for z = 4 it is 2 xor 0, which is 2.
        return Json(std::int64_t((z >> 1) ^ (~(z & 1) + 1)));
      }
      case t::kFloat32: return Json(double(raw<float>()));
      case t::kFloat64: return Json(raw<double>());
      case t::kText: return Json(std::string(text(varint(), depth)));
      case t::kList: return list(varint(), depth);
      case t::kShape: return shaped(varint(), depth);
      case t::kKeyedObject: {
        const std::uint64_t n = varint();
        Json obj = Json::object();
        for (std::uint64_t i = 0; i < n; ++i) {
          // Depth -1 keeps the key out of the noted member texts; noting it would shift the number
          // of every later echo.
          std::string key(text(varint(), -1));
          obj.get_ref<Json::object_t&>().emplace(std::move(key), value(depth + 1));
        }
        return obj;
      }
      case t::kBinary: {
        const std::string_view bytes = text(varint(), -1);
        Json::binary_t bin(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        if (byte()) bin.set_subtype(varint());
        return Json::binary(std::move(bin));
      }
      case t::kRepeated: {
        // Packed on its own, below the members: it echoes no member text.
        PackedReader kept(repeatedValue(varint()), shapes_, repeated_);
        Json v = kept.value(2);
        // A kept value is exactly one value, so bytes left over mean a damaged table.
        if (!kept.atEnd()) packedBodyBroken();
        return v;
      }
      case t::kEcho: return Json(std::string(echo(varint())));
      default: packedBodyBroken();
    }
  }

  // Steps over a value without making it.
  void skip(int depth)
  {
    namespace t = packed_tag;
    const unsigned char tag = byte();
    if (tag < t::kSmallUnsignedEnd) return;
    // Goes through text() rather than skipBytes(), because a skipped member text must still be
    // noted: a later echo may name it, and the numbers count it.
    if (tag < t::kShortList) return void(text(tag - t::kShortText, depth));
    if (tag < t::kLowShape) return skipValues(tag - t::kShortList, depth);
    if (tag < t::kNull) return skipShaped(tag - t::kLowShape, depth);
    switch (tag) {
      case t::kNull:
      case t::kFalse:
      case t::kTrue: return;
      case t::kUnsigned:
      case t::kSigned: varint(); return;
      case t::kFloat32: return skipBytes(sizeof(float));
      case t::kFloat64: return skipBytes(sizeof(double));
      case t::kText: return void(text(varint(), depth));
      case t::kList: return skipValues(varint(), depth);
      case t::kShape: return skipShaped(varint(), depth);
      case t::kKeyedObject: {
        const std::uint64_t n = varint();
        for (std::uint64_t i = 0; i < n; ++i) {
          skipBytes(varint());
          skip(depth + 1);
        }
        return;
      }
      case t::kBinary:
        skipBytes(varint());
        if (byte()) varint();
        return;
      // Nothing is read here; this call and the echo one below only check that the number exists.
      case t::kRepeated: repeatedValue(varint()); return;
      case t::kEcho: echo(varint()); return;
      default: packedBodyBroken();
    }
  }

  // Of an object, the members of the keys wanted alone; any other value whole.
  Json members(const std::vector<std::string_view>& wanted)
  {
    namespace t = packed_tag;
    const auto isWanted = [&](std::string_view key) {
      for (std::string_view w : wanted)
        if (w == key) return true;
      return false;
    };
    const char* start = at_;
    const unsigned char tag = byte();
    Json obj = Json::object();
    auto& fields = obj.get_ref<Json::object_t&>();
    if ((tag >= t::kLowShape && tag < t::kNull) || tag == t::kShape) {
      const std::uint64_t shape = tag == t::kShape ? varint() : std::uint64_t(tag - t::kLowShape);
      if (shape >= shapes_.size()) packedBodyBroken();
      for (const std::string& key : shapes_[size_t(shape)]) {
        // Unwanted members are still walked in order: their length is known only by stepping
        // through them, and their texts may be echoed by a wanted member further on.
        if (isWanted(key)) fields.emplace(key, value(1));
        else skip(1);
      }
      return obj;
    }
    if (tag == t::kKeyedObject) {
      const std::uint64_t n = varint();
      for (std::uint64_t i = 0; i < n; ++i) {
        std::string key(text(varint(), -1));
        if (isWanted(key)) fields.emplace(std::move(key), value(1));
        else skip(1);
      }
      return obj;
    }
    // Not an object: the tag is given back and the value is read from its start.
    at_ = start;
    return value();
  }

 private:
  void skipBytes(std::uint64_t size)
  {
    // Compared with the bytes left rather than by moving the pointer first, so a huge size cannot
    // carry it past the end.
    if (size > std::uint64_t(end_ - at_)) packedBodyBroken();
    at_ += size;
  }
  void skipValues(std::uint64_t n, int depth)
  {
    if (n > std::uint64_t(end_ - at_)) packedBodyBroken();
    for (std::uint64_t i = 0; i < n; ++i) skip(depth + 1);
  }
  void skipShaped(std::uint64_t shape, int depth)
  {
    if (shape >= shapes_.size()) packedBodyBroken();
    for (size_t i = 0; i < shapes_[size_t(shape)].size(); ++i) skip(depth + 1);
  }
  unsigned char byte()
  {
    if (at_ == end_) packedBodyBroken();
    return static_cast<unsigned char>(*at_++);
  }
  std::uint64_t varint()
  {
    std::uint64_t n = 0;
    // Ten rounds at most, for shifts 0 to 63; a tenth byte that still asks for more is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      const unsigned char b = byte();
      n |= std::uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return n;
    }
    packedBodyBroken();
  }
  // A text's bytes where they lie; a member's is noted for the echoes after it.
  std::string_view text(std::uint64_t size, int depth)
  {
    if (size > std::uint64_t(end_ - at_)) packedBodyBroken();
    const std::string_view out(at_, size_t(size));
    at_ += size;
    if (depth == 1) memberTexts_.push_back(out);
    return out;
  }
  // Echo numbers count the noted member texts of this body from 0, in the order they were met.
  std::string_view echo(std::uint64_t n) const
  {
    if (n >= memberTexts_.size()) packedBodyBroken();
    return memberTexts_[size_t(n)];
  }
  std::string_view repeatedValue(std::uint64_t n) const
  {
    if (n >= repeated_.size()) packedBodyBroken();
    return repeated_[size_t(n)];
  }
  template <typename T>
  T raw()
  {
    if (sizeof(T) > size_t(end_ - at_)) packedBodyBroken();
    T value;
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  Json list(std::uint64_t n, int depth)
  {
    // Every value takes at least a byte: a count past what is left is not ours.
    if (n > std::uint64_t(end_ - at_)) packedBodyBroken();
    Json out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    items.reserve(size_t(n));
    for (std::uint64_t i = 0; i < n; ++i) items.push_back(value(depth + 1));
    return out;
  }
  Json shaped(std::uint64_t shape, int depth)
  {
    if (shape >= shapes_.size()) packedBodyBroken();
    Json obj = Json::object();
    auto& fields = obj.get_ref<Json::object_t&>();
    const std::vector<std::string>& keys = shapes_[size_t(shape)];
    fields.reserve(keys.size());
    // The values lie in the order of the shape's keys, with no key in the bytes, so each must be
    // read in turn.
    for (const std::string& key : keys) fields.emplace(key, value(depth + 1));
    return obj;
  }

  const char* at_;
  const char* end_;
  const std::vector<std::vector<std::string>>& shapes_;
  const std::vector<std::string>& repeated_;
  // Views into the packed bytes, not copies; an echo makes its own string from them.
  std::vector<std::string_view> memberTexts_;
};

}  // namespace

Json BodyShapes::unpack(std::string_view packed) const
{
  PackedReader reader(packed, keys_, repeated_);
  Json out = reader.value();
  if (!reader.atEnd()) packedBodyBroken();
  return out;
}

// Keys the body lacks are simply missing from the result. The walk still covers the whole body, so
// the check for leftover bytes holds here too.
Json BodyShapes::unpackMembers(std::string_view packed, const std::vector<std::string_view>& keys) const
{
  PackedReader reader(packed, keys_, repeated_);
  Json out = reader.members(keys);
  if (!reader.atEnd()) packedBodyBroken();
  return out;
}

// From here on the caller may read the table at any time, so it is marked and the next change goes
// to a copy. A table fetched before a later pack() may lack the entries that body names.
std::shared_ptr<const BodyShapes> BodyPacker::shapes() const
{
  handedOut_ = true;
  return shapes_;
}

// Starts a new table rather than emptying the old one: holders of the old table keep it and can
// still read the bodies packed with it. Numbering begins again at 0.
void BodyPacker::reset()
{
  shapes_ = std::make_shared<BodyShapes>();
  handedOut_ = false;
  byKeys_.clear();
  keyBytes_ = 0;
  byValue_.clear();
  repeatedBytes_ = 0;
  recent_.clear();
}

// Swapping with an empty map gives its memory back, which clear() need not do. Values already kept
// go on being named; any other must again be seen twice.
void BodyPacker::settle() { std::unordered_map<std::uint32_t, Recent>().swap(recent_); }

// Changes to the table's content go through here. Entries are only ever appended, so the numbers
// in bodies packed earlier mean the same in the copy.
BodyShapes& BodyPacker::ownTable()
{
  if (handedOut_) {
    // A worker may be reading the table handed out: the change goes to a copy.
    shapes_ = std::make_shared<BodyShapes>(*shapes_);
    handedOut_ = false;
  }
  return *shapes_;
}

// Gives the number of the object's key list, adding it when new, or -1 when it has too many keys
// or the table is full; the caller then writes the keys in place. Order counts: the same keys in
// another order are another shape.
int BodyPacker::shapeOf(const Json& object)
{
  const auto& fields = object.get_ref<const Json::object_t&>();
  if (fields.size() > kMaxShapeKeys) return -1;
  signature_.clear();
  // Each key goes in with its length, so that "ab", "c" and "a", "bc" give different signatures.
  for (const auto& [key, value] : fields) packedBytes(signature_, key);
  if (const auto it = byKeys_.find(signature_); it != byKeys_.end()) return it->second;
  // Tested after the lookup, so a full table still serves the shapes it knows.
  if (shapes_->size() >= kMaxShapes || keyBytes_ + signature_.size() > kMaxKeyBytes) return -1;
  std::vector<std::string> keys;
  keys.reserve(fields.size());
  for (const auto& [key, value] : fields) keys.push_back(key);
  const int shape = shapes_->size();
  ownTable().keys_.push_back(std::move(keys));
  keyBytes_ += signature_.size();
  byKeys_.emplace(signature_, shape);
  return shape;
}

// Replaces the member just written, the bytes of out from `from` on, by a table number when the
// table keeps an equal value or takes it now. Otherwise the bytes stay as they are.
void BodyPacker::nameRepeated(std::string& out, size_t from, int shape, size_t member)
{
  namespace t = packed_tag;
  const size_t size = out.size() - from;
  if (shape < 0 || size < kMinRepeatedBytes || size > kMaxRepeatedBytes) return;
  const std::string_view bytes = std::string_view(out).substr(from);
  int kept = -1;
  if (const auto it = byValue_.find(bytes); it != byValue_.end()) {
    kept = it->second;
  } else {
    // A value is kept on its second sight in the same member of another
    // body: one that every body holds differently (an id, a name) is never
    // kept.
    const std::size_t hash = BytesHash{}(bytes);
    // Shape and member share one key: shape 3, member 5 gives 3 * 256 + 5 = 773. A member number
    // must stay below 256, or it would run into the shape's bits.
    Recent& recent = recent_[(std::uint32_t(shape) << 8) | std::uint32_t(member)];
    // Only hashes are remembered, so two values that collide can get one kept early. That costs
    // room but not correctness, as the table stores the real bytes.
    const bool seen = std::find(recent.hashes, recent.hashes + recent.filled, hash) != recent.hashes + recent.filled;
    if (!seen || shapes_->repeatedCount() >= kMaxRepeated || repeatedBytes_ + size > kMaxRepeatedTotal) {
      if (!seen) {
        // A ring: once it is full, the newest hash takes the place of the oldest.
        recent.hashes[recent.next] = hash;
        recent.next = (recent.next + 1) % Recent::kSize;
        recent.filled = std::min(recent.filled + 1, Recent::kSize);
      }
      return;
    }
    kept = shapes_->repeatedCount();
    ownTable().repeated_.emplace_back(bytes);
    byValue_.emplace(std::string(bytes), kept);
    repeatedBytes_ += size;
  }
  // Cut back only now, since `bytes` is a view into this part of out and was needed for the copies
  // above.
  out.resize(from);
  out.push_back(char(t::kRepeated));
  packedVarint(out, std::uint64_t(kept));
}

// Appends one value and calls itself for those inside. Depth must count as the reader counts it,
// since only texts at depth 1 are noted and echoed.
void BodyPacker::write(std::string& out, const Json& v, int depth)
{
  namespace t = packed_tag;
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded: out.push_back(char(t::kNull)); return;
    case Json::value_t::boolean: out.push_back(char(v.get<bool>() ? t::kTrue : t::kFalse)); return;
    case Json::value_t::number_unsigned: {
      const auto n = v.get<std::uint64_t>();
      if (n < t::kSmallUnsignedEnd) {
        out.push_back(char(n));
      } else {
        out.push_back(char(t::kUnsigned));
        packedVarint(out, n);
      }
      return;
    }
    case Json::value_t::number_integer: {
      const auto n = v.get<std::int64_t>();
      out.push_back(char(t::kSigned));
      // Zigzag keeps small negatives short: -2 becomes 3 and 2 becomes 4. Signed numbers keep
      // their own tag even when positive, so they read back as signed.
      packedVarint(out, (std::uint64_t(n) << 1) ^ (n < 0 ? ~std::uint64_t(0) : 0));
      return;
    }
    case Json::value_t::number_float: {
      const double d = v.get<double>();
      const float f = static_cast<float>(d);
      // The float form is used only when nothing is lost: 0.5 takes four bytes, 0.1 takes eight. A
      // NaN equals nothing and so takes the double form.
      if (double(f) == d) {
        out.push_back(char(t::kFloat32));
        packedRaw(out, f);
      } else {
        out.push_back(char(t::kFloat64));
        packedRaw(out, d);
      }
      return;
    }
    case Json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      if (depth == 1 && s.size() >= t::minEchoBytes) {
        for (size_t i = 0; i < memberTexts_.size(); ++i) {
          // Noted texts are offsets and lengths into out, not views, because out may move as it
          // grows.
          if (std::string_view(out).substr(memberTexts_[i].first, memberTexts_[i].second) != s) continue;
          out.push_back(char(t::kEcho));
          packedVarint(out, i);
          return;
        }
      }
      if (s.size() < t::shortTexts) {
        out.push_back(char(t::kShortText + s.size()));
      } else {
        out.push_back(char(t::kText));
        packedVarint(out, s.size());
      }
      // Noted after the tag and length but before the text, so out.size() is where the text itself
      // begins.
      if (depth == 1) memberTexts_.emplace_back(out.size(), s.size());
      out.append(s);
      return;
    }
    case Json::value_t::array: {
      if (v.size() < t::shortLists) {
        out.push_back(char(t::kShortList + v.size()));
      } else {
        out.push_back(char(t::kList));
        packedVarint(out, v.size());
      }
      for (const Json& item : v) write(out, item, depth + 1);
      return;
    }
    case Json::value_t::object: {
      const int shape = shapeOf(v);
      if (shape < 0) {
        out.push_back(char(t::kKeyedObject));
        packedVarint(out, v.size());
        for (auto it = v.begin(); it != v.end(); ++it) {
          packedBytes(out, it.key());
          write(out, it.value(), depth + 1);
        }
        return;
      }
      if (unsigned(shape) < t::lowShapes) {
        // Shape 5 becomes the single byte 0xb5; shape 64 is past the range and is written as 0xf9
        // 0x40.
        out.push_back(char(t::kLowShape + shape));
      } else {
        out.push_back(char(t::kShape));
        packedVarint(out, std::uint64_t(shape));
      }
      size_t member = 0;
      for (const Json& value : v) {
        const size_t from = out.size();
        // Remembered so that the list can be cut back if this member becomes a table number. The
        // reader notes no text for such a member, and the echo numbers must agree.
        const size_t texts = memberTexts_.size();
        write(out, value, depth + 1);
        // A member named by its kept value holds no text an echo could name.
        if (depth == 0 && static_cast<unsigned char>(out[from]) != t::kEcho) {
          nameRepeated(out, from, shape, member);
          if (static_cast<unsigned char>(out[from]) == t::kRepeated) memberTexts_.resize(texts);
        }
        ++member;
      }
      return;
    }
    case Json::value_t::binary: {
      const auto& bin = v.get_binary();
      out.push_back(char(t::kBinary));
      packedBytes(out, std::string_view(reinterpret_cast<const char*>(bin.data()), bin.size()));
      out.push_back(char(bin.has_subtype() ? 1 : 0));
      if (bin.has_subtype()) packedVarint(out, bin.subtype());
      return;
    }
  }
}

std::string BodyPacker::pack(const Json& body)
{
  std::string out;
  // Echoes reach only within one body; offsets left from the last one would point into other
  // bytes.
  memberTexts_.clear();
  write(out, body, 0);
  // The bodies are kept for long: no spare room at their end.
  out.shrink_to_fit();
  return out;
}

}  // namespace vel
