#pragma once
// Failure values. Repository calls never throw to their callers: they return a
// Result<T> that holds either the value or a failure, and screens show the
// failure's message.
#include <QtCore/QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vel {

struct TransportError;
struct HttpResponse;

// In declaration order; badCertificate is a failure of its own so that a
// connection whose certificate does not verify is never taken for "offline".
enum class FailureKind {
  connectivity,
  timeout,
  serverUnavailable,
  rejected,
  serverError,
  cancelled,
  local,
  unknown,
  badCertificate,
};

QString failureKindName(FailureKind kind);

class Failures {
 public:
  virtual ~Failures() = default;

  QString message;             // what to show the user
  std::optional<QString> code;  // the server's machine code, when known
  FailureKind kind = FailureKind::unknown;

 protected:
  Failures(QString message, std::optional<QString> code, FailureKind kind)
      : message(std::move(message)), code(std::move(code)), kind(kind) {}
  Failures(const Failures&) = default;
  Failures& operator=(const Failures&) = default;
};

// A refusal that a feature words itself (the code and the cashier's text),
// so the errors layer needs no knowledge of that feature's rules.
class RefusalWording {
 public:
  virtual ~RefusalWording() = default;
  // The code and the text when the body is this feature's refusal.
  virtual std::optional<std::pair<QString, QString>> word(const nlohmann::ordered_json& body) const = 0;
};

// The refusals the features word themselves, consulted in the order added
// before the generic rules. The composition root fills the till's book and
// hands it to the shared client, whose errors carry it to the failure they
// become (TransportError::refusalWordings); a test makes its own. A failure
// made without a book reads by the generic rules alone.
class RefusalWordings {
 public:
  void add(std::shared_ptr<const RefusalWording> wording);
  int count() const { return static_cast<int>(wordings_.size()); }
  // The first wording's code and text for the body, or nothing.
  std::optional<std::pair<QString, QString>> word(const nlohmann::ordered_json& body) const;

 private:
  std::vector<std::shared_ptr<const RefusalWording>> wordings_;
};

class ServerFailure : public Failures {
 public:
  ServerFailure(QString message, std::optional<QString> code, FailureKind kind, bool hasServerMessage,
                std::optional<int> statusCode)
      : Failures(std::move(message), std::move(code), kind),
        hasServerMessage(hasServerMessage),
        statusCode(statusCode) {}

  // True when the message is the server's own wording (or a fixed text that
  // stands for a recognised server code) and may be shown as it is.
  bool hasServerMessage = false;
  std::optional<int> statusCode;

  // Worded with the book the error carries, if any.
  static ServerFailure fromTransportError(const TransportError& error);
  static ServerFailure fromResponse(int status, const HttpResponse& reply, const RefusalWordings* wordings = nullptr);
  static ServerFailure fromResponse(int status, const nlohmann::ordered_json& body,
                                    const RefusalWordings* wordings = nullptr);

  // The fixed English text of a status ("Not Found: Your request was not found.").
  static QString statusText(int status);
  static FailureKind kindForStatus(int status);

  bool operator==(const ServerFailure& o) const {
    return message == o.message && code == o.code && kind == o.kind && hasServerMessage == o.hasServerMessage &&
           statusCode == o.statusCode;
  }
};

class LocalFailures : public Failures {
 public:
  explicit LocalFailures(QString message, FailureKind kind = FailureKind::local,
                         std::optional<QString> code = std::nullopt)
      : Failures(std::move(message), std::move(code), kind) {}
};

using FailurePtr = std::shared_ptr<const Failures>;

// The value of a call that has none.
struct Unit {
  bool operator==(const Unit&) const = default;
};

// Either the value (first) or a failure (second).
template <class T>
class Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  template <class F, std::enable_if_t<std::is_base_of_v<Failures, std::decay_t<F>>, int> = 0>
  Result(F failure) : v_(std::in_place_index<1>, std::make_shared<const std::decay_t<F>>(std::move(failure))) {}
  Result(FailurePtr failure) : v_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const { return std::get<0>(v_); }
  T& value() { return std::get<0>(v_); }
  T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

  const Failures& failure() const { return *std::get<1>(v_); }
  const FailurePtr& failurePtr() const { return std::get<1>(v_); }
  // The failure as one of its subclasses, or nullptr.
  template <class F>
  const F* failureAs() const {
    return ok() ? nullptr : dynamic_cast<const F*>(std::get<1>(v_).get());
  }

  template <class OnValue, class OnFailure>
  auto fold(OnValue&& onValue, OnFailure&& onFailure) const {
    return ok() ? onValue(value()) : onFailure(failure());
  }

 private:
  std::variant<T, FailurePtr> v_;
};

}  // namespace vel
