#pragma once
// The back-end calls of the availability screen and the stop-product sheet.
// Each reads the stored sign-in token at the call.
#include <QtCore/QString>

#include <optional>

#include "core/network/http_types.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class StopListRemote {
 public:
  virtual ~StopListRemote() = default;
  // GET "/store/product" page `page` of 50, not the delivery menu, with
  // "name" and "category_id" when given.
  virtual QCoro::Task<HttpResult> productPage(int page, QString search, std::optional<QString> categoryId) = 0;
  // GET "/store/stop-list".
  virtual QCoro::Task<HttpResult> stopList() = 0;
  // GET "/store/category", the first 100.
  virtual QCoro::Task<HttpResult> categories() = 0;
  // The screen's change of a product or option ("product"/"option") for the
  // whole store: DELETE to make it available, POST to stop it or sell it out
  // for today.
  virtual QCoro::Task<HttpResult> sendState(QString kind, QString id, QString stateWord) = 0;
  // The sheet's stop (POST {}) or resume (DELETE, no body) of a product.
  virtual QCoro::Task<HttpResult> setStopped(QString productId, bool stop) = 0;
  // PUT "/store/product/<id>" with {"kitchen_route": route}.
  virtual QCoro::Task<HttpResult> setKitchenRoute(QString productId, QString route) = 0;
};

class HttpStopListRemote final : public StopListRemote {
 public:
  // `http` outlives the remote.
  explicit HttpStopListRemote(HttpHelper& http) : http_(http) {}

  QCoro::Task<HttpResult> productPage(int page, QString search, std::optional<QString> categoryId) override;
  QCoro::Task<HttpResult> stopList() override;
  QCoro::Task<HttpResult> categories() override;
  QCoro::Task<HttpResult> sendState(QString kind, QString id, QString stateWord) override;
  QCoro::Task<HttpResult> setStopped(QString productId, bool stop) override;
  QCoro::Task<HttpResult> setKitchenRoute(QString productId, QString route) override;

  // The stop path of a target; nothing for an id that is not one segment.
  static std::optional<QString> stopPath(const QString& kind, const QString& id);
  // The JSON body of a state change.
  static nlohmann::ordered_json stateBody(const QString& stateWord);

 private:
  HttpHelper& http_;
};

}  // namespace vel
