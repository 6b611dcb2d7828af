/*
 * Sends the product barcode requests and reads their answers leniently. A call builds its path
 * with productPath(), awaits http_, and turns a failed result into an exception, mostly through
 * messageOf(). Answers are read through barcodeMember() and barcodeJsonText(), which give null or
 * empty text for missing parts, so each method decides itself whether a gap is an error.
 * savePackBarcode() builds on packs(): it reads the units, changes one and sends the whole list
 * back.
 */
#include "features/barcodes/product_barcode_repo.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"

namespace vel {
namespace {

using BarcodeJson = nlohmann::ordered_json;

// A JSON value as text: strings as they are, numbers and booleans in their
// JSON form, null and absent as empty.
QString barcodeJsonText(const BarcodeJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

const BarcodeJson& barcodeMember(const BarcodeJson& obj, const char* key)
{
  // A shared null stands for anything missing, so lookups can be chained: with no "errors" in the
  // body, asking that result for "barcode" gives null again. The returned reference points into
  // obj, which must outlive it.
  static const BarcodeJson none;
  if (!obj.is_object()) return none;
  const auto it = obj.find(key);
  return it == obj.end() ? none : *it;
}

// "/store/product/<id>" and more segments; the id is one encoded segment,
// so an odd id cannot reach another path.
QString productPath(const QString& productId, std::initializer_list<QString> more = {})
{
  // An id that cannot form a path throws here, before a request is sent. Id "12" with "barcodes"
  // and "7" gives "/store/product/12/barcodes/7".
  std::optional<QString> path = ApiPath::withId(QStringLiteral("/store/product"), productId);
  if (!path) throw ProductBarcodeError(QStringLiteral("error"));
  for (const QString& s : more) {
    const std::optional<QString> seg = ApiPath::segment(s);
    if (!seg) throw ProductBarcodeError(QStringLiteral("error"));
    *path += QLatin1Char('/') + *seg;
  }
  return *path;
}

const BarcodeJson& errorBody(const TransportError& e)
{
  // The result refers into the error's response or to this static null, so the error must stay
  // alive while it is read.
  static const BarcodeJson none;
  return e.response ? e.response->data : none;
}

}  // namespace

// utf8_ is built from the member text_, as the parameter has been moved from by then; text_ must
// stay declared first. Keeping the bytes lets what() return a pointer that lives as long as the
// exception.
ProductBarcodeError::ProductBarcodeError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

PackBarcodeTaken::PackBarcodeTaken(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

bool isValidProductBarcode(const QString& code)
{
  // Static, so the pattern is compiled once. The hyphen is escaped to stand for itself instead of
  // forming a range.
  static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9\\-._]{1,64}$"));
  return form.match(code).hasMatch();
}

QString internalPackBarcode()
{
  QString code = QStringLiteral("VLM");
  // bounded(10) gives 0 to 9, and drawing digit by digit keeps leading zeros: "VLM004271930", 12
  // characters. Nothing here checks whether the code is already in use.
  for (int i = 0; i < 9; ++i) code += QChar(u'0' + char16_t(QRandomGenerator::system()->bounded(10)));
  return code;
}

std::vector<ProductBarcodeAlias> ProductBarcodeAlias::listFrom(const BarcodeJson& value)
{
  std::vector<ProductBarcodeAlias> out;
  if (!value.is_array()) return out;
  for (const BarcodeJson& item : value) {
    if (!item.is_object()) continue;
    const QString id = barcodeJsonText(barcodeMember(item, "id"));
    if (id.isEmpty()) continue;
    const QString barcode = barcodeJsonText(barcodeMember(item, "barcode")).trimmed();
    if (barcode.isEmpty()) continue;
    const BarcodeJson& kind = barcodeMember(item, "kind");
    // A missing or null kind counts as "manufacturer"; an unknown one is passed on unchanged.
    out.push_back({id, barcode, kind.is_null() ? QStringLiteral("manufacturer") : barcodeJsonText(kind)});
  }
  return out;
}

QString ProductBarcodeRepo::messageOf(const TransportError& error)
{
  // The order goes from most to least specific. An "errors.barcode" that is absent or an empty
  // list falls through to "message", and a body that is no object goes straight to the client's
  // own text.
  if (!error.response) return QStringLiteral("needsNet");
  const BarcodeJson& body = error.response->data;
  if (body.is_object()) {
    const BarcodeJson& barcode = barcodeMember(barcodeMember(body, "errors"), "barcode");
    if (barcode.is_array() && !barcode.empty()) return barcodeJsonText(barcode.front());
    const BarcodeJson& message = barcodeMember(body, "message");
    if (!message.is_null()) return barcodeJsonText(message);
  }
  return error.message.isEmpty() ? QStringLiteral("error") : error.message;
}

// The arguments are taken by value, here and in the other calls, so the coroutine owns them while
// it is suspended.
QCoro::Task<void> ProductBarcodeRepo::save(QString productId, QString code)
{
  const QString path = productPath(productId);
  const BarcodeJson body{{"barcode", code.toStdString()}};
  const HttpCallOptions options;
  const HttpResult r = co_await http_.put(path, body, options);
  if (!r) throw ProductBarcodeError(messageOf(r.error()));
}

QCoro::Task<QString> ProductBarcodeRepo::generate(QString productId)
{
  const QString path = productPath(productId, {QStringLiteral("generate-barcode")});
  // An explicit empty object, since a default JSON value would be null and not {}.
  const HttpBody body = BarcodeJson::object();
  const HttpHeaders headers;
  const HttpCallOptions options;
  const HttpResult r = co_await http_.post(path, body, headers, options);
  if (!r) throw ProductBarcodeError(messageOf(r.error()));
  const BarcodeJson& barcode = barcodeMember(barcodeMember(r.data(), "data"), "barcode");
  const QString code = barcodeJsonText(barcode).trimmed();
  // A success without a usable code is an error, so callers never get an empty barcode.
  if (code.isEmpty()) throw ProductBarcodeError(QStringLiteral("error"));
  co_return code;
}

QCoro::Task<std::vector<ProductBarcodeAlias>> ProductBarcodeRepo::aliases(QString productId)
{
  const QString path = productPath(productId, {QStringLiteral("barcodes")});
  const HttpQuery query;
  const HttpCallOptions options;
  const HttpResult r = co_await http_.get(path, query, options);
  if (!r) throw ProductBarcodeError(messageOf(r.error()));
  // A missing list reads as no aliases, not as a failure.
  co_return ProductBarcodeAlias::listFrom(barcodeMember(r.data(), "barcodes"));
}

QCoro::Task<AliasAddResult> ProductBarcodeRepo::addAlias(QString productId, QString code, QString kind)
{
  const QString path = productPath(productId, {QStringLiteral("barcodes")});
  const HttpBody body = BarcodeJson{{"barcode", code.toStdString()}, {"kind", kind.toStdString()}};
  const HttpHeaders headers;
  const HttpCallOptions options;
  const HttpResult r = co_await http_.post(path, body, headers, options);
  if (!r) {
    const BarcodeJson& body = errorBody(r.error());
    // Comparing a missing code, which reads as null, with text is simply false. A taken code with
    // owner "Milk" becomes "taken:Milk"; with a blank owner name the general message is used.
    if (barcodeMember(body, "error_code") == "barcode_taken") {
      const QString owner = barcodeJsonText(barcodeMember(barcodeMember(body, "owner"), "name")).trimmed();
      if (!owner.isEmpty()) throw ProductBarcodeError(QStringLiteral("taken:") + owner);
    }
    throw ProductBarcodeError(messageOf(r.error()));
  }
  AliasAddResult out;
  // This answer nests the list one level deeper than the one aliases() reads: "barcodes" inside
  // "barcodes".
  const BarcodeJson& holder = barcodeMember(r.data(), "barcodes");
  const BarcodeJson& list = barcodeMember(holder, "barcodes");
  // An empty list still sets out.list, which keeps "no aliases left" apart from "the answer had no
  // list".
  if (list.is_array()) out.list = ProductBarcodeAlias::listFrom(list);
  const BarcodeJson& warnings = barcodeMember(r.data(), "warnings");
  if (warnings.is_array())
    for (const BarcodeJson& w : warnings) {
      if (!w.is_object()) continue;
      const QString text = barcodeJsonText(barcodeMember(w, "message")).trimmed();
      if (!text.isEmpty()) out.warnings << text;
    }
  co_return out;
}

QCoro::Task<void> ProductBarcodeRepo::removeAlias(QString productId, QString aliasId)
{
  const QString path = productPath(productId, {QStringLiteral("barcodes"), aliasId});
  const HttpBody body;
  const HttpCallOptions options;
  const HttpResult r = co_await http_.del(path, body, options);
  // Treating 404 as done lets a removal be repeated after its answer was lost.
  if (r || r.error().status() == 404) co_return;
  throw ProductBarcodeError(messageOf(r.error()));
}

QCoro::Task<std::vector<BarcodeJson>> ProductBarcodeRepo::packs(QString productId)
{
  const QString path = productPath(productId);
  const HttpQuery query;
  const HttpCallOptions options;
  const HttpResult r = co_await http_.get(path, query, options);
  if (!r) throw ProductBarcodeError(messageOf(r.error()));
  std::vector<BarcodeJson> out;
  const BarcodeJson& units = barcodeMember(barcodeMember(r.data(), "product"), "sell_units");
  if (!units.is_array()) co_return out;
  // Units without an id are dropped because savePackBarcode() finds and sends packs by id.
  for (const BarcodeJson& u : units)
    if (u.is_object() && !barcodeJsonText(barcodeMember(u, "id")).isEmpty()) out.push_back(u);
  co_return out;
}

QCoro::Task<std::vector<BarcodeJson>> ProductBarcodeRepo::savePackBarcode(QString productId, QString packId,
                                                                           QString code)
{
  const std::vector<BarcodeJson> fetched = co_await packs(productId);
  std::optional<size_t> position;
  // Ids are compared as text, so a numeric 7 in the answer matches packId "7". The first match
  // wins.
  for (size_t i = 0; i < fetched.size() && !position; ++i)
    if (barcodeJsonText(barcodeMember(fetched[i], "id")) == packId) position = i;
  if (!position) throw ProductBarcodeError(QStringLiteral("packGone"));

  std::vector<BarcodeJson> units;
  BarcodeJson sent = BarcodeJson::array();
  for (size_t i = 0; i < fetched.size(); ++i) {
    const BarcodeJson& p = fetched[i];
    BarcodeJson u = BarcodeJson::object();
    // Each unit is rebuilt from seven fields, so others that came with it are not sent. The id
    // goes out as text, and a missing name, factor or price goes out as null.
    u["id"] = barcodeJsonText(barcodeMember(p, "id")).toStdString();
    for (const char* key : {"name_ar", "name_en", "factor", "price"}) u[key] = barcodeMember(p, key);
    u["barcode"] = i == *position ? BarcodeJson(code.toStdString()) : barcodeMember(p, "barcode");
    const BarcodeJson& active = barcodeMember(p, "is_active");
    // Just false and numeric 0 switch a pack off; true, 1 and a missing flag all send true.
    u["is_active"] = !(active == false || (active.is_number() && active == 0));
    units.push_back(u);
    sent.push_back(u);
  }

  const QString path = productPath(productId);
  const BarcodeJson body{{"units", sent}};
  const HttpCallOptions options;
  const HttpResult r = co_await http_.put(path, body, options);
  if (!r) {
    const TransportError& e = r.error();
    const BarcodeJson& errors = barcodeMember(errorBody(e), "errors");
    if (e.status() == 422 && errors.is_object()) {
      // The error key is one flat name holding the index in the sent list: for the third pack,
      // "units.2.barcode". It matches *position because the loop above keeps the order of fetched,
      // so that must not change.
      const std::string own = "units." + std::to_string(*position) + ".barcode";
      const BarcodeJson& mine = barcodeMember(errors, own.c_str());
      if (mine.is_array() && !mine.empty()) throw PackBarcodeTaken(barcodeJsonText(mine.front()));
      // The complaint is about another field or pack, so it is thrown as a general error with the
      // first message found.
      for (const auto& entry : errors.items())
        if (entry.value().is_array() && !entry.value().empty())
          throw ProductBarcodeError(barcodeJsonText(entry.value().front()));
    }
    throw ProductBarcodeError(messageOf(e));
  }
  // These are the units as sent, not as the back end answered.
  co_return units;
}

}  // namespace vel
