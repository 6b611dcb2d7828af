/*
 * Reads goods receipts out of the back end's JSON and turns their lines into label rows.
 * ReceiptLabelsRepo::recent fetches the answer and hands it to fromBody, which builds a
 * GoodsReceipt per entry, and that builds its ReceiptLabelLine values. Odd or absent fields become
 * empty values or defaults along the way; a failed request is what raises ReceiptLabelsLoadError.
 * The printed log stands apart: it is one JSON object in CacheHelper, pruned by age when read and
 * written back whole.
 */
#include "features/labels/receipt_labels.h"

#include <QCoroTask>

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"

namespace vel {

namespace {

using ReceiptJson = nlohmann::ordered_json;

// Strings come out without their JSON quotes, so 12 and "12" give the same text. Fractions and
// booleans go through dump(), for example 12.5 gives "12.5" and true gives "true".
QString receiptJsonText(const ReceiptJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return QStringLiteral("null");
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  return QString::fromStdString(v.dump());
}

// The value as text, trimmed; empty or "null" counts as absent.
std::optional<QString> receiptClean(const ReceiptJson& j, const char* key)
{
  if (!j.is_object()) return std::nullopt;
  const auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  const QString t = receiptJsonText(*it).trimmed();
  if (t.isEmpty() || t == u"null") return std::nullopt;
  return t;
}

// Unlike receiptClean this neither trims nor drops the text "null"; an absent key or a JSON null
// gives an empty string.
QString receiptPlain(const ReceiptJson& j, const char* key)
{
  const auto it = j.find(key);
  return it == j.end() || it->is_null() ? QString() : receiptJsonText(*it);
}

// Going through text lets the back end send 12.5 or "12.5" alike.
std::optional<Decimal> receiptNumber(const ReceiptJson& j, const char* key)
{
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  return Decimal::parse(receiptJsonText(*it).trimmed());
}

}  // namespace

ReceiptLabelLine ReceiptLabelLine::fromJson(const ReceiptJson& j)
{
  ReceiptLabelLine l;
  if (!j.is_object()) return l;
  l.lineId = receiptPlain(j, "line_id");
  if (const auto it = j.find("kind"); it != j.end() && !it->is_null()) l.kind = receiptJsonText(*it);
  // Only a JSON true links the line; 1 or "true" reads as not linked, and printable() then leaves
  // the line out.
  if (const auto it = j.find("linked"); it != j.end()) l.linked = it->is_boolean() && it->get<bool>();
  l.productId = receiptClean(j, "product_id");
  l.variantId = receiptClean(j, "variant_id");
  l.sellUnitId = receiptClean(j, "sell_unit_id");
  // The Arabic name falls back to the stock item's name, then to an empty string.
  l.nameAr = receiptClean(j, "name_ar").value_or(receiptClean(j, "stock_item_name").value_or(QString()));
  l.nameEn = receiptClean(j, "name_en").value_or(QString());
  l.unitAr = receiptClean(j, "unit_ar");
  l.unitEn = receiptClean(j, "unit_en");
  l.unitFactor = receiptNumber(j, "unit_factor");
  l.barcode = receiptClean(j, "barcode");
  l.price = receiptNumber(j, "price");
  const Decimal qty = receiptNumber(j, "received_qty").value_or(Decimal());
  const qint64 whole = qty.roundHalfAwayFromZero(0).toInt().value_or(0);
  // The clamp runs on the 64-bit value before the cast, so a huge quantity cannot overflow the
  // int. A received 2.5 gives 3 labels, 0.4 gives 0, and -3 is raised to 0.
  l.receivedQty = int(std::clamp<qint64>(whole, 0, kMaxLabelsPerRun));
  return l;
}

// Pack is tested before variant, so a line with both ids becomes a unit choice. isPack() also
// checks sellUnitId, which makes the dereference below valid; a "pack" line without that id falls
// through to the variant or the plain product. The barcode sits on the choice when there is one,
// and on the item itself otherwise.
LabelItem ReceiptLabelLine::toLabel(int copies) const
{
  LabelItem item;
  item.productId = productId.value_or(QString());
  item.baseNameAr = nameAr;
  item.baseNameEn = nameEn;
  item.basePrice = price;
  item.copies = copies;
  if (isPack()) {
    LabelChoice c;
    c.kind = LabelChoiceKind::unit;
    c.id = *sellUnitId;
    c.nameAr = unitAr.value_or(QString());
    c.nameEn = unitEn ? *unitEn : unitAr.value_or(QString());
    c.price = price;
    c.barcode = barcode;
    c.factor = unitFactor;
    item.choice = c;
  } else if (variantId) {
    LabelChoice c;
    c.kind = LabelChoiceKind::variant;
    c.id = *variantId;
    c.price = price;
    c.barcode = barcode;
    item.choice = c;
  } else {
    item.barcode = barcode;
  }
  return item;
}

GoodsReceipt GoodsReceipt::fromJson(const ReceiptJson& j)
{
  GoodsReceipt r;
  if (!j.is_object()) return r;
  r.id = receiptPlain(j, "id");
  r.reference = receiptClean(j, "reference").value_or(QString());
  r.supplierNameAr = receiptClean(j, "supplier_name_ar");
  r.supplierNameEn = receiptClean(j, "supplier_name_en");
  r.receivedBy = receiptClean(j, "received_by");
  if (const auto it = j.find("received_at"); it != j.end() && !it->is_null()) {
    const QDateTime at = QDateTime::fromString(receiptJsonText(*it).trimmed(), Qt::ISODateWithMs);
    // An unreadable time leaves receivedAt unset and the receipt is still kept.
    if (at.isValid()) r.receivedAt = at.toLocalTime();
  }
  if (const auto it = j.find("lines"); it != j.end() && it->is_array())
    for (const ReceiptJson& line : *it)
      if (line.is_object()) r.lines.push_back(ReceiptLabelLine::fromJson(line));
  return r;
}

int GoodsReceipt::printable() const
{
  int sum = 0;
  for (const ReceiptLabelLine& l : lines)
    if (l.linked) sum += l.receivedQty;
  return sum;
}

std::vector<GoodsReceipt> ReceiptLabelsRepo::fromBody(const ReceiptJson& body)
{
  std::vector<GoodsReceipt> out;
  if (!body.is_object()) return out;
  const auto data = body.find("data");
  if (data == body.end() || !data->is_array()) return out;
  for (const ReceiptJson& entry : *data) {
    GoodsReceipt r = GoodsReceipt::fromJson(entry);
    if (!r.id.isEmpty() && !r.lines.empty()) out.push_back(std::move(r));
  }
  return out;
}

QCoro::Task<std::vector<GoodsReceipt>> ReceiptLabelsRepo::recent(HttpHelper& http, CacheHelper& prefs)
{
  const QString token = prefs.getDataString(QStringLiteral("token")).value_or(QString());
  const QString path = kPath;
  const HttpResult r = co_await http.getDataWithToken(token, path);
  if (!r.ok()) {
    // An error without a status means no HTTP answer came, which is reported as offline; 401 and
    // 403 are told apart from other failures.
    const std::optional<int> status = r.error().status();
    if (!status) throw ReceiptLabelsLoadError(QStringLiteral("offline"));
    if (*status == 401 || *status == 403) throw ReceiptLabelsLoadError(QStringLiteral("noAccess"));
    throw ReceiptLabelsLoadError(QStringLiteral("loadFailed"));
  }
  co_return fromBody(r.data());
}

QMap<QString, QDateTime> ReceiptLabelsPrintedLog::fromText(const std::optional<QString>& text, const QDateTime& now)
{
  QMap<QString, QDateTime> out;
  if (!text || text->isEmpty()) return out;
  // With exceptions switched off, broken text parses to a discarded value, which fails the object
  // test below and so reads as an empty log.
  const ReceiptJson j = ReceiptJson::parse(text->toStdString(), nullptr, false);
  if (!j.is_object()) return out;
  const QDateTime oldest = now.addSecs(-kKeepSeconds);
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it->is_string()) continue;
    const QDateTime at = QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
    if (!at.isValid() || at <= oldest) continue;
    out.insert(QString::fromStdString(it.key()), at);
  }
  return out;
}

QMap<QString, QDateTime> ReceiptLabelsPrintedLog::load(const CacheHelper& prefs, const QDateTime& now)
{
  return fromText(prefs.getDataString(kKey), now);
}

QString ReceiptLabelsPrintedLog::toText(const QMap<QString, QDateTime>& printed)
{
  ReceiptJson j = ReceiptJson::object();
  // Times are written as local time without an offset, and fromText reads such text as local
  // again. QMap iterates in key order, so equal logs give equal text.
  for (auto it = printed.begin(); it != printed.end(); ++it)
    j[it.key().toStdString()] = it.value().toLocalTime().toString(Qt::ISODateWithMs).toStdString();
  return QString::fromStdString(j.dump());
}

// This replaces the stored log, so pass the full map: load, insert the new entry, then save.
void ReceiptLabelsPrintedLog::save(CacheHelper& prefs, const QMap<QString, QDateTime>& printed)
{
  prefs.putString(kKey, toText(printed));
}

}  // namespace vel
