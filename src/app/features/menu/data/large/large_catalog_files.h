#pragma once
// The large catalog's files of one store and branch, and the work done on
// them: appending feed pages to a log, replaying logs onto the rows, reading
// the snapshot and folding everything into a new snapshot.
//
// Three files per scope, beside each other in the application data folder:
//   snapshot      every row with the epoch and cursor that describe them
//   delta log     feed pages fetched since the snapshot, one JSON line each
//   full-sync log the pages of a full pass under way
// Each log line carries the cursor and epoch of its own page, so whatever
// survives a crash still describes itself.
//
// Pure functions on plain values, safe on any thread: the service calls them
// from its background worker only.
#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <array>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "features/menu/data/catalog_files.h"
#include "features/menu/data/large/catalog_state.h"
#include "features/menu/data/large/compact_product.h"
#include "features/menu/data/large/large_row_table.h"

namespace vel {

struct LargeCatalogFiles {
  QString snapshot;  // base + ".json"
  QString deltaLog;  // base + ".log"
  QString fullLog;   // base + ".full"
  QString snapshotPart() const { return snapshot + QStringLiteral(".part"); }
  bool operator==(const LargeCatalogFiles&) const = default;
};

// "pos_catalog_v2_" + the first 16 hex digits of SHA-1(scope), in dir.
QString largeCatalogBaseName(const QString& scope);
LargeCatalogFiles largeCatalogFiles(const QString& scope, const QString& dir = catalogDataDir());

// Building a state leaves the page trees and decoded rows it went through
// free but still resident; this hands those pages back to the system, so the
// till holds what the catalog needs rather than its high-water mark. Slow
// enough (the next allocations fault the pages in again) to run on the
// worker once the new state is live, not inside a load.
void releaseLargeFreedMemory();

// ---- pages and log lines -----------------------------------------------------

struct LargePageMeta {
  qint64 epoch = 1;
  bool hasMore = false;
  std::optional<QString> nextCursor;
  std::optional<QString> tier;
  int rowCount = 0;
  bool operator==(const LargePageMeta&) const = default;
};

struct LargeIngestJob {
  QByteArray body;
  QString path;
  std::optional<qint64> expectedEpoch;
  bool deleteFirst = false;
};

struct LargeIngestResult {
  // None when the body is not a version-2 catalog page.
  std::optional<LargePageMeta> meta;
  // The page had rows to keep and they could not be written whole: the
  // caller must not move its cursor past this page.
  bool writeFailed = false;
};

// Reads one feed page and appends its rows to the job's log.
LargeIngestResult ingestLargePage(const LargeIngestJob& job);

// One log line, "\n" included: {"e","c","b" (only when given),"p"}.
QByteArray encodeLargeLogLine(qint64 epoch, const std::optional<QString>& cursor,
                              const std::optional<QString>& imageBase, const nlohmann::ordered_json& products);

// Appends a line, first cutting off an unfinished last line left by a crash
// (replay stops at the first unreadable line, so anything written behind it
// would never be read). False when the line could not be written whole.
bool appendLargeLogLine(const QString& path, const QByteArray& line);

struct LargeReplay {
  std::optional<QString> cursor;
  std::optional<qint64> epoch;
  QString imageBase;
  int lines = 0;
};

using LargeRowsById = QHash<QString, CompactProduct>;
// Rows a log changes over a snapshot: the new row, or none when it removes it.
using LargeRowChanges = QHash<QString, std::optional<CompactProduct>>;

// Applies every readable line of the log to rows, in order; stops at the
// first line that is not JSON.
LargeReplay replayLargeLog(const QString& path, LargeRowsById& rows, const QString& imageBase);
// The same, keeping what the log removes as well.
LargeReplay replayLargeLogChanges(const QString& path, LargeRowChanges& changes, const QString& imageBase);

// ---- snapshot ------------------------------------------------------------------

struct LargeSnapshot {
  LargeRowsById rows;
  qint64 epoch = 1;
  std::optional<QString> cursor;
  QString imageBase;
};

// Two forms are read. The till writes the packed one: a header ("VLCSNAP",
// the form's number, the fold version, epoch, cursor, image base), the rows
// as the state packs them (records, folded names, image folders) and a
// checksum of all that, so a snapshot is read without building a JSON tree
// or folding a name, and a damaged one is refused whole. The earlier form,
// one JSON object {"v":3,"fold_v":1,"b","epoch","cursor","rows"}, is still
// read (and the service rewrites it in the packed form once loaded).
inline constexpr int kLargePackedSnapshotVersion = 4;

// Every row by id; none when the bytes are not a snapshot of either form,
// or of another fold version.
std::optional<LargeSnapshot> decodeLargeSnapshot(const QByteArray& bytes);
// The rows packed and in state order, without decoding them.
struct LargePackedSnapshot {
  LargeRowTable table;
  qint64 epoch = 1;
  std::optional<QString> cursor;
  QString imageBase;
  bool earlierForm = false;  // read from the JSON form
};
std::optional<LargePackedSnapshot> readLargeSnapshot(QByteArrayView bytes);
// The packed form, as compaction writes it.
QByteArray encodeLargePackedSnapshot(const CatalogState& state, const QString& imageBase, qint64 epoch,
                                     const std::optional<QString>& cursor);
// The packed form written straight to a file and synced, as compaction
// writes its part file: the same bytes as encodeLargePackedSnapshot without
// a copy of the rows in memory. False when it could not be written whole.
bool writeLargePackedSnapshot(const QString& path, const CatalogState& state, const QString& imageBase, qint64 epoch,
                              const std::optional<QString>& cursor);
// The earlier JSON form: still read, no longer written by the till.
QByteArray encodeLargeSnapshot(const CatalogState& state, const QString& imageBase, qint64 epoch,
                               const std::optional<QString>& cursor);
// The snapshot's rows with a log's changes over them, in state order; rows
// the log leaves alone keep their packed bytes.
LargeRowTable mergeLargeRows(const LargeRowTable& base, const LargeRowChanges& changes);

// ---- finishing a load or a sync ------------------------------------------------

enum class LargeFinishMode { load, preview, full, delta };

struct LargeFinishJob {
  LargeCatalogFiles files;
  LargeFinishMode mode = LargeFinishMode::load;
};

struct LargeLoaded {
  std::shared_ptr<const CatalogState> state;
  qint64 epoch = 1;
  std::optional<QString> cursor;
};

// A delta log longer than this (in lines or bytes) is folded into the snapshot.
inline constexpr int kLargeCompactLines = 40;
inline constexpr qint64 kLargeCompactBytes = 4 * 1024 * 1024;

// What a compaction writes besides the rows of the state.
struct LargeCompactionPlan {
  LargeCatalogFiles files;
  QString imageBase;
  qint64 epoch = 1;
  std::optional<QString> cursor;
};

struct LargeFinished {
  std::optional<LargeLoaded> loaded;
  // Set when the logs are due to be folded into the snapshot.
  std::optional<LargeCompactionPlan> compaction;
  // Set by a load that read the earlier snapshot form: the service writes it
  // again in the packed form (a compaction), so the next start reads fast.
  std::optional<LargeCompactionPlan> rewrite;
};

// Builds the state of the job's files and says whether a compaction is due,
// without writing anything. No state when a load or delta finds no readable
// snapshot.
LargeFinished prepareLarge(const LargeFinishJob& job);
// Writes the state as the new snapshot and drops the logs; a failure leaves
// the files as the steps done so far left them and is not reported further.
void compactLargeState(const LargeCompactionPlan& plan, const CatalogState& state);
// prepareLarge and, when due, compactLargeState.
std::optional<LargeLoaded> finishLarge(const LargeFinishJob& job);

// Compaction, one file step after the other. The old delta log goes before
// the new snapshot takes the old one's place: a crash in between leaves the
// old snapshot alone (older rows, but with the cursor that describes them),
// never the new snapshot with old rows replayed over it.
enum class LargeCompactionStep { writePart, dropDeltaLog, renamePart, dropFullLog };
inline constexpr std::array<LargeCompactionStep, 4> kLargeCompactionSteps = {
    LargeCompactionStep::writePart, LargeCompactionStep::dropDeltaLog, LargeCompactionStep::renamePart,
    LargeCompactionStep::dropFullLog};

struct LargeCompaction {
  LargeCatalogFiles files;
  QByteArray snapshot;  // encodeLargeSnapshot
};
// False when the step failed; the files stay as the earlier steps left them.
bool runLargeCompactionStep(const LargeCompaction& job, LargeCompactionStep step);
bool compactLarge(const LargeCompaction& job);

// A stored whole number (epochs, versions): a fraction is cut off, and a
// value past qint64's range or not a number is none.
std::optional<qint64> largeTruncatedNumber(const nlohmann::ordered_json& v);

}  // namespace vel
