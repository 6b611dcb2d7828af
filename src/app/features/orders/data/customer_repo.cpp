/*
 * Looks customers up and creates them through one store endpoint. Both lookups share a search
 * coroutine and differ only in the query key; creation posts a JSON body to the same path. An HTTP
 * failure is handed on as the Result's failure.
 */
#include "features/orders/data/customer_repo.h"

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

// Taking key and value by value keeps them in the coroutine frame across the suspension.
QCoro::Task<Result<CustomerModel>> search(HttpHelper& http, QString key, QString value) {
  HttpQuery query;
  query.append({key, value});
  query.append({QStringLiteral("per_page"), QStringLiteral("1000")});
  const QString path = QStringLiteral("/store/customer");
  const HttpResult r = co_await http.getDataWithToken(http.token(), path, query);
  if (!r) co_return r.failure();
  auto model = CustomerModel::fromJson(r.data());
  // An answer without a customer list is a failure, not an empty result, so callers can tell it
  // from a search that matched nobody.
  if (!model) co_return LocalFailures(friendlyFailureMessage(FailureKind::local));
  co_return std::move(*model);
}

}  // namespace

QCoro::Task<Result<CustomerModel>> CustomerRepoImpl::getCustomerDataByPhone(QString phone) {
  co_return co_await search(http_, QStringLiteral("phone"), std::move(phone));
}

QCoro::Task<Result<CustomerModel>> CustomerRepoImpl::getCustomerDataByName(QString name) {
  co_return co_await search(http_, QStringLiteral("name"), std::move(name));
}

QCoro::Task<Result<Customer>> CustomerRepoImpl::createCustomer(QString countryCode, std::optional<QString> email,
                                                               QString name, QString phone) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["name_ar"] = name.toStdString();
  body["name_en"] = name.toStdString();
  body["phone"] = phone.toStdString();
  body["country_code"] = countryCode.toStdString();
  // A blank email such as "  " leaves the key out of the body.
  if (email && !email->trimmed().isEmpty()) body["email"] = email->trimmed().toStdString();
  const QString path = QStringLiteral("/store/customer");
  const HttpResult r = co_await http_.postDataWithToken(http_.token(), path, body);
  if (!r) co_return r.failure();
  const auto& data = r.data();
  // A reply without a customer object still succeeds, with a Customer read from an empty object
  // and so without an id.
  const bool hasCustomer = data.is_object() && data.contains("customer") && data["customer"].is_object();
  co_return Customer::fromJson(hasCustomer ? data["customer"] : nlohmann::ordered_json::object());
}

}  // namespace vel
