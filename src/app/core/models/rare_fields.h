#pragma once
// A block of a record's members that most records never fill: the pharmacy's
// details of a medicine, the weighed sale's unit and scale reference. Held
// apart, a record without them keeps one null pointer where it kept every
// member of the block, and a menu keeps thousands of such records.
//
// A copy is a copy of the block (never shared), and two records compare
// equal when their blocks do, a missing block being an empty one.
#include <memory>

namespace vel {

template <class B>
class RareFields {
 public:
  RareFields() = default;
  RareFields(const RareFields& o) : block_(o.block_ ? std::make_unique<B>(*o.block_) : nullptr) {}
  RareFields(RareFields&&) noexcept = default;
  RareFields& operator=(const RareFields& o)
  {
    if (this != &o) block_ = o.block_ ? std::make_unique<B>(*o.block_) : nullptr;
    return *this;
  }
  RareFields& operator=(RareFields&&) noexcept = default;

  // The block, or an empty one when none was filled.
  const B& get() const { return block_ ? *block_ : empty(); }
  // The block to fill, made when there is none.
  B& edit()
  {
    if (!block_) block_ = std::make_unique<B>();
    return *block_;
  }
  // The block's new members, kept only when they differ from what it holds:
  // a record given back the empty block it read as gets none.
  void set(B members)
  {
    if (!(members == get())) edit() = std::move(members);
  }
  explicit operator bool() const { return bool(block_); }

  bool operator==(const RareFields& o) const { return get() == o.get(); }

 private:
  static const B& empty()
  {
    static const B none{};
    return none;
  }

  std::unique_ptr<B> block_;
};

}  // namespace vel
