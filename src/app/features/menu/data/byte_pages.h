#pragma once
// Packed bodies laid end to end in a few large pages rather than a block
// each: a block of its own cost its header and rounding on every body.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

class BytePages {
 public:
  // A body longer than a page gets a page of its own.
  static constexpr size_t kPageBytes = 64 * 1024;
  struct Place {
    std::uint32_t page = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };

  Place append(std::string_view bytes)
  {
    // A page is never grown past the room it was given, so that no page is
    // copied while bodies are added; one that cannot take the body is left
    // as it is.
    if (pages_.empty() || pages_.back().capacity() - pages_.back().size() < bytes.size()) {
      pages_.emplace_back();
      pages_.back().reserve(std::max(kPageBytes, bytes.size()));
    }
    std::string& page = pages_.back();
    const Place at{std::uint32_t(pages_.size() - 1), std::uint32_t(page.size()), std::uint32_t(bytes.size())};
    page.append(bytes);
    return at;
  }
  std::string_view at(std::uint32_t page, std::uint32_t offset, std::uint32_t size) const
  {
    return std::string_view(pages_[page]).substr(offset, size);
  }
  std::string_view at(const Place& p) const { return at(p.page, p.offset, p.size); }
  // No more bodies for a while: the last page gives back the room it kept.
  void settle()
  {
    if (!pages_.empty()) pages_.back().shrink_to_fit();
  }
  size_t bytes() const
  {
    size_t n = 0;
    for (const std::string& p : pages_) n += p.size();
    return n;
  }
  void clear() { pages_ = {}; }
  void swap(BytePages& o) noexcept { pages_.swap(o.pages_); }

 private:
  std::vector<std::string> pages_;
};

}  // namespace vel
