#pragma once
// Where the small-store catalog keeps its files, and the two file forms: the
// menu cache of one scope and the offline code index. Pure functions, safe on
// any thread; the repositories call them from background workers.
#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

// The application data folder (created when missing).
QString catalogDataDir();
// "menu_catalog_v1_" + the first 16 hex digits of SHA-1(scope) + ".json".
QString menuCacheFileName(const QString& scope);
QString menuCachePath(const QString& scope, const QString& dir = catalogDataDir());
QString codeIndexPath(const QString& dir = catalogDataDir());

// Writes the whole file beside the old one and moves it over the old one only
// once it is complete and flushed, so a crash leaves either file whole.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
// The same, the file written piece by piece by `write` (false: give up and
// keep the old file). A file of a whole menu is megabytes: made whole in
// memory on a worker, that room stayed with the worker once freed.
bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& write);

// ---- menu cache -----------------------------------------------------------

// {"v":2,"truncated":<bool>,"pages":[<page bytes>,...]} with the page bodies
// exactly as the back end sent them.
QByteArray encodeMenuCache(bool truncated, const QList<QByteArray>& pages);
// Writes the same bytes to `out`, page by page.
bool writeMenuCache(QIODevice& out, bool truncated, const QList<QByteArray>& pages);

struct MenuCacheRows {
  std::vector<nlohmann::ordered_json> rows;  // product maps, repeats removed for the current form
  bool truncated = false;
};
// The product maps of a cache file of either form; none when the text is not
// such a file.
std::optional<MenuCacheRows> decodeMenuCache(const QByteArray& text);

// One page of GET /store/product.
struct MenuPage {
  QByteArray raw;
  // The reported last page; none when the answer gives none that reads as a
  // whole number.
  std::optional<qint64> lastPage;
  std::vector<nlohmann::ordered_json> rows;
};
// None when the bytes are not a JSON object.
std::optional<MenuPage> parseMenuPage(const QByteArray& bytes);
// "3", 3, 3.0 and "3.0" all read as 3; 3.5, "x", null and lists as none.
std::optional<qint64> readWholeNumber(const nlohmann::ordered_json& v);

// ---- code index -----------------------------------------------------------

// The synced catalog bodies together with the cursor that describes them and
// the scope they belong to, so that one atomic write commits all three.
struct CodeIndexSnapshot {
  QString scope;
  QString cursor;
  std::vector<nlohmann::ordered_json> bodies;
  // False for a file of the older form (a bare list of bodies): it carries no
  // cursor and no scope.
  bool hasCursor = true;
};

QByteArray encodeCodeIndex(const CodeIndexSnapshot& snapshot);

// The same, with the bodies packed as the index keeps them: the same bytes
// as the form above, unpacking one body at a time.
struct PackedCodeIndex {
  QString scope;
  QString cursor;
  std::vector<std::string> bodies;
  // Reads one packed body back, on the writer's thread; none: MessagePack.
  std::function<nlohmann::ordered_json(const std::string&)> unpack;
};
QByteArray encodeCodeIndex(const PackedCodeIndex& snapshot);
// Writes the same bytes to `out`, one body at a time.
bool writeCodeIndex(QIODevice& out, const PackedCodeIndex& snapshot);
// Accepts the current form and the older bare list. Throws
// nlohmann::json::exception for text that is not JSON; none for JSON of
// another shape.
std::optional<CodeIndexSnapshot> decodeCodeIndex(const QByteArray& text);

}  // namespace vel
