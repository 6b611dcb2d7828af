#pragma once
// One plain GET held to a size and to clock time, for bodies fetched from an
// address the back end handed over (product images, the store logo): no
// back-end headers, no token, no cookies, http and https only (file: or qrc:
// would read something the address does not name). The answer is the body
// of a 200; any other status, a transport failure, a body past the bound or
// a time-out gives none, and the transfer is aborted.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class QNetworkAccessManager;
namespace QCoro { template <typename T> class Task; }

namespace vel {

struct DownloadBounds {
  qint64 maxBytes = 0;
  // Until the request is on the wire; 0 leaves it to the whole wait.
  qint64 connectTimeoutMs = 0;
  // For the whole answer, from the start.
  qint64 totalTimeoutMs = 0;
};

// http or https with a host.
bool isPlainHttpAddress(const QString& address);

// The timers are vel::ClockTimer, so a FakeClock drives them.
QCoro::Task<std::optional<QByteArray>> boundedDownload(QNetworkAccessManager* network, QString address,
                                                       DownloadBounds bounds);

}  // namespace vel
