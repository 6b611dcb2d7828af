#pragma once
// The QR payment in the running till: the pay link host (a setting), the
// customer display's QR as this till has it (no customer display is built
// here: the payload it would show is kept, and the pay-link test is the
// store site's), and the QR wait host the sale completion opens.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "features/checkout/domain/qr_pay_token.h"

namespace vel {

class HttpHelper;
class NetStatus;
class QrWaitHost;
class RealtimeService;
class SplitTenderOpener;

// The store site's host of pay links: VELMORA_PAY_LINK_HOST, else
// "pay.velmora.app".
QString payLinkHost();

class TillCustomerDisplay final : public CustomerDisplayPusher {
 public:
  TillCustomerDisplay(CacheHelper& prefs, QString host) : prefs_(&prefs), host_(std::move(host)) {}
  bool isPayLinkFor(const QString& link, const QString& orderId, std::optional<qint64> amountMinor) override;
  void setQr(std::optional<QString> link, Decimal amount, QString orderId) override;

  // The QR payload the display shows now; none when cleared.
  const std::optional<QString>& qr() const { return qr_; }
  const Decimal& qrAmount() const { return amount_; }

 private:
  // The signed-in store's id; blank before sign-in.
  QString storeId() const;
  // Shared with the pay screen's wait, which may outlive the root.
  QPointer<CacheHelper> prefs_;
  QString host_;
  std::optional<QString> qr_;
  Decimal amount_;
};

// The wait's calls go through `http`.
std::unique_ptr<QrWaitHost> makeTillQrWait(HttpHelper& http, NetStatus& net,
                                           std::shared_ptr<CustomerDisplayPusher> display, SplitTenderOpener& split,
                                           RealtimeService& realtime);

}  // namespace vel
