/*
 * Sends the form for a new product and turns the reply into either an outcome or a thrown
 * QuickAddError. quickAdd() builds the JSON with body(), awaits the POST and passes a failed
 * result to errorOf(), which picks the message, the form field and whether the back end gave a
 * decision. Both read the reply through quickMember(), so a reply of an unexpected shape reads as
 * missing members.
 */
#include "features/barcodes/quick_add_product_repo.h"

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "features/barcodes/label_strings.h"

namespace vel {
namespace {

using QuickJson = nlohmann::ordered_json;

// Null gives an empty text, while a number or an object is shown as its JSON, so 12 becomes "12".
QString quickJsonText(const QuickJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

// The reference points into obj or at the one static null, so obj must outlive it; a missing key
// can be compared or looked into without a check.
const QuickJson& quickMember(const QuickJson& obj, const char* key)
{
  static const QuickJson none;
  if (!obj.is_object()) return none;
  const auto it = obj.find(key);
  return it == obj.end() ? none : *it;
}

QuickAddError quickAddGeneral(const char* key) { return QuickAddError(LabelStrings::t(QString::fromLatin1(key)), std::nullopt); }

std::optional<QString> quickAddFieldOf(const std::string& key)
{
  // A prefix match: "name_ar" gives "name" and "category_id" gives "category", while "barcode"
  // gives none and the error belongs to the whole form.
  for (const char* field : {"name", "price", "category"})
    if (key.rfind(field, 0) == 0) return QString::fromLatin1(field);
  return std::nullopt;
}

}  // namespace

// Members are set in the order the class declares them, so utf8_ is made from message_ after that
// is filled. what() hands out a pointer into utf8_, good only while the error lives.
QuickAddError::QuickAddError(QString message, std::optional<QString> field, bool answered)
    : message_(std::move(message)), field_(std::move(field)), answered_(answered), utf8_(message_.toUtf8())
{
}

QuickJson QuickAddRequest::body() const
{
  QuickJson b{{"barcode", barcode.toStdString()},
              {"name_ar", nameAr.trimmed().toStdString()},
              {"price", priceText.trimmed().toStdString()}};
  if (categoryId) b["category_id"] = categoryId->toStdString();
  b["sell_by"] = byWeight ? "weight" : "unit";
  return b;
}

QuickAddError QuickAddProductRepo::errorOf(const TransportError& error)
{
  if (!error.response) return QuickAddError(LabelStrings::t(QStringLiteral("qaNeedsNet")), std::nullopt, false);
  const int status = error.response->status;
  const QuickJson& body = error.response->data;
  const QuickJson& code = quickMember(body, "error_code");
  if (status == 403) return quickAddGeneral("qaNoPermission");
  // The status counts before the code here, so a 409 reads as busy whatever its error_code says.
  if (status == 409 || code == "quick_add_busy") return quickAddGeneral("qaBusy");
  if (code == "scale_label_code") return quickAddGeneral("qaScaleLabel");
  if (code == "category_required") return QuickAddError(LabelStrings::t("qaNoCategories"), QStringLiteral("category"));
  const QuickJson& errors = quickMember(body, "errors");
  if (errors.is_object() && !errors.empty()) {
    // Ordered JSON keeps the reply's own order: {"price": ["Too low"], "name_ar": ["Taken"]} shows
    // "Too low" at the price field.
    const auto first = errors.begin();
    const QuickJson& value = first.value();
    // An empty list says nothing to show; the answer's message does.
    if (!(value.is_array() && value.empty()))
      return QuickAddError(quickJsonText(value.is_array() ? value.front() : value), quickAddFieldOf(first.key()));
  }
  const QString message = quickJsonText(quickMember(body, "message")).trimmed();
  // A server error is no decision on the product: the same form may be
  // sent again under the same key.
  const bool answered = status < 500;
  if (!message.isEmpty()) return QuickAddError(message, std::nullopt, answered);
  return QuickAddError(LabelStrings::t(QStringLiteral("qaFailed")), std::nullopt, answered);
}

QCoro::Task<QuickAddOutcome> QuickAddProductRepo::quickAdd(QuickAddRequest request, QString idempotencyKey)
{
  const HttpBody body = request.body();
  HttpHeaders headers;
  if (!idempotencyKey.isEmpty()) headers.set("Idempotency-Key", idempotencyKey.toUtf8());
  const HttpCallOptions options;
  const QString token = http_.token();
  const QString path = QStringLiteral("/store/product/quick-add");
  const HttpResult r = co_await http_.postDataWithToken(token, path, body, headers, options);
  if (!r) throw errorOf(r.error());
  const QuickJson& answer = r.data();
  const QuickJson& product = quickMember(answer, "data");
  if (!product.is_object()) throw quickAddGeneral("qaFailed");
  QuickAddOutcome out;
  // A missing "created" reads as null, which does not equal false, so only an explicit false or
  // the error code marks the product as made earlier.
  out.alreadyRegistered = quickMember(answer, "created") == false || quickMember(answer, "error_code") == "already_registered";
  out.product = product;
  co_return out;
}

}  // namespace vel
