#pragma once
// The back end's parked-carts list: fetch, store one, claim one for this
// till, delete one. Every call carries the stored token; a status outside
// 2xx is an error of the result.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include "core/network/http_types.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class ParkedCartsRemote {
 public:
  static inline const QString kPath = QStringLiteral("/store/parked-carts");

  // `http` outlives the remote.
  explicit ParkedCartsRemote(HttpHelper& http) : http_(http) {}

  QCoro::Task<HttpResult> fetch();
  QCoro::Task<HttpResult> store(nlohmann::ordered_json wireForm);
  // The claim id goes as the request's idempotency key: the same till
  // claiming the same cart again is given the first answer again.
  QCoro::Task<HttpResult> claim(QString id, QString claimId);
  QCoro::Task<HttpResult> remove(QString id);

  // The status of a failed call (0 when the back end gave none).
  static int statusOf(const HttpResult& result);
  // The refusal body of a failed call (null when none).
  static nlohmann::ordered_json refusalOf(const HttpResult& result);

 private:
  HttpHelper& http_;
};

}  // namespace vel
