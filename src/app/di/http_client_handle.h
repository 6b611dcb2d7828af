#pragma once
// How the locator's repositories hold the HTTP client they are built on: the
// client of the root's helper, which the registrations hand them
// (HttpClientHandle(&http.client())). A handle whose client is gone reads as
// null.
#include <QtCore/QPointer>

#include "core/network/http_client.h"

namespace vel {

using HttpClientHandle = QPointer<HttpClient>;

}  // namespace vel
