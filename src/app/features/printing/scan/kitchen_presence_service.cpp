#include "features/printing/scan/kitchen_presence_service.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <QtCore/QUrl>
#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"

namespace vel {

KitchenPresenceService::KitchenPresenceService(HttpHelper& http, CacheHelper& prefs, StoreCapabilities& caps,
                                               QObject* parent)
    : QObject(parent), http_(http), prefs_(prefs), caps_(&caps), kdsEnabled_(caps.kdsEnabled())
{
  connect(&caps, &StoreCapabilities::capsChanged, this, &KitchenPresenceService::onCaps);
  try {
    if (!registered_) registered_ = prefs_.getDataBool(kRegisteredKey);
  } catch (...) {
    reportCaught(u"reading the stored kitchen display fact");
  }
}

KitchenPresenceService::~KitchenPresenceService() = default;

void KitchenPresenceService::set(KitchenPresenceState state) {
  if (current_ == state) return;
  current_ = state;
  rememberRegistered();
  emit presenceChanged();
}

void KitchenPresenceService::rememberRegistered() {
  if (current_ == KitchenPresenceState::unknown) return;
  const bool now = current_ != KitchenPresenceState::none;
  if (registered_ == now) return;
  registered_ = now;
  try {
    prefs_.putBool(kRegisteredKey, now);
  } catch (...) {
    reportCaught(u"storing the kitchen display fact");
  }
}

void KitchenPresenceService::onCaps() {
  if (!caps_) return;
  const bool on = caps_->kdsEnabled();
  if (on == kdsEnabled_) return;
  kdsEnabled_ = on;
  if (!on) {
    set(KitchenPresenceState::none);
  } else if (polling()) {
    refresh();
  }
}

void KitchenPresenceService::start() {
  if (pollTimer_) return;
  pollTimer_ = new ClockTimer(this);
  pollTimer_->setInterval(kPollMs);
  connect(pollTimer_, &ClockTimer::timeout, this, [this] {
    if (pulseValidUntil_ && Clock::now() < *pulseValidUntil_) return;
    refresh();
  });
  pollTimer_->start();
  refresh();
}

void KitchenPresenceService::stop() {
  delete pollTimer_;
  pollTimer_ = nullptr;
  pulseValidUntil_.reset();
}

KitchenPresenceState KitchenPresenceService::parse(const nlohmann::ordered_json& body) {
  if (!body.is_object()) return KitchenPresenceState::unknown;
  if (body.value("registered", nlohmann::ordered_json()) != true) return KitchenPresenceState::none;
  return body.value("online", nlohmann::ordered_json()) == true ? KitchenPresenceState::online
                                                               : KitchenPresenceState::offline;
}

void KitchenPresenceService::applyPulse(const nlohmann::ordered_json& value) {
  if (!kdsOn()) {
    set(KitchenPresenceState::none);
    return;
  }
  if (value.is_object()) {
    set(parse(value));
  } else if (value.is_boolean()) {
    if (value.get<bool>()) set(KitchenPresenceState::online);
    else if (current_ == KitchenPresenceState::online) set(KitchenPresenceState::offline);
  } else {
    return;
  }
  pulseValidUntil_ = Clock::now().addMSecs(kPulseValidMs);
}

bool KitchenPresenceService::branchHasNoKds() const {
  if (!kdsOn()) return true;
  if (current_ == KitchenPresenceState::none) return true;
  return current_ == KitchenPresenceState::unknown && registered_ == false;
}

bool KitchenPresenceService::loadAutoWithoutKds() const {
  try {
    return prefs_.getDataBool(kAutoWithoutKdsKey).value_or(true);
  } catch (...) {
    return true;
  }
}

void KitchenPresenceService::saveAutoWithoutKds(bool on) {
  try {
    prefs_.putBool(kAutoWithoutKdsKey, on);
  } catch (...) {
    reportCaught(u"storing the kitchen auto-print switch");
  }
}

bool KitchenPresenceService::loadAutoWhenOffline() const {
  try {
    return prefs_.getDataBool(kAutoWhenOfflineKey).value_or(true);
  } catch (...) {
    return true;
  }
}

QCoro::Task<bool> KitchenPresenceService::ticketPrintsWhileOffline() {
  const QPointer<KitchenPresenceService> self(this);
  QCoro::Task<KitchenPresenceState> asking = refresh();
  (void)co_await withTimeout(std::move(asking), 2000);
  co_return self && self->current_ == KitchenPresenceState::offline && self->loadAutoWhenOffline();
}

QCoro::Task<bool> KitchenPresenceService::markPaperPrinted(QString orderId) {
  const QString id = orderId.trimmed();
  if (id.isEmpty()) co_return false;
  try {
    const QString path = QStringLiteral("/store/kitchen/order/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(id)) + QStringLiteral("/paper-printed");
    const HttpBody body = nlohmann::ordered_json::object();
    const HttpResult r = co_await http_.postDataWithToken(http_.token(), path, body);
    co_return r.ok();
  } catch (...) {
    co_return false;
  }
}

namespace {

KitchenTestTicketReply kitchenTicketFailure(const HttpResult& r) {
  KitchenTestTicketReply out;
  out.failed = true;
  out.status = r.error().status();
  return out;
}

const nlohmann::ordered_json& kitchenTicketData(const HttpResult& r) {
  static const nlohmann::ordered_json none;
  const auto& body = r.data();
  if (!body.is_object()) return none;
  const auto it = body.find("data");
  return it != body.end() && it->is_object() ? *it : none;
}

}  // namespace

QCoro::Task<KitchenTestTicketReply> KitchenPresenceService::sendTestTicket() {
  const QString path = QStringLiteral("/store/kitchen/test-ticket");
  const HttpBody body = nlohmann::ordered_json::object();
  const QString token = http_.token();
  const HttpResult r = co_await http_.postDataWithToken(token, path, body);
  if (!r.ok()) co_return kitchenTicketFailure(r);
  KitchenTestTicketReply out;
  const auto& data = kitchenTicketData(r);
  if (data.is_object()) {
    const auto id = data.find("id");
    QString text;
    if (id != data.end() && id->is_string()) text = QString::fromStdString(id->get<std::string>());
    else if (id != data.end() && id->is_number()) text = QString::fromStdString(id->dump());
    if (!text.trimmed().isEmpty()) out.ticketId = text.trimmed();
  }
  co_return out;
}

QCoro::Task<KitchenTestTicketReply> KitchenPresenceService::testTicketAcknowledged(QString ticketId) {
  const QString path =
      QStringLiteral("/store/kitchen/test-ticket/") + QString::fromLatin1(QUrl::toPercentEncoding(ticketId));
  const QString token = http_.token();
  const HttpQuery query;
  const HttpResult r = co_await http_.getDataWithToken(token, path, query);
  if (!r.ok()) co_return kitchenTicketFailure(r);
  KitchenTestTicketReply out;
  const auto& data = kitchenTicketData(r);
  out.acknowledged = data.is_object() && data.value("acknowledged", nlohmann::ordered_json()) == true;
  co_return out;
}

QCoro::Task<KitchenPresenceState> KitchenPresenceService::refresh() {
  if (!kdsOn()) {
    set(KitchenPresenceState::none);
    co_return KitchenPresenceState::none;
  }
  if (fetching_) co_return KitchenPresenceState(current_);
  fetching_ = true;
  QPointer<KitchenPresenceService> self(this);
  KitchenPresenceState state = KitchenPresenceState::unknown;
  bool moduleGone = false;
  try {
    const HttpQuery query;
    const HttpResult r = co_await http_.getDataWithToken(http_.token(), kPresencePath, query);
    if (!self) co_return KitchenPresenceState::unknown;
    if (r.ok()) {
      state = self->kdsOn() ? parse(r.data()) : KitchenPresenceState::none;
    } else if (const auto& resp = r.error().response; resp && resp->status == 403 && resp->data.is_object() &&
                                                     resp->data.value("code", nlohmann::ordered_json()) ==
                                                         "VERTICAL_MODULE_UNAVAILABLE") {
      moduleGone = true;
    }
  } catch (...) {
    state = KitchenPresenceState::unknown;
  }
  if (!self) co_return KitchenPresenceState::unknown;
  // The kitchen module is not sold to this store: no more asking until the
  // main screen starts polling again.
  if (moduleGone) self->stop();
  self->set(state);
  self->fetching_ = false;
  co_return KitchenPresenceState(self->current_);
}

}  // namespace vel
