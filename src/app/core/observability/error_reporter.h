#pragma once
// Reporting of client errors and warnings.
//
// This is the small form the start-up and the top-level error trap rely on:
// it remembers nothing and sends nothing yet; it writes one log line per
// report. The line carries the level, the route and the first line of the
// message only (messages can quote server text, never a stored value), and
// never the stack.
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <exception>

namespace vel {

class ErrorReporter {
 public:
  enum class Level { Warning, Error };

  // Runs once; later calls do nothing.
  static void init(const QString& apiBaseUrl);
  // Installs the global error hooks (Qt's message handler stays as it is).
  static void wireGlobalHandlers();

  // Never throws.
  static void capture(Level level, const QString& message, const QString& route = {},
                      const QString& stack = {});
  // An error that reached the top-level trap: captured as an error.
  static void captureZoneError(const QString& error, const QString& stack = {});
  static void captureZoneError(std::exception_ptr error);
  // The text of a caught exception ("unknown error" for foreign types).
  static QString describe(std::exception_ptr error);

  // Sends one batch; completes at once while nothing is queued.
  static QFuture<void> flush();

  // For tests: how many reports were captured since the last reset.
  static int capturedCountForTesting();
  static QString lastMessageForTesting();
  static void resetForTesting();
};

}  // namespace vel
