/*
 * Packs product rows into one block of bytes and builds the lookup indexes over it. A row becomes
 * UTF-8 fields, then a variable-length record, while its folded name goes to a parallel UTF-16
 * block; fields are read back by walking the record from its start. CatalogState::pack sorts the
 * rows, fromTable takes the table over, and index() then maps ids, codes, categories and name
 * pieces to row numbers. A row number is a position in the table, so the table must be in its
 * final order before index() runs.
 */
#include "features/menu/data/large/catalog_state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "core/utils/json_readers.h"
#include "features/menu/data/product_catalog_index.h"

// ---- packed rows ----------------------------------------------------------------

namespace vel {

namespace {

using packedRowJson = nlohmann::ordered_json;

// Field bits of a record, after its id, flags, category and codes.
enum packedRowField : quint32 {
  // putRecord writes the fields in the order of these bits and row() reads them in the same order,
  // since nothing in a record names a field. Records are also saved as they are by writeParts, so
  // changing the meaning of a bit would misread tables written before.
  kFieldNameAr = 1u << 0,
  kFieldNameEn = 1u << 1,
  kFieldPrice = 1u << 2,
  kFieldBarcode = 1u << 3,
  kFieldProductCode = 1u << 4,
  kFieldPhoto = 1u << 5,
  kFieldU = 1u << 6,
  kFieldStatus = 1u << 7,
  kFieldTaxGroup = 1u << 8,
  kFieldSellingUnit = 1u << 9,
  kFieldWeightSpec = 1u << 10,
  kFieldSellUnits = 1u << 11,
  kFieldVariants = 1u << 12,
  kFieldExtraBarcodes = 1u << 13,
  kFieldPharmacy = 1u << 14,
  kFieldThumbnail = 1u << 15,
};

// Writes seven bits a byte, lowest first, with the top bit set on every byte but the last. 300
// becomes 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 2 remains.
template <typename S>
void packedPutVarint(S& out, quint64 v)
{
  while (v >= 0x80) {
    out.push_back(char(quint8(v) | 0x80));
    v >>= 7;
  }
  out.push_back(char(v));
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Without it -1 would take ten bytes.
template <typename S>
void packedPutSigned(S& out, qint64 v) { packedPutVarint(out, (quint64(v) << 1) ^ quint64(v >> 63)); }

template <typename S>
void packedPutBytes(S& out, std::string_view s)
{
  packedPutVarint(out, s.size());
  out.append(s);
}

// Bounds-checked reading: a record is only ever read from bytes this code
// wrote, and a snapshot is checked whole before its records are read, so a
// short read means a bug; it still never reads past the end.
bool packedGetVarint(const char*& p, const char* end, quint64& v)
{
  // Fails when the bytes end in the middle of a number or when ten bytes all carry the
  // continuation mark. p has then moved on and v holds the bits read so far.
  v = 0;
  for (int shift = 0; shift < 64 && p < end; shift += 7) {
    const quint8 b = quint8(*p++);
    v |= quint64(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Ignores a failed read, so at the end of the record it gives 0. Readers that must notice damage
// call packedGetVarint instead.
quint64 packedVarintAt(const char*& p, const char* end)
{
  quint64 v = 0;
  packedGetVarint(p, end, v);
  return v;
}

// Undoes packedPutSigned: 3 gives 1 ^ -1, which is -2.
qint64 packedSignedAt(const char*& p, const char* end)
{
  const quint64 v = packedVarintAt(p, end);
  return qint64(v >> 1) ^ -qint64(v & 1);
}

std::string_view packedBytesAt(const char*& p, const char* end)
{
  const quint64 n = packedVarintAt(p, end);
  // The stored length is cut to what is left, so a length of 10 with 4 bytes remaining gives those
  // 4. The view points into the record and lives no longer than its bytes.
  const size_t take = size_t(std::min<quint64>(n, quint64(end - p)));
  std::string_view s(p, take);
  p += take;
  return s;
}

QString packedTextAt(const char*& p, const char* end)
{
  const std::string_view s = packedBytesAt(p, end);
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

packedRowJson packedJsonAt(const char*& p, const char* end)
{
  const std::string_view s = packedBytesAt(p, end);
  // Broken text gives a discarded JSON value rather than an exception.
  return packedRowJson::parse(s.begin(), s.end(), nullptr, false);
}

// Invalid UTF-8 is replaced rather than thrown on, so one bad text cannot stop a whole table from
// being packed.
std::string packedJsonText(const packedRowJson& j) { return j.dump(-1, ' ', false, packedRowJson::error_handler_t::replace); }

std::optional<QString> tableCodeText(const packedRowJson& v)
{
  const auto t = coerceString(v);
  if (!t) return std::nullopt;
  // A code that is blank after trimming, or is the literal text "null", counts as no code.
  QString s = t->trimmed();
  if (s.isEmpty() || s == QLatin1String("null")) return std::nullopt;
  return s;
}

// Only an explicit false or 0 makes a unit inactive; null, text or any other type leaves it
// active.
bool tableUnitInactive(const packedRowJson& flag)
{
  if (flag.is_boolean()) return !flag.get<bool>();
  if (flag.is_number()) return flag.get<double>() == 0.0;
  return false;
}

bool packedIsAscii(std::string_view s)
{
  for (const char c : s)
    if (quint8(c) >= 0x80) return false;
  return true;
}

bool packedAllDigits(std::string_view s)
{
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// ProductCatalogIndex::barcodeKey of a UTF-8 text. Codes are nearly always
// ASCII, where the blanks it drops are the ASCII ones; anything else goes
// through the QString rule itself.
void packedBarcodeKey(std::string_view text, std::string& out)
{
  out.clear();
  if (!packedIsAscii(text)) {
    out = ProductCatalogIndex::barcodeKey(QString::fromUtf8(text.data(), qsizetype(text.size()))).toUtf8().toStdString();
    return;
  }
  // Drops the space and the control blanks from tab to carriage return, wherever they stand in the
  // code.
  for (const char c : text)
    if (c != ' ' && !(c >= '\t' && c <= '\r')) out.push_back(c);
  if (!packedAllDigits(out)) return;
  // Brings the numeric lengths to 13 digits, so that one article scanned in different forms meets
  // under one key: "123456789012" becomes "0123456789012", and "01234567890128" becomes
  // "1234567890128". Other lengths stay as they are.
  if (out.size() == 12)
    out.insert(out.begin(), '0');
  else if (out.size() == 14 && out.front() == '0')
    out.erase(out.begin());
}

// Appends one code (kind, entry, key) to out; an empty key puts none.
void packedPutCode(std::string& out, quint64& count, quint8 kind, int sub, std::string_view key)
{
  // The count rises only for a code really written, because it goes in front of the codes and
  // tells readers how many to expect.
  if (key.empty()) return;
  out.push_back(char(kind));
  packedPutVarint(out, quint64(sub));
  packedPutBytes(out, key);
  ++count;
}

// The codes a row puts, in the order the code table takes them.
void packedCodesOf(const LargeRowFields& r, std::string& out, quint64& count, std::string& key)
{
  // The kind number doubles as rank: in indexCodes a lower kind takes a key over from a higher
  // one, so a variant's code (0) beats a product code (4). The sub number is the entry's position
  // within its own list.
  const auto putView = [&](const std::optional<std::string_view>& text, quint8 kind, int sub) {
    if (!text) return;
    packedBarcodeKey(*text, key);
    packedPutCode(out, count, kind, sub, key);
  };
  for (const LargeRowFields::EntryCode& c : r.variantCodes) putView(c.text, 0, c.sub);
  for (const LargeRowFields::EntryCode& c : r.unitCodes) putView(c.text, 1, c.sub);
  putView(r.barcode, 2, 0);
  if (r.hasExtraBarcodes)
    for (size_t sub = 0; sub < r.extraBarcodes.size(); ++sub) putView(r.extraBarcodes[sub], 3, int(sub));
  putView(r.productCode, 4, 0);
  // Weighed rows put one more code, for scale lookups. The weight reference is preferred and the
  // product code stands in when there is none.
  if (r.flags & CompactProduct::kWeighedFlag) {
    const std::optional<std::string_view> ref = r.weightRef ? r.weightRef : r.productCode;
    // Trimmed already; only digits are a reference, its leading zeros dropped.
    if (ref && packedAllDigits(*ref)) {
      // Strips leading zeros but keeps one digit for an all-zero reference: "00042" becomes "42"
      // and "000" becomes "0".
      size_t zeros = 0;
      while (zeros < ref->size() && (*ref)[zeros] == '0') ++zeros;
      key = zeros == ref->size() ? std::string("0") : std::string(ref->substr(zeros));
      packedPutCode(out, count, LargeRowTable::kScaleRefKind, 0, key);
    }
  }
}

// One UTF-16 code unit through ArabicFold: 0 when dropped, ' ' for a blank.
inline char16_t packedFoldUnit(char16_t u)
{
  // Arabic vowel marks, the tatweel, direction marks, zero-width characters and the byte order
  // mark vanish, so a name matches with or without them.
  if ((u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640 || u == 0x061C || (u >= 0x200B && u <= 0x200F) ||
      u == 0xFEFF)
    return 0;
  if ((u >= 0x0009 && u <= 0x000D) || u == 0x0020 || u == 0x00A0) return u' ';
  // Spelling variants share one letter: alef with hamza, madda or wasla becomes bare alef, waw
  // with hamza becomes waw, yeh with hamza and alef maksura become yeh, and teh marbuta becomes
  // heh.
  switch (u) {
  case 0x0622:
  case 0x0623:
  case 0x0625:
  case 0x0671:
    return 0x0627;
  case 0x0624:
    return 0x0648;
  case 0x0626:
  case 0x0649:
    return 0x064A;
  case 0x0629:
    return 0x0647;
  default:
    // Arabic-Indic and Persian digits become ASCII ones, so U+0665 and U+06F5 both give '5'.
    if (u >= 0x0660 && u <= 0x0669) return char16_t(u'0' + (u - 0x0660));
    if (u >= 0x06F0 && u <= 0x06F9) return char16_t(u'0' + (u - 0x06F0));
    if (u >= u'A' && u <= u'Z') return char16_t(u + (u'a' - u'A'));
    return u;
  }
}

// Folds UTF-8 texts one after the other as if joined by single spaces,
// appending to a QString: the same as ArabicFold::fold of the joined text.
struct packedFolder {
  LargeUnits& out;
  // The size of out when this row began. Out already holds earlier rows, so this, not an empty
  // out, tells whether the row has any text yet.
  size_t start;
  bool pending = false;

  // A blank is only remembered and is written just before the next visible unit. Runs of blanks
  // therefore shrink to one space, and the fold never starts or ends with one.
  void put(char16_t u)
  {
    const char16_t f = packedFoldUnit(u);
    if (f == 0) return;
    if (f == u' ') {
      pending = out.size() > start;
      return;
    }
    if (pending) {
      out.push_back(u' ');
      pending = false;
    }
    out.push_back(f);
  }
  void blank() { pending = out.size() > start; }
  // Well-formed UTF-8 (it came through a JSON reader or a QString).
  void text(std::string_view s)
  {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
      const unsigned char b = *p;
      if (b < 0x80) {
        put(char16_t(b));
        ++p;
        continue;
      }
      // Decodes one multi-byte character. The bytes D8 A3 give (0x18 << 6) | 0x23 = U+0623, which
      // put() then folds to U+0627.
      char32_t cp = 0;
      int more = 0;
      if (b >= 0xF0) {
        cp = b & 0x07;
        more = 3;
      } else if (b >= 0xE0) {
        cp = b & 0x0F;
        more = 2;
      } else {
        cp = b & 0x1F;
        more = 1;
      }
      ++p;
      for (int i = 0; i < more && p < end; ++i) cp = (cp << 6) | (*p++ & 0x3F);
      // Characters beyond the basic plane go in as two surrogates, as a QString holds them:
      // U+1F600 becomes D83D DE00.
      if (cp >= 0x10000) {
        cp -= 0x10000;
        put(char16_t(0xD800 + (cp >> 10)));
        put(char16_t(0xDC00 + (cp & 0x3FF)));
      } else {
        put(char16_t(cp));
      }
    }
  }
};

// A CompactProduct's fields as UTF-8, kept alive while its record is written.
struct packedUtf8Row {
  // A vector would move its strings when it grows, and a short string keeps its characters inside
  // the object, so earlier views would break.
  std::deque<std::string> texts;  // views into them stay valid as more are added
  LargeRowFields fields;

  std::optional<std::string_view> keep(const std::optional<QString>& t)
  {
    if (!t) return std::nullopt;
    return texts.emplace_back(t->toUtf8().toStdString());
  }

  explicit packedUtf8Row(const CompactProduct& r)
  {
    fields.id = texts.emplace_back(r.id.toUtf8().toStdString());
    fields.flags = r.flags;
    fields.categoryId = keep(r.categoryId);
    fields.nameAr = keep(r.nameAr);
    fields.nameEn = keep(r.nameEn);
    fields.price = r.price;
    fields.barcode = keep(r.barcode);
    fields.productCode = keep(r.productCode);
    fields.photo = keep(r.photo);
    fields.u = r.u;
    fields.status = r.status;
    fields.taxGroup = keep(r.taxGroup);
    fields.sellingUnit = keep(r.sellingUnit);
    if (r.weightSpec) {
      fields.weightSpec = texts.emplace_back(packedJsonText(*r.weightSpec));
      // The scale reference is the third element of the weight array; a shorter array leaves it
      // unset, and packedCodesOf then falls back to the product code.
      if (r.weightSpec->is_array() && r.weightSpec->size() > 2) fields.weightRef = keep(tableCodeText((*r.weightSpec)[2]));
    }
    if (r.sellUnits) {
      fields.sellUnits = texts.emplace_back(packedJsonText(*r.sellUnits));
      int sub = 0;
      for (const packedRowJson& e : *r.sellUnits) {
        // Element 5 of a unit is its code and element 6 its active flag; a unit too short to have
        // the flag counts as active.
        if (e.size() > 5 && (e.size() < 7 || !tableUnitInactive(e[6])))
          if (const auto t = keep(tableCodeText(e[5]))) fields.unitCodes.push_back({sub, *t});
        // Entries without a usable code are counted too, so sub remains the entry's position in
        // the list.
        ++sub;
      }
    }
    if (r.variants) {
      fields.variants = texts.emplace_back(packedJsonText(*r.variants));
      int sub = 0;
      for (const packedRowJson& e : *r.variants) {
        if (e.size() > 4)
          if (const auto t = keep(tableCodeText(e[4]))) fields.variantCodes.push_back({sub, *t});
        ++sub;
      }
    }
    fields.hasExtraBarcodes = r.extraBarcodes.has_value();
    if (r.extraBarcodes)
      for (const QString& c : *r.extraBarcodes) fields.extraBarcodes.push_back(*keep(c));
    fields.hasPharmacy = r.pharmacyDetails.has_value();
    if (r.pharmacyDetails)
      for (size_t i = 0; i < 4; ++i) fields.pharmacy[i] = keep((*r.pharmacyDetails)[i]);
    fields.thumbnail = keep(r.thumbnail);
  }
};

// Skips id, flags and category; leaves p at the code count.
void packedSkipHead(const char*& p, const char* end)
{
  packedBytesAt(p, end);
  packedVarintAt(p, end);
  // The category length is stored plus one, which leaves 0 to mean no category and 1 to mean an
  // empty one.
  const quint64 cat = packedVarintAt(p, end);
  if (cat > 0) p += std::min<quint64>(cat - 1, quint64(end - p));
}

void packedSkipCodes(const char*& p, const char* end)
{
  const quint64 n = packedVarintAt(p, end);
  for (quint64 i = 0; i < n && p < end; ++i) {
    ++p;  // kind
    packedVarintAt(p, end);
    packedBytesAt(p, end);
  }
}

// The element count of an array written by writeParts, checked against
// what is left; the elements themselves are then copied straight into place.
bool packedGetCount(std::string_view& in, size_t elementSize, size_t& n)
{
  const char* p = in.data();
  const char* end = p + in.size();
  quint64 count = 0;
  // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
  // overflowing and passing the test. On failure in has not moved.
  if (!packedGetVarint(p, end, count) || count > quint64(end - p) / elementSize) return false;
  n = size_t(count);
  in.remove_prefix(size_t(p - in.data()));
  return true;
}

template <typename V>
bool packedGetArray(std::string_view& in, V& v)
{
  using T = typename V::value_type;
  size_t n = 0;
  if (!packedGetCount(in, sizeof(T), n)) return false;
  // The count was already held against the bytes at hand, so a damaged count cannot ask for a huge
  // allocation here.
  v.resize(n);
  // The source may start at any byte, so the values are copied rather than read in place through a
  // typed pointer.
  std::memcpy(v.data(), in.data(), n * sizeof(T));
  in.remove_prefix(n * sizeof(T));
  return true;
}

template <typename S>
bool packedGetString(std::string_view& in, S& s)
{
  size_t n = 0;
  if (!packedGetCount(in, 1, n)) return false;
  s.assign(in.data(), n);
  in.remove_prefix(n);
  return true;
}

}  // namespace

// Both offset lists hold one entry more than there are rows. Record i runs from starts_[i] to
// starts_[i + 1], and the leading 0 makes that true for the first row and valid for an empty
// table.
LargeRowTable::LargeRowTable() : starts_{0}, foldStarts_{0} {}

void LargeRowTable::reserve(size_t rows, size_t bytes, size_t foldedUnits)
{
  starts_.reserve(rows + 1);
  foldStarts_.reserve(rows + 1);
  bytes_.reserve(bytes);
  folded_.reserve(foldedUnits);
}

LargeRowTable LargeRowTable::startLike(const LargeRowTable& from)
{
  LargeRowTable t;
  // Records refer to image folders by number, so the new table takes the same folders in the same
  // order. That is what lets appendRecordOf copy records from that table byte for byte.
  t.prefixes_ = from.prefixes_;
  for (size_t i = 0; i < t.prefixes_.size(); ++i) t.prefixIndex_.emplace(t.prefixes_[i], quint32(i));
  return t;
}

void LargeRowTable::putImage(LargeBytes& out, std::string_view s)
{
  // The folder (up to the last "/") goes to the prefix table.
  const size_t slash = s.rfind('/');
  // 0 stands for no folder, and folder number n is stored as n + 1. With an empty prefix table,
  // "a/b/x.png" adds "a/b/" as folder 0 and is stored as 1 followed by "x.png".
  if (slash == std::string_view::npos) {
    packedPutVarint(out, 0);
    packedPutBytes(out, s);
    return;
  }
  const std::string_view folder = s.substr(0, slash + 1);
  // Rows of one store share a folder or two: the last one found is tried first.
  quint32 at = lastPrefix_;
  if (at >= prefixes_.size() || prefixes_[at] != folder) {
    auto it = prefixIndex_.find(std::string(folder));
    if (it == prefixIndex_.end()) {
      prefixes_.emplace_back(folder);
      it = prefixIndex_.emplace(std::string(folder), quint32(prefixes_.size() - 1)).first;
    }
    at = it->second;
    lastPrefix_ = at;
  }
  packedPutVarint(out, quint64(at) + 1);
  packedPutBytes(out, s.substr(slash + 1));
}

std::optional<QString> LargeRowTable::readImage(const char*& p, const char* end) const
{
  const quint64 prefix = packedVarintAt(p, end);
  const std::string_view rest = packedBytesAt(p, end);
  std::string s;
  // A number beyond the prefix table leaves the folder out instead of reading past the table.
  if (prefix > 0 && prefix <= prefixes_.size()) s = prefixes_[size_t(prefix - 1)];
  s.append(rest);
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void LargeRowFields::clear()
{
  // The vectors are taken out before the reset and put back after it, so their allocated room is
  // reused for the next row instead of being freed with each one.
  std::vector<std::string_view> extra = std::move(extraBarcodes);
  std::vector<EntryCode> variant = std::move(variantCodes), unit = std::move(unitCodes);
  *this = LargeRowFields();
  extraBarcodes = std::move(extra);
  variantCodes = std::move(variant);
  unitCodes = std::move(unit);
  extraBarcodes.clear();
  variantCodes.clear();
  unitCodes.clear();
}

void LargeRowTable::append(const CompactProduct& r)
{
  // The row object owns the UTF-8 texts that its fields point to, so it has to live until
  // putRecord returns.
  const packedUtf8Row row(r);
  putRecord(row.fields);
  // The fold is taken from the product as given. It must equal what the other append works out
  // from the names and the product code, or rows from the two paths would sort and match
  // differently.
  folded_.append(reinterpret_cast<const char16_t*>(r.folded.utf16()), size_t(r.folded.size()));
  folded_.push_back(u'\n');
  foldStarts_.push_back(quint32(folded_.size()));
}

void LargeRowTable::append(const LargeRowFields& r)
{
  putRecord(r);
  // The fold is made straight into the shared block from the Arabic name, the English name and the
  // product code. An absent text adds no blank, and a present but empty one does not double the
  // blank either.
  packedFolder fold{folded_, folded_.size()};
  bool first = true;
  for (const auto* t : {&r.nameAr, &r.nameEn, &r.productCode}) {
    if (!*t) continue;
    if (!first) fold.blank();
    first = false;
    fold.text(**t);
  }
  // Every fold ends with a newline, even an empty one, so its offsets always rise; readFrom relies
  // on this.
  folded_.push_back(u'\n');
  foldStarts_.push_back(quint32(folded_.size()));
}

void LargeRowTable::putRecord(const LargeRowFields& r)
{
  LargeBytes& out = bytes_;
  packedPutBytes(out, r.id);
  packedPutSigned(out, r.flags);
  if (r.categoryId) {
    // The length plus one keeps a missing category (0) apart from an empty one (1).
    packedPutVarint(out, r.categoryId->size() + 1);
    out.append(*r.categoryId);
  } else {
    packedPutVarint(out, 0);
  }
  codeScratch_.clear();
  quint64 codes = 0;
  // The codes are gathered in a scratch buffer first because their number must stand before them.
  // They sit ahead of the optional fields so that a lookup can reach them without decoding names
  // or prices.
  packedCodesOf(r, codeScratch_, codes, keyScratch_);
  packedPutVarint(out, codes);
  out.append(codeScratch_);

  quint32 mask = 0;
  if (r.nameAr) mask |= kFieldNameAr;
  if (r.nameEn) mask |= kFieldNameEn;
  // A price of 0 takes no room: the bit stays clear, and row() leaves the price at its initial
  // value.
  if (r.price != 0) mask |= kFieldPrice;
  if (r.barcode) mask |= kFieldBarcode;
  if (r.productCode) mask |= kFieldProductCode;
  if (r.photo) mask |= kFieldPhoto;
  if (r.u != 0) mask |= kFieldU;
  if (r.status) mask |= kFieldStatus;
  if (r.taxGroup) mask |= kFieldTaxGroup;
  if (r.sellingUnit) mask |= kFieldSellingUnit;
  if (r.weightSpec) mask |= kFieldWeightSpec;
  if (r.sellUnits) mask |= kFieldSellUnits;
  if (r.variants) mask |= kFieldVariants;
  if (r.hasExtraBarcodes) mask |= kFieldExtraBarcodes;
  if (r.hasPharmacy) mask |= kFieldPharmacy;
  if (r.thumbnail) mask |= kFieldThumbnail;
  packedPutVarint(out, mask);
  if (r.nameAr) packedPutBytes(out, *r.nameAr);
  if (r.nameEn) packedPutBytes(out, *r.nameEn);
  if (r.price != 0) {
    char raw[sizeof(double)];
    // The price is stored as the raw bytes of the double, which brings back exactly the same
    // value.
    std::memcpy(raw, &r.price, sizeof raw);
    out.append(raw, sizeof raw);
  }
  if (r.barcode) packedPutBytes(out, *r.barcode);
  if (r.productCode) packedPutBytes(out, *r.productCode);
  if (r.photo) putImage(out, *r.photo);
  if (r.u != 0) packedPutSigned(out, r.u);
  if (r.status) packedPutSigned(out, *r.status);
  if (r.taxGroup) packedPutBytes(out, *r.taxGroup);
  if (r.sellingUnit) packedPutBytes(out, *r.sellingUnit);
  if (r.weightSpec) packedPutBytes(out, *r.weightSpec);
  if (r.sellUnits) packedPutBytes(out, *r.sellUnits);
  if (r.variants) packedPutBytes(out, *r.variants);
  if (r.hasExtraBarcodes) {
    packedPutVarint(out, quint64(r.extraBarcodes.size()));
    for (const std::string_view c : r.extraBarcodes) packedPutBytes(out, c);
  }
  if (r.hasPharmacy) {
    // One byte tells which of the four details follow: with the first and third present it is 1 +
    // 4 = 5.
    quint8 present = 0;
    for (size_t i = 0; i < 4; ++i)
      if (r.pharmacy[i]) present |= quint8(1u << i);
    out.push_back(char(present));
    for (const auto& t : r.pharmacy)
      if (t) packedPutBytes(out, *t);
  }
  if (r.thumbnail) putImage(out, *r.thumbnail);
  // Closes the record, and has to come after its last byte, since this offset is both its end and
  // the start of the next one.
  starts_.push_back(quint32(bytes_.size()));
}

void LargeRowTable::appendRecordOf(const LargeRowTable& from, int index)
{
  // The image folder numbers inside the record are copied unchanged, so this table's prefixes must
  // begin with those of from, as startLike arranges.
  bytes_.append(from.record(index), size_t(from.recordEnd(index) - from.record(index)));
  starts_.push_back(quint32(bytes_.size()));
  const QStringView f = from.folded(index);
  folded_.append(f.utf16(), size_t(f.size()));
  folded_.push_back(u'\n');
  foldStarts_.push_back(quint32(folded_.size()));
}

std::string_view LargeRowTable::id(int index) const
{
  const char* p = record(index);
  // The view points into the table's own bytes and does not outlive them or a change that moves
  // them.
  return packedBytesAt(p, recordEnd(index));
}

qint64 LargeRowTable::flags(int index) const
{
  const char* p = record(index);
  const char* end = recordEnd(index);
  // Fields have no fixed place, so the id is read only to step over it.
  packedBytesAt(p, end);
  return packedSignedAt(p, end);
}

std::optional<std::string_view> LargeRowTable::categoryId(int index) const
{
  const char* p = record(index);
  const char* end = recordEnd(index);
  packedBytesAt(p, end);
  packedVarintAt(p, end);
  const quint64 n = packedVarintAt(p, end);
  if (n == 0) return std::nullopt;
  const size_t take = size_t(std::min<quint64>(n - 1, quint64(end - p)));
  return std::string_view(p, take);
}

LargeRowTable::CodeReader::CodeReader(const LargeRowTable& table, int index)
    : p_(table.record(index)), end_(table.recordEnd(index))
{
  // The reader stops at the code count and keeps raw pointers into the table, which must stay
  // unchanged while codes are read.
  packedSkipHead(p_, end_);
  left_ = packedVarintAt(p_, end_);
}

bool LargeRowTable::CodeReader::next(LargeRowCode& c)
{
  // The end test stops the walk even if the stored count promises more codes than the bytes hold.
  if (left_ == 0 || p_ >= end_) return false;
  --left_;
  c.kind = quint8(*p_++);
  c.sub = int(packedVarintAt(p_, end_));
  c.key = packedBytesAt(p_, end_);
  return true;
}

std::vector<LargeRowCode> LargeRowTable::codes(int index) const
{
  std::vector<LargeRowCode> out;
  CodeReader reader(*this, index);
  LargeRowCode c;
  while (reader.next(c)) out.push_back(c);
  return out;
}

std::optional<std::string_view> LargeRowTable::codeKey(int index, quint8 kind, int sub) const
{
  CodeReader reader(*this, index);
  LargeRowCode c;
  // Kind and sub together name one code of the row, so a code slot can do without the key and
  // fetch it here when it has to compare.
  while (reader.next(c))
    if (c.kind == kind && c.sub == sub) return c.key;
  return std::nullopt;
}

CompactProduct LargeRowTable::row(int index) const
{
  const char* p = record(index);
  const char* end = recordEnd(index);
  CompactProduct r;
  r.id = packedTextAt(p, end);
  r.flags = packedSignedAt(p, end);
  if (const quint64 cat = packedVarintAt(p, end); cat > 0) {
    const size_t take = size_t(std::min<quint64>(cat - 1, quint64(end - p)));
    r.categoryId = QString::fromUtf8(p, qsizetype(take));
    p += take;
  }
  // The codes are normalized copies kept for lookups; the texts as entered come from the fields
  // further on.
  packedSkipCodes(p, end);
  const quint64 mask = packedVarintAt(p, end);
  if (mask & kFieldNameAr) r.nameAr = packedTextAt(p, end);
  if (mask & kFieldNameEn) r.nameEn = packedTextAt(p, end);
  if ((mask & kFieldPrice) && end - p >= qsizetype(sizeof(double))) {
    std::memcpy(&r.price, p, sizeof(double));
    p += sizeof(double);
  }
  if (mask & kFieldBarcode) r.barcode = packedTextAt(p, end);
  if (mask & kFieldProductCode) r.productCode = packedTextAt(p, end);
  if (mask & kFieldPhoto) r.photo = readImage(p, end);
  if (mask & kFieldU) r.u = packedSignedAt(p, end);
  if (mask & kFieldStatus) r.status = packedSignedAt(p, end);
  if (mask & kFieldTaxGroup) r.taxGroup = packedTextAt(p, end);
  if (mask & kFieldSellingUnit) r.sellingUnit = packedTextAt(p, end);
  if (mask & kFieldWeightSpec) r.weightSpec = packedJsonAt(p, end);
  if (mask & kFieldSellUnits) r.sellUnits = packedJsonAt(p, end);
  if (mask & kFieldVariants) r.variants = packedJsonAt(p, end);
  if (mask & kFieldExtraBarcodes) {
    QStringList codes;
    const quint64 n = packedVarintAt(p, end);
    for (quint64 i = 0; i < n && p < end; ++i) codes.append(packedTextAt(p, end));
    r.extraBarcodes = codes;
  }
  if ((mask & kFieldPharmacy) && p < end) {
    const quint8 present = quint8(*p++);
    std::array<std::optional<QString>, 4> details;
    for (size_t i = 0; i < 4; ++i)
      if (present & (1u << i)) details[i] = packedTextAt(p, end);
    r.pharmacyDetails = details;
  }
  if (mask & kFieldThumbnail) r.thumbnail = readImage(p, end);
  r.folded = folded(index).toString();
  return r;
}

void LargeRowTable::reserveMore(const LargeRowTable& like, size_t extraRows)
{
  // The 256 bytes and 128 units allowed for each extra row are only room set aside; longer rows
  // still fit, at the price of growing the blocks.
  reserve(size_t(like.size()) + extraRows, like.bytes_.size() + extraRows * 256,
          like.folded_.size() + extraRows * 128);
}

size_t LargeRowTable::bytesHeld() const
{
  // Counts capacity rather than size, so unused room shows too. The map from folder to number is
  // left out.
  size_t n = bytes_.capacity() + starts_.capacity() * sizeof(quint32) + foldStarts_.capacity() * sizeof(quint32) +
             folded_.capacity() * sizeof(char16_t);
  for (const std::string& s : prefixes_) n += s.capacity();
  return n;
}

void LargeRowTable::writeParts(const std::function<void(std::string_view)>& put) const
{
  // head is reused between parts, so put must copy or write a part before it returns and not keep
  // the view.
  std::string head;
  packedPutVarint(head, prefixes_.size());
  for (const std::string& s : prefixes_) packedPutBytes(head, s);
  packedPutVarint(head, starts_.size());
  put(head);
  // Numbers go out as they lie in memory, so a table can be read back only where the byte order is
  // the same.
  put(std::string_view(reinterpret_cast<const char*>(starts_.data()), starts_.size() * sizeof(quint32)));
  head.clear();
  packedPutVarint(head, bytes_.size());
  put(head);
  put(std::string_view(bytes_.data(), bytes_.size()));
  head.clear();
  packedPutVarint(head, foldStarts_.size());
  put(head);
  put(std::string_view(reinterpret_cast<const char*>(foldStarts_.data()), foldStarts_.size() * sizeof(quint32)));
  head.clear();
  packedPutVarint(head, quint64(folded_.size()));
  put(head);
  put(std::string_view(reinterpret_cast<const char*>(folded_.data()), folded_.size() * sizeof(char16_t)));
}

void LargeRowTable::writeTo(std::string& out) const
{
  writeParts([&out](std::string_view part) { out.append(part); });
}

std::optional<LargeRowTable> LargeRowTable::readFrom(std::string_view& in)
{
  LargeRowTable t;
  const char* p = in.data();
  const char* end = p + in.size();
  quint64 prefixes = 0;
  // Each prefix takes at least its length byte, so a count above the bytes left must be wrong and
  // is refused before the loop.
  if (!packedGetVarint(p, end, prefixes) || prefixes > quint64(end - p)) return std::nullopt;
  for (quint64 i = 0; i < prefixes; ++i) {
    quint64 n = 0;
    if (!packedGetVarint(p, end, n) || n > quint64(end - p)) return std::nullopt;
    t.prefixes_.emplace_back(p, size_t(n));
    p += n;
  }
  in.remove_prefix(size_t(p - in.data()));
  // The blocks are read in exactly the order writeParts puts them. On failure in may already stand
  // past the earlier blocks, so the caller cannot go on from it.
  if (!packedGetArray(in, t.starts_)) return std::nullopt;
  if (!packedGetString(in, t.bytes_)) return std::nullopt;
  if (!packedGetArray(in, t.foldStarts_)) return std::nullopt;
  size_t units = 0;
  if (!packedGetCount(in, sizeof(char16_t), units)) return std::nullopt;
  t.folded_.resize(units);
  std::memcpy(t.folded_.data(), in.data(), units * sizeof(char16_t));
  in.remove_prefix(units * sizeof(char16_t));

  // Offsets must rise within their block, start at 0 and end at its end;
  // every fold ends with its separator.
  const auto rising = [](const LargeVector<quint32>& v, size_t total) {
    if (v.empty() || v.front() != 0 || v.back() != total) return false;
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i] < v[i - 1]) return false;
    return true;
  };
  // Equal sizes mean that both lists describe the same number of rows. Rising offsets that end at
  // the block's end keep every record and fold inside its block.
  if (t.starts_.size() != t.foldStarts_.size() || !rising(t.starts_, t.bytes_.size()) ||
      !rising(t.foldStarts_, size_t(t.folded_.size())))
    return std::nullopt;
  const char16_t* folded = t.folded_.data();
  // An empty span is refused first, since even an empty name has its newline; only then is the
  // unit before the end looked at.
  for (size_t i = 1; i < t.foldStarts_.size(); ++i)
    if (t.foldStarts_[i] == t.foldStarts_[i - 1] || folded[t.foldStarts_[i] - 1] != u'\n')
      return std::nullopt;
  for (size_t i = 0; i < t.prefixes_.size(); ++i) t.prefixIndex_.emplace(t.prefixes_[i], quint32(i));
  return t;
}


// ---- the state -------------------------------------------------------------------


namespace {

// Marks a code unit that occurs in no fold. It differs from letter 0, which stands for units that
// do occur but came after the letters ran out.
constexpr quint16 kNoLetter = 0xffff;
// Code units beyond this many distinct ones share letter 0; pieces with it
// are then only a superset of the rows holding the text.
constexpr int kMaxLetters = 512;


size_t slotsFor(size_t entries)
{
  // Gives a power of two of at least 16, at least half as large again as the entries: 100 entries
  // need 150 and get 256. The power of two lets a mask replace the modulo, and the spare slots
  // make every probe end at an empty one.
  size_t n = 16;
  while (n < entries + entries / 2) n <<= 1;
  return n;
}

std::string_view utf8View(const QByteArray& b) { return std::string_view(b.constData(), size_t(b.size())); }

}  // namespace

bool LargePieceRows::has(int row) const
{
  // Row 70 is bit 6 of word 1. The list form needs its rows in ascending order, which indexPieces
  // provides by visiting rows in order.
  if (bits) return (bits[size_t(row) >> 6] >> (row & 63)) & 1;
  return list && std::binary_search(list, list + count, quint32(row));
}

std::vector<int> LargePieceRows::rows() const
{
  std::vector<int> out;
  out.reserve(size_t(count));
  if (list) {
    out.assign(list, list + count);
  } else if (bits) {
    // word &= word - 1 clears the lowest set bit, so each turn yields one row, in ascending order.
    // The loop stops by count, which therefore must equal the number of bits set.
    for (size_t w = 0; int(out.size()) < count; ++w)
      for (quint64 word = bits[w]; word; word &= word - 1) out.push_back(int(w * 64 + size_t(std::countr_zero(word))));
  }
  return out;
}

std::shared_ptr<const CatalogState> CatalogState::build(std::vector<CompactProduct> rows)
{
  return fromTable(pack(std::move(rows)));
}

LargeRowTable CatalogState::pack(std::vector<CompactProduct> rows)
{
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  // Order numbers are sorted instead of the rows, which stay in place. prefixRange depends on the
  // order by folded name, and ties by id make the result independent of the order of the input.
  std::sort(order.begin(), order.end(), [&rows](int a, int b) {
    const int c = QStringView(rows[size_t(a)].folded).compare(QStringView(rows[size_t(b)].folded));
    if (c != 0) return c < 0;
    return QStringView(rows[size_t(a)].id).compare(QStringView(rows[size_t(b)].id)) < 0;
  });
  LargeRowTable table;
  size_t units = 0;
  // The one extra unit per row is the newline that closes each fold.
  for (const CompactProduct& r : rows) units += size_t(r.folded.size()) + 1;
  table.reserve(rows.size(), rows.size() * 160, units);
  for (int i : order) {
    table.append(rows[size_t(i)]);
    rows[size_t(i)] = CompactProduct();  // frees the decoded form as it goes
  }
  return table;
}

std::shared_ptr<const CatalogState> CatalogState::fromTable(LargeRowTable table)
{
  std::shared_ptr<CatalogState> s(new CatalogState());
  // The table is taken in the order it comes; nothing here sorts it. Its rows must already be
  // ordered by folded name as pack() leaves them, or prefixRange would give wrong ranges.
  s->table_ = std::move(table);
  s->index();
  return s;
}

std::vector<CompactProduct> CatalogState::rows() const
{
  std::vector<CompactProduct> out;
  out.reserve(size_t(size()));
  for (int i = 0; i < size(); ++i) out.push_back(row(i));
  return out;
}

void CatalogState::index()
{
  const int n = size();
  idSlots_.assign(slotsFor(size_t(n)), 0);
  const size_t idMask = idSlots_.size() - 1;
  // The keys are views into the table's bytes, which do not change while the index is being built.
  std::unordered_map<std::string_view, std::vector<int>> categories;
  for (int i = 0; i < n; ++i) {
    const std::string_view id = table_.id(i);
    // Linear probing: start at the hashed slot and step on, wrapping at the end, until an empty
    // slot or the same id turns up. Slots hold the row number plus one, so that 0 can mean empty.
    for (size_t at = largeKeyHash(id) & idMask;; at = (at + 1) & idMask) {
      if (idSlots_[at] == 0) {
        idSlots_[at] = quint32(i) + 1;
        break;
      }
      if (table_.id(int(idSlots_[at]) - 1) == id) break;  // ids are unique; the first stays
    }
    if (const auto c = table_.categoryId(i)) categories[*c].push_back(i);
    if (isDelivery(i)) deliveryRows_.push_back(i);
  }
  for (auto& [id, rows] : categories) {
    const QString key = QString::fromUtf8(id.data(), qsizetype(id.size()));
    // The count must be taken before the next line moves the rows away.
    categoryCounts_.insert(key, int(rows.size()));
    byCategory_.insert(key, std::move(rows));
  }
  deliveryRows_.shrink_to_fit();

  // Shortest folded name first, ties by row: a counting sort, since the
  // lengths are small numbers.
  int longest = 0;
  for (int i = 0; i < n; ++i) longest = std::max(longest, foldedLength(i));
  std::vector<int> start(size_t(longest) + 2, 0);
  // Counting each length one place up makes start[k], after the sums, the first position for
  // length k. Folds of lengths 5, 3, 5 give byLength_ = 1, 0, 2.
  for (int i = 0; i < n; ++i) ++start[size_t(foldedLength(i)) + 1];
  for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  byLength_.resize(size_t(n));
  for (int i = 0; i < n; ++i) byLength_[size_t(start[size_t(foldedLength(i))]++)] = i;

  indexCodes();
  indexPieces();
}

void CatalogState::indexCodes()
{
  const int n = size();
  size_t count = 0;
  for (int i = 0; i < n; ++i) {
    LargeRowTable::CodeReader reader(table_, i);
    LargeRowCode c;
    // Codes shared between rows are counted each time, so the table may come out larger than
    // needed but never too small.
    while (reader.next(c))
      if (c.kind < LargeRowTable::kScaleRefKind) ++count;
  }
  codeSlots_.assign(slotsFor(count), CodeSlot());
  const size_t mask = codeSlots_.size() - 1;
  for (int i = 0; i < n; ++i) {
    LargeRowTable::CodeReader reader(table_, i);
    LargeRowCode c;
    while (reader.next(c)) {
      if (c.kind == LargeRowTable::kScaleRefKind) {
        // A later row with the same reference replaces the earlier one.
        scaleRefs_.insert(QString::fromUtf8(c.key.data(), qsizetype(c.key.size())), i);
        continue;
      }
      if (c.sub > 0xffff) continue;  // no real row has that many entries
      const quint64 h = largeKeyHash(c.key);
      // The slot comes from the low bits of the hash and the tag from the top eight, so the tag
      // still tells apart most keys that land on neighbouring slots.
      const quint8 tag = quint8(h >> 56);
      for (size_t at = h & mask;; at = (at + 1) & mask) {
        CodeSlot& slot = codeSlots_[at];
        if (slot.row1 == 0) {
          slot = CodeSlot{quint32(i) + 1, quint16(c.sub), c.kind, tag};
          break;
        }
        // The tag is compared first because codeKey has to walk a record; the key comparison then
        // settles it.
        if (slot.tag != tag || table_.codeKey(int(slot.row1) - 1, slot.kind, slot.sub) != c.key) continue;
        // Only a strictly stronger kind takes a code over.
        if (c.kind < slot.kind) slot = CodeSlot{quint32(i) + 1, quint16(c.sub), c.kind, tag};
        break;
      }
    }
  }
}

void CatalogState::indexPieces()
{
  const int n = size();
  alphabet_.assign(0x10000, kNoLetter);
  letters_ = 1;  // letter 0 is shared by the code units past kMaxLetters
  for (int i = 0; i < n; ++i) {
    const QStringView f = folded(i);
    for (const QChar ch : f) {
      const char16_t u = ch.unicode();
      // Blanks get no letter, so no piece ever contains or crosses one.
      if (u == u' ' || alphabet_[u] != kNoLetter) continue;
      alphabet_[u] = letters_ < kMaxLetters ? quint16(letters_++) : 0;
    }
  }
  const size_t letters = size_t(letters_);
  // Family bases: units, pairs, word-start units, word-start pairs, then
  // runs of three ASCII digits (codes and sizes share their pairs with
  // nearly every row; their triples tell rows apart).
  const size_t pairBase = letters, wordUnitBase = letters + letters * letters, wordPairBase = 2 * letters + letters * letters;
  const size_t tripleBase = 2 * letters + 2 * letters * letters;
  const size_t total = tripleBase + 1000;
  const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };

  // stamp holds the last row that counted a piece, so a piece repeated within one name counts once
  // for that row. It starts at -1 because 0 is a real row.
  std::vector<int> stamp(total, -1);
  std::vector<quint32> count(total, 0);
  // Both passes share this walk, so the second meets exactly the pieces that the first made room
  // for.
  const auto walk = [&](int i, auto&& visit) {
    const QStringView f = folded(i);
    const qsizetype len = f.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(f.data());
    for (qsizetype k = 0; k < len; ++k) {
      if (u[k] == u' ') continue;
      const size_t a = alphabet_[u[k]];
      const bool pair = k + 1 < len && u[k + 1] != u' ';
      const size_t b = pair ? alphabet_[u[k + 1]] : 0;
      const bool wordStart = k == 0 || u[k - 1] == u' ';
      visit(a);
      if (pair) visit(pairBase + a * letters + b);
      if (k + 2 < len && digit(u[k]) && digit(u[k + 1]) && digit(u[k + 2]))
        visit(tripleBase + size_t(u[k] - u'0') * 100 + size_t(u[k + 1] - u'0') * 10 + size_t(u[k + 2] - u'0'));
      if (wordStart) {
        visit(wordUnitBase + a);
        if (pair) visit(wordPairBase + a * letters + b);
      }
    }
  };
  for (int i = 0; i < n; ++i)
    walk(i, [&](size_t s) {
      if (stamp[s] != i) {
        stamp[s] = i;
        ++count[s];
      }
    });

  // A list costs 4 bytes a row holding the piece, a bitmap one bit a row.
  const size_t words = (size_t(n) + 63) / 64;
  std::vector<quint32> at(total, 0);
  size_t listed = 0, mapped = 0;
  for (size_t s = 0; s < total; ++s) {
    if (count[s] == 0) continue;
    // A listed row costs 32 bits against one bit per table row for a bitmap. Of 1000 rows, 32
    // holding the piece make a bitmap (1024 > 1000), while 31 make a list.
    const bool dense = quint64(count[s]) * 32 > quint64(n);
    if (dense) {
      at[s] = quint32(mapped);
      mapped += words;
    } else {
      at[s] = quint32(listed);
      listed += count[s];
    }
    if (s >= tripleBase) {
      pieces_.insert(quint64(s), PieceSlot{at[s], count[s], dense, true});
      continue;
    }
    size_t a = 0, b = 0;
    if (s < pairBase) {
      a = s;
    } else if (s < wordUnitBase) {
      // Takes the number apart again: with 3 letters, piece 8 gives (8 - 3) / 3 = 1 and (8 - 3) %
      // 3 = 2.
      a = (s - pairBase) / letters, b = (s - pairBase) % letters;
    } else if (s < wordPairBase) {
      a = s - wordUnitBase;
    } else {
      a = (s - wordPairBase) / letters, b = (s - wordPairBase) % letters;
    }
    const bool pairFamily = (s >= pairBase && s < wordUnitBase) || s >= wordPairBase;
    // Letter 0 may stand for several code units, so a piece containing it can list rows without
    // the text asked for. For single units b is always 0 and says nothing.
    const bool exact = a != 0 && (!pairFamily || b != 0);
    pieces_.insert(quint64(s), PieceSlot{at[s], count[s], dense, exact});
  }
  pieceRows_.assign(listed, 0);
  pieceBits_.assign(mapped, 0);
  // The second pass fills in the rows and needs the stamps fresh, or each piece's last row would
  // look already stored.
  std::fill(stamp.begin(), stamp.end(), -1);
  for (int i = 0; i < n; ++i)
    walk(i, [&](size_t s) {
      if (stamp[s] == i) return;
      stamp[s] = i;
      if (quint64(count[s]) * 32 > quint64(n))
        pieceBits_[at[s] + (size_t(i) >> 6)] |= quint64(1) << (i & 63);
      else
        pieceRows_[at[s]++] = quint32(i);
    });
}

LargePieceRows CatalogState::piece(int family, char16_t a, char16_t b) const
{
  if (alphabet_.empty()) return {};
  const quint16 la = family == 4 ? 0 : alphabet_[a];
  // A code unit without a letter occurs in no fold, so the empty answer is certain. One past the
  // letter limit has letter 0 and gives an inexact answer instead.
  if (la == kNoLetter) return {};
  const size_t letters = size_t(letters_);
  size_t s = 0;
  if (family == 4) {
    // a: the three digits as a number.
    s = 2 * letters + 2 * letters * letters + a;
  } else if (family == 0 || family == 2) {
    s = (family == 0 ? 0 : letters + letters * letters) + la;
  } else {
    const quint16 lb = alphabet_[b];
    if (lb == kNoLetter) return {};
    s = (family == 1 ? letters : 2 * letters + letters * letters) + size_t(la) * letters + lb;
  }
  const auto it = pieces_.constFind(quint64(s));
  if (it == pieces_.cend()) return {};
  LargePieceRows out;
  out.count = int(it->count);
  out.exact = it->exact;
  if (it->dense) {
    // The answer points into this state's own arrays, so it is valid only while the state lives.
    out.bits = pieceBits_.data() + it->at;
  } else {
    out.list = pieceRows_.data() + it->at;
  }
  return out;
}

LargePieceRows CatalogState::pairRows(char16_t a, char16_t b) const { return piece(1, a, b); }
LargePieceRows CatalogState::unitRows(char16_t a) const { return piece(0, a, 0); }
LargePieceRows CatalogState::wordPairRows(char16_t a, char16_t b) const { return piece(3, a, b); }
LargePieceRows CatalogState::wordUnitRows(char16_t a) const { return piece(2, a, 0); }

LargePieceRows CatalogState::digitTripleRows(char16_t a, char16_t b, char16_t c) const
{
  const auto isDigit = [](char16_t d) { return d >= u'0' && d <= u'9'; };
  // Without this test a character that is not a digit would give a number belonging to some other
  // piece.
  if (!isDigit(a) || !isDigit(b) || !isDigit(c)) return {};
  return piece(4, char16_t((a - u'0') * 100 + (b - u'0') * 10 + (c - u'0')), 0);
}

std::unique_ptr<const std::vector<int>> CatalogState::rowsWithPair(char16_t a, char16_t b) const
{
  const LargePieceRows p = pairRows(a, b);
  // Gives null, not an empty list, when no row holds the pair.
  return p.empty() ? nullptr : std::make_unique<const std::vector<int>>(p.rows());
}

std::unique_ptr<const std::vector<int>> CatalogState::rowsWithUnit(char16_t a) const
{
  const LargePieceRows p = unitRows(a);
  return p.empty() ? nullptr : std::make_unique<const std::vector<int>>(p.rows());
}

std::pair<int, int> CatalogState::prefixRange(QStringView prefix) const
{
  // The rows are sorted, so those starting with the prefix lie next to each other: one search
  // finds the first, the second where they stop. The result is half-open, and both ends are equal
  // when nothing matches.
  int lo = 0, hi = size();
  // First row not below the prefix.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (folded(mid).compare(prefix) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  int end = lo, top = size();
  // First row from there on that does not start with it.
  while (end < top) {
    const int mid = end + (top - end) / 2;
    if (folded(mid).startsWith(prefix))
      end = mid + 1;
    else
      top = mid;
  }
  return {lo, end};
}

std::optional<int> CatalogState::rowOf(const QString& id) const
{
  if (idSlots_.empty()) return std::nullopt;
  const QByteArray utf8 = id.toUtf8();
  const std::string_view key = utf8View(utf8);
  const size_t mask = idSlots_.size() - 1;
  // An empty slot ends the search, because index() would have put the id there at the latest.
  for (size_t at = largeKeyHash(key) & mask; idSlots_[at] != 0; at = (at + 1) & mask)
    if (table_.id(int(idSlots_[at]) - 1) == key) return int(idSlots_[at]) - 1;
  return std::nullopt;
}

std::optional<CatalogState::Code> CatalogState::code(const QString& key) const
{
  if (codeSlots_.empty() || key.isEmpty()) return std::nullopt;
  // The key is looked up as given, so the caller must already have brought it to the stored form;
  // a raw 12-digit code would miss its 13-digit key.
  const QByteArray utf8 = key.toUtf8();
  const std::string_view k = utf8View(utf8);
  const quint64 h = largeKeyHash(k);
  const quint8 tag = quint8(h >> 56);
  const size_t mask = codeSlots_.size() - 1;
  for (size_t at = h & mask; codeSlots_[at].row1 != 0; at = (at + 1) & mask) {
    const CodeSlot& slot = codeSlots_[at];
    if (slot.tag == tag && table_.codeKey(int(slot.row1) - 1, slot.kind, slot.sub) == k)
      return Code{CodeKind(slot.kind), int(slot.row1) - 1, int(slot.sub)};
  }
  return std::nullopt;
}

std::optional<int> CatalogState::scaleRow(const QString& key) const
{
  // The stored references have lost their leading zeros, so the key must come without them too.
  const auto it = scaleRefs_.constFind(key);
  if (it == scaleRefs_.cend()) return std::nullopt;
  return *it;
}

const std::vector<int>* CatalogState::categoryRows(const QString& categoryId) const
{
  const auto it = byCategory_.constFind(categoryId);
  // The pointer leads into the state and is valid only as long as it lives; null means that no row
  // has this category.
  return it == byCategory_.cend() ? nullptr : &*it;
}

size_t CatalogState::bytesHeld() const
{
  size_t n = table_.bytesHeld() + idSlots_.capacity() * sizeof(quint32) + codeSlots_.capacity() * sizeof(CodeSlot) +
             deliveryRows_.capacity() * sizeof(int) + byLength_.capacity() * sizeof(int) +
             alphabet_.capacity() * sizeof(quint16) + pieceRows_.capacity() * sizeof(quint32) +
             pieceBits_.capacity() * sizeof(quint64);
  for (const auto& rows : byCategory_) n += rows.capacity() * sizeof(int);
  // The hash tables are estimated, with 16 bytes of overhead for a piece and 64 for a scale
  // reference, so the total is a guide rather than an exact figure.
  n += size_t(pieces_.size()) * (sizeof(quint64) + sizeof(PieceSlot) + 16);
  n += size_t(scaleRefs_.size()) * 64;
  return n;
}

}  // namespace vel
