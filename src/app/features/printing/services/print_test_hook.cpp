#include "features/printing/services/print_test_hook.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTextStream>

#include <QCoroTask>
#include <cstdio>
#include <cstdlib>

namespace vel {

namespace {

PrintTestHook::ExitFn& exitOverride() {
  static PrintTestHook::ExitFn fn;
  return fn;
}

// The printer name comes from the command line: keep it to one short line
// in the log.
QString forLog(const QString& text) {
  QString out;
  for (QChar c : text.left(120)) out.append(c.isPrint() ? c : QChar(u'?'));
  return out;
}

void appendLog(const QString& line) {
  const QString path = PrintTestHook::logFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::Append | QIODevice::Text)) return;
  QTextStream(&f) << QDateTime::currentDateTime().toString(Qt::ISODateWithMs) << ' ' << line << '\n';
}

}  // namespace

bool PrintTestHook::isRequested(const QStringList& args, std::optional<QString>* printer) {
  const QString prefix = kFlag + QLatin1Char('=');
  for (const QString& a : args) {
    if (a == kFlag || a.startsWith(prefix)) {
      if (printer) {
        const QString value = a == kFlag ? QString() : a.mid(prefix.size()).trimmed();
        *printer = value.isEmpty() ? std::nullopt : std::optional<QString>(value);
      }
      return true;
    }
  }
  return false;
}

QString PrintTestHook::logFilePath() {
  QString base;
#ifdef Q_OS_WIN
  base = qEnvironmentVariable("APPDATA");
#endif
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return base + QStringLiteral("/velmora-pos/print-test.log");
}

void PrintTestHook::setExitForTesting(ExitFn exit) { exitOverride() = std::move(exit); }

QCoro::Task<bool> PrintTestHook::maybeRun(QStringList args) {
  std::optional<QString> printer;
  if (!isRequested(args, &printer)) co_return false;
  appendLog(QStringLiteral("print test started; printer: %1").arg(printer ? forLog(*printer) : QStringLiteral("(default)")));
  appendLog(QStringLiteral("print test finished: no printer service on this build, nothing was printed (exit 2)"));
  const int code = 2;
  if (exitOverride()) {
    exitOverride()(code);
    co_return true;
  }
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace vel
