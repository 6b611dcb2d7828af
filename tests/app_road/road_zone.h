#pragma once
// A road whose paper prints the local time keeps one zone wherever it runs,
// and gives the process its own back when it ends.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace vtest {

class HeldZone {
 public:
  explicit HeldZone(const char* zone) : before_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
  {
    qputenv("TZ", zone);
    tzset();
  }
  ~HeldZone()
  {
    if (had_) qputenv("TZ", before_);
    else qunsetenv("TZ");
    tzset();
  }
  HeldZone(const HeldZone&) = delete;
  HeldZone& operator=(const HeldZone&) = delete;

 private:
  QByteArray before_;
  bool had_;
};

}  // namespace vtest
