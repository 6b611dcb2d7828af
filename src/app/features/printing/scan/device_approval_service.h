#pragma once
// Approval of devices waiting to join the store: who may approve on this
// till, the devices waiting for the branch, and the approve and reject
// calls with the words for their refusals.
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

#include "core/network/http_types.h"
#include "features/printing/scan/pending_device.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;
class StoreCapabilities;

class DeviceApprovalService {
 public:
  static inline const QString kPendingPath = QStringLiteral("/store/devices/pending");

  // All three outlive the service.
  DeviceApprovalService(HttpHelper& http, CacheHelper& prefs, StoreCapabilities& capabilities)
      : http_(http), prefs_(prefs), capabilities_(capabilities) {}

  // True only while the "devices" capability of `caps` is on, the store lets
  // this till manage devices and the signed-in user holds "device_manage"
  // (owners hold every permission). No cached user in `prefs`, or one that
  // cannot be read, gives false.
  static bool canApprove(StoreCapabilities& caps, const CacheHelper& prefs);
  bool canApprove() const { return canApprove(capabilities_, prefs_); }

  // The branch's waiting devices; empty (and nothing sent) when this till
  // may not approve, and empty on any failure.
  QCoro::Task<QList<PendingDevice>> pending();
  // The headers of every call: the bearer token when one is stored,
  // "Accept", and the branch when a non-blank one is stored.
  HttpHeaders opts() const;
  // The list in a body: the body itself, or under "data", then "devices"
  // or "pending", at most three levels down; items without an id dropped.
  static QList<PendingDevice> list(const nlohmann::ordered_json& body);

  // Approves (or rejects) `device`: none when the back end took it, else
  // the message to show, in Arabic when `arabic`. A device of kind none,
  // "pos" or "kds" refused with 404 or 405 goes once more to the POS-device
  // path. Never throws.
  QCoro::Task<std::optional<QString>> decide(PendingDevice device, bool approve, std::optional<QString> approverId,
                                             bool arabic);
  // The words for a refused or unsent decision.
  static QString message(const TransportError& error, bool arabic);

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  StoreCapabilities& capabilities_;
  // Dies with the service. QCoro hands an answer back on a later turn of
  // the event loop: one that comes after the till was taken down with this
  // service touches none of it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
