#pragma once
// Small stand-ins for app services that many tests install.
#include <QCoroTask>
#include <QStringList>

#include "core/env/app_info.h"
#include "core/routes/navigation.h"

namespace vtest {

// The package facts of the tests' build of the till.
inline QCoro::Task<vel::PackageInfo> testPackage() { co_return vel::PackageInfo{"Velmora", "2.5.0", "77"}; }

// A navigator that records where it was sent and then stands there.
class RecordingNavigation : public vel::Navigation {
 public:
  explicit RecordingNavigation(QString start = QStringLiteral("/layoutScreen")) : path(std::move(start)) {}
  bool isMounted() const override { return mounted; }
  QString currentPath() const override { return path; }
  void go(const QString& location) override
  {
    gone << location;
    path = location;
  }
  bool mounted = true;
  QString path;
  QStringList gone;
};

}  // namespace vtest
