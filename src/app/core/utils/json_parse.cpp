/*
 * Turns JSON text into ordered_json by recursive descent in one forward pass, with nlohmann's
 * parser as the fallback. The methods share one cursor: each starts on the first byte of its token
 * and on success leaves the cursor just past it. A false return abandons the whole attempt, since
 * neither the cursor nor the output is restored, and parseJson then reads the text again from its
 * beginning.
 */
#include "core/utils/json_parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// Deeper texts go to nlohmann's reader, which keeps its own stack: no answer
// of the back end nests this far, and a hostile one cannot take the stack.
constexpr int kQuickDepth = 128;

bool isJsonDigit(char c) { return c >= '0' && c <= '9'; }

int jsonHexValue(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects a code point that is no surrogate; escape() joins or refuses those beforehand. U+0628,
// for example, takes the two-byte branch: 0xC0 | 0x18 and 0x80 | 0x28 give D8 A8.
void appendJsonUtf8(std::string& s, std::uint32_t cp)
{
  if (cp < 0x80) {
    s.push_back(char(cp));
  } else if (cp < 0x800) {
    s.push_back(char(0xC0 | (cp >> 6)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(char(0xE0 | (cp >> 12)));
    s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (cp >> 18)));
    s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// The length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong
// forms, no surrogates, nothing past U+10FFFF), 0 when there is none.
std::size_t jsonUtf8Length(const char* p, const char* end)
{
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  // Checks the bound before it reads, and the && chains below stop at the first failure, so a
  // sequence cut off by the end gives 0 without a read past it. Byte 0 is read unchecked: the
  // caller must have p < end.
  const auto within = [&](std::size_t i, unsigned lo, unsigned hi) {
    return p + i < end && byte(i) >= lo && byte(i) <= hi;
  };
  const unsigned c = byte(0);
  if (c >= 0xC2 && c <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
  // After E0 a second byte below A0 would encode something under U+0800, an overlong form; F0
  // needs at least 90 for the same reason.
  if (c == 0xE0) return within(1, 0xA0, 0xBF) && within(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
    return within(1, 0x80, 0xBF) && within(2, 0x80, 0xBF) ? 3 : 0;
  // A second byte above 9F would land in the surrogates, U+D800 to U+DFFF.
  if (c == 0xED) return within(1, 0x80, 0x9F) && within(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return within(1, 0x90, 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return within(1, 0x80, 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return within(1, 0x80, 0x8F) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

// Borrows the text, which must outlive it, and serves for one document: a failed read leaves the
// cursor and the gathered members where they stood.
class QuickReader {
 public:
  QuickReader(const char* begin, const char* end) : p_(begin), end_(end) {}

  bool document(Json& out)
  {
    skipSpace();
    if (!value(out, 0)) return false;
    skipSpace();
    // Anything but white space after the value refuses the text, so "1 2" fails here.
    return p_ == end_;
  }

 private:
  const char* p_;
  const char* end_;
  // The members of the objects being read, innermost last.
  std::vector<std::pair<std::string, Json>> members_;

  void skipSpace()
  {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(const char* word, std::size_t length)
  {
    // The length test must come first, or memcmp could read past the end. What follows the word is
    // left to the caller: in "truex" the x is neither a separator nor the end.
    if (std::size_t(end_ - p_) < length || std::memcmp(p_, word, length) != 0) return false;
    p_ += length;
    return true;
  }

  // Expects leading white space to be skipped already. depth is the number of containers around
  // this value, 0 at the top.
  bool value(Json& out, int depth)
  {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(out, depth);
      case '[': return array(out, depth);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!literal("true", 4)) return false;
        out = true;
        return true;
      case 'f':
        if (!literal("false", 5)) return false;
        out = false;
        return true;
      case 'n':
        if (!literal("null", 4)) return false;
        out = nullptr;
        return true;
      // Any other byte ends up here too; number() refuses it unless it is a digit or a minus.
      default: return number(out);
    }
  }

  // An object's members are gathered first and moved in at the end, its
  // size known: ordered_json grows as a vector of pairs with a constant key,
  // which cannot be moved, so each growth would copy every member and the
  // whole of every value under it.
  bool object(Json& out, int depth)
  {
    // The outermost container has depth 0, so 128 nested ones are read and the 129th is refused.
    if (depth >= kQuickDepth) return false;
    ++p_;
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      out = Json(Json::value_t::object);
      return true;
    }
    // Nested objects share members_, each owning the entries from its base up. With two outer
    // members gathered, an object read as the third value starts at base 2 and cuts the vector
    // back to 2 before it returns.
    const std::size_t base = members_.size();
    while (true) {
      // Also reached after a comma, so a trailing one, as in {"a":1,}, is refused.
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      Json item;
      if (!value(item, depth + 1)) return false;
      // A key given again keeps its first place with the last value, as
      // nlohmann's reader does.
      std::size_t at = base;
      while (at < members_.size() && members_[at].first != key) ++at;
      if (at < members_.size())
        members_[at].second = std::move(item);
      else
        members_.emplace_back(std::move(key), std::move(item));
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') break;
      if (*p_ != ',') return false;
      ++p_;
      skipSpace();
    }
    ++p_;
    out = Json(Json::value_t::object);
    auto& object = out.get_ref<Json::object_t&>();
    object.reserve(members_.size() - base);
    for (std::size_t i = base; i < members_.size(); ++i)
      object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
    // Drops the moved-from entries, leaving the enclosing object's members on top again.
    members_.resize(base);
    return true;
  }

  bool array(Json& out, int depth)
  {
    if (depth >= kQuickDepth) return false;
    ++p_;
    out = Json(Json::value_t::array);
    auto& items = out.get_ref<Json::array_t&>();
    skipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    while (true) {
      // The element is filled in place. The reference holds because this array does not grow until
      // the nested read has returned.
      if (!value(items.emplace_back(), depth + 1)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      skipSpace();
    }
  }

  bool string(std::string& s)
  {
    ++p_;
    // run marks the first byte not yet copied. Plain bytes are appended in one piece at the next
    // escape or the closing quote: ab\ncd goes in as "ab", a line feed, then "cd".
    const char* run = p_;
    while (true) {
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        s.append(run, p_);
        ++p_;
        return true;
      }
      // JSON allows control characters in a string only as escapes.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t n = jsonUtf8Length(p_, end_);
        if (n == 0) return false;
        p_ += n;
        // run stays where it is, so the checked bytes are copied along with their neighbours.
        continue;
      }
      s.append(run, p_);
      if (!escape(s)) return false;
      run = p_;
    }
  }

  bool hex4(std::uint32_t& cp)
  {
    if (end_ - p_ < 4) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = jsonHexValue(p_[i]);
      if (h < 0) return false;
      cp = (cp << 4) | std::uint32_t(h);
    }
    p_ += 4;
    return true;
  }

  bool escape(std::string& s)
  {
    ++p_;
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"': s.push_back('"'); return true;
      case '\\': s.push_back('\\'); return true;
      case '/': s.push_back('/'); return true;
      case 'b': s.push_back('\b'); return true;
      case 'f': s.push_back('\f'); return true;
      case 'n': s.push_back('\n'); return true;
      case 'r': s.push_back('\r'); return true;
      case 't': s.push_back('\t'); return true;
      case 'u': break;
      default: return false;
    }
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    // A low surrogate with no high one before it has no code point.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    appendJsonUtf8(s, cp);
    return true;
  }

  // Walks the JSON grammar first and converts afterwards, because from_chars also takes forms JSON
  // forbids, such as "1." for a double.
  bool number(Json& out)
  {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    // No digit may follow a leading zero: "01" ends after the 0, and the caller then refuses the
    // 1.
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && isJsonDigit(*p_)) ++p_;
    } else {
      return false;
    }
    // A fraction or an exponent makes the value a double even when it is whole, as with 1.0 or
    // 1e3.
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !isJsonDigit(*p_)) return false;
      while (p_ != end_ && isJsonDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !isJsonDigit(*p_)) return false;
      while (p_ != end_ && isJsonDigit(*p_)) ++p_;
    }
    if (integral) {
      if (negative) {
        std::int64_t v = 0;
        const auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) {
          out = Json::number_integer_t(v);
          return true;
        }
      } else {
        std::uint64_t v = 0;
        // 18446744073709551615 still fits; one more is out of range and falls through to the
        // double below.
        const auto r = std::from_chars(start, p_, v);
        if (r.ec == std::errc() && r.ptr == p_) {
          out = Json::number_unsigned_t(v);
          return true;
        }
      }
      // Beyond 64 bits: a double, as nlohmann reads it.
    }
    double d = 0;
    const auto r = std::from_chars(start, p_, d);
    // A number out of a double's range, such as 1e400, is left to nlohmann.
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(d)) return false;
    out = Json::number_float_t(d);
    return true;
  }
};

}  // namespace

bool parseJsonQuickly(const char* begin, const char* end, Json& out)
{
  if (!begin || begin == end) return false;
  QuickReader reader(begin, end);
  return reader.document(out);
}

Json parseJson(const char* begin, const char* end)
{
  Json out;
  if (parseJsonQuickly(begin, end, out)) return out;
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  return Json::parse(begin, end, nullptr, false);
}

}  // namespace vel
