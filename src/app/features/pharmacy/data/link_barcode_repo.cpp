#include "features/pharmacy/data/link_barcode_repo.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

using LinkJson = nlohmann::ordered_json;

QString linkText(const LinkJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return {};
}

// The refusal's own words: the first barcode error, else the message.
std::optional<QString> linkRefusal(const TransportError& error)
{
  const LinkJson& body = error.body();
  if (body.is_object()) {
    if (const auto errors = body.find("errors"); errors != body.end() && errors->is_object()) {
      if (const auto list = errors->find("barcode"); list != errors->end() && list->is_array() && !list->empty()) {
        const QString first = linkText(list->front());
        if (!first.trimmed().isEmpty()) return first;
      }
    }
    if (const auto message = body.find("message"); message != body.end()) {
      const QString text = linkText(*message);
      if (!text.trimmed().isEmpty()) return text;
    }
  }
  return std::nullopt;
}

LinkJson linkBody(const QString& barcode) { return LinkJson{{"barcode", barcode.toStdString()}}; }

}  // namespace

QCoro::Task<QString> LinkBarcodeRepo::link(QString productId, QString barcode, QString idempotencyKey)
{
  // The id comes from the catalog: put in as one segment, so no id can
  // reach another endpoint, and an empty, "." or ".." id reaches none.
  const std::optional<QString> path =
      ApiPath::join(QStringLiteral("/store/pharmacy/products"), {productId, QStringLiteral("barcode")});
  if (!path) throw LinkBarcodeFailed(translate(QStringLiteral("pharmacy.link.badProduct")));
  HttpHeaders headers;
  if (!idempotencyKey.isEmpty()) headers.set("Idempotency-Key", idempotencyKey.toUtf8());
  // Built before the call: GCC 12 cannot keep a brace-initialised list's
  // string literals in a coroutine frame.
  LinkJson body = linkBody(barcode);
  HttpResult r = co_await http_.postDataWithToken(http_.token(), *path, std::move(body), std::move(headers));
  if (!r.ok()) {
    if (const std::optional<QString> refusal = linkRefusal(r.error())) throw LinkBarcodeFailed(*refusal);
    // Without words of the back end's own: the failure as a cashier reads
    // it (a lost connection, a server error), never the client's
    // technical description.
    throw LinkBarcodeFailed(AppNotice::messageFor(r.failure()));
  }
  const LinkJson& answer = r.data();
  if (answer.is_object())
    if (const auto message = answer.find("message"); message != answer.end()) co_return linkText(*message);
  co_return QString();
}

}  // namespace vel
