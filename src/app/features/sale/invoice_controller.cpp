#include "features/sale/invoice_controller.h"

#include <stdexcept>

#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/tax/exact_fraction.h"
#include "core/tax/tax_engine.h"
#include "core/utils/json_readers.h"
#include "core/observability/report_caught.h"

namespace vel {

using Json = nlohmann::ordered_json;

struct INVOICEController::Settings {
  std::optional<QString> storeId;
  std::optional<QString> branchId;
  Decimal vatRate;
  bool inclusive = false;
  Decimal servicePct;
  QList<PosExtraTax> extras;
  int decimals = 2;

  Decimal combinedRate() const
  {
    Decimal c = vatRate;
    for (const auto& e : extras) c += e.rate;
    return c;
  }
};

namespace {

const QString kBranchIdKey = QStringLiteral("branch_id");

std::optional<QString> storedBranchId()
{
  const auto v = CacheHelper::get(kBranchIdKey);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<QString>(&*v)) return *s;
  if (const auto* i = std::get_if<qint64>(&*v)) return QString::number(*i);
  return std::nullopt;
}

std::shared_ptr<const LoginModel> signedIn()
{
  try {
    return CachingData::instance().getCachedUserData();
  } catch (...) {
    reportCaught(u"reading the signed-in user for the invoice");
    return nullptr;
  }
}

std::optional<QString> invoiceControllerStoreIdOf(const LoginModel* login)
{
  if (!login || !login->user) return std::nullopt;
  if (login->user->store && login->user->store->id) return login->user->store->id;
  return login->user->storeId;
}

std::optional<Json> activeBranchOf(const LoginModel* login)
{
  if (!login || !login->branches || login->branches->empty()) return std::nullopt;
  try {
    std::optional<QString> wanted = storedBranchId();
    if (!wanted && login->user) wanted = login->user->branchId;
    for (const auto& b : *login->branches)
      if (coerceString(jsonField(b, "id")) == wanted) return b;
    if (login->branches->size() == 1) return login->branches->front();
  } catch (...) {
    // The invoice goes without the branch's details.
    reportCaught(u"finding the invoice's branch");
  }
  return std::nullopt;
}

std::optional<QString> branchIdOf(const LoginModel* login, const std::optional<Json>& branch)
{
  if (branch)
    if (auto id = coerceString(jsonField(*branch, "id"))) return id;
  if (auto stored = storedBranchId()) return stored;
  if (login && login->user) return login->user->branchId;
  return std::nullopt;
}

Decimal storeVatPercentOf(const LoginModel* login)
{
  if (!login || !login->user || !login->user->store || !login->user->store->vat) return Decimal();
  const auto fraction = Decimal::parse(*login->user->store->vat);
  return fraction ? *fraction * Decimal(100) : Decimal();
}

int decimalsOf(const LoginModel* login)
{
  std::optional<QString> code;
  if (login && login->user && login->user->store) code = login->user->store->currency;
  return AppCurrency::fromCode(code.value_or(QStringLiteral("SAR"))).decimals();
}

Decimal invoiceControllerAtLeastZero(const Decimal& x) { return x.isNegative() ? Decimal() : x; }

template <typename T>
T minOf(const T& a, const T& b)
{
  return b < a ? b : a;
}

// The totals of an applied offers answer less the cart's manual discount.
// The cart measures the discount against the post-offer base itself (a
// percent of it, an amount as typed); here it is only capped at that base,
// so a discount the offers already took off is not taken again. Computed in
// T (an exact fraction, or Decimal when the fraction would overflow) and
// rounded once.
struct OffersFigures {
  Decimal total;
  Decimal tax;
};

template <typename T>
OffersFigures offersFigures(const AppliedOffers& offers, const Decimal& manual, const Decimal& subtotal,
                            const INVOICEController::Settings& s)
{
  const T zero(0);
  const T hundred(100);
  Q_UNUSED(subtotal);
  T share = zero;
  if (manual > Decimal()) {
    T postBase = T(offers.subtotal) - T(offers.discountTotal);
    if (postBase.isNegative()) postBase = zero;
    share = minOf(T(manual), postBase);
  }
  const T c = s.combinedRate();
  const T y = share * (hundred + T(s.servicePct)) / hundred;  // the share with its service charge
  T taxInY = zero;
  if (zero < c) taxInY = s.inclusive ? y * c / (hundred + c) : y * c / hundred;
  const T grossOfShare = s.inclusive ? y : y + taxInY;

  OffersFigures out;
  out.total = invoiceControllerAtLeastZero((T(offers.total) - grossOfShare).roundHalfAwayFromZero(s.decimals));
  out.tax = invoiceControllerAtLeastZero((T(offers.taxAmount) - taxInY).roundHalfAwayFromZero(s.decimals));
  return out;
}

OffersFigures offersFiguresOf(const AppliedOffers& offers, const Decimal& manual, const Decimal& subtotal,
                              const INVOICEController::Settings& s)
{
  try {
    return offersFigures<ExactFraction>(offers, manual, subtotal, s);
  } catch (const std::overflow_error&) {
    return offersFigures<Decimal>(offers, manual, subtotal, s);
  }
}

}  // namespace

void INVOICEController::reset()
{
  couponDiscount = Decimal();
  subtotal = Decimal();
  manualDiscount = Decimal();
  deliveryFee = Decimal();
  appliedOffers.reset();
}

Decimal INVOICEController::roundForCurrency(const Decimal& x, int decimals)
{
  return x.roundHalfAwayFromZero(decimals);
}

bool INVOICEController::readVatInclusive(const Json& v)
{
  if (v.is_boolean()) return v.get<bool>();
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
  if (!pct || pct->isNegative()) return Decimal();
  return *pct > Decimal(100) ? Decimal(100) : *pct;
}

INVOICEController::Settings INVOICEController::settings() const
{
  const auto login = signedIn();
  const LoginModel* l = login.get();
  const auto branch = activeBranchOf(l);
  Settings s;
  s.storeId = invoiceControllerStoreIdOf(l);
  s.branchId = branchIdOf(l, branch);
  s.vatRate = PosTaxRules::instance().vatRate(s.branchId, s.storeId, storeVatPercentOf(l));
  s.extras = PosTaxRules::instance().extraTaxes(s.branchId, s.storeId);
  if (branch) {
    s.inclusive = readVatInclusive(jsonField(*branch, "vat_inclusive_pricing"));
    s.servicePct = readServiceChargePct(jsonField(*branch, "service_charge_pct"));
  }
  s.decimals = decimalsOf(l);
  return s;
}

std::optional<QString> INVOICEController::storeId() const { return invoiceControllerStoreIdOf(signedIn().get()); }

std::optional<Json> INVOICEController::activeBranch() const { return activeBranchOf(signedIn().get()); }

std::optional<QString> INVOICEController::branchId() const
{
  const auto login = signedIn();
  return branchIdOf(login.get(), activeBranchOf(login.get()));
}

Decimal INVOICEController::storeVatPercent() const { return storeVatPercentOf(signedIn().get()); }

Decimal INVOICEController::vet() const { return settings().vatRate; }

bool INVOICEController::vatInclusive() const { return settings().inclusive; }

Decimal INVOICEController::serviceChargePct() const { return settings().servicePct; }

QList<PosExtraTax> INVOICEController::extraTaxes() const { return settings().extras; }

int INVOICEController::decimals() const { return decimalsOf(signedIn().get()); }

namespace {

PosTaxTotals localTotals(const INVOICEController& inv, const INVOICEController::Settings& s)
{
  const Decimal base = invoiceControllerAtLeastZero(inv.subtotal - inv.couponDiscount - inv.manualDiscount);
  return posOrderTotals(s.extras, s.inclusive, s.servicePct, base, s.vatRate, s.decimals);
}

}  // namespace

Decimal INVOICEController::getTotalPriceWithVetAndDiscount() const
{
  const Settings s = settings();
  if (appliedOffers) return offersFiguresOf(*appliedOffers, manualDiscount, subtotal, s).total;
  return invoiceControllerAtLeastZero(roundForCurrency(localTotals(*this, s).total + deliveryFee, s.decimals));
}

Decimal INVOICEController::calcTotalVat() const
{
  const Settings s = settings();
  if (appliedOffers) return offersFiguresOf(*appliedOffers, manualDiscount, subtotal, s).tax;
  return invoiceControllerAtLeastZero(roundForCurrency(localTotals(*this, s).tax, s.decimals));
}

Decimal INVOICEController::serviceChargeAmount() const
{
  const Settings s = settings();
  return roundForCurrency(localTotals(*this, s).serviceCharge, s.decimals);
}

QList<TaxLine> INVOICEController::cartTaxLines() const
{
  const Settings s = settings();
  if (appliedOffers) {
    const Decimal shown = offersFiguresOf(*appliedOffers, manualDiscount, subtotal, s).tax;
    return TaxLine::shouldSplit(appliedOffers->taxLines, shown) ? appliedOffers->taxLines : QList<TaxLine>();
  }
  const PosTaxTotals local = localTotals(*this, s);
  const Decimal shown = invoiceControllerAtLeastZero(roundForCurrency(local.tax, s.decimals));
  return TaxLine::shouldSplit(local.lines, shown) ? local.lines : QList<TaxLine>();
}

QString INVOICEController::getTotalPrice() const { return subtotal.toFixed(decimals()); }

}  // namespace vel
