#pragma once
// Test prints asked for from the store's dashboard. A request reaches every
// till of the branch by the realtime event "printer.test_requested" and again
// in the peripheral heartbeat's "printer_tests"; a till that drives the named
// printer profile claims it at the back end and, only when the claim is
// granted, runs the print test and acknowledges the outcome.
//
// Requests are handled one after another in arrival order, so two test
// prints never compete for the printer service; a failure inside one
// handling never stops the next. The last 200 ids offered are remembered, so
// a request heard twice prints once.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>

#include "features/printing/models/printer_profile.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class BluetoothPosPrinterService;
class CacheHelper;
class HttpHelper;
class RealtimeService;
class HardwareTester;
class PrinterTestRecorder;
class ReceiptSettingsStore;

struct RemoteTestPrintParts {
  std::shared_ptr<BluetoothPosPrinterService> printer;
  std::shared_ptr<ReceiptSettingsStore> settings;
  std::shared_ptr<HardwareTester> tester;
  std::shared_ptr<PrinterTestRecorder> recorder;
};

class RemoteTestPrintService : public QObject {
  Q_OBJECT

 public:
  static constexpr int kRememberedIds = 200;
  static inline const QString kBasePath = QStringLiteral("/store/printer-settings/test-print/");

  // `realtime` is the branch channel whose test-print requests start()
  // follows; claims and acknowledgements go through `http`, with this
  // device's id from `prefs`, which both outlive the service.
  RemoteTestPrintService(HttpHelper& http, CacheHelper& prefs, RemoteTestPrintParts parts, RealtimeService& realtime,
                         QObject* parent = nullptr);
  ~RemoteTestPrintService() override;

  // Follows the branch channel's test-print requests; only the first call subscribes.
  void start();
  bool isStarted() const { return subscribed_; }
  // One request map with "id" and "profile_id" (texts or numbers).
  void offer(const nlohmann::ordered_json& request);
  // The heartbeat's "printer_tests": each map of a list is offered; any
  // other value is ignored.
  void offerAll(const nlohmann::ordered_json& value);

  // The ids remembered, oldest first.
  const QStringList& rememberedIds() const { return remembered_; }
  bool isIdle() const { return !running_ && waiting_.empty(); }
  // The path of one call ("claim" or "ack") for a request id, the id as one
  // path segment.
  static QString callPath(const QString& requestId, const QString& call);

 signals:
  // One handling ended: "no_token", "unknown_profile", "claim_refused",
  // "printed" or "failed".
  void handled(const QString& requestId, const QString& outcome);

 private:
  struct Request {
    QString id;
    QString profileId;
  };
  QCoro::Task<void> drain();
  QCoro::Task<QString> handle(Request request);

  HttpHelper& http_;
  CacheHelper& prefs_;
  RemoteTestPrintParts p_;
  QPointer<RealtimeService> realtime_;
  QStringList remembered_;
  std::deque<Request> waiting_;
  bool running_ = false;
  bool subscribed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
