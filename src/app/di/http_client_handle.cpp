#include "di/http_client_handle.h"

#include "core/network/http_client.h"
#include "core/network/http_helper.h"

namespace vel {

HttpClientHandle sharedHttpClient() { return HttpClientHandle(&HttpHelper::shared().client()); }
// A data source given no client uses the shared one.
HttpClientHandle defaultHttpClient() { return sharedHttpClient(); }

}  // namespace vel
