#pragma once
// The QR wait's calls through the till's helper: the order's pay token and
// the order itself, and the till's reachability, over the customer display
// the root passes in.
#include <QtCore/QPointer>

#include <memory>

#include "features/checkout/domain/qr_wait.h"

namespace vel {

class HttpHelper;
class NetStatus;

class HttpQrWaitPorts final : public QrWaitPorts {
 public:
  // `http` outlives the ports.
  HttpQrWaitPorts(HttpHelper& http, NetStatus& net, std::shared_ptr<CustomerDisplayPusher> display);
  ~HttpQrWaitPorts() override;

  bool online() override;
  bool arabicUi() override;
  QCoro::Task<HttpResult> fetchPayToken(QString orderId, bool forced) override;
  QCoro::Task<std::optional<nlohmann::ordered_json>> readOrder(QString orderId) override;
  CustomerDisplayPusher& customerDisplay() override { return *display_; }

 private:
  HttpHelper& http_;
  QPointer<NetStatus> net_;
  std::shared_ptr<CustomerDisplayPusher> display_;
};

}  // namespace vel
