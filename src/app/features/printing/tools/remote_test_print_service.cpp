/*
 * Queues test-print requests from the realtime signal or the heartbeat list and works through them
 * with a single coroutine. Both routes meet in offer(), which drops incomplete or repeated
 * requests and starts drain() if it is not already running. For each request, handle() looks up
 * the profile, claims the request, prints, records the outcome and acknowledges it, in that order.
 * The service may be destroyed while a handling is suspended, so the coroutines work from local
 * copies and a shared flag.
 */
#include "features/printing/tools/remote_test_print_service.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QUrl>

#include <QCoroTask>

#include "core/env/device_identity.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/tools/hardware_tester.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

namespace {

// A request's id or profile id as text: numbers by their JSON spelling,
// anything but a text or a number as empty.
QString remoteRequestText(const nlohmann::ordered_json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).trimmed();
  // The number 42 and the text "42" give the same id, so a request that arrives once in each form
  // is still recognised as a repeat.
  if (it->is_number()) return QString::fromStdString(it->dump());
  return {};
}

std::optional<PrinterProfile> remoteProfileNamed(const QList<PrinterProfile>& profiles, const QString& id) {
  for (const PrinterProfile& p : profiles)
    if (p.id == id) return p;
  return std::nullopt;
}

}  // namespace

RemoteTestPrintService::RemoteTestPrintService(HttpHelper& http, CacheHelper& prefs, RemoteTestPrintParts parts,
                                               RealtimeService& realtime, QObject* parent)
    : QObject(parent), http_(http), prefs_(prefs), p_(std::move(parts)), realtime_(&realtime) {}

// A suspended drain() holds its own reference to this flag and reads it on waking, to learn that
// the members are gone.
RemoteTestPrintService::~RemoteTestPrintService() { *alive_ = false; }

// An id of "a/b" with "claim" gives /store/printer-settings/test-print/a%2Fb/claim.
QString RemoteTestPrintService::callPath(const QString& requestId, const QString& call) {
  // The id comes from outside: it stays one segment, whatever it holds.
  return kBasePath + QString::fromLatin1(QUrl::toPercentEncoding(requestId)) + QLatin1Char('/') + call;
}

void RemoteTestPrintService::start() {
  // If the realtime service is already gone, this returns without marking the service as started.
  if (subscribed_ || !realtime_) return;
  subscribed_ = true;
  connect(realtime_.data(), &RealtimeService::printerTestRequested, this,
          [this](const nlohmann::ordered_json& payload) { offer(payload); });
}

void RemoteTestPrintService::offerAll(const nlohmann::ordered_json& value) {
  if (!value.is_array()) return;
  for (const auto& item : value)
    if (item.is_object()) offer(item);
}

void RemoteTestPrintService::offer(const nlohmann::ordered_json& request) {
  if (!request.is_object()) return;
  Request r{remoteRequestText(request, "id"), remoteRequestText(request, "profile_id")};
  if (r.id.isEmpty() || r.profileId.isEmpty()) return;
  if (remembered_.contains(r.id)) return;
  // Remembered on arrival, before the outcome is known, so an id that was refused or failed is not
  // tried again while it is in the list. The 201st id pushes out the oldest.
  remembered_.append(r.id);
  while (remembered_.size() > kRememberedIds) remembered_.removeFirst();
  waiting_.push_back(std::move(r));
  // The task is not awaited: a QCoro task starts at once and runs to its first suspension, so
  // running_ is already set when control returns. Requests offered meanwhile only join the queue.
  if (!running_) drain();
}

QCoro::Task<void> RemoteTestPrintService::drain() {
  running_ = true;
  // This copy outlives the service, so the flag can be read after an await when `this` may no
  // longer exist.
  const std::shared_ptr<bool> alive = alive_;
  while (*alive && !waiting_.empty()) {
    Request next = waiting_.front();
    waiting_.pop_front();
    QString outcome;
    try {
      outcome = co_await handle(next);
    } catch (...) {
      reportCaught(u"remote test print");
      outcome = QStringLiteral("failed");
    }
    // Must come straight after the await, before the signal or any member is touched.
    if (!*alive) co_return;
    emit handled(next.id, outcome);
  }
  running_ = false;
}

QCoro::Task<QString> RemoteTestPrintService::handle(Request request) {
  const QString token = http_.token();
  if (token.isEmpty()) co_return QStringLiteral("no_token");

  // Copies: the parts (and the helper and the store, which outlive the
  // service) stay at hand for this handling even if the service goes.
  const RemoteTestPrintParts parts = p_;
  HttpHelper& http = http_;
  CacheHelper& prefs = prefs_;
  QList<PrinterProfile> profiles = co_await parts.printer->loadProfiles();
  std::optional<PrinterProfile> profile = remoteProfileNamed(profiles, request.profileId);
  // An unknown profile gets one settings refresh and a second look. A failed refresh is ignored,
  // as the second look decides either way.
  if (!profile) {
    // Printer profiles the store pushed come in with its printer settings.
    try {
      co_await parts.settings->refresh();
    } catch (...) {
    }
    profiles = co_await parts.printer->loadProfiles();
    profile = remoteProfileNamed(profiles, request.profileId);
  }
  // Leaves before the claim, so a till without this profile does not take the request from one
  // that has it.
  if (!profile) co_return QStringLiteral("unknown_profile");

  const QString deviceId = co_await DeviceIdentity::id(prefs);
  const QString claimPath = callPath(request.id, QStringLiteral("claim"));
  const HttpBody claimBody = nlohmann::ordered_json{{"device_id", deviceId.toStdString()}};
  const HttpResult claim = co_await http.postDataWithToken(token, claimPath, claimBody);
  // A refusal and a failed call end the same way, with nothing printed.
  if (!claim.ok()) co_return QStringLiteral("claim_refused");

  bool ok = false;
  try {
    const PrinterProfile tested = *profile;
    const HwTestResult result = co_await parts.tester->testPrint(tested);
    ok = result.ok;
  } catch (...) {
    ok = false;
  }
  const std::optional<QString> error = ok ? std::nullopt : std::optional<QString>(QStringLiteral("print_failed"));
  // Recorded before the acknowledgement is sent, so the outcome is kept on this till even if that
  // call fails.
  parts.recorder->recordPrinter(profile->id, ok, error);

  nlohmann::ordered_json ack = {{"device_id", deviceId.toStdString()}, {"status", ok ? "printed" : "failed"}};
  // A failure sends device_id, status "failed" and error "print_failed"; a success has no error
  // key.
  if (!ok) ack["error"] = "print_failed";
  const QString ackPath = callPath(request.id, QStringLiteral("ack"));
  const HttpBody ackBody = ack;
  const HttpResult acked = co_await http.postDataWithToken(token, ackPath, ackBody);
  (void)acked;  // the back end learns of it again from the heartbeat
  co_return ok ? QStringLiteral("printed") : QStringLiteral("failed");
}

}  // namespace vel
