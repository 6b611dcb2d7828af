/*
 * Turns feed pages into log lines, and logs and snapshots back into a CatalogState. A page goes
 * through ingestLargePage to the end of a log; prepareLarge later replays that log, alone for a
 * full pass or over the snapshot for a load or delta, and packs the result. When the logs are due
 * to be folded, compactLargeState writes the state to a part file and then runs the remaining
 * steps in their fixed order. The functions share no mutable state: what connects them is the
 * bytes on disk, so a writer and its reader have to change together. Unreadable input mostly comes
 * back as an empty optional or a shorter replay rather than as an exception.
 */
#include "features/menu/data/large/large_catalog_files.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string_view>
#include <unordered_set>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/utils/json_readers.h"
#include "features/menu/data/large/large_feed_reader.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

namespace {

using LargeJson = nlohmann::ordered_json;


// Compares as double, so 2 and 2.0 both match; a string "2" does not.
bool numberEquals(const LargeJson& v, int want)
{
  return v.is_number() && v.get<double>() == double(want);
}

std::optional<QString> largeTextOf(const LargeJson& v) { return coerceString(v); }

// Parses without exceptions: malformed text, empty text included, gives a discarded value, which
// the callers detect through is_object or is_discarded.
LargeJson parseBytes(const char* begin, const char* end) { return LargeJson::parse(begin, end, nullptr, false); }

// flush only hands Qt's buffer to the system; fsync then waits until the data has reached the
// disk. Outside Unix the flush is all that is done.
bool syncToDisk(QFile& f)
{
  if (!f.flush()) return false;
#ifdef Q_OS_UNIX
  return ::fsync(f.handle()) == 0;
#else
  return true;
#endif
}

// A file that is already gone counts as removed, so a compaction step can be run again after an
// interrupted one.
bool removeIfThere(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// Cuts the file back to the end of its last complete line.
bool cutUnfinishedTail(QFile& f)
{
  qint64 end = f.size();
  if (end == 0) return true;
  if (!f.seek(end - 1)) return false;
  char last = 0;
  if (!f.getChar(&last)) return false;
  // The usual case ends here after reading a single byte.
  if (last == '\n') return true;
  // Searches backwards block by block, so a long log is not read whole. With 100,000 bytes and no
  // final newline, the first block starts at 34,464; a last newline at index 10 of it gives keep =
  // 34,475, just behind that newline. If no block holds one, keep stays 0 and the file is emptied.
  constexpr qint64 kBlock = 64 * 1024;
  qint64 keep = 0;
  while (end > 0) {
    const qint64 from = std::max<qint64>(0, end - kBlock);
    if (!f.seek(from)) return false;
    const QByteArray block = f.read(end - from);
    if (block.size() != end - from) return false;
    const qsizetype nl = block.lastIndexOf('\n');
    if (nl >= 0) {
      keep = from + nl + 1;
      break;
    }
    end = from;
  }
  return f.resize(keep);
}

}  // namespace

// Does something on glibc only; elsewhere the call is empty.
void releaseLargeFreedMemory()
{
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

QString largeCatalogBaseName(const QString& scope)
{
  // Hashing gives a name of fixed length from characters any file system takes, whatever the ids
  // in the scope contain; the "|" between them, for one, is not allowed in Windows file names.
  const QByteArray hex = QCryptographicHash::hash(scope.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QStringLiteral("pos_catalog_v2_") + QString::fromLatin1(hex.left(16));
}

LargeCatalogFiles largeCatalogFiles(const QString& scope, const QString& dir)
{
  const QString base = QDir(dir).filePath(largeCatalogBaseName(scope));
  return {base + QStringLiteral(".json"), base + QStringLiteral(".log"), base + QStringLiteral(".full")};
}

// ---- pages and log lines -----------------------------------------------------

QByteArray encodeLargeLogLine(qint64 epoch, const std::optional<QString>& cursor,
                              const std::optional<QString>& imageBase, const LargeJson& products)
{
  // ordered_json keeps insertion order, so the keys come out as they are set here.
  LargeJson line = LargeJson::object();
  line["e"] = epoch;
  // Without a cursor a null is written; replay skips it and keeps the cursor of an earlier line.
  line["c"] = cursor ? LargeJson(cursor->toStdString()) : LargeJson();
  if (imageBase) line["b"] = imageBase->toStdString();
  line["p"] = products;
  // dump() without an indent stays on one line and escapes newlines inside strings, so the "\n"
  // added below is the only one and marks the end of the record.
  QByteArray out = QByteArray::fromStdString(line.dump());
  out += '\n';
  return out;
}

bool appendLargeLogLine(const QString& path, const QByteArray& line)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // ReadWrite creates a missing file but does not truncate an existing one, and cutting the tail
  // needs both reading and resizing.
  if (!f.open(QIODevice::ReadWrite)) return false;
  if (!cutUnfinishedTail(f)) return false;
  if (!f.seek(f.size())) return false;
  if (f.write(line) != line.size()) return false;
  // Flushed to the system, not forced to disk: unlike the snapshot's part file, a log line is not
  // synced one by one.
  return f.flush();
}

// Three outcomes: no meta for a body that is not a version-2 page, meta alone when no line had to
// be written, and meta with writeFailed when the append failed.
LargeIngestResult ingestLargePage(const LargeIngestJob& job)
{
  LargeIngestResult out;
  const LargeJson doc = parseBytes(job.body.constData(), job.body.constData() + job.body.size());
  if (!doc.is_object()) return out;
  const LargeJson& data = jsonField(doc, "data");
  if (!data.is_object() || !numberEquals(jsonField(data, "v"), 2)) return out;

  LargePageMeta meta;
  meta.epoch = largeTruncatedNumber(jsonField(data, "epoch")).value_or(1);
  // A missing or mistyped product list counts as an empty page: the meta is still valid and tells
  // the caller whether to go on.
  const LargeJson& productsField = jsonField(data, "products");
  static const LargeJson kNoRows = LargeJson::array();
  const LargeJson& products = productsField.is_array() ? productsField : kNoRows;
  const LargeJson& more = jsonField(data, "has_more");
  meta.hasMore = more.is_boolean() && more.get<bool>();
  meta.nextCursor = largeTextOf(jsonField(data, "next_cursor"));
  meta.tier = largeTextOf(jsonField(data, "tier"));
  meta.rowCount = int(products.size());
  // Set before any file work, so the caller gets the page's epoch and cursor even when the rows
  // are not kept.
  out.meta = meta;

  // Happens before the two early returns below, so the old log is dropped even when this page then
  // adds no line.
  if (job.deleteFirst) removeIfThere(job.path);
  // Rows of another epoch must not be mixed into this log. The caller sees the mismatch by
  // comparing meta.epoch; writeFailed stays false.
  if (job.expectedEpoch && *job.expectedEpoch != meta.epoch) return out;
  // An empty page leaves no line, so its cursor reaches the caller through meta only and a replay
  // will not know it.
  if (products.empty()) return out;
  std::optional<QString> imageBase;
  // A key that is present but yields no text becomes an empty string; replay ignores an empty
  // base, so the one in force before stays.
  if (data.contains("img_base")) imageBase = largeTextOf(data["img_base"]).value_or(QString());
  // The line stores the cursor that follows this page, so a replay ending here resumes right after
  // these rows.
  out.writeFailed = !appendLargeLogLine(job.path, encodeLargeLogLine(meta.epoch, meta.nextCursor, imageBase, products));
  return out;
}

namespace {

// Reads the log line by line, handing each usable row to upsert (with the
// image base in force for it) or, for a removing row, its id to remove.
template <typename Upsert, typename Remove>
LargeReplay replayLines(const QString& path, const QString& imageBase, Upsert&& upsert, Remove&& remove)
{
  LargeReplay out;
  out.imageBase = imageBase;
  QFile f(path);
  // A missing or unreadable log replays as nothing: no cursor, no epoch, zero lines and the image
  // base passed in.
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return out;
  const QByteArray text = f.readAll();
  const char* p = text.constData();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    // Accepts "\n", "\r" and "\r\n" as line ends, the last counted as one.
    const char* next = lineEnd;
    if (next < end && *next == '\r') ++next;
    if (next < end && *next == '\n') ++next;
    const char* lineBegin = p;
    p = next;
    // Blank lines have to be skipped before parsing: empty text is not JSON and would end the
    // replay as a torn line.
    if (lineBegin == lineEnd) continue;
    const LargeJson line = parseBytes(lineBegin, lineEnd);
    if (line.is_discarded()) break;  // a torn line: what follows it is not trusted
    if (!line.is_object()) continue;
    // Read before the rows, because it applies to this line's own rows and stays in force for
    // later lines that bring none.
    const LargeJson& b = jsonField(line, "b");
    if (b.is_string() && !b.get_ref<const std::string&>().empty()) out.imageBase = QString::fromStdString(b.get<std::string>());
    const LargeJson& products = jsonField(line, "p");
    if (products.is_array())
      for (const LargeJson& row : products) {
        if (!row.is_object()) continue;
        // A row without a usable id can neither be stored nor removed, so it is passed over.
        auto id = CompactProduct::feedRowId(row);
        if (!id) continue;
        if (CompactProduct::feedRowDeletes(row)) {
          remove(std::move(*id));
          continue;
        }
        // A row that cannot be built is skipped, which leaves an earlier version of the same id
        // untouched.
        if (auto built = CompactProduct::fromFeed(row, out.imageBase)) upsert(std::move(*id), std::move(*built));
      }
    // Later lines win. A line without a readable epoch or cursor keeps the earlier value, so the
    // result describes the last line that carried one.
    if (const auto e = largeTruncatedNumber(jsonField(line, "e"))) out.epoch = *e;
    const LargeJson& c = jsonField(line, "c");
    if (c.is_string() && !c.get_ref<const std::string&>().empty()) out.cursor = QString::fromStdString(c.get<std::string>());
    ++out.lines;
  }
  return out;
}

}  // namespace

LargeReplay replayLargeLog(const QString& path, LargeRowsById& rows, const QString& imageBase)
{
  // QHash::emplace replaces the value of an existing key, unlike the standard containers, and the
  // replay relies on it: the last row for an id wins.
  return replayLines(
      path, imageBase, [&rows](QString id, CompactProduct row) { rows.emplace(std::move(id), std::move(row)); },
      [&rows](QString id) { rows.remove(id); });
}

LargeReplay replayLargeLogChanges(const QString& path, LargeRowChanges& changes, const QString& imageBase)
{
  // A removal is stored as an empty optional instead of being erased, since mergeLargeRows has to
  // know which snapshot rows to leave out. A later row for the same id overwrites the mark, and
  // the other way round.
  return replayLines(
      path, imageBase, [&changes](QString id, CompactProduct row) { changes.emplace(std::move(id), std::move(row)); },
      [&changes](QString id) { changes.emplace(std::move(id), std::nullopt); });
}

// ---- snapshot ------------------------------------------------------------------

namespace {

// Exactly eight bytes with no terminating zero. JSON cannot begin with "V", so these bytes are
// enough to tell the two snapshot forms apart.
constexpr char kSnapMagic[8] = {'V', 'L', 'C', 'S', 'N', 'A', 'P', '\n'};

// A fast 64-bit checksum of the packed snapshot: it is there to refuse a
// damaged file, not to resist tampering. Fed in parts of any length (the
// total given first), it gives what one pass over the whole would.
class SnapChecksum {
 public:
  // The total seeds the hash, so it must equal the bytes later added. It also fixes where whole
  // words end: for 21 bytes words_ is 16, and the last 5 go in one at a time.
  explicit SnapChecksum(size_t total) : h_(0x243F6A8885A308D3ull ^ quint64(total)), words_(total & ~size_t(7)) {}
  // Word boundaries depend on the position in the whole stream, not on the parts. With a total of
  // 16 fed as 3 and 13 bytes, the first 3 wait in word_, the next 5 complete that word, and the
  // remaining 8 are taken directly.
  void add(const char* p, size_t n)
  {
    while (n > 0) {
      if (pos_ >= words_) {
        // The last total % 8 bytes, one by one.
        h_ = (h_ ^ quint8(*p++)) * 0x100000001B3ull;
        --n;
        ++pos_;
      } else if (held_ == 0 && n >= 8) {
        const size_t k = std::min(n, words_ - pos_) & ~size_t(7);
        for (size_t i = 0; i < k; i += 8) takeWord(p + i);
        p += k;
        n -= k;
        pos_ += k;
        if (k == 0) break;
      } else {
        word_[held_++] = *p++;
        --n;
        ++pos_;
        if (held_ == 8) {
          takeWord(word_);
          held_ = 0;
        }
      }
    }
  }
  quint64 value() const { return h_ ^ (h_ >> 29); }

 private:
  void takeWord(const char* p)
  {
    quint64 w;
    // Copied rather than cast, since p may point to any address and need not be aligned for a
    // quint64.
    std::memcpy(&w, p, 8);
    h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
    // A multiplication carries changes only towards the high bits; the shift brings them back down
    // before the next word.
    h_ ^= h_ >> 31;
  }

  quint64 h_;
  size_t words_;
  size_t pos_ = 0;
  char word_[8] = {};
  size_t held_ = 0;
};

quint64 snapChecksum(const char* p, size_t n)
{
  SnapChecksum sum(n);
  sum.add(p, n);
  return sum.value();
}

// Low byte first whatever the machine: 0x0102 in 4 bytes is written as 02 01 00 00.
void snapPutInt(std::string& out, quint64 v, int bytes)
{
  for (int i = 0; i < bytes; ++i) out.push_back(char(quint8(v >> (8 * i))));
}

// Takes the number off the front of the view, so successive calls walk through the file. When too
// few bytes are left it returns false and the view stays as it was.
bool snapGetInt(std::string_view& in, quint64& v, int bytes)
{
  if (in.size() < size_t(bytes)) return false;
  v = 0;
  for (int i = 0; i < bytes; ++i) v |= quint64(quint8(in[size_t(i)])) << (8 * i);
  in.remove_prefix(size_t(bytes));
  return true;
}

void snapPutText(std::string& out, const QString& s)
{
  const QByteArray b = s.toUtf8();
  // The prefix counts UTF-8 bytes, not characters: "é" is stored with length 2.
  snapPutInt(out, quint64(b.size()), 4);
  out.append(b.constData(), size_t(b.size()));
}

bool snapGetText(std::string_view& in, QString& s)
{
  quint64 n = 0;
  // The length is checked against what is left before any text is built, so a wrong one cannot
  // lead to a read past the end.
  if (!snapGetInt(in, n, 4) || n > in.size()) return false;
  s = QString::fromUtf8(in.data(), qsizetype(n));
  in.remove_prefix(size_t(n));
  return true;
}

bool snapIsPacked(QByteArrayView bytes)
{
  return bytes.size() >= qsizetype(sizeof kSnapMagic) && std::memcmp(bytes.constData(), kSnapMagic, sizeof kSnapMagic) == 0;
}

// Expects the caller to have checked the magic with snapIsPacked. The fields have to be read in
// the order, and with the widths, that snapParts writes.
std::optional<LargePackedSnapshot> snapReadPacked(QByteArrayView bytes)
{
  if (bytes.size() < qsizetype(sizeof kSnapMagic) + 8) return std::nullopt;
  const size_t body = size_t(bytes.size()) - 8;
  std::string_view sum(bytes.constData() + body, 8);
  quint64 stored = 0;
  // Checked before any field is interpreted; the sum covers everything in front of it, the magic
  // included.
  if (!snapGetInt(sum, stored, 8) || stored != snapChecksum(bytes.constData(), body)) return std::nullopt;
  std::string_view in(bytes.constData() + sizeof kSnapMagic, body - sizeof kSnapMagic);
  quint64 version = 0, fold = 0, epoch = 0, hasCursor = 0;
  if (!snapGetInt(in, version, 4) || version != quint64(kLargePackedSnapshotVersion)) return std::nullopt;
  // The stored folded names are compared with text folded by the running code, so a snapshot from
  // another fold version is refused rather than searched with mismatched names.
  if (!snapGetInt(in, fold, 4) || fold != quint64(ArabicFold::kVersion)) return std::nullopt;
  LargePackedSnapshot out;
  if (!snapGetInt(in, epoch, 8) || !snapGetInt(in, hasCursor, 1)) return std::nullopt;
  out.epoch = qint64(epoch);
  QString cursor;
  if (!snapGetText(in, cursor) || !snapGetText(in, out.imageBase)) return std::nullopt;
  // The cursor text is present in the file even when there is none; the flag tells "no cursor"
  // from an empty one.
  if (hasCursor) out.cursor = cursor;
  auto table = LargeRowTable::readFrom(in);
  // Bytes left over after the table mean the layout is not the expected one, and the whole
  // snapshot is refused.
  if (!table || !in.empty()) return std::nullopt;
  out.table = std::move(*table);
  return out;
}

std::optional<LargeSnapshot> decodeEarlierForm(QByteArrayView text)
{
  const LargeJson doc = parseBytes(text.constData(), text.constData() + text.size());
  if (!doc.is_object()) return std::nullopt;
  if (!numberEquals(jsonField(doc, "v"), 3) || !numberEquals(jsonField(doc, "fold_v"), ArabicFold::kVersion)) return std::nullopt;
  const LargeJson& rows = jsonField(doc, "rows");
  if (!rows.is_array()) return std::nullopt;
  LargeSnapshot out;
  out.rows.reserve(qsizetype(rows.size()));
  for (const LargeJson& row : rows) {
    if (!row.is_object()) continue;
    // Built with an empty image base; the base stored in the document is only handed on, for log
    // lines replayed over these rows. A row that cannot be built is left out without refusing the
    // rest.
    if (auto built = CompactProduct::fromFeed(row, QString())) {
      // The key is copied first because the row itself is moved away in the same call.
      QString id = built->id;
      out.rows.emplace(std::move(id), std::move(*built));
    }
  }
  out.epoch = largeTruncatedNumber(jsonField(doc, "epoch")).value_or(1);
  out.cursor = largeTextOf(jsonField(doc, "cursor"));
  out.imageBase = largeTextOf(jsonField(doc, "b")).value_or(QString());
  return out;
}

}  // namespace

std::optional<LargeSnapshot> decodeLargeSnapshot(const QByteArray& bytes)
{
  if (!snapIsPacked(bytes)) return decodeEarlierForm(bytes);
  auto packed = snapReadPacked(bytes);
  if (!packed) return std::nullopt;
  LargeSnapshot out;
  out.rows.reserve(packed->table.size());
  for (int i = 0; i < packed->table.size(); ++i) {
    CompactProduct row = packed->table.row(i);
    QString id = row.id;
    out.rows.emplace(std::move(id), std::move(row));
  }
  out.epoch = packed->epoch;
  out.cursor = packed->cursor;
  out.imageBase = packed->imageBase;
  return out;
}

std::optional<LargePackedSnapshot> readLargeSnapshot(QByteArrayView bytes)
{
  if (snapIsPacked(bytes)) return snapReadPacked(bytes);
  auto earlier = decodeEarlierForm(bytes);
  if (!earlier) return std::nullopt;
  std::vector<CompactProduct> list;
  list.reserve(size_t(earlier->rows.size()));
  // The rows are moved out and the hash is emptied before packing, so the two do not hold their
  // storage at the same time.
  for (auto it = earlier->rows.begin(); it != earlier->rows.end(); ++it) list.push_back(std::move(it.value()));
  earlier->rows.clear();
  LargePackedSnapshot out;
  out.table = CatalogState::pack(std::move(list));
  out.epoch = earlier->epoch;
  out.cursor = earlier->cursor;
  out.imageBase = earlier->imageBase;
  // Makes prepareLarge ask for a rewrite when the job is a load.
  out.earlierForm = true;
  return out;
}

namespace {

// The packed snapshot in parts, in file order, checksum last.
void snapParts(const CatalogState& state, const QString& imageBase, qint64 epoch, const std::optional<QString>& cursor,
               const std::function<void(std::string_view)>& put)
{
  std::string head(kSnapMagic, sizeof kSnapMagic);
  snapPutInt(head, quint64(kLargePackedSnapshotVersion), 4);
  snapPutInt(head, quint64(ArabicFold::kVersion), 4);
  snapPutInt(head, quint64(epoch), 8);
  snapPutInt(head, cursor ? 1 : 0, 1);
  snapPutText(head, cursor.value_or(QString()));
  snapPutText(head, imageBase);
  size_t total = head.size();
  // The table is walked twice: this pass only measures, as the checksum needs the total before its
  // first byte. Both walks must yield the same number of bytes.
  state.table().writeParts([&total](std::string_view part) { total += part.size(); });
  SnapChecksum sum(total);
  const auto feed = [&](std::string_view part) {
    sum.add(part.data(), part.size());
    put(part);
  };
  feed(head);
  state.table().writeParts(feed);
  std::string tail;
  snapPutInt(tail, sum.value(), 8);
  // Goes straight to put, not through feed: the checksum does not cover itself.
  put(tail);
}

}  // namespace

QByteArray encodeLargePackedSnapshot(const CatalogState& state, const QString& imageBase, qint64 epoch,
                                     const std::optional<QString>& cursor)
{
  QByteArray out;
  // An estimate that spares regrowing the array; the extra 1024 leaves room for the header and
  // checksum, and longer texts merely make it grow.
  out.reserve(qsizetype(state.table().bytesHeld() + 1024));
  snapParts(state, imageBase, epoch, cursor,
            [&out](std::string_view part) { out.append(part.data(), qsizetype(part.size())); });
  return out;
}

bool writeLargePackedSnapshot(const QString& path, const CatalogState& state, const QString& imageBase, qint64 epoch,
                              const std::optional<QString>& cursor)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Unbuffered because the short parts are gathered here already; large ones go from the state's
  // storage to the file without another copy.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
  bool ok = true;
  std::string small;  // the short parts, gathered so the file gets few writes
  const auto flushSmall = [&] {
    if (ok && !small.empty()) ok = f.write(small.data(), qint64(small.size())) == qint64(small.size());
    small.clear();
  };
  snapParts(state, imageBase, epoch, cursor, [&](std::string_view part) {
    if (part.size() < 64 * 1024) {
      small.append(part);
      return;
    }
    // The gathered short parts come before this one in the file, so they have to be written first.
    flushSmall();
    // Once a write has failed, ok stays false: the remaining parts are still walked through but no
    // longer written.
    if (ok) ok = f.write(part.data(), qint64(part.size())) == qint64(part.size());
  });
  flushSmall();
  // True only after the sync, as the following steps drop the delta log and put this file in the
  // old snapshot's place.
  return ok && syncToDisk(f);
}

LargeRowTable mergeLargeRows(const LargeRowTable& base, const LargeRowChanges& changes)
{
  // Ids the log touches (UTF-8), so the snapshot's rows are checked without
  // decoding them.
  std::vector<std::string> touchedIds;
  touchedIds.reserve(size_t(changes.size()));
  std::vector<CompactProduct> fresh;
  for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
    touchedIds.push_back(it.key().toUtf8().toStdString());
    // A removed id is in touchedIds but not here, so its old row is dropped and nothing takes its
    // place.
    if (it.value()) fresh.push_back(*it.value());
  }
  // The views point into touchedIds, which must not be changed from here on: moving its strings
  // would leave them dangling.
  std::unordered_set<std::string_view> touched(touchedIds.begin(), touchedIds.end());
  // By folded name, then by id: the same order as the base rows, which the single merge pass below
  // depends on.
  std::sort(fresh.begin(), fresh.end(), [](const CompactProduct& a, const CompactProduct& b) {
    const int c = QStringView(a.folded).compare(QStringView(b.folded));
    return c != 0 ? c < 0 : QStringView(a.id).compare(QStringView(b.id)) < 0;
  });
  LargeRowTable out = LargeRowTable::startLike(base);
  out.reserveMore(base, fresh.size());
  size_t j = 0;
  // Base a(1), c(2), e(3) with 2 renamed to f and a new b(4): fresh is b, f. Row a is copied, c is
  // skipped as touched, b goes in before e, and f follows after the loop, giving a, b, e, f. A
  // changed row thus moves to the place of its new name.
  for (int i = 0; i < base.size(); ++i) {
    if (touched.count(base.id(i))) continue;
    while (j < fresh.size()) {
      const int c = QStringView(fresh[j].folded).compare(base.folded(i));
      if (c > 0 || (c == 0 && QStringView(fresh[j].id).compare(base.idText(i)) > 0)) break;
      out.append(fresh[j++]);
    }
    out.appendRecordOf(base, i);
  }
  // What sorts behind the last kept base row, or all fresh rows when no base row is kept.
  for (; j < fresh.size(); ++j) out.append(fresh[j]);
  return out;
}

QByteArray encodeLargeSnapshot(const CatalogState& state, const QString& imageBase, qint64 epoch,
                               const std::optional<QString>& cursor)
{
  LargeJson head = LargeJson::object();
  head["v"] = 3;
  head["fold_v"] = ArabicFold::kVersion;
  head["b"] = imageBase.toStdString();
  head["epoch"] = epoch;
  head["cursor"] = cursor ? LargeJson(cursor->toStdString()) : LargeJson();
  // Has to stay the last key: cutting two characters off the dump works only while the text ends
  // in "[]}".
  head["rows"] = LargeJson::array();
  // Written row by row rather than as one document: a 200,000-row catalog
  // would otherwise be held twice in memory.
  std::string text = head.dump();
  text.resize(text.size() - 2);  // drop "]}" of the empty list
  bool first = true;
  for (const CompactProduct& p : state.rows()) {
    if (!first) text += ',';
    first = false;
    text += p.toFeed().dump();
  }
  text += "]}";
  return QByteArray::fromStdString(text);
}

// ---- finishing -------------------------------------------------------------------

LargeFinished prepareLarge(const LargeFinishJob& job)
{
  LargeFinished out;
  LargeReplay replay;
  std::optional<qint64> epoch;
  std::optional<QString> cursor;
  LargeRowTable table;
  bool earlierForm = false;
  // These two modes read the full-sync log alone and ignore snapshot and delta log, as a full pass
  // fetches the whole catalog anew.
  if (job.mode == LargeFinishMode::full || job.mode == LargeFinishMode::preview) {
    // Rows go from the log's text straight into packed records.
    LargeFeedRows rows;
    replay = replayLargeLogPacked(job.files.fullLog, rows, QString());
    epoch = replay.epoch;
    cursor = replay.cursor;
    replay.lines = 0;
    table = rows.packed();
  } else {
    QFile f(job.files.snapshot);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return out;
    // Read through a mapping: the rows are copied once, into the state.
    std::optional<LargePackedSnapshot> snapshot;
    // An empty file cannot be mapped; it takes the plain read below, as does a file whose mapping
    // fails.
    if (uchar* mapped = f.size() > 0 ? f.map(0, f.size()) : nullptr) {
      snapshot = readLargeSnapshot(QByteArrayView(mapped, f.size()));
      f.unmap(mapped);
    } else {
      snapshot = readLargeSnapshot(QByteArrayView(f.readAll()));
    }
    f.close();
    if (!snapshot) return out;
    earlierForm = snapshot->earlierForm;
    epoch = snapshot->epoch;
    cursor = snapshot->cursor;
    LargeRowChanges changes;
    // Starts from the snapshot's image base, since a log line need not carry one.
    replay = replayLargeLogChanges(job.files.deltaLog, changes, snapshot->imageBase);
    // The log is newer than the snapshot, so its epoch and cursor win; with no log the snapshot's
    // own remain.
    if (replay.epoch) epoch = replay.epoch;
    if (replay.cursor) cursor = replay.cursor;
    // With nothing changed the table is moved on as it is, without a merge.
    table = changes.isEmpty() ? std::move(snapshot->table) : mergeLargeRows(snapshot->table, changes);
  }

  LargeLoaded loaded;
  loaded.state = CatalogState::fromTable(std::move(table));
  loaded.epoch = epoch.value_or(1);
  loaded.cursor = cursor;
  out.loaded = loaded;

  // Carries the image base in force after the last replayed line, so pages logged after the new
  // snapshot continue from it.
  const LargeCompactionPlan plan{job.files, replay.imageBase, loaded.epoch, loaded.cursor};
  if (job.mode == LargeFinishMode::load && earlierForm) out.rewrite = plan;
  // A preview shows a pass that is still filling its log, and folding would drop that log. A load
  // leaves folding to later syncs, however long the delta log is.
  if (job.mode == LargeFinishMode::preview || job.mode == LargeFinishMode::load) return out;
  if (job.mode == LargeFinishMode::delta) {
    const QFileInfo log(job.files.deltaLog);
    // Both limits must be kept to skip folding: 40 lines stay, 41 are folded, even if they are few
    // bytes. A full pass does not come through this check and always asks for a compaction.
    if (replay.lines <= kLargeCompactLines && (!log.exists() || log.size() <= kLargeCompactBytes)) return out;
  }
  out.compaction = plan;
  return out;
}

void compactLargeState(const LargeCompactionPlan& plan, const CatalogState& state)
{
  try {
    // The snapshot goes from the state's own storage to the file, then the
    // same steps as compactLarge after its first.
    if (!writeLargePackedSnapshot(plan.files.snapshotPart(), state, plan.imageBase, plan.epoch, plan.cursor)) return;
    // The snapshot bytes can stay empty: only writePart reads them, and the loop leaves that step
    // out because the part file is already written.
    const LargeCompaction job{plan.files, QByteArray()};
    for (const LargeCompactionStep step : kLargeCompactionSteps)
      if (step != LargeCompactionStep::writePart && !runLargeCompactionStep(job, step)) return;
  } catch (const std::exception&) {
    // The state stands; the logs stay until a later compaction succeeds.
  }
}

std::optional<LargeLoaded> finishLarge(const LargeFinishJob& job)
{
  LargeFinished done = prepareLarge(job);
  // A failed compaction does not affect the result: the state built in memory is returned either
  // way.
  if (done.loaded && done.compaction) compactLargeState(*done.compaction, *done.loaded->state);
  return done.loaded;
}

bool runLargeCompactionStep(const LargeCompaction& job, LargeCompactionStep step)
{
  switch (step) {
    case LargeCompactionStep::writePart: {
      const QString part = job.files.snapshotPart();
      QDir().mkpath(QFileInfo(part).absolutePath());
      QFile f(part);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
      if (f.write(job.snapshot) != job.snapshot.size()) return false;
      return syncToDisk(f);
    }
    case LargeCompactionStep::dropDeltaLog:
      return removeIfThere(job.files.deltaLog);
    case LargeCompactionStep::renamePart: {
      // Replaces the old snapshot in one step (QFile::rename refuses an
      // existing target).
      std::error_code ec;
      // The error_code overload reports failure without throwing, and the UTF-16 path keeps
      // non-ASCII folder names intact on Windows.
      std::filesystem::rename(std::filesystem::path(job.files.snapshotPart().toStdU16String()),
                              std::filesystem::path(job.files.snapshot.toStdU16String()), ec);
      return !ec;
    }
    case LargeCompactionStep::dropFullLog:
      return removeIfThere(job.files.fullLog);
  }
  return false;
}

bool compactLarge(const LargeCompaction& job)
{
  // Stops at the first failure, because each later step relies on the earlier ones: without a
  // written part file, neither the logs nor the old snapshot may go.
  for (const LargeCompactionStep step : kLargeCompactionSteps)
    if (!runLargeCompactionStep(job, step)) return false;
  return true;
}

std::optional<qint64> largeTruncatedNumber(const nlohmann::ordered_json& v)
{
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The bound lies just under 2^63 (about 9.22e18), where converting to qint64 would be
    // undefined. Below it the fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return qint64(std::trunc(d));
  }
  return std::nullopt;
}

}  // namespace vel
