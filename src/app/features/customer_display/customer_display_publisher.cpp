#include "features/customer_display/customer_display_publisher.h"

#include <QCoroSignal>
#include <QCoroTask>

#include <utility>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using PushDoc = nlohmann::ordered_json;

HttpCallOptions displayCallOptions()
{
  HttpCallOptions options;
  options.receiveTimeoutMs = CustomerDisplayPublisher::kTimeoutMs;
  options.sendTimeoutMs = CustomerDisplayPublisher::kTimeoutMs;
  return options;
}

QString pushText(const PushDoc& v) { return coerceString(v).value_or(QString()); }

}  // namespace

CustomerDisplayPublisher::CustomerDisplayPublisher(HttpHelper& http, CacheHelper& prefs, NetStatus& net,
                                                   CustomerDisplayCartSource& cart, QString payLinkHost,
                                                   QObject* parent)
    : QObject(parent),
      http_(http),
      prefs_(prefs),
      net_(net),
      cart_(cart),
      payLinkHost_(std::move(payLinkHost)),
      debounce_(std::make_unique<ClockTimer>(this)),
      hold_(std::make_unique<ClockTimer>(this))
{
  debounce_->setSingleShot(true);
  hold_->setSingleShot(true);
  connect(debounce_.get(), &ClockTimer::timeout, this, [this] { flush(); });
  connect(hold_.get(), &ClockTimer::timeout, this, [this] {
    holdUntil_.reset();
    schedule(true);
  });
}

CustomerDisplayPublisher::~CustomerDisplayPublisher() = default;

void CustomerDisplayPublisher::cartChanged()
{
  cartReported_ = true;
  if (!holding()) schedule();
}

bool CustomerDisplayPublisher::holding() const { return holdUntil_ && Clock::elapsedMs() < *holdUntil_; }

void CustomerDisplayPublisher::schedule(bool immediate)
{
  debounce_->stop();
  qint64 delay = immediate ? 0 : kDebounceMs;
  if (lastSentAt_) {
    const qint64 since = Clock::elapsedMs() - *lastSentAt_;
    if (since + delay < kSpacingMs) delay = kSpacingMs - since;
  }
  debounce_->start(delay);
}

void CustomerDisplayPublisher::flush()
{
  if (holding()) return;
  if (inFlight_) {
    pending_ = true;
    return;
  }
  send(currentBody());
}

QCoro::Task<void> CustomerDisplayPublisher::send(PushDoc document)
{
  QPointer<CustomerDisplayPublisher> self(this);
  if (!net_.isOnline()) co_return;
  std::string text = document.dump();
  const bool paidDoc = document.value("state", PushDoc()) == "paid";
  if (!paidDoc && lastBody_ && *lastBody_ == text) co_return;
  inFlight_ = true;
  try {
    co_await resolve();
    if (self && !displayIds_.isEmpty()) {
      lastSentAt_ = Clock::elapsedMs();
      lastBody_ = text;
      const QStringList ids = displayIds_;
      HttpHelper& http = http_;
      const HttpHeaders noHeaders;
      const HttpCallOptions options = displayCallOptions();
      for (const QString& id : ids) {
        const auto path = ApiPath::join(QStringLiteral("/store/displays"), {id, QStringLiteral("cfd")});
        if (!path) continue;
        const QString target = *path;
        const HttpResult r = co_await http.post(target, document, noHeaders, options);
        if (!self) co_return;
        if (r) continue;
        // Sent again next time, even unchanged.
        lastBody_.reset();
        const std::optional<int> status = r.error().status();
        if (status && (*status == 403 || *status == 404 || *status == 422)) resolvedAt_.reset();
      }
    }
  } catch (...) {
    reportCaught(u"customer display push");
  }
  if (!self) co_return;
  inFlight_ = false;
  if (pending_) {
    pending_ = false;
    schedule();
  }
}

QCoro::Task<void> CustomerDisplayPublisher::resolve()
{
  QPointer<CustomerDisplayPublisher> self(this);
  const QString branch = branchId();
  if (resolvedAt_ && resolvedBranch_ == branch && Clock::elapsedMs() - *resolvedAt_ < kDisplayListMs) co_return;
  if (resolving_) {
    CustomerDisplayLookup* running = resolving_;
    co_await qCoro(running, &CustomerDisplayLookup::finished);
    co_return;
  }
  auto* lookup = new CustomerDisplayLookup(this);
  resolving_ = lookup;
  QStringList ids;
  try {
    ids = co_await lookUpDisplays();
  } catch (...) {
    reportCaught(u"customer display lookup");
  }
  if (!self) co_return;
  displayIds_ = ids;
  resolvedAt_ = Clock::elapsedMs();
  resolvedBranch_ = branch;
  resolving_.clear();
  emit lookup->finished();
  lookup->deleteLater();
}

QCoro::Task<QStringList> CustomerDisplayPublisher::lookUpDisplays()
{
  QStringList ids;
  HttpQuery query;
  query.append({QStringLiteral("type"), QStringLiteral("cfd")});
  const QString path = QStringLiteral("/store/displays");
  HttpHelper& http = http_;
  const HttpCallOptions options = displayCallOptions();
  const HttpResult r = co_await http.get(path, query, options);
  if (!r || !r.data().is_object()) co_return ids;
  const PushDoc& data = r.data().value("data", PushDoc());
  if (!data.is_array()) co_return ids;
  for (const PushDoc& d : data) {
    if (!d.is_object() || pushText(d.value("type", PushDoc())) != u"cfd") continue;
    const QString id = pushText(d.value("id", PushDoc()));
    if (!id.isEmpty()) ids.append(id);
  }
  co_return ids;
}

PushDoc CustomerDisplayPublisher::currentBody()
{
  std::optional<PushDoc> snapshot = cartSnapshot();
  if (snapshot) lastCart_ = snapshot;
  if (!qrPayload_) return snapshot ? std::move(*snapshot) : customer_display::idleDisplayDocument();
  PushDoc doc = qrBase_ ? *qrBase_ : baseFor(qrAmount_);
  doc["state"] = "cart";
  doc["qr_payload"] = qrPayload_->toStdString();
  return doc;
}

std::optional<PushDoc> CustomerDisplayPublisher::cartSnapshot()
{
  if (!cartReported_) return std::nullopt;
  try {
    const std::vector<SelectOrderProductModel>* lines = cart_.lines();
    if (!lines) return std::nullopt;
    return customer_display::cartDisplayDocument(*lines, cart_.totals(), currency());
  } catch (...) {
    reportCaught(u"customer display cart document");
  }
  return std::nullopt;
}

PushDoc CustomerDisplayPublisher::baseFor(const std::optional<Decimal>& amount)
{
  std::optional<PushDoc> doc = cartSnapshot();
  if (!doc) doc = lastCart_;
  if (doc) {
    if (!amount) return *doc;
    const PushDoc& total = doc->value("total", PushDoc());
    const Decimal shown = total.is_number() ? Decimal::fromDouble(total.get<double>()).value_or(Decimal(-1)) : Decimal(-1);
    const Decimal gap = shown > *amount ? shown - *amount : *amount - shown;
    if (gap < *Decimal::parse("0.011")) return *doc;
  }
  return customer_display::amountDisplayDocument(amount.value_or(Decimal()), currency());
}

void CustomerDisplayPublisher::setQr(std::optional<QString> link, Decimal amount, QString orderId)
{
  QString trimmed = link ? link->trimmed() : QString();
  if (!trimmed.isEmpty() && !isPayLinkFor(trimmed, orderId, std::nullopt)) trimmed.clear();
  if (!trimmed.isEmpty()) {
    if (!qrBase_ || qrAmount_ != amount) qrBase_ = baseFor(amount);
    qrPayload_ = trimmed;
    qrAmount_ = amount;
  } else {
    if (!qrPayload_) return;
    qrPayload_.reset();
    qrAmount_.reset();
    qrBase_.reset();
  }
  if (!holding()) schedule(true);
}

void CustomerDisplayPublisher::paid(const QString& currencyCode, const Decimal& total)
{
  qrPayload_.reset();
  qrAmount_.reset();
  qrBase_.reset();
  PushDoc doc = baseFor(total);
  doc["state"] = "paid";
  doc["currency"] = currencyCode.toStdString();
  doc.erase("qr_payload");
  lastCart_.reset();
  holdUntil_ = Clock::elapsedMs() + kPaidHoldMs;
  hold_->start(kPaidHoldMs);
  debounce_->stop();
  send(std::move(doc));
}

bool CustomerDisplayPublisher::isPayLinkFor(const QString& link, const QString& orderId,
                                            std::optional<qint64> amountMinor)
{
  return PayLinkRule{payLinkHost_, storeId(), kMaxPayLink, 2}.accepts(link, orderId, amountMinor);
}

QString CustomerDisplayPublisher::currency() const
{
  try {
    const std::shared_ptr<const LoginModel> session = CachingData::getCachedUserData(prefs_);
    if (session && session->user && session->user->store && session->user->store->currency) {
      const QString code = session->user->store->currency->trimmed();
      if (!code.isEmpty()) return code;
    }
  } catch (...) {
    reportCaught(u"reading the store currency for the customer display");
  }
  return QStringLiteral("SAR");
}

QString CustomerDisplayPublisher::storeId() const
{
  try {
    const std::shared_ptr<const LoginModel> session = CachingData::getCachedUserData(prefs_);
    if (session && session->user && session->user->store) return session->user->store->id.value_or(QString());
  } catch (...) {
    reportCaught(u"reading the store for a pay link");
  }
  return QString();
}

QString CustomerDisplayPublisher::branchId() const
{
  return prefs_.getDataString(QStringLiteral("branchId")).value_or(QString());
}

}  // namespace vel
