#include "core/observability/error_reporter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QCoroFuture>
#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/env/app_info.h"
#include "core/env/device_identity.h"
#include "core/time/clock.h"

namespace vel {
namespace {

Q_LOGGING_CATEGORY(lcReport, "vel.report")

using Json = nlohmann::ordered_json;

}  // namespace

// One reporter's state. Shared with the work it starts (a flush waiting for
// its answer, the device facts being read), which finds it retired once the
// reporter has gone and then touches nothing more.
struct ErrorReporterState {
  struct Fold {
    qint64 lastSeenMs = 0;
    qsizetype position = -1;  // -1: no longer known
  };
  // Guards every field: captures come from any thread that logs. The UI
  // thread owns the sender and the timers; other threads only record.
  // Never held across a co_await, never held while calling out to code that
  // could capture again.
  std::mutex mutex;
  bool enabled = false;
  bool started = false;
  bool retired = false;
  std::unique_ptr<ErrorReportSender> sender;
  // The till's preference store, where the queue waits for the next start;
  // weak, so that captures after the till has gone keep to memory.
  CacheHelperHandle store;
  ClockTimer* timer = nullptr;
  QObject* lifecycle = nullptr;
  std::optional<QString> version;
  std::optional<QString> build;
  QString device = QStringLiteral("Unknown Device");
  QString os = QStringLiteral("-");
  std::vector<Json> queue;
  qint64 queueBytes = 0;
  QHash<QString, Fold> folds;
  bool flushing = false;
  // While a flush runs: the events at the front that went out with it, and
  // how many of those the cap has dropped since (they are gone already).
  qsizetype inFlight = 0;
  qsizetype droppedInFlight = 0;
  int captured = 0;
  QString lastMessage;
};

namespace {

using State = ErrorReporterState;
using StatePtr = std::shared_ptr<ErrorReporterState>;
using Lock = std::lock_guard<std::mutex>;

// The reporter every capture of the process goes to: Qt's message handler
// and the terminate handler are the process's, and so is this. Set by a
// reporter as it is made and cleared as it goes; never destroyed, so that a
// thread logging while the process ends finds it.
std::mutex& currentMutex() {
  static auto* m = new std::mutex;
  return *m;
}
StatePtr& currentSlot() {
  static auto* slot = new StatePtr;
  return *slot;
}
StatePtr currentState() {
  Lock lock(currentMutex());
  return currentSlot();
}

bool onOwnerThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

QString firstLine(const QString& text) {
  const qsizetype nl = text.indexOf(QLatin1Char('\n'));
  QString line = (nl < 0 ? text : text.left(nl)).trimmed();
  if (line.size() > 300) line = line.left(300) + QStringLiteral("…");
  return line;
}

qint64 sizeOf(const Json& event) { return qint64(event.dump().size()); }

// The stack trace's first 8192 bytes of UTF-8; a character cut in two
// decodes as the replacement character.
QString capStack(const QString& stack) {
  const QByteArray utf8 = stack.toUtf8();
  if (utf8.size() <= ErrorReporter::kStackLimitBytes) return stack;
  return QString::fromUtf8(utf8.left(ErrorReporter::kStackLimitBytes));
}

// The functions below that end in "Locked" expect the caller to hold the
// state's lock.

Json queueJsonLocked(const State& s) {
  Json arr = Json::array();
  for (const auto& e : s.queue) arr.push_back(e);
  return arr;
}

QString queueTextLocked(const State& s) { return QString::fromStdString(queueJsonLocked(s).dump()); }

// Before the process ends: the queue must be on disk.
void persistAndWaitLocked(State& s) {
  try {
    s.store.putString(ErrorReporter::kQueueKey, queueTextLocked(s)).waitForFinished();
  } catch (...) {
    // The reporter never reports its own failures: that would only feed
    // itself. Nothing else can be done on the way out.
  }
}

// The store takes writes from any thread and keeps them in order, so the
// last write made under the lock is the one that stays.
void persistLocked(State& s) {
  try {
    s.store.putString(ErrorReporter::kQueueKey, queueTextLocked(s));
  } catch (...) {
    // The reporter never reports its own failures: that would only feed
    // itself. The queue is kept in memory and written with the next capture.
  }
}

// Drops the oldest events past the cap, keeping the fold positions and the
// in-flight count in step with the queue.
void enforceCapLocked(State& s) {
  qsizetype drop = 0;
  qint64 bytes = s.queueBytes;
  const qsizetype n = qsizetype(s.queue.size());
  while (drop < n - 1 && (n - drop > ErrorReporter::kMaxQueuedEvents || bytes > ErrorReporter::kMaxQueuedBytes)) {
    bytes -= sizeOf(s.queue[size_t(drop)]);
    ++drop;
  }
  if (drop == 0) return;
  s.queue.erase(s.queue.begin(), s.queue.begin() + drop);
  s.queueBytes = bytes;
  if (s.flushing) {
    const qsizetype fromBatch = std::min(drop, s.inFlight - s.droppedInFlight);
    s.droppedInFlight += std::max<qsizetype>(0, fromBatch);
  }
  for (auto it = s.folds.begin(); it != s.folds.end(); ++it) {
    if (it->position < 0) continue;
    it->position = it->position >= drop ? it->position - drop : -1;
  }
}

void recountBytesLocked(State& s) {
  s.queueBytes = 0;
  for (const auto& e : s.queue) s.queueBytes += sizeOf(e);
}

QCoro::Task<void> flushState(StatePtr state);

// Starting the task cannot throw: a failure inside stays in the task.
void startFlush(const StatePtr& state) { flushState(state); }

// A flush runs on the UI thread, which owns the sender; none once the
// reporter has gone.
void requestFlush(const StatePtr& state) {
  if (onOwnerThread()) {
    startFlush(state);
    return;
  }
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, [weak = std::weak_ptr<State>(state)] {
    if (const StatePtr s = weak.lock()) startFlush(s);
  }, Qt::QueuedConnection);
}

// Applies `write` to the reporter's state under its lock; false once the
// reporter has gone, when nothing more is wanted of the work that asked.
template <class Write>
bool writeIfLive(const std::weak_ptr<State>& weak, Write write) {
  const StatePtr s = weak.lock();
  if (!s) return false;
  Lock lock(s->mutex);
  if (s->retired) return false;
  write(*s);
  return true;
}

QCoro::Task<void> loadDeviceFacts(std::weak_ptr<State> weak) {
  try {
    // The reporter is the process's, as the build it reports is: it reads
    // what this build knows about itself.
    const AppInfo builtIn;
    const auto info = co_await builtIn.packageInfo();
    const bool live = writeIfLive(weak, [&info](State& s) {
      if (!info) return;
      if (!info->version.isEmpty()) s.version = info->version;
      if (!info->buildNumber.isEmpty()) s.build = info->buildNumber;
    });
    if (!live) co_return;
    const QString model = co_await DeviceIdentity::model();
    if (!writeIfLive(weak, [&model](State& s) { s.device = model; })) co_return;
    const QString os = co_await DeviceIdentity::osVersion();
    writeIfLive(weak, [&os](State& s) { s.os = os; });
  } catch (...) {
    // A fact that cannot be read is sent as unknown; the reporter does not
    // report itself.
  }
}

// True when the loaded queue should be sent now.
bool loadPersistedQueueLocked(State& s) {
  try {
    const auto text = s.store.getDataString(ErrorReporter::kQueueKey);
    if (!text || text->isEmpty()) return false;
    const Json arr = Json::parse(text->toStdString(), nullptr, false);
    if (!arr.is_array() || arr.empty()) return false;
    for (const auto& e : arr)
      if (e.is_object()) s.queue.push_back(e);
    recountBytesLocked(s);
    enforceCapLocked(s);
    return !s.queue.empty();
  } catch (...) {
    // A stored queue that cannot be read is left as it is (the reporter does
    // not report itself).
  }
  return false;
}

// Qt's message handler and the terminate handler chain to what was there.
QtMessageHandler& previousMessageHandler() {
  static QtMessageHandler h = nullptr;
  return h;
}
std::terminate_handler& previousTerminate() {
  static std::terminate_handler h = nullptr;
  return h;
}
thread_local bool inHandler = false;

bool isFrameworkError(QtMsgType type, const QMessageLogContext& context) {
  if (type == QtCriticalMsg || type == QtFatalMsg) return true;
  // QML reports binding, type and script errors as warnings of its own categories.
  if (type != QtWarningMsg || !context.category) return false;
  const QLatin1String cat(context.category);
  return cat.startsWith(QLatin1String("qml")) || cat.startsWith(QLatin1String("js"));
}

QString levelName(ErrorReporter::Level level) {
  return level == ErrorReporter::Level::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

// Records one capture: counts, folds or appends, persists. True when the
// queue has grown to a batch and should be sent.
bool recordLocked(State& s, ErrorReporter::Level level, const QString& cleanMessage, const QString& route,
                  const QString& stack) {
  const QString key = levelName(level) + QLatin1Char('|') + cleanMessage.left(200);
  const qint64 now = Clock::nowMs();
  auto it = s.folds.find(key);
  // Never fold into an event that is out with a running flush: its count
  // would leave with the batch and the new captures would be lost.
  const qsizetype firstFoldable = s.flushing ? std::max<qsizetype>(0, s.inFlight - s.droppedInFlight) : 0;
  if (it != s.folds.end() && now - it->lastSeenMs < ErrorReporter::kFoldWindowMs && it->position >= firstFoldable &&
      it->position < qsizetype(s.queue.size())) {
    Json& event = s.queue[size_t(it->position)];
    event["count"] = event.value("count", 1) + 1;
    it->lastSeenMs = now;
    return false;
  }
  Json event;
  event["level"] = levelName(level).toStdString();
  event["message"] = cleanMessage.toStdString();
  if (stack.isEmpty())
    event["stack"] = nullptr;
  else
    event["stack"] = capStack(ErrorReporter::scrub(stack)).toStdString();
  event["route"] = ErrorReporter::scrub(route).toStdString();
  event["count"] = 1;
  s.folds.insert(key, State::Fold{now, qsizetype(s.queue.size())});
  s.queueBytes += sizeOf(event);
  s.queue.push_back(std::move(event));
  enforceCapLocked(s);
  persistLocked(s);
  return s.queue.size() >= size_t(ErrorReporter::kBatchSize);
}

// capture() from any thread, to the process's reporter (dropped when there
// is none). With persistNow the queue is on disk, this capture in it, before
// the call returns: the process is about to end.
void captureOnAnyThread(ErrorReporter::Level level, const QString& message, const QString& route,
                        const QString& stack, bool persistNow) {
  // Something logged while this thread records (the store, the patterns)
  // must not wait for the lock it holds.
  static thread_local bool recording = false;
  if (recording) return;
  QString clean;
  bool flush = false;
  const StatePtr state = currentState();
  if (state) {
    Lock lock(state->mutex);
    recording = true;
    const auto done = qScopeGuard([] { recording = false; });
    State& s = *state;
    ++s.captured;
    s.lastMessage = message;
    clean = ErrorReporter::scrub(message);
    if (s.enabled) flush = recordLocked(s, level, clean, route, stack);
    if (persistNow && s.enabled) persistAndWaitLocked(s);
  } else {
    clean = ErrorReporter::scrub(message);
  }
  const QString where = route.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(route);
  if (level == ErrorReporter::Level::Error)
    qCWarning(lcReport, "error%s: %s", qPrintable(where), qPrintable(firstLine(clean)));
  else
    qCInfo(lcReport, "warning%s: %s", qPrintable(where), qPrintable(firstLine(clean)));
  if (flush) requestFlush(state);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (auto prev = previousMessageHandler()) prev(type, context, message);
  else qt_message_output(type, context, message);
  if (inHandler || !isFrameworkError(type, context)) return;
  if (context.category && QLatin1String(context.category) == QLatin1String("vel.report")) return;
  inHandler = true;
  try {
    QString where;
    if (context.file) where = QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line);
    // The process ends right after a fatal message: the event is built and
    // on disk before this returns, whichever thread logged it.
    captureOnAnyThread(ErrorReporter::Level::Error, message, {}, where, type == QtFatalMsg);
  } catch (...) {
    // Nothing may escape into Qt's logging, and this is the reporter itself.
  }
  inHandler = false;
}

void terminateHandler() {
  static std::atomic<bool> once{false};
  if (!once.exchange(true)) {
    try {
      if (auto error = std::current_exception())
        captureOnAnyThread(ErrorReporter::Level::Error,
                           QStringLiteral("uncaught: %1").arg(ErrorReporter::describe(error)), {}, {}, true);
    } catch (...) {
      // The process is ending; the abort below must still happen.
    }
  }
  if (auto prev = previousTerminate()) prev();
  std::abort();
}

}  // namespace

ErrorReporter::ErrorReporter() : state_(std::make_shared<ErrorReporterState>()) {
  Lock lock(currentMutex());
  currentSlot() = state_;
}

ErrorReporter::~ErrorReporter() {
  {
    Lock lock(currentMutex());
    if (currentSlot() == state_) currentSlot().reset();
  }
  std::unique_ptr<ErrorReportSender> sender;
  ClockTimer* timer = nullptr;
  QObject* lifecycle = nullptr;
  {
    Lock lock(state_->mutex);
    state_->retired = true;
    state_->enabled = false;
    sender = std::move(state_->sender);
    timer = std::exchange(state_->timer, nullptr);
    lifecycle = std::exchange(state_->lifecycle, nullptr);
  }
  // Outside the lock: a flush in flight ends (as a cancel) when its sender goes.
  sender.reset();
  delete timer;
  delete lifecycle;
}

void ErrorReporter::start(std::unique_ptr<ErrorReportSender> sender, CacheHelperHandle queueStore) {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  if (s.started) return;
  try {
    s.started = true;
    s.enabled = true;
    s.sender = std::move(sender);
    s.store = std::move(queueStore);

    const std::weak_ptr<State> weak = state_;
    s.lifecycle = new QObject;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      QObject::connect(gui, &QGuiApplication::applicationStateChanged, s.lifecycle, [weak](Qt::ApplicationState state) {
        if (state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden) return;
        if (const StatePtr alive = weak.lock()) startFlush(alive);
      });
    }
    s.timer = new ClockTimer;
    QObject::connect(s.timer, &ClockTimer::timeout, s.timer, [weak] {
      if (const StatePtr alive = weak.lock()) startFlush(alive);
    });
    s.timer->start(kFlushPeriodMs);
    const bool flushNow = loadPersistedQueueLocked(s);
    lock.unlock();
    loadDeviceFacts(weak);
    if (flushNow) startFlush(state_);
  } catch (...) {
    // The reporter does not report itself; it stays as far as it got.
  }
}

void ErrorReporter::wireGlobalHandlers() {
  static bool wired = false;
  if (wired) return;
  wired = true;
  previousMessageHandler() = qInstallMessageHandler(&messageHandler);
  previousTerminate() = std::set_terminate(&terminateHandler);
}

QString ErrorReporter::scrub(const QString& text) {
  static const QRegularExpression bearer(QStringLiteral(R"((Bearer|Basic)\s+[A-Za-z0-9._~+/=\-]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression jsonSecret(
      QStringLiteral(R"re(("(?:[a-z_]*token|password|passcode|pin|pin_code|secret|api_key|authorization|otp|code_verifier)"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\s]+))re"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression pairSecret(
      QStringLiteral(R"(\b((?:[a-z_]*token|password|passcode|pin|secret|api_key|otp)\s*[=:]\s*)[^\s&,;]+)"),
      QRegularExpression::CaseInsensitiveOption);
  // A query string of an address or a path: everything from "?" to the next blank or quote.
  static const QRegularExpression query(QStringLiteral(R"(([/\w])\?(?=[^\s"'<>]*=)[^\s"'<>]*)"));
  // The patterns are shared by every thread that captures.
  static std::mutex patternsInUse;
  Lock lock(patternsInUse);
  QString out = text;
  out.replace(bearer, QStringLiteral("\\1 ***"));
  out.replace(jsonSecret, QStringLiteral("\\1\"***\""));
  out.replace(pairSecret, QStringLiteral("\\1***"));
  out.replace(query, QStringLiteral("\\1"));
  return out;
}

void ErrorReporter::capture(Level level, const QString& message, const QString& route, const QString& stack) {
  try {
    captureOnAnyThread(level, message, route, stack, false);
  } catch (...) {
    // capture() never throws, and cannot report its own failure.
  }
}

void ErrorReporter::captureZoneError(const QString& error, const QString& stack) {
  capture(Level::Error, error, {}, stack);
}

void ErrorReporter::captureZoneError(std::exception_ptr error) { captureZoneError(describe(error)); }

QString ErrorReporter::describe(std::exception_ptr error) {
  if (!error) return QStringLiteral("unknown error");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

QCoro::Task<void> ErrorReporter::flush() { return flushState(state_); }

namespace {

// The state is held by the task: it outlives a reporter that goes while its
// batch is on the way, and is then found retired.
QCoro::Task<void> flushState(StatePtr state) {
  State& s = *state;
  Json body;
  ErrorReportSender* sender = nullptr;
  {
    Lock lock(s.mutex);
    if (!s.enabled || s.flushing || s.queue.empty() || !s.sender) co_return;
    s.flushing = true;
    s.droppedInFlight = 0;
    try {
      const size_t n = std::min(s.queue.size(), size_t(ErrorReporter::kBatchSize));
      s.inFlight = qsizetype(n);
      Json events = Json::array();
      for (size_t i = 0; i < n; ++i) events.push_back(s.queue[i]);
      body["app"] = "cashier";
      body["version"] = s.version ? Json(s.version->toStdString()) : Json(nullptr);
      body["build"] = s.build ? Json(s.build->toStdString()) : Json(nullptr);
      body["platform"] = "unknown";
      body["os"] = s.os.toStdString();
      body["device"] = s.device.toStdString();
      body["events"] = std::move(events);
      sender = s.sender.get();
    } catch (...) {
      s.flushing = false;
      s.inFlight = 0;
      co_return;
    }
  }
  try {
    // Only locals after the wait: the sender may be gone by then.
    const int status = co_await sender->send(std::move(body));
    std::optional<QFuture<bool>> written;
    {
      Lock lock(s.mutex);
      if (s.retired) co_return;
      if (status >= 200 && status < 300) {
        // Only what went out leaves; events captured meanwhile stay. Those the
        // cap dropped during the flush are gone already.
        const qsizetype remove = std::min<qsizetype>(s.inFlight - s.droppedInFlight, qsizetype(s.queue.size()));
        if (remove > 0) s.queue.erase(s.queue.begin(), s.queue.begin() + remove);
        s.folds.clear();
        recountBytesLocked(s);
        s.inFlight = 0;
        s.droppedInFlight = 0;
        // Submitted under the lock: the store keeps writes in the order they
        // were made, so a capture on another thread cannot be overwritten by
        // this older text.
        written = s.store.putString(ErrorReporter::kQueueKey, queueTextLocked(s));
      }
    }
    if (written) co_await *written;
  } catch (...) {
    // The batch stays queued for the next flush; the reporter does not
    // report itself.
  }
  Lock lock(s.mutex);
  if (s.retired) co_return;
  s.flushing = false;
  s.inFlight = 0;
  s.droppedInFlight = 0;
}

}  // namespace

void ErrorReporter::onApplicationPaused() { startFlush(state_); }

int ErrorReporter::capturedCount() const {
  Lock lock(state_->mutex);
  return state_->captured;
}
QString ErrorReporter::lastMessage() const {
  Lock lock(state_->mutex);
  return state_->lastMessage;
}
nlohmann::ordered_json ErrorReporter::pendingQueue() const {
  Lock lock(state_->mutex);
  return queueJsonLocked(*state_);
}
bool ErrorReporter::isFlushing() const {
  Lock lock(state_->mutex);
  return state_->flushing;
}

}  // namespace vel
