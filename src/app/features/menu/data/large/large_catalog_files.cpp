#include "features/menu/data/large/large_catalog_files.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "core/utils/json_readers.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

namespace {

using LargeJson = nlohmann::ordered_json;

std::optional<qint64> truncatedNumber(const LargeJson& v)
{
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return qint64(std::trunc(d));
  }
  return std::nullopt;
}

bool numberEquals(const LargeJson& v, int want)
{
  return v.is_number() && v.get<double>() == double(want);
}

std::optional<QString> largeTextOf(const LargeJson& v) { return coerceString(v); }

LargeJson parseBytes(const char* begin, const char* end) { return LargeJson::parse(begin, end, nullptr, false); }

bool syncToDisk(QFile& f)
{
  if (!f.flush()) return false;
#ifdef Q_OS_UNIX
  return ::fsync(f.handle()) == 0;
#else
  return true;
#endif
}

bool removeIfThere(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// Cuts the file back to the end of its last complete line.
bool cutUnfinishedTail(QFile& f)
{
  qint64 end = f.size();
  if (end == 0) return true;
  if (!f.seek(end - 1)) return false;
  char last = 0;
  if (!f.getChar(&last)) return false;
  if (last == '\n') return true;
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

QString largeCatalogBaseName(const QString& scope)
{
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
  LargeJson line = LargeJson::object();
  line["e"] = epoch;
  line["c"] = cursor ? LargeJson(cursor->toStdString()) : LargeJson();
  if (imageBase) line["b"] = imageBase->toStdString();
  line["p"] = products;
  QByteArray out = QByteArray::fromStdString(line.dump());
  out += '\n';
  return out;
}

bool appendLargeLogLine(const QString& path, const QByteArray& line)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  if (!cutUnfinishedTail(f)) return false;
  if (!f.seek(f.size())) return false;
  if (f.write(line) != line.size()) return false;
  return f.flush();
}

LargeIngestResult ingestLargePage(const LargeIngestJob& job)
{
  LargeIngestResult out;
  const LargeJson doc = parseBytes(job.body.constData(), job.body.constData() + job.body.size());
  if (!doc.is_object()) return out;
  const LargeJson& data = jsonField(doc, "data");
  if (!data.is_object() || !numberEquals(jsonField(data, "v"), 2)) return out;

  LargePageMeta meta;
  meta.epoch = truncatedNumber(jsonField(data, "epoch")).value_or(1);
  const LargeJson& productsField = jsonField(data, "products");
  static const LargeJson kNoRows = LargeJson::array();
  const LargeJson& products = productsField.is_array() ? productsField : kNoRows;
  const LargeJson& more = jsonField(data, "has_more");
  meta.hasMore = more.is_boolean() && more.get<bool>();
  meta.nextCursor = largeTextOf(jsonField(data, "next_cursor"));
  meta.tier = largeTextOf(jsonField(data, "tier"));
  meta.rowCount = int(products.size());
  out.meta = meta;

  if (job.deleteFirst) removeIfThere(job.path);
  if (job.expectedEpoch && *job.expectedEpoch != meta.epoch) return out;
  if (products.empty()) return out;
  std::optional<QString> imageBase;
  if (data.contains("img_base")) imageBase = largeTextOf(data["img_base"]).value_or(QString());
  out.writeFailed = !appendLargeLogLine(job.path, encodeLargeLogLine(meta.epoch, meta.nextCursor, imageBase, products));
  return out;
}

LargeReplay replayLargeLog(const QString& path, LargeRowsById& rows, const QString& imageBase)
{
  LargeReplay out;
  out.imageBase = imageBase;
  QFile f(path);
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return out;
  const QByteArray text = f.readAll();
  const char* p = text.constData();
  const char* const end = p + text.size();
  while (p < end) {
    const char* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    const char* next = lineEnd;
    if (next < end && *next == '\r') ++next;
    if (next < end && *next == '\n') ++next;
    const char* lineBegin = p;
    p = next;
    if (lineBegin == lineEnd) continue;
    const LargeJson line = parseBytes(lineBegin, lineEnd);
    if (line.is_discarded()) break;  // a torn line: what follows it is not trusted
    if (!line.is_object()) continue;
    const LargeJson& b = jsonField(line, "b");
    if (b.is_string() && !b.get_ref<const std::string&>().empty()) out.imageBase = QString::fromStdString(b.get<std::string>());
    const LargeJson& products = jsonField(line, "p");
    if (products.is_array())
      for (const LargeJson& row : products) {
        if (!row.is_object()) continue;
        const auto id = CompactProduct::feedRowId(row);
        if (!id) continue;
        if (CompactProduct::feedRowDeletes(row)) {
          rows.remove(*id);
          continue;
        }
        if (auto built = CompactProduct::fromFeed(row, out.imageBase)) rows.insert(*id, std::move(*built));
      }
    if (const auto e = truncatedNumber(jsonField(line, "e"))) out.epoch = *e;
    const LargeJson& c = jsonField(line, "c");
    if (c.is_string() && !c.get_ref<const std::string&>().empty()) out.cursor = QString::fromStdString(c.get<std::string>());
    ++out.lines;
  }
  return out;
}

// ---- snapshot ------------------------------------------------------------------

std::optional<LargeSnapshot> decodeLargeSnapshot(const QByteArray& text)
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
    if (auto built = CompactProduct::fromFeed(row, QString())) {
      const QString id = built->id;
      out.rows.insert(id, std::move(*built));
    }
  }
  out.epoch = truncatedNumber(jsonField(doc, "epoch")).value_or(1);
  out.cursor = largeTextOf(jsonField(doc, "cursor"));
  out.imageBase = largeTextOf(jsonField(doc, "b")).value_or(QString());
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
  LargeRowsById rows;
  LargeReplay replay;
  std::optional<qint64> epoch;
  std::optional<QString> cursor;
  if (job.mode == LargeFinishMode::full || job.mode == LargeFinishMode::preview) {
    replay = replayLargeLog(job.files.fullLog, rows, QString());
    epoch = replay.epoch;
    cursor = replay.cursor;
    replay.lines = 0;
  } else {
    QFile f(job.files.snapshot);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return out;
    auto snapshot = decodeLargeSnapshot(f.readAll());
    f.close();
    if (!snapshot) return out;
    rows = std::move(snapshot->rows);
    epoch = snapshot->epoch;
    cursor = snapshot->cursor;
    replay = replayLargeLog(job.files.deltaLog, rows, snapshot->imageBase);
    if (replay.epoch) epoch = replay.epoch;
    if (replay.cursor) cursor = replay.cursor;
  }

  std::vector<CompactProduct> list;
  list.reserve(size_t(rows.size()));
  for (auto it = rows.begin(); it != rows.end(); ++it) list.push_back(std::move(it.value()));
  rows.clear();
  LargeLoaded loaded;
  loaded.state = CatalogState::build(std::move(list));
  loaded.epoch = epoch.value_or(1);
  loaded.cursor = cursor;
  out.loaded = loaded;

  if (job.mode == LargeFinishMode::preview || job.mode == LargeFinishMode::load) return out;
  if (job.mode == LargeFinishMode::delta) {
    const QFileInfo log(job.files.deltaLog);
    if (replay.lines <= kLargeCompactLines && (!log.exists() || log.size() <= kLargeCompactBytes)) return out;
  }
  out.compaction = LargeCompactionPlan{job.files, replay.imageBase, loaded.epoch, loaded.cursor};
  return out;
}

void compactLargeState(const LargeCompactionPlan& plan, const CatalogState& state)
{
  try {
    compactLarge({plan.files, encodeLargeSnapshot(state, plan.imageBase, plan.epoch, plan.cursor)});
  } catch (const std::exception&) {
    // The state stands; the logs stay until a later compaction succeeds.
  }
}

std::optional<LargeLoaded> finishLarge(const LargeFinishJob& job)
{
  LargeFinished done = prepareLarge(job);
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
  for (const LargeCompactionStep step : kLargeCompactionSteps)
    if (!runLargeCompactionStep(job, step)) return false;
  return true;
}

}  // namespace vel
