// The large catalog's files on their own: page intake, log lines, replay,
// the snapshot and when and how the logs are folded into it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "features/menu/data/large/large_catalog_files.h"
#include "synthetic_catalog.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

json feedRow(const std::string& id, double price = 1.0)
{
  return {{"id", id}, {"n_en", "Row " + id}, {"p", price}, {"img", "/i/" + id + ".png"}};
}

// Builds the smallest body that intake accepts. It never sets img_base, so a log line written from
// it has no b; a test that needs one builds its own body.
QByteArray pageBody(qint64 epoch, const json& products, const json& next = "c1", bool more = false)
{
  json data = {{"v", 2}, {"epoch", epoch}, {"products", products}, {"has_more", more}, {"next_cursor", next}};
  return QByteArray::fromStdString(json{{"data", data}}.dump());
}

// A file that cannot be opened reads as empty, just like an empty one. Where that difference
// matters the tests ask QFile::exists.
QByteArray fileBytes(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper, not the test that called it. The
// bytes are flushed when f goes out of scope, so the file is complete on return.
void writeBytes(const QString& path, const QByteArray& bytes)
{
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Turns the rows into plain standard types, so one EXPECT_EQ compares ids and prices at once,
// whatever order the rows are held in. A row whose feed form has no p counts as 0.
std::map<std::string, double> pricesOf(const LargeRowsById& rows)
{
  std::map<std::string, double> out;
  for (auto it = rows.begin(); it != rows.end(); ++it) out[it.key().toStdString()] = it->toFeed().value("p", 0.0);
  return out;
}

// GoogleTest makes a new fixture object for each test, so every test starts with an empty folder,
// which QTemporaryDir removes again afterwards.
class LargeFilesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Must stay below dir: members are initialised in the order of declaration, and this one reads
  // dir.path().
  LargeCatalogFiles files = largeCatalogFiles("7|70", dir.path());
};

TEST_F(LargeFilesTest, NamesCarryTheScopeDigestAndLiveInTheGivenFolder) {
  // SHA-1("|") = 2f4f... : the scope of a till with no store or branch stored.
  EXPECT_EQ(largeCatalogBaseName("|"), "pos_catalog_v2_" + QString::fromLatin1(QCryptographicHash::hash("|", QCryptographicHash::Sha1).toHex().left(16)));
  const LargeCatalogFiles f = largeCatalogFiles("|", dir.path());
  EXPECT_EQ(QFileInfo(f.snapshot).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_TRUE(f.snapshot.endsWith(".json"));
  EXPECT_TRUE(f.deltaLog.endsWith(".log"));
  EXPECT_TRUE(f.fullLog.endsWith(".full"));
  EXPECT_EQ(f.snapshotPart(), f.snapshot + ".part");
  // Scopes that differ only in their second part must get separate files, or one would load and
  // overwrite the other's catalog.
  EXPECT_NE(largeCatalogFiles("1|2", dir.path()).snapshot, largeCatalogFiles("1|3", dir.path()).snapshot);
}

TEST_F(LargeFilesTest, PagesThatAreNotVersionTwoGiveNoMeta) {
  // In order: no JSON, a list at the top, a list as data, version 1, the version as text, and the
  // version outside data. The text "2" shows that the type must fit as well as the value.
  const char* bodies[] = {"not json", "[]", R"({"data": []})", R"({"data": {"v": 1, "products": []}})",
                          R"({"data": {"v": "2", "products": []}})", R"({"v": 2})"};
  for (const char* b : bodies) {
    // The request holds the body, the log to append to, the epoch a page must have for its rows to
    // be written (nullopt accepts any) and whether the old log is dropped first.
    const auto r = ingestLargePage({b, files.deltaLog, std::nullopt, false});
    EXPECT_FALSE(r.meta) << b;
    EXPECT_FALSE(QFile::exists(files.deltaLog)) << b;
  }
}

TEST_F(LargeFilesTest, PageMetaReadsLenientlyAndOnlyRowsOfTheExpectedEpochAreWritten) {
  // A page with odd members: epoch as text, has_more not exactly true, no cursor.
  auto r = ingestLargePage(
      {R"({"data": {"v": 2, "epoch": "9", "products": {"x": 1}, "has_more": 1, "tier": "large"}})", files.deltaLog,
       std::nullopt, false});
  ASSERT_TRUE(r.meta);
  // The text "9" is not converted: an epoch that is no number falls back to 1. In the same way
  // has_more counts only as a real true, so the number 1 reads as false.
  EXPECT_EQ(r.meta->epoch, 1);
  EXPECT_FALSE(r.meta->hasMore);
  EXPECT_FALSE(r.meta->nextCursor);
  EXPECT_EQ(r.meta->tier, "large");
  // products is an object with one member here; only an array gives rows, so the count is 0 and
  // not 1.
  EXPECT_EQ(r.meta->rowCount, 0);
  EXPECT_FALSE(QFile::exists(files.deltaLog)) << "no rows, nothing written";

  // The page has epoch 4 while 3 is expected. The meta still comes back with 4, so the caller can
  // notice the change, but the rows stay out of a log that belongs to epoch 3.
  r = ingestLargePage({pageBody(4, json::array({feedRow("a")})), files.deltaLog, qint64(3), false});
  ASSERT_TRUE(r.meta);
  EXPECT_EQ(r.meta->epoch, 4);
  EXPECT_FALSE(QFile::exists(files.deltaLog)) << "a page of another epoch is not written";

  r = ingestLargePage({pageBody(3, json::array({feedRow("a"), feedRow("b")}), "c9", true), files.deltaLog, qint64(3), false});
  ASSERT_TRUE(r.meta);
  EXPECT_EQ(r.meta->rowCount, 2);
  EXPECT_TRUE(r.meta->hasMore);
  EXPECT_EQ(r.meta->nextCursor, "c9");
  const QByteArray line = fileBytes(files.deltaLog);
  ASSERT_TRUE(line.endsWith('\n'));
  const json written = json::parse(line.constData());
  // ordered_json keeps the keys in the order read, so equal dumps prove the written order too. The
  // rows are logged as they were sent, images still relative; the image base is joined only at
  // replay.
  EXPECT_EQ(written.dump(), json({{"e", 3}, {"c", "c9"}, {"p", json::array({feedRow("a"), feedRow("b")})}}).dump())
      << "keys e, c, p in order, no b without img_base";
}

TEST_F(LargeFilesTest, DeleteFirstStartsTheLogAfreshAndImageBaseIsKeptEvenEmpty) {
  // Were this line kept, the parse of the whole file below would fail, so that parse also proves
  // the old content is gone.
  writeBytes(files.fullLog, "old line that is not json\n");
  // The body has no next_cursor, which must give a null c in the line, and an empty img_base,
  // which must give b as "" and not leave it out.
  const json data = {{"v", 2}, {"epoch", 2}, {"img_base", ""}, {"products", json::array({feedRow("a")})}};
  const auto r = ingestLargePage({QByteArray::fromStdString(json{{"data", data}}.dump()), files.fullLog, std::nullopt, true});
  ASSERT_TRUE(r.meta);
  const json line = json::parse(fileBytes(files.fullLog).constData());
  EXPECT_EQ(line["b"], "");
  EXPECT_TRUE(line["c"].is_null());
  LargeRowsById rows;
  EXPECT_EQ(replayLargeLog(files.fullLog, rows, "").lines, 1);
}

TEST_F(LargeFilesTest, ReplayAppliesLinesInOrderAndStopsAtATornLine) {
  QByteArray log;
  log += encodeLargeLogLine(1, "c1", QString("http://img/"), json::array({feedRow("a", 1), feedRow("b", 1), feedRow("c", 1)}));
  log += "\r\n";                 // blank lines are skipped
  log += "[1,2]\n";             // not an object: skipped, not counted
  // Second counted line: no cursor, an empty image base, b removed through its f, and c replaced
  // at price 2.
  log += encodeLargeLogLine(1, std::nullopt, QString(""), json::array({{{"id", "b"}, {"f", 3}}, feedRow("c", 2)}));
  // Third counted line: the epoch moves to 2 and the cursor to c3. Only d is usable; a
  // blank-padded "null", an empty id and an entry that is no object must each be skipped without
  // spoiling the line.
  log += encodeLargeLogLine(2, "c3", std::nullopt,
                            json::array({feedRow("d", 4), {{"id", " null "}}, {{"id", ""}, {"p", 1}}, "x"}));
  log += R"({"e": 5, "c": "c-torn", "p": [{"id": "z")";  // cut off mid-write
  writeBytes(files.deltaLog, log);

  LargeRowsById rows;
  // Stands for a row that came from a snapshot: replay changes the map it is given and must leave
  // ids the log does not mention alone.
  rows.insert("old", *CompactProduct::fromFeed(feedRow("old"), ""));
  const LargeReplay r = replayLargeLog(files.deltaLog, rows, "http://start/");
  // Only the three encoded lines count. The blank line and the list are passed over, and the torn
  // line ends the replay before its epoch 5 or its cursor can take effect.
  EXPECT_EQ(r.lines, 3);
  EXPECT_EQ(r.epoch, 2);
  EXPECT_EQ(r.cursor, "c3") << "a line with a null cursor keeps the earlier one";
  EXPECT_EQ(r.imageBase, "http://img/") << "an empty b keeps the image base in force";
  EXPECT_EQ(pricesOf(rows), (std::map<std::string, double>{{"a", 1}, {"c", 2}, {"d", 4}, {"old", 1}}))
      << "an odd f removes the id even with no other keys; unusable ids are dropped";
  EXPECT_EQ(rows.value("d").toFeed()["img"], "http://img/i/d.png");

  LargeRowsById none;
  // With no log there is no cursor and no epoch, and the image base comes back as given, so a
  // caller can tell "nothing replayed" from real values.
  const LargeReplay missing = replayLargeLog(dir.filePath("nothing.log"), none, "keep");
  EXPECT_EQ(missing.lines, 0);
  EXPECT_FALSE(missing.cursor);
  EXPECT_FALSE(missing.epoch);
  EXPECT_EQ(missing.imageBase, "keep");
}

// A crash mid-append leaves a torn last line. Replay stops there, so a page
// appended behind it would never be read again while the till's cursor had
// moved past it: the next append cuts the torn tail off first.
TEST_F(LargeFilesTest, AnAppendAfterATornLineIsReadBack) {
  QByteArray log = encodeLargeLogLine(1, "c1", std::nullopt, json::array({feedRow("a", 1)}));
  // The first 25 bytes hold no newline, so this line is torn. Neither its cursor c2 nor its row b
  // may show up after the next append.
  log += encodeLargeLogLine(1, "c2", std::nullopt, json::array({feedRow("b", 1)})).left(25);
  writeBytes(files.deltaLog, log);
  ASSERT_TRUE(ingestLargePage({pageBody(1, json::array({feedRow("c", 3)}), "c3"), files.deltaLog, qint64(1), false}).meta);

  LargeRowsById rows;
  const LargeReplay r = replayLargeLog(files.deltaLog, rows, "");
  EXPECT_EQ(r.lines, 2);
  EXPECT_EQ(r.cursor, "c3");
  EXPECT_EQ(pricesOf(rows), (std::map<std::string, double>{{"a", 1}, {"c", 3}}));

  // A file that is nothing but a torn line is emptied before the append.
  writeBytes(files.fullLog, "{\"e\":1,\"c\":");
  // The cut also happens when a line is appended directly, without page intake. Otherwise the new
  // line would be glued to the fragment, and the two would read as one broken line.
  ASSERT_TRUE(appendLargeLogLine(files.fullLog, encodeLargeLogLine(1, "c9", std::nullopt, json::array({feedRow("x")}))));
  LargeRowsById again;
  EXPECT_EQ(replayLargeLog(files.fullLog, again, "").cursor, "c9");
}

TEST_F(LargeFilesTest, AnAppendThatCannotBeWrittenIsReported) {
  QDir(dir.path()).mkpath("blocked.log");  // a folder where the log should be
  const auto r = ingestLargePage({pageBody(1, json::array({feedRow("a")})), dir.filePath("blocked.log"), std::nullopt, false});
  ASSERT_TRUE(r.meta);
  // The meta only says that the page was understood. Whether its rows reached the disk is reported
  // apart, so both must be looked at before the page's cursor is relied on.
  EXPECT_TRUE(r.writeFailed);
}

TEST_F(LargeFilesTest, SnapshotRoundTripsAndOtherVersionsAreUnreadable) {
  std::vector<CompactProduct> list{*CompactProduct::fromFeed(feedRow("b", 2), "http://x/"),
                                   *CompactProduct::fromFeed(feedRow("a", 1), "http://x/")};
  const auto state = CatalogState::build(std::move(list));
  const QByteArray text = encodeLargeSnapshot(*state, "http://x/", 6, QString("cur"));
  const json doc = json::parse(text.constData());
  std::vector<std::string> keys;
  for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  // Compared as a list, so the order of the keys in the file is fixed along with their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"v", "fold_v", "b", "epoch", "cursor", "rows"}));
  EXPECT_EQ(doc["rows"].size(), 2u);

  const auto back = decodeLargeSnapshot(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->epoch, 6);
  EXPECT_EQ(back->cursor, "cur");
  EXPECT_EQ(back->imageBase, "http://x/");
  EXPECT_EQ(pricesOf(back->rows), (std::map<std::string, double>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(back->rows.value("a").toFeed()["img"], "http://x/i/a.png") << "rows are stored with absolute images";

  // Each variant starts again from the good document and changes one member, so a refusal can only
  // come from that member.
  json other = doc;
  other["fold_v"] = 2;
  EXPECT_FALSE(decodeLargeSnapshot(QByteArray::fromStdString(other.dump())));
  other = doc;
  other["v"] = 2;
  EXPECT_FALSE(decodeLargeSnapshot(QByteArray::fromStdString(other.dump())));
  other = doc;
  other["rows"] = json::object();
  EXPECT_FALSE(decodeLargeSnapshot(QByteArray::fromStdString(other.dump())));
  EXPECT_FALSE(decodeLargeSnapshot("{\"v\":3,\"fold_v\":1,\"rows\":[{\"id\":\"a\"}"));

  // Epoch and cursor are read leniently, unlike the versions and rows: a missing epoch becomes 1
  // and a null cursor becomes none, and the snapshot still loads.
  other = doc;
  other.erase("epoch");
  other["cursor"] = nullptr;
  const auto lenient = decodeLargeSnapshot(QByteArray::fromStdString(other.dump()));
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->epoch, 1);
  EXPECT_FALSE(lenient->cursor);
}

// Rows of every shape: the synthetic catalog's and one with every field set.
std::vector<CompactProduct> packedTestRows()
{
  std::vector<CompactProduct> out;
  for (const json& r : vtest::SyntheticCatalog::rows(0, 600))
    out.push_back(*CompactProduct::fromFeed(r, QString::fromLatin1(vtest::SyntheticCatalog::kImageBase)));
  // Holds values that a packed form could easily lose: a code with leading zeros, a negative
  // number, a zero, a null inside a list, nested lists and Arabic text. The row "bare" below is
  // the opposite case, with nothing but an id.
  const json full = {{"id", "all"},          {"n_ar", "أرز"},   {"n_en", "Rice"},   {"p", "12.5"},
                     {"c", "k"},             {"bc", "036000291452"},                 {"pc", "0042"},
                     {"f", 14},              {"img", "x.png"},  {"u", -3},          {"s", 0},
                     {"t", "vat"},           {"un", "kg"},      {"w", json::array({"weight", "kg", "0042"})},
                     {"su", json::array({json::array({"u1", "علبة", "Box", 6, 70.25, "777", false})})},
                     {"va", json::array({json::array({"v1", "L", "Red", "S1", "444", 13, true})})},
                     {"a", json::array({"888", "999"})},    {"sp", json::array({"5 mg", nullptr, "Tab", "20"})},
                     {"th", "/t/x.png"}};
  out.push_back(*CompactProduct::fromFeed(full, "http://cdn/"));
  out.push_back(*CompactProduct::fromFeed(json{{"id", "bare"}}, ""));
  return out;
}

TEST_F(LargeFilesTest, PackedSnapshotKeepsEveryRowAndRefusesDamage) {
  const std::vector<CompactProduct> rows = packedTestRows();
  const auto state = CatalogState::build(rows);
  const QByteArray bytes = encodeLargePackedSnapshot(*state, "http://cdn/", 6, QString("cur"));
  EXPECT_TRUE(bytes.startsWith("VLCSNAP"));

  const auto back = decodeLargeSnapshot(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->epoch, 6);
  EXPECT_EQ(back->cursor, "cur");
  EXPECT_EQ(back->imageBase, "http://cdn/");
  ASSERT_EQ(back->rows.size(), qsizetype(rows.size()));
  // The decoded rows are held by id, so this checks their content only; their order is checked
  // further down, where the table is read directly.
  for (const CompactProduct& r : rows) EXPECT_EQ(back->rows.value(r.id), r) << r.id.toStdString();

  // Read packed, the rows keep their order and need no sorting.
  auto packed = readLargeSnapshot(bytes);
  ASSERT_TRUE(packed);
  EXPECT_FALSE(packed->earlierForm);
  const auto again = CatalogState::fromTable(std::move(packed->table));
  ASSERT_EQ(again->size(), state->size());
  for (int i = 0; i < state->size(); ++i) ASSERT_EQ(again->row(i), state->row(i)) << i;
  // 444 stands inside the va list of the row "all". Looking up such a nested code must give the
  // same answer on a state made from the table as on the one built from rows.
  EXPECT_EQ(again->code("444"), state->code("444"));

  EXPECT_FALSE(decodeLargeSnapshot(encodeLargePackedSnapshot(*state, "", 1, std::nullopt))->cursor);
  QByteArray flipped = bytes;
  // Flips a single bit, as in 'a' (0x61) turning into 'A' (0x41). The result can still look like
  // valid data, so the damage has to be noticed from the bytes as a whole.
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
  EXPECT_FALSE(decodeLargeSnapshot(flipped)) << "a damaged snapshot is refused whole";
  EXPECT_FALSE(decodeLargeSnapshot(bytes.left(bytes.size() - 1)));
  // Exactly the seven letters of the mark with nothing behind them: a right beginning alone must
  // not be taken for a snapshot.
  EXPECT_FALSE(decodeLargeSnapshot(bytes.left(7)));
  EXPECT_FALSE(decodeLargeSnapshot(QByteArray()));
}

TEST_F(LargeFilesTest, APackedLoadMergesTheDeltaLogInRowOrder) {
  const std::vector<json> base = {{{"id", "a"}, {"n_en", "apple"}, {"p", 1}}, {{"id", "b"}, {"n_en", "banana"}, {"p", 1}},
                                  {{"id", "c"}, {"n_en", "cherry"}, {"p", 1}}, {{"id", "d"}, {"n_en", "date"}, {"p", 1}}};
  std::vector<CompactProduct> list;
  for (const json& r : base) list.push_back(*CompactProduct::fromFeed(r, ""));
  writeBytes(files.snapshot, encodeLargePackedSnapshot(*CatalogState::build(list), "http://cdn/", 3, QString("s1")));
  // b renamed past the others, c removed, e and a second "apple" added.
  QByteArray log = encodeLargeLogLine(3, "d1", std::nullopt,
                                      json::array({{{"id", "b"}, {"n_en", "zucchini"}, {"p", 2}}, {{"id", "c"}, {"f", 1}}}));
  log += encodeLargeLogLine(3, "d2", std::nullopt,
                            json::array({{{"id", "e"}, {"n_en", "elder"}, {"img", "e.png"}}, {{"id", "a0"}, {"n_en", "apple"}}}));
  writeBytes(files.deltaLog, log);

  const auto loaded = finishLarge({files, LargeFinishMode::load});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->cursor, "d2");
  QStringList ids;
  for (const CompactProduct& p : loaded->state->rows()) ids << p.id;
  // By name this is apple, apple, date, elder, zucchini. The new a0 lands directly behind the
  // equal-named a, and b moves from index 1 to 4, which the lookup by id has to follow.
  EXPECT_EQ(ids, (QStringList{"a", "a0", "d", "e", "b"}));
  EXPECT_EQ(loaded->state->row(3).photo, "http://cdn/e.png") << "a delta row takes the snapshot's image base";
  EXPECT_EQ(loaded->state->rowOf("c"), std::nullopt);
  EXPECT_EQ(loaded->state->rowOf("b"), 4);
}

TEST_F(LargeFilesTest, AnEarlierFormSnapshotLoadsTheSameRowsAndAsksForARewrite) {
  const std::vector<CompactProduct> rows = packedTestRows();
  const auto state = CatalogState::build(rows);
  writeBytes(files.snapshot, encodeLargeSnapshot(*state, "http://cdn/", 4, QString("old")));
  // sp1 is already in the snapshot, so the log replaces a row and adds none: the size must stay
  // the same.
  writeBytes(files.deltaLog, encodeLargeLogLine(4, "old-d", std::nullopt, json::array({feedRow("sp1", 9)})));

  // prepareLarge returns the loaded catalog together with the file work still to be done, as
  // rewrite or compaction, and leaves that work to the caller. That lets the test look at the
  // state before anything is written.
  const LargeFinished earlier = prepareLarge({files, LargeFinishMode::load});
  ASSERT_TRUE(earlier.loaded);
  ASSERT_TRUE(earlier.rewrite);
  EXPECT_FALSE(earlier.compaction);
  EXPECT_EQ(earlier.loaded->cursor, "old-d");
  ASSERT_EQ(earlier.loaded->state->size(), state->size());
  EXPECT_EQ(earlier.loaded->state->row(*earlier.loaded->state->rowOf("sp1")).price, 9);
  // Rows are matched by id here, not by index: the log gave sp1 another name, which can shift the
  // places of the rows around it.
  for (int i = 0; i < state->size(); ++i) {
    const CompactProduct r = state->row(i);
    if (r.id != "sp1") { ASSERT_EQ(earlier.loaded->state->row(*earlier.loaded->state->rowOf(r.id)), r) << i; }
  }

  // The rewrite folds the log in: the packed snapshot alone gives the same.
  compactLargeState(*earlier.rewrite, *earlier.loaded->state);
  EXPECT_TRUE(fileBytes(files.snapshot).startsWith("VLCSNAP"));
  EXPECT_FALSE(QFile::exists(files.deltaLog));
  const LargeFinished packed = prepareLarge({files, LargeFinishMode::load});
  ASSERT_TRUE(packed.loaded);
  EXPECT_FALSE(packed.rewrite);
  EXPECT_EQ(packed.loaded->cursor, "old-d");
  EXPECT_EQ(packed.loaded->epoch, 4);
  ASSERT_EQ(packed.loaded->state->size(), state->size());
  // Now the index can be compared: the packed file was written from the merged state, so its order
  // must be that state's order.
  for (int i = 0; i < state->size(); ++i) ASSERT_EQ(packed.loaded->state->row(i), earlier.loaded->state->row(i)) << i;
}

// Writes the JSON form with an empty image base, so images stay as the feed gave them. Tests that
// need the packed form encode it themselves.
void writeSnapshot(const LargeCatalogFiles& files, std::vector<json> rows, qint64 epoch, const QString& cursor)
{
  std::vector<CompactProduct> list;
  for (const json& r : rows) list.push_back(*CompactProduct::fromFeed(r, ""));
  writeBytes(files.snapshot, encodeLargeSnapshot(*CatalogState::build(std::move(list)), "", epoch, cursor));
}

TEST_F(LargeFilesTest, LoadReplaysTheDeltaLogOntoTheSnapshotWithoutRewritingIt) {
  writeSnapshot(files, {feedRow("a", 1), feedRow("b", 1)}, 3, "s1");
  // The first line sets b to 2 and the second removes a, so one row with price 2 must be left,
  // under the cursor d2 of the last line.
  QByteArray log = encodeLargeLogLine(3, "d1", std::nullopt, json::array({feedRow("b", 2)}));
  log += encodeLargeLogLine(3, "d2", std::nullopt, json::array({{{"id", "a"}, {"f", 1}}}));
  writeBytes(files.deltaLog, log);
  const QByteArray before = fileBytes(files.snapshot);

  const auto loaded = finishLarge({files, LargeFinishMode::load});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->epoch, 3);
  EXPECT_EQ(loaded->cursor, "d2");
  ASSERT_EQ(loaded->state->rows().size(), 1u);
  EXPECT_EQ(loaded->state->rows()[0].toFeed()["p"], 2.0);
  // The snapshot is in the JSON form, yet finishLarge in load mode leaves its bytes as they were
  // and keeps the log: loading by this path only reads.
  EXPECT_EQ(fileBytes(files.snapshot), before);
  EXPECT_TRUE(QFile::exists(files.deltaLog));

  // The log is still intact here, but it holds changes only. Without the rows they apply to,
  // neither mode may present them as a catalog.
  QFile::remove(files.snapshot);
  EXPECT_FALSE(finishLarge({files, LargeFinishMode::load})) << "a delta log alone is no catalog";
  EXPECT_FALSE(finishLarge({files, LargeFinishMode::delta}));
}

TEST_F(LargeFilesTest, DeltaCompactsOnlyPastFortyLinesOrFourMebibytes) {
  struct Case {
    int lines;
    qint64 padTo;  // pad the log with blank lines up to this size (0: none)
    bool compacts;
  };
  // Both limits are exclusive and either is enough: 40 lines or exactly kLargeCompactBytes stay,
  // while 41 lines, or one byte more with only 2 lines, compact.
  const Case cases[] = {{40, 0, false}, {41, 0, true}, {40, kLargeCompactBytes, false}, {2, kLargeCompactBytes + 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.padTo << " bytes");
    QFile::remove(files.fullLog);
    writeSnapshot(files, {feedRow("a", 1)}, 1, "s");
    QByteArray log;
    for (int i = 0; i < c.lines; ++i)
      log += encodeLargeLogLine(1, QString("d%1").arg(i), std::nullopt, json::array({feedRow("r" + std::to_string(i), i)}));
    // Replay does not count blank lines, so newlines raise the size of the log without touching
    // its line count, and each limit is tested by itself.
    if (c.padTo > log.size()) log += QByteArray(c.padTo - log.size(), '\n');
    writeBytes(files.deltaLog, log);
    ASSERT_EQ(QFileInfo(files.deltaLog).size(), std::max<qint64>(c.padTo, log.size()));
    // A leftover full log. A delta finish must not read rows from it, but a compaction drops it
    // together with the delta log.
    writeBytes(files.fullLog, "x\n");

    const auto loaded = finishLarge({files, LargeFinishMode::delta});
    ASSERT_TRUE(loaded);
    // Each line brings an id of its own and the snapshot has the row a, so 41 lines give 42 rows,
    // whether or not a compaction took place.
    EXPECT_EQ(loaded->state->rows().size(), size_t(c.lines + 1));
    EXPECT_EQ(QFile::exists(files.deltaLog), !c.compacts);
    EXPECT_EQ(QFile::exists(files.fullLog), !c.compacts);
    EXPECT_FALSE(QFile::exists(files.snapshotPart()));
    const auto snap = decodeLargeSnapshot(fileBytes(files.snapshot));
    ASSERT_TRUE(snap);
    // Without a compaction the file still holds just the row a and the other rows live in the log;
    // after one the file holds them all.
    EXPECT_EQ(snap->rows.size(), c.compacts ? qsizetype(c.lines + 1) : 1);
    if (c.compacts) {
      // The new snapshot must carry the cursor of the last line folded in, d40 for 41 lines. An
      // older one would no longer describe its rows.
      EXPECT_EQ(snap->cursor, QString("d%1").arg(c.lines - 1));
    }
  }
}

TEST_F(LargeFilesTest, AFullFinishFoldsTheFullLogIntoTheSnapshotAndDropsBothLogs) {
  // The row "old" is in both the snapshot and the delta log. A full finish replaces the catalog
  // instead of merging into it, so the row must be gone afterwards.
  writeSnapshot(files, {feedRow("old", 9)}, 1, "s-old");
  writeBytes(files.deltaLog, encodeLargeLogLine(1, "d-old", std::nullopt, json::array({feedRow("old", 10)})));
  QByteArray full = encodeLargeLogLine(2, "f1", QString("http://cdn/"), json::array({feedRow("a", 1)}));
  full += encodeLargeLogLine(2, "f2", std::nullopt, json::array({feedRow("b", 2)}));
  writeBytes(files.fullLog, full);

  // A preview shows the rows of the full log alone, here a and b, while the pass is not yet folded
  // in.
  const auto preview = finishLarge({files, LargeFinishMode::preview});
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->state->rows().size(), 2u);
  EXPECT_TRUE(QFile::exists(files.fullLog)) << "a preview writes nothing";

  const auto loaded = finishLarge({files, LargeFinishMode::full});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->epoch, 2);
  EXPECT_EQ(loaded->cursor, "f2");
  EXPECT_FALSE(QFile::exists(files.deltaLog));
  EXPECT_FALSE(QFile::exists(files.fullLog));
  const auto snap = decodeLargeSnapshot(fileBytes(files.snapshot));
  ASSERT_TRUE(snap);
  EXPECT_EQ(snap->epoch, 2);
  EXPECT_EQ(snap->cursor, "f2");
  EXPECT_EQ(snap->imageBase, "http://cdn/");
  EXPECT_EQ(pricesOf(snap->rows), (std::map<std::string, double>{{"a", 1}, {"b", 2}}));
  EXPECT_EQ(snap->rows.value("b").toFeed()["img"], "http://cdn/i/b.png");
}

// A crash after any step of a compaction must leave files that load as one
// consistent catalog: the old one or the new one, never the new snapshot
// with the old delta log's rows replayed over it.
TEST_F(LargeFilesTest, ACompactionCutShortAfterAnyStepLoadsOneWholeCatalog) {
  // The bound is inclusive, so the rounds run from no step done up to all steps done.
  for (size_t done = 0; done <= kLargeCompactionSteps.size(); ++done) {
    SCOPED_TRACE(testing::Message() << done << " steps done");
    // The rounds share one folder. The other files are overwritten below, but a .part left by the
    // round before would otherwise remain.
    QFile::remove(files.snapshotPart());
    writeSnapshot(files, {feedRow("a", 1), feedRow("b", 1)}, 1, "old");
    // The prices mark where a row came from: 1 is the old snapshot, 1.5 the old delta log and 2
    // the new catalog.
    writeBytes(files.deltaLog, encodeLargeLogLine(1, "old-d", std::nullopt, json::array({feedRow("a", 1.5)})));
    writeBytes(files.fullLog, encodeLargeLogLine(2, "new", std::nullopt, json::array({feedRow("a", 2), feedRow("b", 2)})));

    LargeRowsById rows;
    const LargeReplay replay = replayLargeLog(files.fullLog, rows, "");
    std::vector<CompactProduct> list;
    for (auto it = rows.begin(); it != rows.end(); ++it) list.push_back(it.value());
    const LargeCompaction job{files, encodeLargeSnapshot(*CatalogState::build(std::move(list)), "", 2, replay.cursor)};
    for (size_t i = 0; i < done; ++i) ASSERT_TRUE(runLargeCompactionStep(job, kLargeCompactionSteps[i]));

    const auto loaded = finishLarge({files, LargeFinishMode::load});
    ASSERT_TRUE(loaded);
    std::set<double> prices;
    for (const CompactProduct& p : loaded->state->rows()) prices.insert(p.toFeed()["p"].get<double>());
    if (loaded->epoch == 2) {
      EXPECT_EQ(loaded->cursor, "new");
      // If the old delta log were replayed over the new snapshot, a would fall back to 1.5 and the
      // set would be {1.5, 2}.
      EXPECT_EQ(prices, std::set<double>{2}) << "old rows replayed over the new snapshot";
    } else {
      // Both old cursors are valid: old-d while the delta log is still there to be replayed, old
      // once it has been dropped.
      EXPECT_TRUE(loaded->cursor == "old" || loaded->cursor == "old-d");
      EXPECT_TRUE(prices.count(2) == 0) << "new rows under an old cursor";
    }
  }
}

TEST_F(LargeFilesTest, AFailedCompactionStillReturnsTheStateAndKeepsTheLogs) {
  writeSnapshot(files, {feedRow("a", 1)}, 1, "s");
  writeBytes(files.fullLog, encodeLargeLogLine(2, "f", std::nullopt, json::array({feedRow("a", 2)})));
  // A folder with another folder inside it takes the place of the .part file, so it can neither be
  // opened for writing nor be removed as a file.
  QDir(dir.path()).mkpath(QFileInfo(files.snapshotPart()).fileName() + "/inner");  // the .part cannot be written
  const auto loaded = finishLarge({files, LargeFinishMode::full});
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->state->rows().size(), 1u);
  // The full log is now the only place on disk with the new rows, since the snapshot still has
  // epoch 1. Dropping it after a failed write would lose the whole pass.
  EXPECT_TRUE(QFile::exists(files.fullLog));
  EXPECT_EQ(decodeLargeSnapshot(fileBytes(files.snapshot))->epoch, 1);
}

}  // namespace

}  // namespace vel
