/*
 * Joins the figures kept on the controller with tax settings read from the signed-in user and the
 * preferences, and passes both to cartTotals(). Settings are not kept between calls: each getter
 * reads the login again, so a changed user or branch shows at the next call. The getters for
 * amounts each run the whole computation, so a caller that needs several figures gets them from
 * one reading through totals(). The local helpers accept a null login and fall back to zero, no
 * value or the default currency.
 */
#include "features/sale/invoice_controller.h"

#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/utils/json_readers.h"
#include "core/observability/report_caught.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

const QString kBranchIdKey = QStringLiteral("branch_id");

std::optional<QString> storedBranchId(const CacheHelper& prefs)
{
  // The id may be stored as text or as an integer; an integer 12 becomes "12" so that it can be
  // compared with the branch ids. Any other stored type counts as no choice.
  const auto v = prefs.get(kBranchIdKey);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<QString>(&*v)) return *s;
  if (const auto* i = std::get_if<qint64>(&*v)) return QString::number(*i);
  return std::nullopt;
}

std::shared_ptr<const LoginModel> signedIn(const CacheHelper& prefs)
{
  try {
    return CachingData::getCachedUserData(prefs);
  } catch (...) {
    // A failed read is reported and then treated like nobody being signed in, so totals can still
    // be computed.
    reportCaught(u"reading the signed-in user for the invoice");
    return nullptr;
  }
}

std::optional<QString> invoiceControllerStoreIdOf(const LoginModel* login)
{
  if (!login || !login->user) return std::nullopt;
  // The id inside the nested store record wins over the user's own storeId.
  if (login->user->store && login->user->store->id) return login->user->store->id;
  return login->user->storeId;
}

std::optional<Json> activeBranchOf(const CacheHelper& prefs, const LoginModel* login)
{
  if (!login || !login->branches || login->branches->empty()) return std::nullopt;
  try {
    // The branch stored on this device comes before the user's own branch.
    std::optional<QString> wanted = storedBranchId(prefs);
    if (!wanted && login->user) wanted = login->user->branchId;
    for (const auto& b : *login->branches)
      if (coerceString(jsonField(b, "id")) == wanted) return b;
    // A sole branch is used even when its id differs from the wanted one. With several branches
    // and no match there is no active branch.
    if (login->branches->size() == 1) return login->branches->front();
  } catch (...) {
    // The invoice goes without the branch's details.
    reportCaught(u"finding the invoice's branch");
  }
  return std::nullopt;
}

std::optional<QString> branchIdOf(const CacheHelper& prefs, const LoginModel* login, const std::optional<Json>& branch)
{
  // The resolved branch comes first so that the tax rules are looked up for the same branch the
  // settings are read from: with a sole branch 5 and a stored 9, the answer is 5.
  if (branch)
    if (auto id = coerceString(jsonField(*branch, "id"))) return id;
  if (auto stored = storedBranchId(prefs)) return stored;
  if (login && login->user) return login->user->branchId;
  return std::nullopt;
}

Decimal storeVatPercentOf(const LoginModel* login)
{
  if (!login || !login->user || !login->user->store || !login->user->store->vat) return Decimal();
  // The store keeps VAT as a fraction while the tax settings use percent: "0.15" becomes 15.
  // Missing or unreadable text gives 0.
  const auto fraction = Decimal::parse(*login->user->store->vat);
  return fraction ? *fraction * Decimal(100) : Decimal();
}

int decimalsOf(const LoginModel* login)
{
  std::optional<QString> code;
  if (login && login->user && login->user->store) code = login->user->store->currency;
  return AppCurrency::fromCode(code.value_or(QStringLiteral("SAR"))).decimals();
}

}  // namespace

void INVOICEController::reset()
{
  couponDiscount = Decimal();
  subtotal = Decimal();
  manualDiscount = Decimal();
  deliveryFee = Decimal();
  // While an offers answer is set, its total and tax replace the local ones, so it has to go
  // together with the amounts.
  appliedOffers.reset();
}

Decimal INVOICEController::roundForCurrency(const Decimal& x, int decimals)
{
  return x.roundHalfAwayFromZero(decimals);
}

bool INVOICEController::readVatInclusive(const Json& v)
{
  if (v.is_boolean()) return v.get<bool>();
  // Any number but zero means inclusive. For text only "true", in any case, and "1" do; "yes" does
  // not.
  if (v.is_number()) return !coerceDecimal(v).value_or(Decimal()).isZero();
  const QString text = coerceString(v).value_or(QString()).toLower();
  return text == QLatin1String("true") || text == QLatin1String("1");
}

Decimal INVOICEController::readServiceChargePct(const Json& v)
{
  std::optional<Decimal> pct;
  if (v.is_number())
    pct = coerceDecimal(v);
  else if (const auto text = coerceString(v))
    pct = Decimal::parse(*text);
  // Unreadable or negative input gives 0, and 120 is cut to 100.
  if (!pct || pct->isNegative()) return Decimal();
  return *pct > Decimal(100) ? Decimal(100) : *pct;
}

CartFigures INVOICEController::figures() const
{
  // The values are matched by position, and the first four share one type, so a swapped pair would
  // still compile. Keep the order of the fields in CartFigures.
  return CartFigures{subtotal, couponDiscount, manualDiscount, deliveryFee, appliedOffers};
}

CartTaxSettings INVOICEController::taxSettings() const
{
  // The shared pointer must stay in scope while the raw pointer taken from it is used below.
  const auto login = signedIn(prefs_);
  const LoginModel* l = login.get();
  const auto branch = activeBranchOf(prefs_, l);
  const std::optional<QString> storeId = invoiceControllerStoreIdOf(l);
  const std::optional<QString> branchId = branchIdOf(prefs_, l, branch);
  CartTaxSettings s;
  s.vatRate = taxRules_.vatRate(branchId, storeId, storeVatPercentOf(l));
  s.extras = taxRules_.extraTaxes(branchId, storeId);
  // Without an active branch, prices count as tax-exclusive and there is no service charge.
  if (branch) {
    s.inclusive = readVatInclusive(jsonField(*branch, "vat_inclusive_pricing"));
    s.servicePct = readServiceChargePct(jsonField(*branch, "service_charge_pct"));
  }
  s.decimals = decimalsOf(l);
  return s;
}

CartTotals INVOICEController::totals() const { return cartTotals(figures(), taxSettings()); }

std::optional<QString> INVOICEController::storeId() const { return invoiceControllerStoreIdOf(signedIn(prefs_).get()); }

std::optional<Json> INVOICEController::activeBranch() const { return activeBranchOf(prefs_, signedIn(prefs_).get()); }

std::optional<QString> INVOICEController::branchId() const
{
  // One login serves both lookups, so the branch and the fallback id come from the same user.
  const auto login = signedIn(prefs_);
  return branchIdOf(prefs_, login.get(), activeBranchOf(prefs_, login.get()));
}

Decimal INVOICEController::storeVatPercent() const { return storeVatPercentOf(signedIn(prefs_).get()); }

Decimal INVOICEController::vet() const { return taxSettings().vatRate; }

bool INVOICEController::vatInclusive() const { return taxSettings().inclusive; }

Decimal INVOICEController::serviceChargePct() const { return taxSettings().servicePct; }

QList<PosExtraTax> INVOICEController::extraTaxes() const { return taxSettings().extras; }

int INVOICEController::decimals() const { return decimalsOf(signedIn(prefs_).get()); }

Decimal INVOICEController::getTotalPriceWithVetAndDiscount() const { return totals().total; }

Decimal INVOICEController::calcTotalVat() const { return totals().vat; }

Decimal INVOICEController::serviceChargeAmount() const { return totals().serviceCharge; }

QList<TaxLine> INVOICEController::cartTaxLines() const { return totals().taxLines; }

QString INVOICEController::getTotalPrice() const { return totals().subtotalText; }

}  // namespace vel
