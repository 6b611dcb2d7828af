#include "core/observability/error_reporter.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPromise>

#include <stdexcept>

namespace vel {
namespace {

Q_LOGGING_CATEGORY(lcReport, "vel.report")

struct ReporterState {
  bool initialised = false;
  int captured = 0;
  QString lastMessage;
};

ReporterState& st() {
  static ReporterState s;
  return s;
}

QString firstLine(const QString& text) {
  const qsizetype nl = text.indexOf(QLatin1Char('\n'));
  QString line = (nl < 0 ? text : text.left(nl)).trimmed();
  if (line.size() > 300) line = line.left(300) + QStringLiteral("…");
  return line;
}

}  // namespace

void ErrorReporter::init(const QString&) { st().initialised = true; }

void ErrorReporter::wireGlobalHandlers() {}

void ErrorReporter::capture(Level level, const QString& message, const QString& route, const QString&) {
  try {
    auto& s = st();
    ++s.captured;
    s.lastMessage = message;
    const QString where = route.isEmpty() ? QString() : QStringLiteral(" [%1]").arg(route);
    if (level == Level::Error)
      qCWarning(lcReport, "error%s: %s", qPrintable(where), qPrintable(firstLine(message)));
    else
      qCInfo(lcReport, "warning%s: %s", qPrintable(where), qPrintable(firstLine(message)));
  } catch (...) {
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

QFuture<void> ErrorReporter::flush() {
  QPromise<void> done;
  done.start();
  done.finish();
  return done.future();
}

int ErrorReporter::capturedCountForTesting() { return st().captured; }
QString ErrorReporter::lastMessageForTesting() { return st().lastMessage; }
void ErrorReporter::resetForTesting() { st() = ReporterState{}; }

}  // namespace vel
