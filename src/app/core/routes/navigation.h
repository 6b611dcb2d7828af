#pragma once
// What services and views need of the router, without depending on it: the
// root's router hands out one (AppRouter::navigation()), a test gives its
// own stand-in.
#include <QtCore/QString>
#include <QtCore/QVariant>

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

  // The router's other moves. A stand-in that only records where it was
  // sent may leave them: each falls back to go() or does nothing.
  // go() with the page's arguments object.
  virtual void goWith(const QString& location, const QVariant& extra);
  // Puts the location in place of the top page.
  virtual void replace(const QString& location, const QVariant& extra);
  // Pushes the location unless it was pushed a moment ago.
  virtual void pushOnce(const QString& location);
  virtual bool canPop() const;
  virtual void pop();
};

}  // namespace vel
