#pragma once
// How the locator's repositories hold the HTTP client they are built on.
#include <QtCore/QPointer>
#include <QtCore/QObject>

namespace vel {

using HttpClientHandle = QPointer<QObject>;

// The shared client of HttpHelper.
HttpClientHandle sharedHttpClient();
// The client a data source falls back to when it is given none.
HttpClientHandle defaultHttpClient();

}  // namespace vel
