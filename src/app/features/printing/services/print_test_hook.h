#pragma once
// The command-line print test: "--print-test-receipt" or
// "--print-test-receipt=<printer>" runs one receipt print, logs to
// "velmora-pos/print-test.log" in the user's data folder and ends the process
// (0 printed, 2 not printed, 1 the test failed).
//
// Small form: there is no printer service yet, so the test logs that nothing
// was printed and ends with 2.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PrintTestHook {
 public:
  static inline const QString kFlag = QStringLiteral("--print-test-receipt");

  // Whether an argument asks for the test; `printer` gets the text after "="
  // (trimmed; nothing when empty or absent).
  static bool isRequested(const QStringList& args, std::optional<QString>* printer = nullptr);
  // False at once unless asked for; otherwise runs the test and ends the
  // process (yields true only when a test's exit routine returned).
  static QCoro::Task<bool> maybeRun(QStringList args);

  // <generic data folder>/velmora-pos/print-test.log (%APPDATA% on Windows).
  static QString logFilePath();

  using ExitFn = std::function<void(int code)>;
  // Replaces the process exit; an empty function restores it.
  static void setExitForTesting(ExitFn exit);
};

}  // namespace vel
