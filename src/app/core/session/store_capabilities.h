#pragma once
// The store's feature switches as the back end last reported them.
//
// StoreCaps is one immutable value; StoreCapabilities holds the current one,
// tells listeners of every change, keeps it in "store_capabilities_v1" and
// corrects it at once from refusals of the shared HTTP client. The
// composition root makes the till's one and hands it to the parts that read
// or correct it.
//
// Plain feature switches fail open: only false, 0, "false" or "0" turn one
// off. Flags that grant an access right ("pos_can_manage", "allowed") fail
// closed: missing, null or unreadable counts as off. "needs_approval" fails
// towards the safe side as well, which for it is on.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace vel {

class CacheHelper;
class HttpClient;
class HttpHelper;
class HttpInterceptor;

struct Capability {
  bool enabled = true;
  bool storeCanEdit = true;
  std::optional<QString> lockedBy;
  bool reported = false;

  static std::optional<Capability> tryParse(const nlohmann::ordered_json& value);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Capability&) const = default;
};

struct StoreCaps {
  Capability delivery;
  Capability kds;
  Capability listed;
  Capability onlineOrdering;
  std::optional<bool> posPauseAllowed;
  Capability devices;
  std::optional<bool> posCanManageDevices;
  std::optional<bool> deviceNeedsApproval;

  struct Changes {
    std::optional<Capability> delivery;
    std::optional<bool> deviceNeedsApproval;
    std::optional<Capability> devices;
    std::optional<Capability> kds;
    std::optional<Capability> listed;
    std::optional<Capability> onlineOrdering;
    std::optional<bool> posCanManageDevices;
    std::optional<bool> posPauseAllowed;
  };
  // A value not given keeps the current one.
  StoreCaps copyWith(const Changes& c) const;
  // The preference form: reported switches and known flags only.
  nlohmann::ordered_json toJson() const;
  static StoreCaps fromCacheJson(const nlohmann::ordered_json& json);

  bool operator==(const StoreCaps&) const = default;
};

// The rules the parser applies, exposed for the readers that share them.
namespace capability_rules {
// Fails open: on unless false, 0, "false" or "0".
bool switchFlag(const nlohmann::ordered_json& value);
// Fails closed: on only for true, a non-zero number, "true" or "1".
bool grantFlag(const nlohmann::ordered_json& value);
// The "pos_pause" entry; nothing when it is neither a boolean nor an object.
std::optional<bool> pauseFlag(const nlohmann::ordered_json& value);
struct DeviceAdmin {
  std::optional<bool> posCanManage;
  std::optional<bool> needsApproval;
};
DeviceAdmin deviceAdmin(const nlohmann::ordered_json& value);
// The "capabilities" object at the top or under "data", "user", "store",
// "branch" or "settings", at most four levels down; nullptr when none.
const nlohmann::ordered_json* findCapabilities(const nlohmann::ordered_json& answer, int depth = 0);
}  // namespace capability_rules

class StoreCapabilities : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool devicePending READ devicePending NOTIFY devicePendingChanged)
  Q_PROPERTY(bool devicesNavVisible READ devicesNavVisible NOTIFY capsChanged)
  Q_PROPERTY(bool deliveryEnabled READ deliveryEnabled NOTIFY capsChanged)
  Q_PROPERTY(bool posPauseVisible READ posPauseVisible NOTIFY capsChanged)

 public:
  static inline const QString kPrefKey = QStringLiteral("store_capabilities_v1");

  // `http`: the helper whose client install() hooks; it outlives the
  // capabilities.
  StoreCapabilities(HttpHelper& http, CacheHelper& prefs, QObject* parent = nullptr)
      : QObject(parent), http_(http), prefs_(prefs) {}
  // Takes its refusal hook off the helper's client.
  ~StoreCapabilities() override;

  // Read from the preference on first use.
  const StoreCaps& caps();
  bool devicePending() const { return devicePending_; }

  // Merges the capabilities object found in a decoded answer, if any.
  void applyFrom(const nlohmann::ordered_json& answer);
  // Adds its refusal hook to the end of the helper's client's chain, once.
  void install();
  bool installed() const { return hook_ != nullptr; }
  // A 422 refusal code: "delivery_disabled" / "kds_disabled".
  void applyErrorCode(const std::optional<QString>& code);
  // "code", else "error", else "error_code", when that value is a text.
  static std::optional<QString> codeOf(const nlohmann::ordered_json& body);
  void lockPosPause();
  void lockDevices();
  void setDevicePending(bool pending);

  bool devicesNavVisible() { return caps().devices.enabled; }
  bool deliveryEnabled() { return caps().delivery.enabled; }
  bool kdsEnabled() { return caps().kds.enabled; }
  bool posCanManageDevices() { return caps().posCanManageDevices.value_or(false); }
  // Online ordering on and pausing granted (off while never granted).
  bool posPauseVisible();

  static QString lockedLine(const Capability& capability, bool arabic);

 signals:
  void capsChanged();
  void devicePendingChanged();

 private:
  void store(const StoreCaps& next);

  HttpHelper& http_;
  CacheHelper& prefs_;
  std::optional<StoreCaps> caps_;
  bool devicePending_ = false;
  QPointer<HttpClient> hooked_;
  const HttpInterceptor* hook_ = nullptr;
};

}  // namespace vel
