#pragma once
// What the LAN hub asks of the till beyond the shop's network: whether the
// kitchen is on for the signed-in store, whether the back end is reached,
// and the back end's order status update a kitchen screen's status goes on
// to. Also the plain form of a placed sale the hub makes its kitchen ticket
// from, which the root fills from the cart draft. The composition root
// implements the ports; a test gives its own.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

#include "core/kitchen_send/kitchen_send.h"
#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// How the back end took a status: accepted, or refused with its HTTP
// status; neither (no answer, another failure) when `ok` is false and no
// status came.
struct LanStatusPost {
  bool ok = false;
  std::optional<int> httpStatus;
};

class LanHubPorts {
 public:
  virtual ~LanHubPorts() = default;
  // The store's "kds" capability and the KITCHEN module are both on; false
  // when either cannot be read.
  virtual bool kitchenOn() = 0;
  // The till reaches the back end now (reading it starts the monitor).
  virtual bool online() = 0;
  // PUT the order's status on the back end through the till's client.
  virtual QCoro::Task<LanStatusPost> postStatus(QString serverOrderId, QString status) = 0;
};

// One line of a placed sale as the kitchen ticket needs it.
struct LanPlacedLine {
  KitchenLineRef ref;
  QString name;
  qint64 quantity = 1;
  QStringList addonLabels;
  QString note;
  std::optional<Decimal> weight;
  std::optional<QString> weightUnit;
  std::optional<QString> variantSize;
};

// A sale placed online or kept offline, as the hub tickets it.
struct LanPlacedOrder {
  QString clientOrderId;
  std::optional<QString> badger;
  QString orderType;
  std::optional<QString> tableId;
  std::optional<QString> notes;
  QString status;
  bool heldForApproval = false;
  // The sale adds to a server order (its id in `serverOrderId`).
  bool continuing = false;
  std::optional<QString> serverOrderId;
  std::vector<LanPlacedLine> lines;
};

}  // namespace vel
