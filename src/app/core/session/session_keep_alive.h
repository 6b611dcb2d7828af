#pragma once
// Keeps the signed-in session alive while the till runs. Small form: start
// does nothing yet.
namespace vel {

class SessionKeepAlive {
 public:
  static SessionKeepAlive& instance() {
    static SessionKeepAlive keepAlive;
    return keepAlive;
  }
  void start() { started_ = true; }
  bool isStarted() const { return started_; }

 private:
  SessionKeepAlive() = default;
  bool started_ = false;
};

}  // namespace vel
