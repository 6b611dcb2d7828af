#include "core/observability/report_caught.h"

#include <exception>

#include "core/observability/error_reporter.h"

namespace vel {

void reportCaught(QStringView what) {
  try {
    ErrorReporter::capture(ErrorReporter::Level::Error,
                           QStringLiteral("%1 failed: %2").arg(what, ErrorReporter::describe(std::current_exception())));
  } catch (...) {
    // Nothing is left to tell: reporting itself failed.
  }
}

}  // namespace vel
