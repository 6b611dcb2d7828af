#pragma once
// The code index's bodies in a packed form that names each object's keys once
// for all the bodies: a feed's bodies share a handful of key lists (the
// product, its category, a variant, an option, ...), and in MessagePack those
// names were about half of every body.
//
// An object whose key list (in order) the packer has met is written as the
// number of that list, a "shape", and its values; other values are written
// much as MessagePack writes them. Unpacking gives back the same tree: the
// same keys in the same order, and the same value types (a signed integer
// stays signed, an unsigned one unsigned, a float a float). The bytes live in
// memory only and are read by the table that wrote them.
//
// A body's own members repeat in two ways the packer also writes short: a
// member value that other bodies hold too (the category, a time stamp
// written for a whole import) is kept once in the table and named by its
// number, and a text a member of the same body held already (the plain
// name that is the English one) names that member.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

// The key lists a packer has met, by shape number. A table handed out by
// BodyPacker::shapes() is never changed again, so a worker may read it while
// the packer goes on adding shapes to a copy of its own.
class BodyShapes {
 public:
  // Throws std::runtime_error for bytes that a packer over this table did not
  // make.
  nlohmann::ordered_json unpack(std::string_view packed) const;
  // An object body with only the members of these keys (in its own order),
  // the others stepped over unread; a body that is no object, whole.
  nlohmann::ordered_json unpackMembers(std::string_view packed, const std::vector<std::string_view>& keys) const;
  int size() const { return int(keys_.size()); }
  int repeatedCount() const { return int(repeated_.size()); }

 private:
  friend class BodyPacker;
  std::vector<std::vector<std::string>> keys_;
  // Member values met in more than one body, each packed on its own.
  std::vector<std::string> repeated_;
};

class BodyPacker {
 public:
  // Past these an object keeps its own keys: the table stays small whatever
  // a feed sends, and a body that no longer fits it still packs exactly.
  static constexpr int kMaxShapes = 512;
  static constexpr size_t kMaxShapeKeys = 64;
  static constexpr size_t kMaxKeyBytes = 64 * 1024;
  // A member value kept once for every body that holds it: of these sizes
  // (a smaller one is hardly longer than its number), and so many at most.
  static constexpr size_t kMinRepeatedBytes = 6;
  static constexpr size_t kMaxRepeatedBytes = 256;
  static constexpr int kMaxRepeated = 4096;
  static constexpr size_t kMaxRepeatedTotal = 256 * 1024;

  std::string pack(const nlohmann::ordered_json& body);
  nlohmann::ordered_json unpack(std::string_view packed) const { return shapes_->unpack(packed); }
  nlohmann::ordered_json unpackMembers(std::string_view packed, const std::vector<std::string_view>& keys) const
  {
    return shapes_->unpackMembers(packed, keys);
  }
  // The table as it is now, for reading packed bodies elsewhere: the packer
  // never changes a table it has handed out.
  std::shared_ptr<const BodyShapes> shapes() const;
  int shapeCount() const { return shapes_->size(); }
  int repeatedCount() const { return shapes_->repeatedCount(); }
  // Forgets every shape: bodies packed before can no longer be read by this
  // packer (a table handed out still reads them).
  void reset();
  // Called when no more bodies come for a while: forgets the values met
  // lately, which only a run of bodies packed together shares (half a
  // kilobyte for each member of each shape), and keeps the table.
  void settle();

 private:
  // The shape of the object's key list, added when new and there is room;
  // -1 when the object keeps its keys.
  int shapeOf(const nlohmann::ordered_json& object);
  // depth 0 is the body, 1 its members.
  void write(std::string& out, const nlohmann::ordered_json& v, int depth);
  // The member value just written at `from` (of the body's shape and the
  // member's place in it; -1: a body without a shape) written again as
  // the number of the value the table keeps, when it keeps it or has seen
  // it lately in the same member of another body.
  void nameRepeated(std::string& out, size_t from, int shape, size_t member);
  // Before a copy-on-write change to the table.
  BodyShapes& ownTable();

  std::shared_ptr<BodyShapes> shapes_ = std::make_shared<BodyShapes>();
  // Handed out since the last shape was added: the next one goes to a copy.
  mutable bool handedOut_ = false;
  // Each shape's key list as one string (each key preceded by its length).
  std::unordered_map<std::string, int> byKeys_;
  size_t keyBytes_ = 0;
  std::string signature_;
  // The kept values by their bytes, and the hashes of the values last met
  // in each member (by shape and place), of which a second sight is kept.
  struct Recent {
    static constexpr size_t kSize = 64;
    std::size_t hashes[kSize] = {};
    size_t next = 0;
    size_t filled = 0;
  };
  struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view b) const { return std::hash<std::string_view>{}(b); }
  };
  std::unordered_map<std::string, int, BytesHash, std::equal_to<>> byValue_;
  size_t repeatedBytes_ = 0;
  std::unordered_map<std::uint32_t, Recent> recent_;
  // The texts the body being packed holds as its members, written in place.
  std::vector<std::pair<size_t, size_t>> memberTexts_;
};

}  // namespace vel
