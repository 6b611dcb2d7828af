/*
 * Drives CartPricing through a scripted holder and prompt. A line operation on the host
 * recalculates first, which fills the invoice and spreads the manual discount, and then schedules
 * offers; advancing the fake clock lets that request go, and its answer comes back through
 * emitState. Host and pricing refer to each other: pricing takes the host when it is built, and
 * SetUp gives the host its pointer back before a line is added. The debounce, time-out and rest
 * pass only when a test advances the clock, while the back end's answers have to be waited for, so
 * tests do the two by turns.
 */
#pragma once
// A cart holder in miniature for CartPricing: a draft, the real invoice, the
// states pricing emits, and the change hook (every state but the offers
// state schedules offers), talking to the fake back end on a FakeClock.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/tax/pos_tax_rules.h"
#include "core/time/clock.h"
#include "features/sale/invoice_controller.h"
#include "fake_backend.h"
#include "features/offers/domain/pricing_rules.h"
#include "features/offers/presentation/cart_pricing.h"
#include "features/sale/cart_draft.h"
#include "offers_routes.h"
#include "test_support.h"

namespace cptest {

using namespace vel;
using Json = nlohmann::ordered_json;
using State = CartPricingHost::State;

// The text must parse, because the optional is dereferenced without a check.
inline Decimal dec(const char* t) { return *Decimal::parse(t); }

inline const QString kEvaluatePath = QStringLiteral("/api/store/offers/evaluate");

class TestHost : public CartPricingHost {
 public:
  // `http` and `prefs` outlive the holder.
  TestHost(HttpHelper& http, CacheHelper& prefs) : taxRules(http, prefs), invoice_{prefs, taxRules} {}

  SelectedOrderModel draft;
  std::vector<State> states;
  bool closed = false;
  bool permitted = true;
  // Not owned, and null until SetUp sets it; changed() and emitState() call through it, so it has
  // to be set before the first line is added.
  CartPricing* pricing = nullptr;

  SelectedOrderModel& cart() override { return draft; }
  INVOICEController& invoice() override { return invoice_; }
  // Declared before invoice_, which is built with it: members are constructed in declaration
  // order, whatever the initializer list says.
  PosTaxRules taxRules;
  INVOICEController invoice_;
  void recalculateTotals() override
  {
    INVOICEController& inv = invoice();
    // An empty cart returns before the spread, so both figures are zeroed here; otherwise the
    // removed lines' subtotal and discount would stay on the invoice.
    if (draft.products.empty()) {
      inv.subtotal = Decimal();
      inv.manualDiscount = Decimal();
      return;
    }
    Decimal sum;
    for (const auto& l : draft.products) sum += readAmount(l.price);
    inv.subtotal = sum;
    // Runs last, when the invoice already carries the new subtotal.
    pricing->spreadManualDiscount();
  }
  void emitState(State s) override
  {
    states.push_back(s);
    // OffersUpdated is what an answer brings about, so scheduling on it would let an answer lead
    // to the next request.
    if (s != State::OffersUpdated) pricing->scheduleOffers();
  }
  bool isClosed() const override { return closed; }
  bool cashierHolds(const QString& permission) const override
  {
    return permitted && permission == QLatin1String(CartPricing::kDiscountPermission);
  }

  // A line operation of the holder: recalculate, then its state's change hook.
  void changed()
  {
    recalculateTotals();
    pricing->scheduleOffers();
  }
  SelectOrderProductModel& addLine(const char* productId, const char* unit, qint64 quantity = 1)
  {
    SelectOrderProductModel l;
    l.productId = QString::fromLatin1(productId);
    l.name = l.productId;
    l.initialPrice = QString::fromLatin1(unit);
    l.quantity = quantity;
    // The price is that of the whole line, not the unit: "50" with a quantity of 2 is stored as
    // "100.0", and recalculateTotals adds these up without multiplying again.
    l.price = lineAmountText(dec(unit) * Decimal(quantity));
    draft.products.push_back(l);
    changed();
    // The reference points into draft.products, so a later add or removal may invalidate it.
    return draft.products.back();
  }
  void removeLine(int index)
  {
    draft.products.erase(draft.products.begin() + index);
    changed();
  }
};

// Approves with the entry it is given, or cancels.
class ScriptedApprovalPrompt : public DiscountApprovalPrompt {
 public:
  int asks = 0;
  QString lastMessage;
  QString lastPermission;
  ManagerApprovalEntry entry{QStringLiteral("m1"), QStringLiteral("1234")};
  bool cancel = false;
  std::optional<QString> lastError;

  QCoro::Task<bool> ask(QString title, QString message, QString permission, Verify verify) override
  {
    Q_UNUSED(title);
    ++asks;
    lastMessage = message;
    lastPermission = permission;
    // Returns before verify, so a cancelled prompt checks no entry and lastError keeps its earlier
    // value.
    if (cancel) co_return false;
    lastError = co_await verify(entry);
    co_return !lastError.has_value();
  }
};

class CartPricingTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installOffersRoutes(backend);
    prefs.putString(QStringLiteral("token"), QStringLiteral("tok")).waitForFinished();
    I18n::instance().setCurrentLanguage("en");
    signIn();
    host.pricing = &pricing;
    pricing.setApprovalPrompt(prompt);
  }
  void TearDown() override
  {
    host.closed = true;
  }

  // Store "1" with exclusive VAT of 15 %, SAR.
  void signIn()
  {
    Json store = {{"id", "1"}, {"vat", "0.15"}, {"currency", "SAR"}};
    Json user = {{"id", "101"}, {"store_id", "1"}, {"branch_id", "11"}, {"store", store}};
    Json login = {{"user", user}, {"branches", Json::array()}};
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump())).waitForFinished();
  }

  // An answer with a 20.00 promotion on a 200.00 cart: 180 + 15 % VAT.
  static Json promoAnswer()
  {
    // The figures are fixed and do not follow the request, so a check of the 207 needs a cart of
    // 200.
    return Json::parse(R"({"enabled": true, "subtotal": 200,
      "lines": [{"source": "promotion", "id": 5, "title": "Weekend deal", "amount": 20}],
      "discount_total": 20, "tax": {"amount": 27, "lines": []}, "total": 207})");
  }

  // Lets the debounce fire and waits for the request's answer to be handled.
  ::testing::AssertionResult evaluateAfterDebounce(int requestsBefore)
  {
    clock.advance(CartPricing::kOffersDebounceMs);
    // The caller gives the number of requests already logged; one more must arrive before loading
    // is looked at, or the wait below could end before the request had begun.
    if (!backend.waitForRequestsTo(kEvaluatePath, requestsBefore + 1))
      return ::testing::AssertionFailure() << "no offers request";
    if (!vtest::waitUntil([this] { return !pricing.state().offersLoading; }))
      return ::testing::AssertionFailure() << "the offers answer was not handled";
    return ::testing::AssertionSuccess();
  }
  int evaluateRequests() const { return int(backend.requestsTo(kEvaluatePath).size()); }
  Json lastEvaluateBody() const { return backend.requestsTo(kEvaluatePath).last().json(); }

  // Declaration order matters from here on: http refers to prefs, the repositories to http, and
  // pricing to the host and repositories, so pricing is destroyed while all of them still exist.
  vtest::FakeBackend backend;
  FakeClock clock;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  TestHost host{http, prefs};
  OffersRepoImpl offersRepo{http};
  CouponRepoImpl couponRepo{http};
  DiscountApprovalRepoImpl approvalRepo{http};
  CartPricing pricing{host, offersRepo, couponRepo, approvalRepo};
  std::shared_ptr<ScriptedApprovalPrompt> prompt = std::make_shared<ScriptedApprovalPrompt>();
};

}  // namespace cptest
