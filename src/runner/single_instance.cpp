#include "single_instance.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "ok\n";

// A folder only this user can enter: another user could otherwise take the
// socket's name first, or listen in its place.
bool isOwnPrivateFolder(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

std::string runtimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && isOwnPrivateFolder(runtime)) return runtime;
  const std::string own = "/tmp/velmora-pos-" + std::to_string(::geteuid());
  if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return isOwnPrivateFolder(own) ? own : std::string();
}

// Where the till's files live (the data home its preferences go under).
std::string dataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

// FNV-1a: the same data folder gives the same name in every build.
std::string hexDigest(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  return true;
}

void setTimeouts(int fd, int seconds) {
  timeval tv{seconds, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

SingleInstance::SingleInstance(std::string folder, std::string key)
    : lockPath_(folder + "/velmora-pos-" + key + ".lock"), socketPath_(folder + "/velmora-pos-" + key + ".sock") {}

SingleInstance::~SingleInstance() {
  notifier_.reset();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  // The lock file stays: removing it while a later start opens it would let
  // two starts each lock a file of their own.
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::unique_ptr<SingleInstance> SingleInstance::forThisUser() {
  const std::string folder = runtimeFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "velmora_pos: no private run-time folder; a second start is not stopped\n");
    return nullptr;
  }
  return std::make_unique<SingleInstance>(folder, hexDigest(dataHome()));
}

bool SingleInstance::claim() {
  lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) {
    std::fprintf(stderr, "velmora_pos: cannot open %s (%s); a second start is not stopped\n", lockPath_.c_str(),
                 std::strerror(errno));
    return true;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (error != EWOULDBLOCK) {
      std::fprintf(stderr, "velmora_pos: cannot lock %s (%s)\n", lockPath_.c_str(), std::strerror(error));
      return true;
    }
    askTheRunningTill();
    return false;
  }

  // The lock is ours, so a socket file left by a till that crashed is stale.
  sockaddr_un address{};
  if (!fillAddress(socketPath_, address)) return true;
  ::unlink(socketPath_.c_str());
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 4) != 0) {
    std::fprintf(stderr, "velmora_pos: cannot listen on %s (%s); a second start cannot bring this window up\n",
                 socketPath_.c_str(), std::strerror(errno));
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
  }
  return true;
}

void SingleInstance::askTheRunningTill() {
  sockaddr_un address{};
  if (!fillAddress(socketPath_, address)) return;
  // The running till binds its socket just after it takes the lock: a start
  // that comes in between finds no socket yet, for a moment.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    setTimeouts(fd, 5);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      char reply[8] = {};
      const bool raised = ::write(fd, kRaise, sizeof kRaise - 1) == static_cast<ssize_t>(sizeof kRaise - 1) &&
                          ::read(fd, reply, sizeof reply - 1) > 0 && std::strcmp(reply, kRaised) == 0;
      ::close(fd);
      std::fprintf(stderr, raised ? "velmora_pos: the till already runs; its window is brought to the front\n"
                                  : "velmora_pos: the till already runs but did not answer\n");
      return;
    }
    ::close(fd);
    if (errno != ENOENT && errno != ECONNREFUSED) break;
    ::usleep(50 * 1000);
  }
  std::fprintf(stderr, "velmora_pos: the till already runs; its window could not be reached\n");
}

void SingleInstance::listen(std::function<void()> raise) {
  if (listenFd_ < 0) return;
  raise_ = std::move(raise);
  notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { answer(); });
}

void SingleInstance::answer() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Only a process of this user reaches the socket (its folder is private);
    // still, a peer that says nothing is not waited for long.
    setTimeouts(fd, 1);
    char request[16] = {};
    if (::read(fd, request, sizeof request - 1) > 0 && std::strcmp(request, kRaise) == 0) {
      if (raise_) raise_();
      (void)!::write(fd, kRaised, sizeof kRaised - 1);
    }
    ::close(fd);
  }
}
