#pragma once
// Server-evaluated offers and reward vouchers for the live cart: the offers
// evaluation of a cart body and the lookup of a voucher code. Both calls
// never fail: every failure is folded into their outcome.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "features/sale/offers_source.h"
#include "features/sale/reward_voucher_info.h"
#include "features/sale/offer_evaluation.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

// One evaluation's answer: an evaluation; or a refusal code with an optional
// message; or nothing (no usable reply: network, time-out, 5xx, unreadable).
struct OfferEvaluateOutcome {
  std::optional<OfferEvaluation> evaluation;
  std::optional<QString> code;
  std::optional<QString> message;

  bool isEmpty() const { return !evaluation && !code; }
  bool operator==(const OfferEvaluateOutcome&) const = default;
};

struct VoucherLookupOutcome {
  std::optional<RewardVoucherInfo> info;
  std::optional<QString> code;
  std::optional<QString> message;
  bool operator==(const VoucherLookupOutcome&) const = default;
};

class OffersRepo : public OffersSource {
 public:
  // POST "/store/offers/evaluate"; bounded by kTimeoutMs of clock time.
  virtual QCoro::Task<OfferEvaluateOutcome> evaluate(nlohmann::ordered_json body) = 0;
  // GET "/store/vouchers/" + the code as one path segment.
  virtual QCoro::Task<VoucherLookupOutcome> lookupVoucher(QString code) = 0;

  static constexpr qint64 kTimeoutMs = 6000;
};

class OffersRepoImpl final : public OffersRepo {
 public:
  // `http` outlives the repository.
  explicit OffersRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<OfferEvaluateOutcome> evaluate(nlohmann::ordered_json body) override;
  QCoro::Task<VoucherLookupOutcome> lookupVoucher(QString code) override;

  // A 4xx answer with a "code" is a refusal; anything else is no reply.
  static OfferEvaluateOutcome classifyEvaluateError(std::optional<int> status, const nlohmann::ordered_json& body);

 private:
  HttpHelper& http_;
};

}  // namespace vel
