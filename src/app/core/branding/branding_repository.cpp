/*
 * Holds one branding document, fills it from the preference store and replaces it from the back
 * end. refresh() starts a run or joins the one in running_; the run awaits runRefresh(), which
 * calls fetch_ with the held version, then keeps, saves and signals a document that differs.
 * Callers and the run share the Running record, so waiting on it never touches the repository.
 * loadCached() replaces the document without emitting changed().
 */
#include "core/branding/branding_repository.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <stdexcept>
#include <QtGui/QGuiApplication>
#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {

using json = nlohmann::ordered_json;

struct BrandingRepository::Running {
  detail::SharedOutcome<bool> outcome;
};

BrandingRepository::BrandingRepository(HttpHelper& http, CacheHelper& prefs, QObject* parent)
    : QObject(parent), prefs_(prefs), fetch_([&http](std::optional<int> version) { return httpFetch(http, version); }) {}

bool BrandingRepository::isRefreshing() const { return running_ != nullptr; }

// The quotes are part of an HTTP entity tag, so version 7 gives "branding-v7" with them included.
QByteArray BrandingRepository::entityTagFor(int version) {
  return QByteArray("\"branding-v") + QByteArray::number(version) + '"';
}

QCoro::Task<std::optional<BrandingData>> BrandingRepository::httpFetch(HttpHelper& http, std::optional<int> version) {
  HttpHeaders headers;
  if (version) headers.set("If-None-Match", entityTagFor(*version));
  HttpResult result = co_await http.client().get(QStringLiteral("/home/branding"), {}, headers);
  if (!result.ok()) {
    // 304 reaches us as a refused status; it means "unchanged".
    if (result.error().status() == 304) co_return std::nullopt;
    throw std::runtime_error("branding request failed");
  }
  const HttpResponse& response = result.response();
  if (response.status == 304) co_return std::nullopt;
  if (response.status < 200 || response.status > 299) throw std::runtime_error("branding status refused");
  const json& body = response.data;
  if (!body.is_object()) co_return std::nullopt;
  // Accepts the document bare or wrapped: {"data": {...}} yields the inner object, while a body
  // whose "data" is missing or no object is read as the document itself.
  auto data = body.find("data");
  const json& doc = (data != body.end() && data->is_object()) ? *data : body;
  auto parsed = BrandingData::fromJson(doc);
  if (!parsed) throw std::runtime_error("branding document invalid");
  co_return parsed;
}

void BrandingRepository::loadCached() {
  try {
    const QString text = prefs_.getDataString(kPrefKey).value_or(QString());
    if (text.isEmpty()) return;
    // With exceptions turned off, broken text comes back as a discarded value, so a damaged cache
    // entry leaves current_ as it was.
    const json doc = json::parse(text.toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return;
    auto data = BrandingData::fromJson(doc);
    if (data && data->version > 0) current_ = *data;
  } catch (...) {
    reportCaught(u"reading the cached branding");
  }
}

QCoro::Task<void> BrandingRepository::refresh() {
  std::shared_ptr<Running> running = running_;
  if (!running) {
    running = std::make_shared<Running>();
    // Set before settle() runs, because the task may finish without suspending and must find its
    // own record here to clear it.
    running_ = running;
    // The root's repository may go while a refresh runs (a test's root, the
    // process ending): the callers waiting are still answered.
    auto settle = [](QPointer<BrandingRepository> self, std::shared_ptr<Running> r) -> QCoro::Task<void> {
      bool ok = false;
      try {
        ok = co_await self->runRefresh();
      } catch (...) {
        reportCaught(u"refreshing the branding");
      }
      // Cleared before finish(), so a caller that wakes and refreshes again starts a new run
      // instead of joining the ended one.
      if (self && self->running_ == r) self->running_.reset();
      r->outcome.value = ok;
      r->outcome.finish();
    };
    settle(QPointer<BrandingRepository>(this), running);
  }
  co_await running->outcome.wait();
}

QCoro::Task<bool> BrandingRepository::runRefresh() {
  try {
    const int held = current_.version;
    std::optional<int> version = held >= 1 ? std::optional<int>(held) : std::nullopt;
    const QPointer<BrandingRepository> self(this);
    auto result = co_await withTimeout(fetch_(version), kFetchLimitMs);
    // The order matters: self is tested before any member is touched after the wait, then the
    // outer optional (no answer within the limit), then the inner one (unchanged).
    if (!self || !result || !*result) co_return false;
    const BrandingData& next = **result;
    // Compared with current_ as it is after the wait, not with held. The same version with another
    // preset still counts as new.
    if (next.version == current_.version && next.preset == current_.preset) co_return false;
    current_ = next;
    prefs_.putString(kPrefKey, current_.toJsonText());
    emit changed();
    co_return true;
  } catch (...) {
    co_return false;
  }
}

void BrandingRepository::attachLifecycle() {
  if (lifecycleAttached_) return;
  lifecycleAttached_ = true;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) refresh();
  });
}

}  // namespace vel
