#pragma once
// Password reset by a 6-digit code sent by e-mail, WhatsApp or SMS.
#include <QtCore/QString>

#include <optional>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "core/errors/failures.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;
struct TransportError;

enum class ResetChannel { whatsapp, sms, email };
QString resetChannelName(ResetChannel channel);

struct ResetAccount {
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> countryCode;
  bool isEmail() const { return email && !email->isEmpty(); }
  nlohmann::ordered_json toJson() const;
  bool operator==(const ResetAccount&) const = default;
};

class ResetFailure : public Failures {
 public:
  ResetFailure(QString messageKey, std::optional<QString> code = std::nullopt, std::optional<int> attemptsLeft = {},
               std::optional<int> retryAfter = {})
      : Failures(std::move(messageKey), std::move(code), FailureKind::unknown),
        attemptsLeft(attemptsLeft),
        retryAfter(retryAfter) {}
  std::optional<int> attemptsLeft;
  std::optional<int> retryAfter;

  // The reset failure rule: `status` absent when no reply came.
  static ResetFailure fromReply(std::optional<int> status, const nlohmann::ordered_json& body);
  static ResetFailure fromTransport(const TransportError& error);
};

// The seconds to wait before a new request ("resend_after"), or the failure.
using RequestCodeOutcome = std::variant<std::optional<int>, ResetFailure>;
// The account's e-mail, or the failure.
using ResetPasswordOutcome = std::variant<std::optional<QString>, ResetFailure>;

class ForgotPasswordRepo {
 public:
  virtual ~ForgotPasswordRepo() = default;
  virtual QCoro::Task<RequestCodeOutcome> requestCode(ResetAccount account, ResetChannel channel) = 0;
  virtual QCoro::Task<ResetPasswordOutcome> resetPassword(ResetAccount account, QString password,
                                                          QString confirmation, QString code) = 0;
};

// Keeps nothing between calls but the helper it asks through, which
// outlives it.
class ForgotPasswordRepoImpl final : public ForgotPasswordRepo {
 public:
  explicit ForgotPasswordRepoImpl(HttpHelper& http, QString appType = QStringLiteral("pos"))
      : http_(http), appType_(std::move(appType)) {}

  static nlohmann::ordered_json requestBody(const ResetAccount& account, ResetChannel channel, const QString& app);
  QCoro::Task<RequestCodeOutcome> requestCode(ResetAccount account, ResetChannel channel) override;
  QCoro::Task<ResetPasswordOutcome> resetPassword(ResetAccount account, QString password, QString confirmation,
                                                  QString code) override;

 private:
  HttpHelper& http_;
  QString appType_;
};

}  // namespace vel
