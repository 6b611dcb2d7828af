#pragma once
// The one place print paths get the receipt settings from: the store's
// receipt template cached per store and branch (with its version, fetch
// time and the server's locks), refreshed from "/store/printer-settings";
// this device's own values (paper width, polarity, automatic printing,
// copies) kept as overrides that survive template updates; the country
// rules on top. The effective paper width, polarity and automatic-print
// switch are mirrored into the printer service's own preferences, and the
// printer profiles the store pushes are merged into its profile list.
//
// Every preference access is guarded: a failed read gives its fallback, a
// failed write is ignored. A body that is not a JSON object changes nothing
// (neither the documents nor their fetch time).
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "core/async/async.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/models/receipt_settings.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class HttpHelper;

// A server-side lock on one receipt setting.
struct ReceiptLock {
  QString key;  // never empty
  QString reasonAr;
  QString reasonEn;

  // None for anything but an object, and for a missing or blank key.
  static std::optional<ReceiptLock> fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const ReceiptLock&) const = default;
};

// The values this device sets for itself; a missing one lets the template's apply.
struct ReceiptDeviceOverrides {
  std::optional<PrinterPaperSize> paperSize;
  std::optional<bool> invertColors;
  std::optional<bool> autoPrintOnOrderCreate;
  std::optional<bool> autoPrintIncomingOrders;
  std::optional<int> copies;  // 1..5

  static ReceiptDeviceOverrides fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  ReceiptSettings applyTo(const ReceiptSettings& settings) const;
  bool operator==(const ReceiptDeviceOverrides&) const = default;
};

struct PrinterSettingsPayload {
  nlohmann::ordered_json receipt = nlohmann::ordered_json::object();
  QList<PrinterProfile> profiles;
  std::optional<QString> defaultProfileId;
  std::optional<nlohmann::ordered_json> branding;
  std::optional<QString> version;
  std::vector<ReceiptLock> locks;
  // False when the body was not a JSON object (the payload is then empty).
  bool wasObject = true;

  // Throws PrinterProfileFormatError for a pushed profile of the wrong shape.
  static PrinterSettingsPayload parse(const nlohmann::ordered_json& body);
  // The object the payload is read from: "data" when that is an object, else
  // the body; an empty object for a body that is not one.
  static nlohmann::ordered_json payloadObject(const nlohmann::ordered_json& body);
};

// GET "/store/printer-settings" with the helper's token. A failed call throws
// the client's TransportError.
class PrinterSettingsRemoteDataSource {
 public:
  // `http` outlives the data source.
  explicit PrinterSettingsRemoteDataSource(HttpHelper& http) : http_(http) {}
  virtual ~PrinterSettingsRemoteDataSource() = default;
  virtual QCoro::Task<PrinterSettingsPayload> fetch();
  virtual QCoro::Task<nlohmann::ordered_json> fetchRaw();

 private:
  HttpHelper& http_;
};

class ReceiptSettingsStore {
 public:
  static constexpr qint64 kStaleAfterMs = 1'800'000;  // 30 minutes
  static inline const QString kTemplatePrefix = QStringLiteral("receipt_settings_v2:");
  static inline const QString kVersionPrefix = QStringLiteral("receipt_settings_version_v2:");
  static inline const QString kFetchedPrefix = QStringLiteral("receipt_settings_fetched_at_v2:");
  static inline const QString kLocksPrefix = QStringLiteral("receipt_settings_locks_v2:");
  static inline const QString kOverridesKey = QStringLiteral("receipt_device_overrides_v1");
  static inline const QString kLegacyTemplateKey = QStringLiteral("receipt_settings_v1");
  static inline const QString kLegacyFetchedKey = QStringLiteral("receipt_settings_fetched_at_v1");

  // `prefs` holds the cached templates and this device's overrides, and
  // outlives the store.
  ReceiptSettingsStore(CacheHelper& prefs, std::shared_ptr<BluetoothPosPrinterService> printer,
                       std::shared_ptr<PrinterSettingsRemoteDataSource> remote);

  // Template, then this device's overrides, then the country rules. A stale
  // scope starts a refresh in the background (its failure ignored).
  ReceiptSettings load(bool allowBackgroundRefresh = true);
  // At most one at a time: a call while one runs gets that one's result.
  // Fails, changing nothing, when the fetch fails.
  QCoro::Task<ReceiptSettings> refresh();
  bool isRefreshing() const { return flight_.isRunning(); }
  // The store-wide template with the country rules, without the overrides.
  ReceiptSettings loadTemplate();
  std::vector<ReceiptLock> lockReasons();
  // Keeps as overrides the device values that differ from the effective ones.
  void save(const ReceiptSettings& settings);
  void setPaperSize(PrinterPaperSize paper);

  // "store:branch" of the signed-in user ("-" without a store, "store"
  // without a branch), as `prefs` has them.
  static QString currentScope(const CacheHelper& prefs);
  ReceiptDeviceOverrides readOverrides();

 private:
  struct Session {
    std::optional<QString> storeId;
    std::optional<QString> branchId;
    std::optional<QString> country;
    std::optional<QString> vatNumber;
  };
  static Session session(const CacheHelper& prefs);
  static QString scopeOf(const Session& s);
  ReceiptSettings readCachedTemplate(const QString& scope);
  bool isStale(const QString& scope) const;
  void storeTemplate(const QString& scope, const ReceiptSettings& settings);
  ReceiptSettings effective(const ReceiptSettings& templ, const ReceiptDeviceOverrides& overrides,
                            const Session& s) const;
  void mirror(const ReceiptSettings& effective);
  QCoro::Task<void> mergeProfiles(PrinterSettingsPayload payload);
  QCoro::Task<ReceiptSettings> refreshOnce();
  ReceiptSettings cachedOrRead(const QString& scope);

  CacheHelper& prefs_;
  std::shared_ptr<BluetoothPosPrinterService> printer_;
  std::shared_ptr<PrinterSettingsRemoteDataSource> remote_;
  std::optional<ReceiptSettings> cache_;
  QString cacheScope_;
  SingleFlight<ReceiptSettings> flight_;
  // Gone with the store: a refresh that outlives it stops at its next step.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
