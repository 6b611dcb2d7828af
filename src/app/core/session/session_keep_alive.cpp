#include "core/session/session_keep_alive.h"

#include <QtGui/QGuiApplication>
#include <QCoroTask>

#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

QCoro::Task<void> renewQuietly(HttpHelper& http) {
  try {
    co_await http.refreshSessionQuietly();
  } catch (...) {
    reportCaught(u"the session keep-alive");
  }
}

}  // namespace

void SessionKeepAlive::start() {
  if (started_) return;
  started_ = true;
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) {
        if (wasInactive_) onResumed();
        wasInactive_ = false;
      } else {
        // On the desktop the window losing focus or being minimised is the
        // pause; the renewal itself is a local check most of the time.
        wasInactive_ = true;
      }
    });
  }
  renew();
  timer_ = new ClockTimer(this);
  connect(timer_, &ClockTimer::timeout, this, [this] { renew(); });
  timer_->start(kPeriodMs);
}

void SessionKeepAlive::onResumed() {
  if (started_) renew();
}

void SessionKeepAlive::renew() { renewQuietly(http_); }

}  // namespace vel
