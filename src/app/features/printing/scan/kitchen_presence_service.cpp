#include "features/printing/scan/kitchen_presence_service.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <QtCore/QUrl>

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
  if (!StoreCapabilities::instance().kdsEnabled()) return true;
  if (current_ == KitchenPresenceState::none) return true;
  return current_ == KitchenPresenceState::unknown && !seenKds_;
}

bool KitchenPresenceService::loadAutoWithoutKds() {
  try {
    return CacheHelper::getDataBool(kAutoWithoutKdsKey).value_or(true);
  } catch (...) {
    return true;
  }
}

QCoro::Task<bool> KitchenPresenceService::markPaperPrinted(QString orderId) {
  const QString id = orderId.trimmed();
  if (id.isEmpty()) co_return false;
  try {
    const QString path = QStringLiteral("/store/kitchen/order/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(id)) + QStringLiteral("/paper-printed");
    const HttpBody body = nlohmann::ordered_json::object();
    const HttpResult r = co_await HttpHelper::postDataWithToken(HttpHelper::storedToken(), path, body);
    co_return r.ok();
  } catch (...) {
    co_return false;
  }
}

QCoro::Task<KitchenPresenceState> KitchenPresenceService::refresh() {
  if (!StoreCapabilities::instance().kdsEnabled()) {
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
