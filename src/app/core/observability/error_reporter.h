#pragma once
// Reporting of the till's own errors and warnings to the back end.
//
// Captures are folded (the same level and message within 60 s raise one
// event's count), kept in the preference "vlm_error_queue_v1" so that a
// restart loses nothing, and sent in batches of at most 20 to
// "/client-errors" every 15 s on the reporter's own client. The queue is
// capped (oldest dropped past 200 events or 256 KiB), and texts lose query
// strings and secret-looking fields before they are stored.
//
// Reporting never disturbs the till: every error inside is swallowed.
// capture() and captureZoneError() may be called from any thread (Qt's
// message handler runs on whichever thread logs); the rest belongs to the UI
// thread, which also sends the batches.
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelperHandle;

// Where the reporter's batches go: the back end's "/client-errors" through
// the reporter's own HTTP client (makeErrorReportSender, core/network), or a
// test's stand-in. Used on the UI thread only.
class ErrorReportSender {
 public:
  virtual ~ErrorReportSender() = default;
  // Posts one batch; the answer's HTTP status, 0 when none came. The sender
  // may be destroyed while a send waits: the send then ends at once.
  virtual QCoro::Task<int> send(nlohmann::ordered_json body) = 0;
};

struct ErrorReporterState;

// The till's reporter is the root's, made before its other services; a test
// makes one of its own. Captures are the process's, as Qt's message handler
// is: from the moment a reporter is made until it goes, every capture of the
// process reaches it (the one made last, when two live at once), and a
// capture while there is none is only logged.
class ErrorReporter {
 public:
  enum class Level { Warning, Error };

  static constexpr int kBatchSize = 20;
  static constexpr qint64 kFoldWindowMs = 60'000;
  static constexpr qint64 kFlushPeriodMs = 15'000;
  static constexpr int kStackLimitBytes = 8192;
  static constexpr int kMaxQueuedEvents = 200;
  static constexpr qint64 kMaxQueuedBytes = 256 * 1024;
  static inline const QString kQueueKey = QStringLiteral("vlm_error_queue_v1");

  // Counts captures at once; keeps them only once started.
  ErrorReporter();
  // A flush on its way ends as a cancel; what is queued stays in the store.
  ~ErrorReporter();
  ErrorReporter(const ErrorReporter&) = delete;
  ErrorReporter& operator=(const ErrorReporter&) = delete;

  // Runs once; later calls do nothing. Keeps the sender and the store the
  // queue is kept in, starts the flush timer, loads the persisted queue and
  // flushes it when it is not empty.
  void start(std::unique_ptr<ErrorReportSender> sender, CacheHelperHandle queueStore);
  // Installs Qt's message handler (critical and fatal messages, QML errors)
  // and the terminate handler for exceptions that escape the event loop,
  // once for the process; they capture to the process's reporter.
  static void wireGlobalHandlers();

  // Never throws. Kept by the process's reporter once it has started.
  static void capture(Level level, const QString& message, const QString& route = {},
                      const QString& stack = {});
  // An error that reached the top-level trap: captured as an error.
  static void captureZoneError(const QString& error, const QString& stack = {});
  static void captureZoneError(std::exception_ptr error);
  // The text of a caught exception ("unknown error" for foreign types).
  static QString describe(std::exception_ptr error);

  // Sends one batch; does nothing before start, while flushing or empty.
  QCoro::Task<void> flush();
  // The application was paused: flush without waiting.
  void onApplicationPaused();

  // Query strings and secret fields removed from a text before it is kept.
  static QString scrub(const QString& text);

  // What this reporter has seen and still holds (read-only, for status and
  // checks).
  int capturedCount() const;
  QString lastMessage() const;
  nlohmann::ordered_json pendingQueue() const;
  bool isFlushing() const;

 private:
  std::shared_ptr<ErrorReporterState> state_;
};

}  // namespace vel
