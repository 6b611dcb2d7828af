#include "features/printing/presentation/connect_device_host.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"

namespace vel {

ConnectDeviceHost::~ConnectDeviceHost()
{
  if (flow_) flow_->close();
}

void ConnectDeviceHost::open(const QString& kind, std::optional<PrinterProfile> replacing)
{
  if (flow_) flow_->close();
  // Only the printer path is set up from a start kind in this build.
  std::optional<ConnectKind> start;
  if (kind == u"printer") start = ConnectKind::printer;
  flow_ = std::make_shared<ConnectDeviceFlow>(ports_, start, std::move(replacing));
  ConnectDeviceFlow* raw = flow_.get();
  connect(raw, &ConnectDeviceFlow::closed, this, [this, raw](bool changed) {
    if (flow_.get() != raw) return;
    lastChanged_ = changed;
    // The dialog's own handlers are still running: let go on the next turn;
    // work still in flight holds the wizard until it ends.
    std::shared_ptr<ConnectDeviceFlow> gone = std::move(flow_);
    emit flowChanged();
    emit finished(changed);
    QTimer::singleShot(0, this, [gone] {});
  });
  emit flowChanged();
  flow_->begin();
}

QCoro::Task<bool> ConnectDeviceHost::openAndWait(QString kind, std::optional<PrinterProfile> replacing)
{
  open(kind, std::move(replacing));
  QPointer<ConnectDeviceFlow> flow = flow_.get();
  if (!flow) co_return false;
  auto changed = std::make_shared<bool>(false);
  connect(flow.data(), &ConnectDeviceFlow::closed, this, [changed](bool c) { *changed = c; });
  const std::unique_ptr<AsyncNotifier> notifier = notifierForEndOf(flow.data(), &ConnectDeviceFlow::closed);
  co_await qCoro(notifier.get(), &AsyncNotifier::fired);
  co_return *changed;
}

}  // namespace vel
