#include "app_root/modules/checkout_qr_pay.h"
#include "core/helpers/cache_helper.h"

#include <utility>

#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "features/checkout/data/qr_pay_remote.h"
#include "features/checkout/presentation/qr_wait_dialog.h"

namespace vel {

QString payLinkHost()
{
  const QString configured = qEnvironmentVariable("VELMORA_PAY_LINK_HOST").trimmed();
  return configured.isEmpty() ? QStringLiteral("pay.velmora.app") : configured;
}

QString TillCustomerDisplay::storeId() const
{
  if (!prefs_) return QString();
  try {
    const std::shared_ptr<const LoginModel> session = CachingData::getCachedUserData(*prefs_);
    if (session && session->user && session->user->store) return session->user->store->id.value_or(QString());
  } catch (...) {
    reportCaught(u"reading the store for a pay link");
  }
  return QString();
}

bool TillCustomerDisplay::isPayLinkFor(const QString& link, const QString& orderId, std::optional<qint64> amountMinor)
{
  return PayLinkRule{host_, storeId()}.accepts(link, orderId, amountMinor);
}

void TillCustomerDisplay::setQr(std::optional<QString> link, Decimal amount, QString orderId)
{
  if (link && !link->trimmed().isEmpty() && isPayLinkFor(*link, orderId, std::nullopt)) {
    qr_ = link->trimmed();
    amount_ = amount;
    return;
  }
  qr_.reset();
}

std::unique_ptr<QrWaitHost> makeTillQrWait(HttpHelper& http, NetStatus& net,
                                           std::shared_ptr<CustomerDisplayPusher> display, SplitTenderOpener& split,
                                           RealtimeService& realtime)
{
  return std::make_unique<QrWaitHost>(std::make_shared<HttpQrWaitPorts>(http, net, std::move(display)), split,
                                      realtime);
}

}  // namespace vel
