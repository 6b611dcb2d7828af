#pragma once
// The QR wait host the sale completion opens in the running till; the
// customer display it shows the pay link on is the customer display
// module's.
#include <memory>
#include <optional>

#include "features/checkout/domain/qr_pay_token.h"

namespace vel {

class HttpHelper;
class NetStatus;
class QrWaitHost;
class RealtimeService;
class SplitTenderOpener;

// The wait's calls go through `http`.
std::unique_ptr<QrWaitHost> makeTillQrWait(HttpHelper& http, NetStatus& net,
                                           std::shared_ptr<CustomerDisplayPusher> display, SplitTenderOpener& split,
                                           RealtimeService& realtime);

}  // namespace vel
