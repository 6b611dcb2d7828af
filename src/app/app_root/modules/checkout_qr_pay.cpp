/*
 * Builds the QR wait host from the till's network services, display pusher, split opener and
 * realtime service.
 */
#include "app_root/modules/checkout_qr_pay.h"

#include <utility>

#include "features/checkout/data/qr_pay_remote.h"
#include "features/checkout/presentation/qr_wait_dialog.h"

namespace vel {

std::unique_ptr<QrWaitHost> makeTillQrWait(HttpHelper& http, NetStatus& net,
                                           std::shared_ptr<CustomerDisplayPusher> display, SplitTenderOpener& split,
                                           RealtimeService& realtime)
{
  // The display is moved into the ports, so the host's ports keep a share of it.
  return std::make_unique<QrWaitHost>(std::make_shared<HttpQrWaitPorts>(http, net, std::move(display)), split,
                                      realtime);
}

}  // namespace vel
