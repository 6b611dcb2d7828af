#pragma once
// The process's time zone for one test, put back after it: times a till
// shows or sends are local, and a test proving an instant right must run
// in a zone other than the machine's without leaving it to the next test.
#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <ctime>

namespace vtest {

class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone)
  {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    qputenv("TZ", zone);
    tzset();
  }
  ~ZoneGuard()
  {
    if (had_) qputenv("TZ", old_);
    else qunsetenv("TZ");
    tzset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  bool had_ = false;
  QByteArray old_;
};

}  // namespace vtest
