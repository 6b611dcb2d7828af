#pragma once
// A live cart for the cart panel's tests: the real holder on quiet ports and
// a FakeClock, store "1" signed in with 15 % exclusive VAT in SAR.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/tax/pos_tax_rules.h"
#include "core/time/clock.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"
#include "features/offers/data/offers_repo.h"
#include "test_support.h"

namespace cpanel {

inline vel::SelectOrderProductModel line(const char* id, const char* unit = "10", qint64 qty = 1)
{
  vel::SelectOrderProductModel l;
  l.productId = QString::fromLatin1(id);
  l.name = QStringLiteral("Item ") + l.productId;
  l.initialPrice = QString::fromLatin1(unit);
  l.quantity = qty;
  const auto u = vel::Decimal::parse(l.initialPrice);
  l.price = vel::OrderDetailsCubit::priceText((u ? *u : vel::Decimal()) * vel::Decimal(qty));
  return l;
}

inline vel::Customer customer(const char* id, const char* name)
{
  vel::Customer c;
  c.id = QString::fromLatin1(id);
  c.name = QString::fromUtf8(name);
  return c;
}

class CartPanelFixture : public ::testing::Test {
 protected:
  struct NoOffers final : vel::OffersRepo {
    QCoro::Task<vel::OfferEvaluateOutcome> evaluate(nlohmann::ordered_json) override
    {
      co_return vel::OfferEvaluateOutcome{};
    }
    QCoro::Task<vel::VoucherLookupOutcome> lookupVoucher(QString) override { co_return vel::VoucherLookupOutcome{}; }
  };

  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    nlohmann::ordered_json store = {{"id", "1"}, {"vat", "0.15"}, {"currency", "SAR"}};
    nlohmann::ordered_json user = {{"id", "101"}, {"store_id", "1"}, {"store", store}};
    nlohmann::ordered_json login = {{"user", user}, {"branches", nlohmann::ordered_json::array()}};
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump())).waitForFinished();
  }
  void TearDown() override
  {
    cart.close();
    vtest::drainEvents();
  }

  vel::FakeClock clock;
  // The till's quick-clear undo, as the root makes it (on the fake clock).
  vel::CartClearUndo clearUndo;
  NoOffers offers;
  // The helper the cart's repositories are given, never started: these
  // tests reach no back end through it.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::CartRepoSet repos{http, prefs};
  vel::OrderDetailsCubit cart{repos.reposWith(offers)};
};

}  // namespace cpanel
