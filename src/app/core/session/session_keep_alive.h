#pragma once
// Keeps the signed-in session alive while the till runs: the token is
// renewed quietly at start, every six hours and whenever the application
// returns to the foreground; each call renews only when the token expires
// within a day (HttpHelper::refreshSessionQuietly), so most send nothing.
// The composition root owns the till's one and starts it with the root view.
#include <QtCore/QObject>

namespace vel {

class ClockTimer;
class HttpHelper;

class SessionKeepAlive : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kPeriodMs = 21'600'000;

  // `http`: the helper whose session it renews; it outlives the keep-alive.
  explicit SessionKeepAlive(HttpHelper& http, QObject* parent = nullptr) : QObject(parent), http_(http) {}
  // Once per keep-alive; later calls do nothing.
  void start();
  bool isStarted() const { return started_; }
  // The application came back to the foreground.
  void onResumed();

 private:
  void renew();

  HttpHelper& http_;
  bool started_ = false;
  bool wasInactive_ = false;
  ClockTimer* timer_ = nullptr;
};

}  // namespace vel
