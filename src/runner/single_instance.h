#pragma once
// One till per user's data: two tills on the same preferences, offline queue
// and print ledger lose each other's writes, and they fight for the LAN
// hub's port and the scale. A second start finds the first by a lock file and
// asks it, over a local socket, to bring its window to the front, then ends.
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

class SingleInstance {
 public:
  // `folder` holds the lock and the socket; `key` names the till's data (two
  // starts with the same key are the same till).
  SingleInstance(std::string folder, std::string key);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // The folder and key for the user's till: the user's private run-time
  // folder (or a folder of the user's own under /tmp) and the data folder the
  // till keeps its files in.
  static std::unique_ptr<SingleInstance> forThisUser();

  // True when this process is the till. False when another till runs for the
  // same data: it has been asked to come to the front, and this start ends.
  // A folder that cannot be used costs the guard, never the till: true.
  bool claim();

  // Once the event loop exists: runs `raise` whenever a later start asks.
  void listen(std::function<void()> raise);

 private:
  void answer();
  void askTheRunningTill();

  std::string lockPath_;
  std::string socketPath_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void()> raise_;
};
