#pragma once
// What core services need of the router, without depending on it: the router
// installs itself here once its root navigator exists.
#include <QtCore/QString>

namespace vel {

class Navigation {
 public:
  virtual ~Navigation();

  // The root navigator has a mounted page.
  virtual bool isMounted() const = 0;
  // The current route's path, without its query ("/pinCodeScreen").
  virtual QString currentPath() const = 0;
  // Replaces the page stack with the page at `location` ("/LoginScreen").
  virtual void go(const QString& location) = 0;

  // The installed router, or nullptr before there is one. Not owned.
  static Navigation* current();
  static void install(Navigation* navigation);
};

}  // namespace vel
