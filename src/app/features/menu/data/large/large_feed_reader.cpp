/*
 * Replays an append-only catalog log into a sorted row table without building a JSON tree for the
 * usual row. replayLargeLogPacked loads the file into one block, cuts it into lines and has the
 * scanner check each line in full before its members are walked as spans into that block.
 * FeedRowReader turns a product span into row fields, mostly views of the same bytes, and passes
 * them to LargeFeedRows, where the last record of an id wins. packed() then writes the surviving
 * rows out in name order. The views are short-lived: the block must outlast the replay, and
 * decoded texts last until the next row is read.
 */
#include "features/menu/data/large/large_feed_reader.h"

#include <QtCore/QChar>
#include <QtCore/QFile>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <numeric>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/json_readers.h"
#include "features/menu/data/large/large_block_allocator.h"
#include "features/menu/data/large/large_catalog_files.h"

namespace vel {

namespace {

using FeedJson = nlohmann::ordered_json;

bool feedIsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes a JSON string may hold as they are: printable ASCII but the quote
// and the backslash.
constexpr auto feedPlain = [] {
  std::array<bool, 256> t{};
  // 0x7F is let through as well, since JSON bars just the controls below 0x20. Bytes from 0x80 up
  // stay false, so the string scanner stops at them and has feedUtf8 check the sequence.
  for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = c != '"' && c != '\\';
  return t;
}();

// Reads four hex digits into v and leaves p behind them, so "00e9" gives 0xE9. On a wrong digit p
// has already moved, which is harmless because the callers give up on the whole text.
bool feedHex4(const char*& p, const char* end, unsigned& v)
{
  if (end - p < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = *p++;
    v <<= 4;
    if (c >= '0' && c <= '9')
      v |= unsigned(c - '0');
    else if (c >= 'a' && c <= 'f')
      v |= unsigned(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      v |= unsigned(c - 'A' + 10);
    else
      return false;
  }
  return true;
}

// One multi-byte UTF-8 sequence, well formed as RFC 3629 has it (no
// overlong forms, no surrogates, nothing past U+10FFFF).
inline bool feedUtf8(const char*& p, const char* end)
{
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const auto left = end - p;
  const unsigned char b = u[0];
  // Tells whether byte i exists and lies in the range. The bounds test comes first, so a sequence
  // cut off by the end of the text is refused without reading past it.
  const auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < left && u[i] >= lo && u[i] <= hi;
  };
  // The narrowed second-byte ranges do the real checking: after E0 it starts at A0 to bar overlong
  // forms, after ED it stops at 9F to bar surrogates, and after F4 it stops at 8F to stay within
  // U+10FFFF. Lead bytes 80 to C1 and F5 up match no branch and leave n at 0.
  int n = 0;
  if (b >= 0xC2 && b <= 0xDF)
    n = cont(1) ? 2 : 0;
  else if (b == 0xE0)
    n = cont(1, 0xA0) && cont(2) ? 3 : 0;
  else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
    n = cont(1) && cont(2) ? 3 : 0;
  else if (b == 0xED)
    n = cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  else if (b == 0xF0)
    n = cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
  else if (b >= 0xF1 && b <= 0xF3)
    n = cont(1) && cont(2) && cont(3) ? 4 : 0;
  else if (b == 0xF4)
    n = cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  p += n;
  return n > 0;
}

// nlohmann refuses a number that overflows a double.
bool feedFiniteNumber(const char* begin, const char* end)
{
  double d = 0;
  const auto r = std::from_chars(begin, end, d);
  if (r.ec == std::errc()) return std::isfinite(d);
  // from_chars reports overflow and underflow with the same error, so strtod tells them apart:
  // 1e400 becomes infinite and is refused, while 1e-400 comes out as zero or nearly so and passes.
  // The copy is there because strtod needs a terminated string.
  const std::string copy(begin, end);
  return std::isfinite(std::strtod(copy.c_str(), nullptr));
}

// The slow path for values the span readers can't settle themselves. An absent span gives null,
// and a failed parse gives a discarded value instead of throwing.
FeedJson feedTree(const LargeJsonSpan& v)
{
  if (!v.present()) return FeedJson();
  return FeedJson::parse(v.raw.begin(), v.raw.end(), nullptr, false);
}

// The text of a string span, escapes decoded.
std::string feedString(const LargeJsonSpan& v)
{
  if (!v.escaped) return std::string(v.inner());
  const FeedJson t = feedTree(v);
  return t.is_string() ? t.get<std::string>() : std::string();
}

// The whole text must be one integer that fits 64 bits. Anything left over or out of range gives
// none, which lets the callers fall back to the tree reader instead of using a cut-off value.
std::optional<qint64> feedInt64(std::string_view raw)
{
  qint64 v = 0;
  const auto r = std::from_chars(raw.data(), raw.data() + raw.size(), v);
  if (r.ec != std::errc() || r.ptr != raw.data() + raw.size()) return std::nullopt;
  return v;
}


// QChar's test is applied to the basic plane alone; a code point above it never counts as a blank.
bool feedSpace(char32_t cp) { return cp < 0x10000 && QChar::isSpace(cp); }

// The code point starting at p (well-formed UTF-8).
char32_t feedCodePoint(const unsigned char* p)
{
  // The lead byte gives the length, and the following bytes are read without a bounds check, so p
  // must stand on the first byte of a complete sequence. C2 A0, for instance, gives 0x02 << 6 |
  // 0x20, which is U+00A0.
  if (p[0] < 0x80) return p[0];
  if (p[0] < 0xE0) return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
  if (p[0] < 0xF0) return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
  return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

// A block read into without first being cleared.
struct FeedBlock {
  explicit FeedBlock(size_t n) : data(static_cast<char*>(largeBlockAllocate(n))), size(n) {}
  // The size goes back with the pointer, so neither field may change during the block's life.
  ~FeedBlock() { largeBlockFree(data, size); }
  FeedBlock(const FeedBlock&) = delete;
  FeedBlock& operator=(const FeedBlock&) = delete;
  char* data;
  size_t size;
};

// Texts that must outlive the row being read (decoded, trimmed, joined).
class FeedScratch {
 public:
  // Hands out an empty string, reusing one from an earlier row when there is one. The reference
  // stays good through later calls until reset() lets the string be handed out again.
  std::string& next()
  {
    if (used_ == texts_.size()) texts_.emplace_back();
    std::string& s = texts_[used_++];
    s.clear();
    return s;
  }
  void reset() { used_ = 0; }

 private:
  // A deque, because adding at its end leaves existing strings where they are. A vector would move
  // them as it grows, and views of short texts stored inside the string objects would dangle.
  std::deque<std::string> texts_;
  size_t used_ = 0;
};

// CompactProduct's text rule: the value as a text, trimmed; none when absent,
// null, blank or "null".
std::optional<std::string_view> feedText(const LargeJsonSpan& v, FeedScratch& scratch)
{
  if (v.kind == LargeJsonSpan::Kind::absent || v.kind == LargeJsonSpan::Kind::null) return std::nullopt;
  if (v.kind == LargeJsonSpan::Kind::string && !v.escaped) {
    // ASCII blanks are cut straight from the view, so " Tea " gives "Tea" with no copy made.
    std::string_view t = v.inner();
    while (!t.empty() && (t.front() == ' ' || (t.front() >= '\t' && t.front() <= '\r'))) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || (t.back() >= '\t' && t.back() <= '\r'))) t.remove_suffix(1);
    // What is left may still begin or end with a Unicode blank such as U+00A0. Looking at the
    // first and last code points is enough, since blanks inside the text are kept anyway.
    bool plain = true;
    if (!t.empty()) {
      const auto* u = reinterpret_cast<const unsigned char*>(t.data());
      if (u[0] >= 0x80 && feedSpace(feedCodePoint(u))) plain = false;
      // Steps back over continuation bytes to the lead byte of the last code point, which
      // feedCodePoint needs as its start.
      size_t last = t.size() - 1;
      while (last > 0 && (u[last] & 0xC0) == 0x80) --last;
      if (u[last] >= 0x80 && feedSpace(feedCodePoint(u + last))) plain = false;
    }
    if (plain) {
      if (t.empty() || t == "null") return std::nullopt;
      return t;
    }
  }
  // Numbers, booleans, escaped texts and Unicode blanks: the lenient reader.
  const auto text = coerceString(feedTree(v));
  if (!text) return std::nullopt;
  const QString s = text->trimmed();
  if (s.isEmpty() || s == QLatin1String("null")) return std::nullopt;
  // The converted text has no home in the log block, so it is kept in the scratch and the view
  // points there.
  std::string& out = scratch.next();
  out = s.toUtf8().toStdString();
  return std::string_view(out);
}

// Only a JSON number counts, truncated toward zero.
std::optional<qint64> feedInteger(const LargeJsonSpan& v)
{
  // An integer beyond 64 bits doesn't return here but goes on to the tree reader below. Strings,
  // booleans and null give none.
  if (v.kind == LargeJsonSpan::Kind::integer)
    if (const auto i = feedInt64(v.raw)) return i;
  if (v.kind != LargeJsonSpan::Kind::integer && v.kind != LargeJsonSpan::Kind::number) return std::nullopt;
  return coerceInt(feedTree(v));
}

// Always yields a number: absent, null, boolean and list values count as 0. A string, or a number
// the fast readers can't hold, goes through the lenient reader, with 0 when that finds nothing.
double feedPrice(const LargeJsonSpan& v)
{
  if (v.kind == LargeJsonSpan::Kind::integer) {
    if (const auto i = feedInt64(v.raw)) return double(*i);
  } else if (v.kind == LargeJsonSpan::Kind::number) {
    double d = 0;
    const auto r = std::from_chars(v.raw.data(), v.raw.data() + v.raw.size(), d);
    if (r.ec == std::errc() && r.ptr == v.raw.data() + v.raw.size()) return d;
  } else if (v.kind != LargeJsonSpan::Kind::string) {
    return 0;
  }
  return coerceDouble(feedTree(v)).value_or(0);
}

// Paths beginning with "http" are kept as they are. Others lose one leading slash and are put
// behind the base, so base "img/" and path "/a.png" give "img/a.png". No separator is added, so
// the base must bring its own, and without a base a relative path gives none.
std::optional<std::string_view> feedImage(const std::optional<std::string_view>& path, std::string_view base,
                                          FeedScratch& scratch)
{
  if (!path) return std::nullopt;
  if (path->substr(0, 4) == "http") return path;
  if (base.empty()) return std::nullopt;
  std::string_view rel = *path;
  if (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
  std::string& out = scratch.next();
  out.reserve(base.size() + rel.size());
  out.append(base);
  out.append(rel);
  return std::string_view(out);
}

// The row's members by key; a key given twice counts with its last value,
// as the tree reader has it.
struct FeedRowSpans {
  LargeJsonSpan id, nameAr, nameEn, price, category, barcode, productCode, flags, image, u, status, tax, unit,
      weight, sellUnits, variants, extra, pharmacy, thumb;

  // Switching on the length first leaves few comparisons per key. A null result means the key
  // isn't used here and its value is passed over.
  LargeJsonSpan* slot(std::string_view k)
  {
    switch (k.size()) {
    case 1:
      switch (k[0]) {
      case 'p': return &price;
      case 'c': return &category;
      case 'f': return &flags;
      case 'u': return &u;
      case 's': return &status;
      case 't': return &tax;
      case 'w': return &weight;
      case 'a': return &extra;
      default: return nullptr;
      }
    case 2:
      if (k == "id") return &id;
      if (k == "bc") return &barcode;
      if (k == "pc") return &productCode;
      if (k == "un") return &unit;
      if (k == "su") return &sellUnits;
      if (k == "va") return &variants;
      if (k == "sp") return &pharmacy;
      if (k == "th") return &thumb;
      return nullptr;
    case 3:
      return k == "img" ? &image : nullptr;
    case 4:
      if (k == "n_ar") return &nameAr;
      if (k == "n_en") return &nameEn;
      return nullptr;
    default:
      return nullptr;
    }
  }
};

// A unit's active flag that turns its code off: false, or a number equal to 0.
bool feedInactive(const LargeJsonSpan& v)
{
  if (v.kind == LargeJsonSpan::Kind::boolean) return v.raw == "false";
  if (v.kind == LargeJsonSpan::Kind::integer || v.kind == LargeJsonSpan::Kind::number) {
    double d = 0;
    const auto r = std::from_chars(v.raw.data(), v.raw.data() + v.raw.size(), d);
    if (r.ec == std::errc()) return d == 0.0;
    // Reached when from_chars finds the number out of a double's range, as with a tiny exponent;
    // the tree's value then decides whether it equals 0.
    return feedTree(v).get<double>() == 0.0;
  }
  return false;
}

// The list entries of a non-empty list (other elements dropped) as a JSON
// text, and the code each entry puts: the text at codeAt, for a sell unit
// only while its flag at codeAt + 1 (when it has one) is not off.
bool feedEntries(const LargeJsonSpan& v, size_t codeAt, bool unitRule, FeedScratch& scratch,
                 std::optional<std::string_view>& text, std::vector<LargeRowFields::EntryCode>& codes)
{
  if (v.kind != LargeJsonSpan::Kind::array) return false;
  // sub counts list entries alone, so a code's index matches the text after other elements are
  // dropped. For [["a"],5,["b"]] the text becomes [["a"],["b"]] and the second list has index 1,
  // not 2.
  bool any = false, allLists = true;
  int sub = 0;
  std::vector<LargeJsonSpan> at;
  LargeJsonScanner::elements(v, [&](const LargeJsonSpan& e) {
    any = true;
    if (e.kind != LargeJsonSpan::Kind::array) {
      allLists = false;
      return;
    }
    at.clear();
    LargeJsonScanner::elements(e, [&](const LargeJsonSpan& x) { at.push_back(x); });
    // For sell units codeAt is 5 and the flag sits at 6. An entry too short to have the flag keeps
    // its code, and so does one whose flag is null or a string.
    if (at.size() > codeAt && (!unitRule || at.size() < codeAt + 2 || !feedInactive(at[codeAt + 1])))
      if (const auto t = feedText(at[codeAt], scratch)) codes.push_back({sub, *t});
    ++sub;
  });
  // An empty list leaves text untouched, so the row looks as if it had none. A list holding
  // nothing but other elements does get a text, "[]".
  if (!any) return false;
  if (allLists) {
    // With no element to drop, the original bytes serve as the text and the second pass is spared.
    text = v.raw;
    return true;
  }
  std::string& out = scratch.next();
  out.push_back('[');
  LargeJsonScanner::elements(v, [&](const LargeJsonSpan& e) {
    if (e.kind != LargeJsonSpan::Kind::array) return;
    if (out.size() > 1) out.push_back(',');
    out.append(e.raw);
  });
  out.push_back(']');
  text = std::string_view(out);
  return true;
}

// Reads one feed row as CompactProduct::fromFeed does and hands it on.
class FeedRowReader {
 public:
  explicit FeedRowReader(LargeFeedRows& rows) : rows_(rows) {}

  void read(const LargeJsonSpan& row, std::string_view imageBase)
  {
    // Ends the life of the previous row's decoded texts. Whatever takes the fields in upsert must
    // therefore have copied them before it returns.
    scratch_.reset();
    FeedRowSpans m;
    std::string keyText;
    LargeJsonScanner::members(row, [&](const LargeJsonSpan& key, const LargeJsonSpan& value) {
      if (LargeJsonSpan* s = m.slot(key.escaped ? std::string_view(keyText = feedString(key)) : key.inner())) *s = value;
    });
    const auto id = feedText(m.id, scratch_);
    // Without an id there is nothing to store or replace, so the row is skipped.
    if (!id) return;
    const std::optional<qint64> flags = feedInteger(m.flags);
    // The deletion test comes before the other fields are read: a deleted row needs just its id,
    // and reading on would be wasted work.
    if (flags && (*flags & CompactProduct::kDeletedFlag)) {
      rows_.remove(*id);
      return;
    }
    // One fields object serves row after row, and the code lists below are appended to, so it has
    // to be cleared first or codes of the previous product would carry over.
    LargeRowFields& r = fields_;
    r.clear();
    r.id = *id;
    r.nameAr = feedText(m.nameAr, scratch_);
    r.nameEn = feedText(m.nameEn, scratch_);
    r.productCode = feedText(m.productCode, scratch_);
    r.categoryId = feedText(m.category, scratch_);
    r.barcode = feedText(m.barcode, scratch_);
    r.taxGroup = feedText(m.tax, scratch_);
    r.sellingUnit = feedText(m.unit, scratch_);
    r.photo = feedImage(feedText(m.image, scratch_), imageBase, scratch_);
    // A thumbnail is read just for a row that has a photo; alone it is dropped.
    if (r.photo) r.thumbnail = feedImage(feedText(m.thumb, scratch_), imageBase, scratch_);
    r.price = feedPrice(m.price);
    r.flags = flags.value_or(0);
    r.u = feedInteger(m.u).value_or(0);
    r.status = feedInteger(m.status);
    if (m.weight.kind == LargeJsonSpan::Kind::array) {
      r.weightSpec = m.weight.raw;
      size_t i = 0;
      LargeJsonScanner::elements(m.weight, [&](const LargeJsonSpan& e) {
        if (i++ == 2) r.weightRef = feedText(e, scratch_);
      });
    }
    feedEntries(m.sellUnits, 5, true, scratch_, r.sellUnits, r.unitCodes);
    feedEntries(m.variants, 4, false, scratch_, r.variants, r.variantCodes);
    // Looks past the opening bracket for the first character that isn't a blank; if that is the
    // closing bracket, the list is empty. For "[ ]" it is found at index 2, which is size - 1. A
    // list with entries sets the flag even when none of them yields a text.
    if (m.extra.kind == LargeJsonSpan::Kind::array && m.extra.raw.find_first_not_of(" \t\r\n", 1) != m.extra.raw.size() - 1) {
      r.hasExtraBarcodes = true;
      LargeJsonScanner::elements(m.extra, [&](const LargeJsonSpan& e) {
        if (const auto t = feedText(e, scratch_)) r.extraBarcodes.push_back(*t);
      });
    }
    if (m.pharmacy.kind == LargeJsonSpan::Kind::array) {
      size_t i = 0;
      LargeJsonScanner::elements(m.pharmacy, [&](const LargeJsonSpan& e) {
        // Position carries the meaning here, so a blank entry leaves its own place empty and
        // doesn't shift the next ones. Elements beyond the array's size are ignored.
        if (i < r.pharmacy.size()) r.pharmacy[i] = feedText(e, scratch_);
        ++i;
      });
      r.hasPharmacy = std::any_of(r.pharmacy.begin(), r.pharmacy.end(), [](const auto& t) { return t.has_value(); });
      if (!r.hasPharmacy) r.pharmacy = {};
    }
    rows_.upsert(r);
  }

 private:
  LargeFeedRows& rows_;
  FeedScratch scratch_;
  LargeRowFields fields_;
};


// A slot: the row + 1 below, the hash's upper half above.
quint64 feedSlot(quint32 row, quint64 h) { return (h & 0xffffffff00000000ull) | (quint64(row) + 1); }

bool feedAscii(std::string_view s)
{
  for (const char c : s)
    if (quint8(c) >= 0x80) return false;
  return true;
}

// Ids ordered as their UTF-16 texts are, as the state sorts them.
int feedCompareIds(std::string_view a, std::string_view b)
{
  // For ASCII, byte order and UTF-16 order agree. Otherwise they can differ: U+FF21 sorts before
  // U+1F600 by UTF-8 bytes (EF before F0) but after it in UTF-16 (FF21 after D83D), so both texts
  // are converted.
  if (feedAscii(a) && feedAscii(b)) return a.compare(b);
  return QString::fromUtf8(a.data(), qsizetype(a.size())).compare(QString::fromUtf8(b.data(), qsizetype(b.size())));
}

}  // namespace

// ---- the scanner ---------------------------------------------------------------

bool LargeJsonScanner::skipValid(const char*& p, const char* end, LargeJsonSpan& out)
{
  // Finds the end of a value by the least work possible and checks no syntax, so it may be used
  // just on text that document() has accepted. The end tests keep it from reporting a span past
  // the buffer.
  const char* start = p;
  if (p >= end) return false;
  out.escaped = false;
  const char c = *p;
  if (c == '"') {
    ++p;
    while (p < end && *p != '"') {
      if (*p == '\\') {
        out.escaped = true;
        ++p;
      }
      ++p;
    }
    if (p >= end) return false;
    ++p;
    out.kind = LargeJsonSpan::Kind::string;
  } else if (c == '[' || c == '{') {
    // One counter serves both bracket kinds, as their pairing was settled by the full check.
    // Strings are jumped over whole, so the bracket inside ["]"] isn't counted.
    int depth = 0;
    while (p < end) {
      const char d = *p++;
      if (d == '"') {
        while (p < end && *p != '"') p += *p == '\\' ? 2 : 1;
        ++p;
      } else if (d == '[' || d == '{') {
        ++depth;
      } else if (d == ']' || d == '}') {
        if (--depth == 0) break;
      }
    }
    if (depth != 0 || p > end) return false;
    out.kind = c == '[' ? LargeJsonSpan::Kind::array : LargeJsonSpan::Kind::object;
  } else if (c == 't' || c == 'f' || c == 'n') {
    // The first letter settles the length: five bytes for false, four for true and null.
    p += c == 'f' ? 5 : 4;
    if (p > end) return false;
    out.kind = c == 'n' ? LargeJsonSpan::Kind::null : LargeJsonSpan::Kind::boolean;
  } else {
    bool real = false;
    while (p < end && *p != ',' && *p != ']' && *p != '}' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') {
      real = real || *p == '.' || *p == 'e' || *p == 'E';
      ++p;
    }
    out.kind = real ? LargeJsonSpan::Kind::number : LargeJsonSpan::Kind::integer;
  }
  out.raw = std::string_view(start, size_t(p - start));
  return true;
}

void LargeJsonScanner::blanks()
{
  while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
}

bool LargeJsonScanner::document(std::string_view text, LargeJsonSpan& out)
{
  const char* begin = text.data();
  const char* end = begin + text.size();
  // A byte order mark at the start is stepped over and isn't part of the span.
  if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0) begin += 3;
  LargeJsonScanner s(begin, end);
  s.blanks();
  if (!s.value(out)) return false;
  s.blanks();
  // Anything but blanks behind the value makes the text invalid, so two objects run together on
  // one line are refused.
  return s.p_ == s.end_;
}

bool LargeJsonScanner::string(LargeJsonSpan& out)
{
  const char* start = p_;
  if (p_ >= end_ || *p_ != '"') return false;
  ++p_;
  bool escaped = false;
  while (true) {
    while (p_ < end_ && feedPlain[quint8(*p_)]) ++p_;
    if (p_ >= end_) return false;
    const quint8 c = quint8(*p_);
    if (c == '"') {
      ++p_;
      break;
    }
    if (c < 0x20) return false;
    if (c == '\\') {
      escaped = true;
      if (++p_ >= end_) return false;
      switch (*p_++) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        break;
      case 'u': {
        unsigned cp = 0;
        if (!feedHex4(p_, end_, cp)) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          unsigned low = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!feedHex4(p_, end_, low) || low < 0xDC00 || low > 0xDFFF) return false;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          return false;
        }
        break;
      }
      default:
        return false;
      }
      continue;
    }
    if (!feedUtf8(p_, end_)) return false;
  }
  out.kind = LargeJsonSpan::Kind::string;
  out.escaped = escaped;
  // The span keeps both quotes and leaves escapes undecoded; the flag tells readers when decoding
  // is needed.
  out.raw = std::string_view(start, size_t(p_ - start));
  return true;
}

bool LargeJsonScanner::number(LargeJsonSpan& out)
{
  const char* start = p_;
  if (p_ < end_ && *p_ == '-') ++p_;
  if (p_ >= end_) return false;
  // A leading zero ends the integer part. In "012" the number stops after the 0, and the leftover
  // digits then fail the caller's check for a comma, a close or the end.
  if (*p_ == '0') {
    ++p_;
  } else if (*p_ >= '1' && *p_ <= '9') {
    while (p_ < end_ && feedIsDigit(*p_)) ++p_;
  } else {
    return false;
  }
  bool real = false;
  if (p_ < end_ && *p_ == '.') {
    real = true;
    ++p_;
    if (p_ >= end_ || !feedIsDigit(*p_)) return false;
    while (p_ < end_ && feedIsDigit(*p_)) ++p_;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    real = true;
    ++p_;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (p_ >= end_ || !feedIsDigit(*p_)) return false;
    while (p_ < end_ && feedIsDigit(*p_)) ++p_;
  }
  // An integer too long for 64 bits is read as a double, which may overflow.
  if ((real || p_ - start > 300) && !feedFiniteNumber(start, p_)) return false;
  out.kind = real ? LargeJsonSpan::Kind::number : LargeJsonSpan::Kind::integer;
  out.escaped = false;
  out.raw = std::string_view(start, size_t(p_ - start));
  return true;
}

bool LargeJsonScanner::literal(std::string_view word)
{
  if (size_t(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
  p_ += word.size();
  return true;
}

// Reads a value that isn't a list or object. The caller must have made sure a character is left,
// because the first one is read unchecked.
bool LargeJsonScanner::scalar(LargeJsonSpan& out)
{
  const char* start = p_;
  out.escaped = false;
  switch (*p_) {
  case '"':
    return string(out);
  case 't':
  case 'f':
    if (!literal(*p_ == 't' ? "true" : "false")) return false;
    out.kind = LargeJsonSpan::Kind::boolean;
    break;
  case 'n':
    if (!literal("null")) return false;
    out.kind = LargeJsonSpan::Kind::null;
    break;
  default:
    return number(out);
  }
  out.raw = std::string_view(start, size_t(p_ - start));
  return true;
}

bool LargeJsonScanner::value(LargeJsonSpan& out)
{
  if (p_ >= end_) return false;
  const char open = *p_;
  if (open != '[' && open != '{') return scalar(out);
  const char* start = p_;
  // Open brackets are kept on stack_ instead of in nested calls, so deep nesting in the input
  // can't exhaust the call stack. The value is complete when the stack is back to this height.
  const size_t base = stack_.size();
  const auto closer = [this] { return stack_.back() == '[' ? ']' : '}'; };
  LargeJsonSpan inner;
  // True just after an opening bracket, so [] is accepted; cleared after a comma, so [1,] is
  // refused.
  bool mayClose = true;
  stack_.push_back(*p_++);
  while (true) {
    // An element is due, or (just after the opening) the close.
    blanks();
    if (p_ >= end_) return false;
    if (mayClose && *p_ == closer()) {
      ++p_;
      stack_.pop_back();
    } else {
      if (stack_.back() == '{') {
        if (!string(inner)) return false;
        blanks();
        if (p_ >= end_ || *p_ != ':') return false;
        ++p_;
        blanks();
        if (p_ >= end_) return false;
      }
      if (*p_ == '[' || *p_ == '{') {
        stack_.push_back(*p_++);
        mayClose = true;
        continue;
      }
      if (!scalar(inner)) return false;
    }
    // After an element: a comma, or closes.
    while (true) {
      // Tested before looking for more text, since the outermost value may end exactly at the
      // buffer's end. A close loops back here, so "]]" unwinds two levels in a row.
      if (stack_.size() == base) {
        out.kind = open == '[' ? LargeJsonSpan::Kind::array : LargeJsonSpan::Kind::object;
        out.escaped = false;
        out.raw = std::string_view(start, size_t(p_ - start));
        return true;
      }
      blanks();
      if (p_ >= end_) return false;
      if (*p_ == ',') {
        ++p_;
        mayClose = false;
        break;
      }
      if (*p_ != closer()) return false;
      ++p_;
      stack_.pop_back();
    }
  }
}

std::string largeJsonKey(const LargeJsonSpan& key, std::string& scratch)
{
  // Either way the caller gets a string of its own, which stays good when scratch is reused.
  if (!key.escaped) return std::string(key.inner());
  scratch = feedString(key);
  return scratch;
}

// ---- rows by id ------------------------------------------------------------------

void LargeFeedRows::reserve(size_t rows, size_t bytes)
{
  table_.reserve(rows, bytes, rows * 48);
  alive_.reserve(rows);
  // The slot count is a power of two, so a mask can replace the division, and at least one and a
  // half times the rows: 100 rows need 150 and get 256. It never shrinks.
  size_t n = 16;
  while (n < rows + rows / 2) n <<= 1;
  if (n > slots_.size()) {
    slots_.assign(n, 0);
    for (size_t r = 0; r < alive_.size(); ++r) {
      // Dead rows aren't entered again, so growing also sheds the slots that removed ids still
      // held.
      if (!alive_[r]) continue;
      const quint64 h = largeKeyHash(table_.id(int(r)));
      size_t at = h & (slots_.size() - 1);
      while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = feedSlot(quint32(r), h);
    }
  }
}

void LargeFeedRows::grow() { reserve(std::max<size_t>(64, alive_.size() * 2), 0); }

// Returns the slot holding the id, or -at - 2 for the free slot where it belongs: free slot 0
// gives -2 and slot 5 gives -7, which leaves -1 for a table without slots. The probing ends at a
// free slot, so the table must never be full; upsert sees to that.
int LargeFeedRows::find(std::string_view id, quint64 h) const
{
  if (slots_.empty()) return -1;
  const size_t mask = slots_.size() - 1;
  const quint32 tag = quint32(h >> 32);
  for (size_t at = h & mask;; at = (at + 1) & mask) {
    const quint64 slot = slots_[at];
    if (slot == 0) return -int(at) - 2;  // free: where it would go
    if (quint32(slot >> 32) == tag && table_.id(int(quint32(slot)) - 1) == id) return int(at);
  }
}

void LargeFeedRows::upsert(const LargeRowFields& row)
{
  // Growing has to come before find(), because it moves the entries and would make a slot found
  // earlier point at the wrong place. It also ensures there are slots at all on the first insert.
  if ((alive_.size() + 1) * 3 / 2 >= slots_.size()) grow();
  const quint64 h = largeKeyHash(row.id);
  const int at = find(row.id, h);
  const quint32 index = quint32(alive_.size());
  // Records are never overwritten: a new version goes to the end, the slot is pointed at it and
  // the old one is marked dead. Replacing a live row thus leaves live_ unchanged, while bringing
  // back a removed id raises it by one.
  table_.append(row);
  alive_.push_back(1);
  ++live_;
  if (at >= 0) {
    const quint32 old = quint32(slots_[size_t(at)]) - 1;
    if (alive_[old]) {
      alive_[old] = 0;
      --live_;
    }
    slots_[size_t(at)] = feedSlot(index, h);
  } else {
    slots_[size_t(-at - 2)] = feedSlot(index, h);
  }
}

void LargeFeedRows::remove(std::string_view id)
{
  const int at = find(id, largeKeyHash(id));
  if (at < 0) return;
  const quint32 row = quint32(slots_[size_t(at)]) - 1;
  // The slot stays in use on purpose. Emptying it would cut the probe run, and ids placed further
  // along would no longer be found. Removing the same id twice counts once.
  if (alive_[row]) {
    alive_[row] = 0;
    --live_;
  }
}

LargeRowTable LargeFeedRows::packed() const
{
  std::vector<int> order;
  order.reserve(size_t(live_));
  for (size_t r = 0; r < alive_.size(); ++r)
    if (alive_[r]) order.push_back(int(r));
  // Names may be equal but live ids are unique, so the id settles ties and the same rows give the
  // same order whatever order they arrived in.
  std::sort(order.begin(), order.end(), [this](int a, int b) {
    const int c = table_.folded(a).compare(table_.folded(b));
    if (c != 0) return c < 0;
    return feedCompareIds(table_.id(a), table_.id(b)) < 0;
  });
  LargeRowTable out = LargeRowTable::startLike(table_);
  out.reserveMore(table_, 0);
  for (const int r : order) out.appendRecordOf(table_, r);
  return out;
}

// ---- the log ----------------------------------------------------------------------

LargeReplay replayLargeLogPacked(const QString& path, LargeFeedRows& rows, const QString& imageBase)
{
  // A log that is missing or can't be opened gives this result with just the image base set, and
  // rows is left as it was.
  LargeReplay out;
  out.imageBase = imageBase;
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return out;
  // Read into a block of its own: a full-sync log runs to tens of mebibytes.
  const size_t size = size_t(std::max<qint64>(f.size(), 0));
  const FeedBlock block(size);
  const qint64 got = size ? f.read(block.data, qint64(size)) : 0;
  f.close();
  // A failed read gives -1 and is treated as an empty log; a short read limits the text to the
  // bytes that arrived.
  const std::string_view text(block.data, size_t(std::max<qint64>(got, 0)));
  // A log line holds a row in about 230 bytes, its record about 150.
  rows.reserve(text.size() / 200 + 16, text.size() * 3 / 4);
  std::string base = imageBase.toUtf8().toStdString();
  FeedRowReader reader(rows);
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    if (!lineEnd) lineEnd = end;
    // Lines may end in \n, \r or \r\n. Cutting at a bare \r can't split a valid string, since JSON
    // requires control characters in strings to be escaped.
    if (const void* cr = std::memchr(p, '\r', size_t(lineEnd - p))) lineEnd = static_cast<const char*>(cr);
    const char* next = lineEnd;
    if (next < end && *next == '\r') ++next;
    if (next < end && *next == '\n') ++next;
    const std::string_view line(p, size_t(lineEnd - p));
    p = next;
    if (line.empty()) continue;
    LargeJsonSpan doc;
    if (!LargeJsonScanner::document(line, doc)) break;  // a torn line: what follows it is not trusted
    if (doc.kind != LargeJsonSpan::Kind::object) continue;
    // The members are collected first and applied afterwards, so the order of keys in the line
    // doesn't matter: a new image base holds for the products of its own line even when "b" comes
    // after "p".
    LargeJsonSpan e, c, b, products;
    std::string keyText;
    LargeJsonScanner::members(doc, [&](const LargeJsonSpan& key, const LargeJsonSpan& value) {
      const std::string_view k = key.escaped ? std::string_view(keyText = feedString(key)) : key.inner();
      if (k == "e")
        e = value;
      else if (k == "c")
        c = value;
      else if (k == "b")
        b = value;
      else if (k == "p")
        products = value;
    });
    if (b.kind == LargeJsonSpan::Kind::string) {
      std::string given = feedString(b);
      if (!given.empty()) {
        out.imageBase = QString::fromStdString(given);
        // The base carries over to the lines that follow until another one replaces it; an empty
        // text changes nothing.
        base = std::move(given);
      }
    }
    if (products.kind == LargeJsonSpan::Kind::array)
      LargeJsonScanner::elements(products, [&](const LargeJsonSpan& row) {
        if (row.kind == LargeJsonSpan::Kind::object) reader.read(row, base);
      });
    // Epoch and cursor keep their last usable value, so a line without them leaves the earlier
    // ones standing.
    if (e.kind == LargeJsonSpan::Kind::integer || e.kind == LargeJsonSpan::Kind::number)
      if (const auto epoch = largeTruncatedNumber(feedTree(e))) out.epoch = *epoch;
    if (c.kind == LargeJsonSpan::Kind::string) {
      std::string cursor = feedString(c);
      if (!cursor.empty()) out.cursor = QString::fromStdString(cursor);
    }
    // Counts the object lines applied; blank lines, other JSON values and the line that stops the
    // replay don't add to it.
    ++out.lines;
  }
  return out;
}

}  // namespace vel
