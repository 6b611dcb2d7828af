#pragma once
// What the fleet page asks of the till: the fleet client, the cashier's
// yes/no questions and notices, whether the store may switch delivery at all, and the
// clipboard a temporary password is copied to (and cleared from again).
// The delivery module implements the ports and serves one FleetTill (QML:
// FleetTill).
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "core/session/store_capabilities.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/delivery/data/fleet_sources.h"
#include "features/delivery/presentation/fleet/fleet_driver_dialogs.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class FleetScreenPorts {
 public:
  virtual ~FleetScreenPorts() = default;
  virtual std::shared_ptr<FleetRepository> repository() = 0;
  virtual QCoro::Task<bool> confirm(ConfirmRequest request) = 0;
  // The store's delivery capability as its profile reports it.
  virtual Capability deliveryCapability() = 0;
  virtual ClipboardPort& clipboard() = 0;
  // A notice over whatever screen is shown.
  virtual void notice(const QString& text, NoticeKind kind) = 0;
};

class FleetTill : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")

 public:
  // `ports` outlives the till object.
  explicit FleetTill(FleetScreenPorts& ports, QObject* parent = nullptr)
      : QObject(parent), ports_(ports), secrets_(ports.clipboard()) {}

  FleetScreenPorts& ports() const { return ports_; }
  SecretClipboard& secrets() { return secrets_; }

 private:
  FleetScreenPorts& ports_;
  SecretClipboard secrets_;
};

}  // namespace vel
