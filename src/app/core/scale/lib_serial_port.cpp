// The running till's serial ports through libserialport. Its reader waits
// for input on a worker thread, at most 500 ms a wait so a close is never
// held up longer, and hands each chunk to the UI loop as a queued call.
#include <libserialport.h>

#include <QtCore/QMetaObject>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/scale/serial_port.h"

namespace vel {
namespace {

// One port with its own reader thread. That thread uses port_ only between its start in open() and
// the join in close(). Both signals are emitted from queued calls on this object's thread, so a
// handler may call close() without the reader having to join itself.
class LibScalePort final : public SerialPort {
 public:
  explicit LibScalePort(QString name) : name_(std::move(name)) {}
  ~LibScalePort() override { close(); }

  bool open(const ScaleSerialParams& p) override
  {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier reader is
    // joined first, even one that stopped by itself after a failure.
    close();
    const QByteArray name = name_.toUtf8();
    if (sp_get_port_by_name(name.constData(), &port_) != SP_OK) {
      port_ = nullptr;
      return false;
    }
    if (sp_open(port_, SP_MODE_READ_WRITE) != SP_OK) {
      release();
      return false;
    }
    sp_port_config* config = nullptr;
    bool ok = sp_new_config(&config) == SP_OK;
    if (ok) {
      const sp_parity parity = p.parity == QLatin1String("E")   ? SP_PARITY_EVEN
                               : p.parity == QLatin1String("O") ? SP_PARITY_ODD
                                                                : SP_PARITY_NONE;
      // The chain stops at the first refused setting, and sp_set_config() at its end is what
      // applies them to the port. The config is freed whether or not the port took it.
      ok = sp_set_config_baudrate(config, p.baudRate) == SP_OK && sp_set_config_bits(config, p.dataBits) == SP_OK &&
           sp_set_config_stopbits(config, p.stopBits) == SP_OK && sp_set_config_parity(config, parity) == SP_OK &&
           sp_set_config_flowcontrol(config, SP_FLOWCONTROL_NONE) == SP_OK && sp_set_config(port_, config) == SP_OK;
      sp_free_config(config);
    }
    if (!ok) {
      sp_close(port_);
      release();
      return false;
    }
    // Cleared before the thread starts; otherwise readLoop() could see the old true and leave at
    // once.
    stop_ = false;
    reader_ = std::thread([this] { readLoop(); });
    return true;
  }

  bool write(const QByteArray& bytes) override
  {
    if (!port_) return false;
    // A partial write counts as a failure: 3 bytes taken out of 5 gives false.
    return sp_nonblocking_write(port_, bytes.constData(), size_t(bytes.size())) == int(bytes.size());
  }

  bool isOpen() const override { return port_ != nullptr; }

  void close() override
  {
    // The flag lets the loop end, the join waits for it, and only then is the port closed, because
    // the reader uses port_ until it returns.
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (!port_) return;
    sp_close(port_);
    release();
  }

 private:
  void release()
  {
    sp_free_port(port_);
    port_ = nullptr;
  }

  void readLoop()
  {
    sp_event_set* events = nullptr;
    if (sp_new_event_set(&events) != SP_OK || sp_add_port_events(events, port_, SP_EVENT_RX_READY) != SP_OK) {
      if (events) sp_free_event_set(events);
      postFailure();
      return;
    }
    char buffer[512];
    // A hung-up line wakes every wait at once with nothing to read: after a
    // run of such empty wake-ups the port is taken as gone, rather than
    // spinning until the unplug watch notices.
    int emptyWakeUps = 0;
    while (!stop_) {
      const auto waited = std::chrono::steady_clock::now();
      if (sp_wait(events, 500) != SP_OK) {
        postFailure();
        break;
      }
      const int n = sp_nonblocking_read(port_, buffer, sizeof buffer);
      if (n < 0) {
        postFailure();
        break;
      }
      if (n == 0) {
        // A wait that runs its full 500 ms also ends here with n == 0, but it is not early and
        // sets the count back to 0. Only 100 empty wake-ups in a row, each under 1 ms, count as a
        // lost line.
        const bool early = std::chrono::steady_clock::now() - waited < std::chrono::milliseconds(1);
        emptyWakeUps = early ? emptyWakeUps + 1 : 0;
        if (emptyWakeUps >= 100) {
          postFailure();
          break;
        }
        continue;
      }
      emptyWakeUps = 0;
      // A copy, because the next read overwrites the buffer, possibly before the queued call has
      // run.
      QByteArray chunk(buffer, n);
      QMetaObject::invokeMethod(
          this, [this, chunk] { emit received(chunk); }, Qt::QueuedConnection);
    }
    sp_free_event_set(events);
  }

  void postFailure()
  {
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Read when the call runs, not when it is posted: a failure still waiting while close()
          // has the flag set is not reported.
          if (!stop_) emit failed();
        },
        Qt::QueuedConnection);
  }

  QString name_;
  sp_port* port_ = nullptr;
  std::thread reader_;
  std::atomic<bool> stop_{true};
};

class LibScaleBackend final : public SerialPortBackend {
 public:
  QStringList listPorts() override
  {
    QStringList names;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) return names;
    for (int i = 0; ports[i]; ++i) names.append(QString::fromUtf8(sp_get_port_name(ports[i])));
    sp_free_port_list(ports);
    return names;
  }
  std::unique_ptr<SerialPort> create(const QString& name) override { return std::make_unique<LibScalePort>(name); }
};

}  // namespace

std::shared_ptr<SerialPortBackend> makeLibSerialPortBackend() { return std::make_shared<LibScaleBackend>(); }

}  // namespace vel
