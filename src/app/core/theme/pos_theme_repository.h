#pragma once
// Where the store's theme comes from: GET "/store/pos-theme" with the cached
// token. The transport is a replaceable fetcher so the theme does not depend
// on how the HTTP client is built, and tests can answer for the back end.
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PosThemeRepository {
 public:
  static inline const QString kPath = QStringLiteral("/store/pos-theme");

  // Answers the decoded reply body, or nothing on any failure (network,
  // time-out, refusal, unreadable body). May throw; the repository catches.
  using Fetcher =
      std::function<QCoro::Task<std::optional<nlohmann::ordered_json>>(QString path, QString bearerToken)>;
  // The default goes through HttpHelper::getDataWithToken; an empty fetcher
  // restores it.
  static void setFetcher(Fetcher fetcher);

  // The theme document (the reply's "data" object), or nothing: no token
  // cached, a failed request, or a reply of another shape.
  static QCoro::Task<std::optional<nlohmann::ordered_json>> fetchThemeDocument();
};

}  // namespace vel
