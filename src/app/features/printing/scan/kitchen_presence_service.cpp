#include "features/printing/scan/kitchen_presence_service.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <QtCore/QUrl>
#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"

namespace vel {

void KitchenPresenceService::set(KitchenPresenceState state) {
  if (current_ == state) return;
  current_ = state;
  if (state == KitchenPresenceState::online || state == KitchenPresenceState::offline) seenKds_ = true;
  emit presenceChanged();
}

bool KitchenPresenceService::branchHasNoKds() const {
  if (caps_ && !caps_->kdsEnabled()) return true;
  if (current_ == KitchenPresenceState::none) return true;
  return current_ == KitchenPresenceState::unknown && !seenKds_;
}

bool KitchenPresenceService::loadAutoWithoutKds() const {
  try {
    return prefs_.getDataBool(kAutoWithoutKdsKey).value_or(true);
  } catch (...) {
    return true;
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
  co_await withTimeout(refresh(), 2000);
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
  if (caps_ && !caps_->kdsEnabled()) {
    set(KitchenPresenceState::none);
    co_return KitchenPresenceState::none;
  }
  if (!fetch_) co_return KitchenPresenceState(current_);
  // A copy: a new fetch set while this one runs must not pull it away.
  const Fetch fetch = fetch_;
  QPointer<KitchenPresenceService> self(this);
  KitchenPresenceState state = KitchenPresenceState::unknown;
  try {
    state = co_await fetch();
  } catch (...) {
    state = KitchenPresenceState::unknown;
  }
  if (self) self->set(state);
  co_return KitchenPresenceState(state);
}

}  // namespace vel
