#pragma once
// The till's client of every shift endpoint under "/store/shift": the
// current shift, open, the drawer count, close, resume, cash movements and
// the Z-report. It keeps nothing: each call reads the token at call time and
// goes through the till's HTTP helper (which adds the common headers), and
// its answer is the back end's, unread; reading the shift out of it is the
// caller's. The writes carry an "Idempotency-Key" so that a retried write is
// not booked twice. A shift id goes into the path as one percent-encoded
// segment: an id that cannot be one ("", ".", "..") sends nothing.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

#include "core/errors/failures.h"
#include "core/money/decimal.h"
#include "core/network/http_types.h"
#include "features/shift/domain/entities/shift_entity.h"
#include "features/shift/domain/entities/shift_money.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

// Why a shift call gave no answer.
struct ShiftCallError {
  enum class Kind {
    // The HTTP client's error: no answer, a time-out, or a status outside
    // 2xx (the reply is kept with it).
    http,
    // A 2xx answer whose body is not a JSON object where one is needed.
    notAnObject,
    // The answer holds a shift record that cannot be read.
    unreadable,
    // The shift id cannot be one path segment; nothing was sent.
    badId,
    // The open was refused because a shift is open already.
    alreadyOpen,
    other,
  };
  Kind kind = Kind::other;
  std::optional<TransportError> transport;         // http
  std::optional<ShiftAlreadyOpenException> refusal;  // alreadyOpen
  QString detail;                                  // what went wrong, for logs

  static ShiftCallError fromHttp(TransportError error);
  static ShiftCallError of(Kind kind, QString detail);

  bool isHttp() const { return kind == Kind::http && transport.has_value(); }
  // The reply's status and decoded body (none and null without a reply).
  std::optional<int> status() const;
  const nlohmann::ordered_json& replyBody() const;
  // The failure value of an HTTP error (the server's message when it gave
  // one); any other error as a local failure with its detail.
  ServerFailure httpFailure() const;
  // The text of the error for the notice layer to clean up.
  QString text() const;
};

// The answer of one shift call, or its error.
template <class T>
class ShiftCall {
 public:
  // An empty call reads as an error of no known kind.
  ShiftCall() : v_(std::in_place_index<1>) {}
  ShiftCall(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  ShiftCall(ShiftCallError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<0>(v_); }
  T& value() { return std::get<0>(v_); }
  const ShiftCallError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, ShiftCallError> v_;
};

// A close, with everything a repeat of it needs.
struct ShiftCloseRequest {
  QString shiftId;
  Decimal closingCash;
  // The card reconciliation record's JSON, passed through unchanged.
  std::optional<nlohmann::ordered_json> cardReconciliation;
  bool carryOpenOrders = false;
  QString idempotencyKey;
  std::optional<QString> supervisorPin;
  std::optional<QString> approverId;

  // "closing_cash", then "card_reconciliation", "carry_open_orders" (true;
  // never sent as false), "supervisor_pin" and "approver_id" only when set.
  nlohmann::ordered_json body() const;
};

// Stateless: the root makes the till's one over its HTTP helper and the
// locator registers that same object.
class ShiftRepo {
 public:
  // `http` outlives the client.
  explicit ShiftRepo(HttpHelper& http) : http_(http) {}
  ShiftRepo(const ShiftRepo&) = delete;
  ShiftRepo& operator=(const ShiftRepo&) = delete;

  // "/store/shift/" + the id as one segment + "/" + ending; none for an id
  // that cannot be one segment.
  static std::optional<QString> shiftPath(const QString& shiftId, const QString& ending);

  // GET "/store/shift/current": the answer's "shift" when it is an object,
  // otherwise none (no current shift).
  QCoro::Task<ShiftCall<std::optional<nlohmann::ordered_json>>> fetchCurrent();
  // POST "/store/shift/open" {"opening_cash", "note" when given}. A 422
  // whose "message" holds "already open" (any case) is the alreadyOpen
  // error carrying the refusal body; every other error as it came.
  QCoro::Task<ShiftCall<nlohmann::ordered_json>> openShift(QString idempotencyKey, Decimal openingCash,
                                                           std::optional<QString> note = std::nullopt);
  // POST ".../count" {"counted_cash"}.
  QCoro::Task<ShiftCall<nlohmann::ordered_json>> reconcileShift(QString shiftId, QString idempotencyKey,
                                                                Decimal countedCash);
  // POST ".../close" with the request's body and key.
  QCoro::Task<ShiftCall<nlohmann::ordered_json>> closeShift(ShiftCloseRequest request);
  // POST ".../resume" {} under a new fallback key ("shift-resume-" and the
  // time in microseconds); an answer that is not an object is an empty map.
  QCoro::Task<ShiftCall<nlohmann::ordered_json>> resumeShift(QString shiftId);
  // GET ".../cash-movements", read as a CashMovementList.
  QCoro::Task<ShiftCall<CashMovementList>> fetchCashMovements(QString shiftId);
  // POST ".../cash-movements" with the request's body, under the given key
  // or a new fallback key ("shift-cash-..."); an answer that is not an
  // object is an empty map.
  QCoro::Task<ShiftCall<nlohmann::ordered_json>> addCashMovement(QString shiftId, CashMovementRequest request,
                                                                 std::optional<QString> idempotencyKey = std::nullopt);
  // GET ".../zreport".
  QCoro::Task<ShiftCall<nlohmann::ordered_json>> fetchZreport(QString shiftId);

 private:
  HttpHelper& http_;
};

}  // namespace vel
