#pragma once
// A code as the code index's maps hold it: its UTF-8 bytes in sixteen bytes,
// up to fifteen of them in place (a barcode, a product code, a scale
// reference) and longer ones in a block of their own. A std::string key took
// 32 bytes for every code of every product.
#include <QtCore/QByteArray>
#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vel {

class ShortKey {
 public:
  ShortKey() { setInline(0); }
  explicit ShortKey(std::string_view bytes)
  {
    if (bytes.size() <= kInline) {
      if (!bytes.empty()) std::memcpy(raw_, bytes.data(), bytes.size());
      setInline(bytes.size());
      return;
    }
    char* block = new char[bytes.size()];
    std::memcpy(block, bytes.data(), bytes.size());
    const auto size = std::uint32_t(bytes.size());
    std::memcpy(raw_, &block, sizeof block);
    std::memcpy(raw_ + sizeof block, &size, sizeof size);
    raw_[kTag] = 0;
  }
  explicit ShortKey(const QString& text) : ShortKey(bytesOf(text.toUtf8())) {}
  ShortKey(const ShortKey& o) : ShortKey(o.view()) {}
  ShortKey(ShortKey&& o) noexcept
  {
    std::memcpy(raw_, o.raw_, sizeof raw_);
    o.setInline(0);
  }
  ShortKey& operator=(ShortKey o) noexcept
  {
    std::swap(raw_, o.raw_);
    return *this;
  }
  ~ShortKey()
  {
    if (!isInline()) delete[] block();
  }

  std::string_view view() const
  {
    if (isInline()) return {reinterpret_cast<const char*>(raw_), size_t(raw_[kTag] & ~kInlineFlag)};
    std::uint32_t size = 0;
    std::memcpy(&size, raw_ + sizeof(char*), sizeof size);
    return {block(), size};
  }

  friend bool operator==(const ShortKey& a, const ShortKey& b) { return a.view() == b.view(); }
  friend size_t qHash(const ShortKey& k, size_t seed = 0) noexcept
  {
    const std::string_view v = k.view();
    return qHashBits(v.data(), v.size(), seed);
  }

 private:
  static constexpr size_t kInline = 15;
  static constexpr size_t kTag = 15;
  static std::string_view bytesOf(const QByteArray& utf8) { return {utf8.constData(), size_t(utf8.size())}; }
  static constexpr unsigned char kInlineFlag = 0x80;

  // The last byte tells the two apart: the flag and the size in place, or 0
  // beside a block's pointer and size.
  bool isInline() const { return (raw_[kTag] & kInlineFlag) != 0; }
  void setInline(size_t size) { raw_[kTag] = static_cast<unsigned char>(kInlineFlag | size); }
  char* block() const
  {
    char* p = nullptr;
    std::memcpy(&p, raw_, sizeof p);
    return p;
  }

  alignas(8) unsigned char raw_[16];
};

}  // namespace vel
