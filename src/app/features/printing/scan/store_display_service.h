#pragma once
// The till's client for store displays (customer displays, order boards):
// the displays paired with the current branch, and a six-digit pairing
// code a new display types in to join it.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct PairedDisplay {
  QString id;
  QString type = QStringLiteral("cfd");
  QString name;
  bool online = false;
  bool operator==(const PairedDisplay&) const = default;

  // None for anything but an object with a non-empty id.
  static std::optional<PairedDisplay> fromJson(const nlohmann::ordered_json& item);
};

struct DisplayPairCode {
  QString code;  // six digits, kept as text (a leading zero stays)
  QDateTime expiresAt;
  bool operator==(const DisplayPairCode&) const = default;
};

// Why a code could not be had: "signedOut", "noBranch", "offline",
// "denied", "limit" or "failed".
class DisplayPairError : public std::runtime_error {
 public:
  explicit DisplayPairError(QString reason) : std::runtime_error(reason.toStdString()), reason_(std::move(reason)) {}
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

class StoreDisplayService {
 public:
  static constexpr int kDefaultTtlSeconds = 600;

  // Both outlive the service.
  StoreDisplayService(HttpHelper& http, CacheHelper& prefs) : http_(http), prefs_(prefs) {}

  // The branch's displays; empty on any failure.
  QCoro::Task<QList<PairedDisplay>> list();
  // A code for a display of `type` ("cfd" or "board"); throws DisplayPairError.
  QCoro::Task<DisplayPairCode> pairCode(QString type);
  // Unpairs the screen `id` from the branch; false when signed out or on
  // any failure.
  QCoro::Task<bool> remove(QString id);

 private:
  QString token() const;
  QString branch() const;

  HttpHelper& http_;
  CacheHelper& prefs_;
};

}  // namespace vel
