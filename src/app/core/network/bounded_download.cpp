/*
 * Fetches one body over http or https and ends as soon as it is whole, too large, late or failed.
 * boundedDownload() starts the request and waits on a notifier; the reply's signals and the two
 * timers lead to BoundedTransfer::finish(), whose first call settles the result and wakes the
 * wait. The handlers hold the shared state weakly, so a signal that comes after the coroutine has
 * ended finds nothing to touch.
 */
#include "core/network/bounded_download.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

#include "core/async/async_notifier.h"
#include "core/time/clock.h"

namespace vel {

namespace {

struct BoundedTransfer {
  QByteArray buffer;
  std::optional<QByteArray> result;
  bool done = false;
  AsyncNotifier notifier;
  ClockTimer connectTimer;
  ClockTimer totalTimer;
  QPointer<QNetworkReply> reply;

  // Later calls do nothing, so a time-out just after a whole body cannot replace it.
  void finish(std::optional<QByteArray> r) {
    if (done) return;
    done = true;
    result = std::move(r);
    connectTimer.stop();
    totalTimer.stop();
    // Closed in every case; aborted from the event loop, not from inside the
    // reply's own signal.
    if (reply) {
      QPointer<QNetworkReply> open = reply;
      // With the reply as context, the queued call is dropped if the reply dies first.
      QTimer::singleShot(0, open, [open] {
        if (!open) return;
        if (open->isRunning()) open->abort();
        open->deleteLater();
      });
    }
    emit notifier.fired();
  }
};

}  // namespace

bool isPlainHttpAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QCoro::Task<std::optional<QByteArray>> boundedDownload(QNetworkAccessManager* network, QString address,
                                                       DownloadBounds bounds) {
  if (!network || !isPlainHttpAddress(address)) co_return std::nullopt;
  QNetworkRequest request{QUrl(address.trimmed(), QUrl::StrictMode)};
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  auto t = std::make_shared<BoundedTransfer>();
  QNetworkReply* reply = network->get(request);
  t->reply = reply;
  const qint64 maxBytes = bounds.maxBytes;
  std::weak_ptr<BoundedTransfer> w = t;
  QObject::connect(reply, &QNetworkReply::requestSent, &t->notifier, [w] {
    if (auto s = w.lock()) s->connectTimer.stop();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, &t->notifier, [w, reply, maxBytes] {
    auto s = w.lock();
    if (!s || s->done) return;
    s->buffer += reply->readAll();
    // Checked at each piece, so a large body is stopped early; exactly maxBytes still passes, one
    // byte more gives none.
    if (s->buffer.size() > maxBytes) s->finish(std::nullopt);
  });
  QObject::connect(reply, &QNetworkReply::finished, &t->notifier, [w, reply, maxBytes] {
    auto s = w.lock();
    if (!s || s->done) return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
      s->finish(std::nullopt);
      return;
    }
    // Bytes not yet taken by the readyRead handler are read here, hence the second size check.
    s->buffer += reply->readAll();
    if (s->buffer.size() > maxBytes) {
      s->finish(std::nullopt);
      return;
    }
    s->finish(std::move(s->buffer));
  });
  // The manager going first takes the reply with it: end the wait then too.
  QObject::connect(reply, &QObject::destroyed, &t->notifier, [w] {
    // finish() must not queue work on a reply that is being destroyed, so the pointer is cleared
    // first.
    if (auto s = w.lock()) {
      s->reply.clear();
      s->finish(std::nullopt);
    }
  });
  for (ClockTimer* timer : {&t->connectTimer, &t->totalTimer}) {
    timer->setSingleShot(true);
    QObject::connect(timer, &ClockTimer::timeout, &t->notifier, [w] {
      if (auto s = w.lock()) s->finish(std::nullopt);
    });
  }
  if (bounds.connectTimeoutMs > 0) t->connectTimer.start(bounds.connectTimeoutMs);
  t->totalTimer.start(bounds.totalTimeoutMs);
  // A transfer that is already done has fired its signal, and a wait begun now would not see it.
  if (!t->done) co_await qCoro(&t->notifier, &AsyncNotifier::fired);
  co_return std::optional<QByteArray>(t->result);
}

}  // namespace vel
