#pragma once
// Where the store's theme comes from: GET "/store/pos-theme" with the stored
// token. The transport is a fetcher given at construction, so the theme does
// not depend on how the HTTP client is built, and a test answers for the
// back end by giving its own; the till's goes through the root's helper.
#include <QtCore/QString>
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

class PosThemeRepository {
 public:
  static inline const QString kPath = QStringLiteral("/store/pos-theme");

  // Answers the decoded reply body, or nothing on any failure (network,
  // time-out, refusal, unreadable body). May throw; the repository catches.
  using Fetcher =
      std::function<QCoro::Task<std::optional<nlohmann::ordered_json>>(QString path, QString bearerToken)>;
  // Through getDataWithToken of `http`, with the token of its store; `http`
  // outlives every copy of the repository.
  explicit PosThemeRepository(HttpHelper& http);
  // Through `fetcher`, with the token stored in `prefs`, which outlives every
  // copy of the repository.
  PosThemeRepository(CacheHelper& prefs, Fetcher fetcher);

  // The theme document (the reply's "data" object), or nothing: no token
  // cached, a failed request, or a reply of another shape.
  QCoro::Task<std::optional<nlohmann::ordered_json>> fetchThemeDocument() const;

 private:
  Fetcher fetch_;
  std::function<QString()> token_;
};

}  // namespace vel
