/*
 * Names the catalog files, writes files so that the old one survives a failed write, and turns the
 * menu cache and the code index into JSON and back. The menu cache is put together around page
 * bytes that are never parsed on the way out, while the code index is built from bodies that are
 * serialized again. Both decoders also take an older form of their file, chosen by looking at the
 * parsed document. The streaming writers stop at the first short write and report it, which lets
 * writeFileAtomically drop the half-made file.
 */
#include "features/menu/data/catalog_files.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <cmath>

#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

QString catalogDataDir()
{
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dir);
  return dir;
}

QString menuCacheFileName(const QString& scope)
{
  // Hashing gives a name of fixed length made of hex digits alone, whatever characters the scope
  // holds.
  const QByteArray hex = QCryptographicHash::hash(scope.toUtf8(), QCryptographicHash::Sha1).toHex();
  return QStringLiteral("menu_catalog_v1_") + QString::fromLatin1(hex.left(16)) + QStringLiteral(".json");
}

QString menuCachePath(const QString& scope, const QString& dir) { return QDir(dir).filePath(menuCacheFileName(scope)); }

QString codeIndexPath(const QString& dir) { return QDir(dir).filePath(QStringLiteral("product_catalog_v1.json")); }

bool writeFileAtomically(const QString& path, const std::function<bool(QIODevice& out)>& write)
{
  // QSaveFile puts its temporary file beside the target and does not create folders, so the folder
  // has to exist before open().
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Without a commit the temporary file is thrown away and the file already at path stays as it
  // was.
  if (!write(file)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();  // flushes and syncs before the rename
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
  return writeFileAtomically(path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); });
}

namespace {
// A write that takes fewer bytes than asked counts as a failure, just like the -1 of a device
// error.
bool catalogFileWrite(QIODevice& out, const char* data, qsizetype size) { return out.write(data, size) == size; }
bool catalogFileWrite(QIODevice& out, const QByteArray& bytes) { return catalogFileWrite(out, bytes.constData(), bytes.size()); }
bool catalogFileWrite(QIODevice& out, const std::string& text) { return catalogFileWrite(out, text.data(), qsizetype(text.size())); }
}  // namespace

// ---- menu cache -----------------------------------------------------------

bool writeMenuCache(QIODevice& out, bool truncated, const QList<QByteArray>& pages)
{
  if (!catalogFileWrite(out, std::string("{\"v\":2,\"truncated\":") + (truncated ? "true" : "false") + ",\"pages\":["))
    return false;
  // The comma goes before each page but the first. Pages are not checked here: one that is not
  // valid JSON would make decodeMenuCache refuse the whole file.
  for (qsizetype i = 0; i < pages.size(); ++i)
    if ((i && !catalogFileWrite(out, ",", 1)) || !catalogFileWrite(out, pages[i])) return false;
  return catalogFileWrite(out, "]}", 2);
}

QByteArray encodeMenuCache(bool truncated, const QList<QByteArray>& pages)
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  writeMenuCache(buffer, truncated, pages);
  return out;
}

namespace {
// Rows whose id gives no text share the empty key, so decodeMenuCache keeps only the first of
// them.
QString idKey(const Json& row) { return coerceString(jsonField(row, "id")).value_or(QString()); }
}  // namespace

std::optional<MenuCacheRows> decodeMenuCache(const QByteArray& text)
{
  // Parsing without exceptions turns broken text into a discarded value, which is not an object
  // and so ends in nullopt.
  const Json doc = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  MenuCacheRows out;
  const auto t = doc.find("truncated");
  out.truncated = t != doc.end() && t->is_boolean() && t->get<bool>();
  const auto v = doc.find("v");
  if (v != doc.end() && v->is_number() && v->get<double>() == 2.0) {
    const auto pages = doc.find("pages");
    if (pages == doc.end() || !pages->is_array()) return std::nullopt;
    QSet<QString> seen;
    for (const Json& page : *pages) {
      // A malformed page or row is skipped on its own; the remaining ones are still read.
      if (!page.is_object()) continue;
      const auto products = page.find("products");
      if (products == page.end() || !products->is_array()) continue;
      for (const Json& row : *products) {
        if (!row.is_object()) continue;
        const QString key = idKey(row);
        if (seen.contains(key)) continue;
        seen.insert(key);
        out.rows.push_back(row);
      }
    }
    return out;
  }
  // Any other version is read as the older form, with the products directly under "rows" and no
  // removal of repeats.
  const auto rows = doc.find("rows");
  if (rows == doc.end() || !rows->is_array()) return std::nullopt;
  for (const Json& row : *rows)
    if (row.is_object()) out.rows.push_back(row);
  return out;
}

std::optional<qint64> readWholeNumber(const Json& v)
{
  const auto n = coerceNum(v);
  if (!n) return std::nullopt;
  if (n->isInteger()) return n->toInt();
  const double d = n->toDouble();
  // Infinity equals its own trunc(), so the finite test is needed to turn it away.
  if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
  return n->toInt();
}

std::optional<MenuPage> parseMenuPage(const QByteArray& bytes)
{
  Json doc = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  MenuPage page;
  page.raw = bytes;
  const Json& meta = jsonField(doc, "meta");
  if (meta.is_object()) page.lastPage = readWholeNumber(jsonField(meta, "last_page"));
  auto products = doc.find("products");
  if (products != doc.end() && products->is_array())
    for (Json& row : *products)
      if (row.is_object()) page.rows.push_back(std::move(row));
  return page;
}

// ---- code index -----------------------------------------------------------

QByteArray encodeCodeIndex(const CodeIndexSnapshot& s)
{
  // ordered_json writes keys in the order they were added, and codeIndexHead spells out that same
  // order by hand; both must change together to keep the two encodings byte for byte equal.
  Json doc = Json::object();
  doc["v"] = 2;
  doc["scope"] = s.scope.toStdString();
  doc["cursor"] = s.cursor.toStdString();
  // Products has to be the last key added: ordered_json keeps its members in a vector, so a
  // further key could move them and leave this reference dangling.
  Json& products = doc["products"] = Json::array();
  for (const Json& b : s.bodies) products.push_back(b);
  const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), qsizetype(text.size()));
}

namespace {
std::string codeIndexText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
std::string codeIndexHead(const PackedCodeIndex& s)
{
  // Scope and cursor go through the JSON writer so that quotes and control characters in them are
  // escaped.
  return R"({"v":2,"scope":)" + codeIndexText(s.scope.toStdString()) + R"(,"cursor":)" +
         codeIndexText(s.cursor.toStdString()) + R"(,"products":[)";
}
}  // namespace

bool writeCodeIndex(QIODevice& out, const PackedCodeIndex& s)
{
  if (!catalogFileWrite(out, codeIndexHead(s))) return false;
  bool first = true;
  for (const std::string& b : s.bodies) {
    if (!first && !catalogFileWrite(out, ",", 1)) return false;
    first = false;
    const Json body = s.unpack ? s.unpack(b) : Json::from_msgpack(b.begin(), b.end());
    if (!catalogFileWrite(out, codeIndexText(body))) return false;
  }
  return catalogFileWrite(out, "]}", 2);
}

QByteArray encodeCodeIndex(const PackedCodeIndex& s)
{
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  writeCodeIndex(buffer, s);
  return out;
}

std::optional<CodeIndexSnapshot> decodeCodeIndex(const QByteArray& text)
{
  // This parse throws on broken text, unlike the menu readers above; nullopt is kept for valid
  // JSON of the wrong shape.
  const Json doc = Json::parse(text.constData(), text.constData() + text.size());
  CodeIndexSnapshot out;
  const Json* list = nullptr;
  if (doc.is_array()) {
    out.hasCursor = false;
    list = &doc;
  } else if (doc.is_object() && jsonField(doc, "products").is_array()) {
    out.scope = coerceString(jsonField(doc, "scope")).value_or(QString());
    out.cursor = coerceString(jsonField(doc, "cursor")).value_or(QString());
    list = &*doc.find("products");
  } else {
    return std::nullopt;
  }
  for (const Json& b : *list)
    if (b.is_object()) out.bodies.push_back(b);
  return out;
}

}  // namespace vel
