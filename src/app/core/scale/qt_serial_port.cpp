// QSerialPort drives any tty, pseudo-terminals included: the backend tests
// put a scale on through a socat pair.
#include <QtCore/QFileInfo>
#include <algorithm>
#include <QtSerialPort/QSerialPort>
#include <QtSerialPort/QSerialPortInfo>

#include "core/scale/serial_port.h"

namespace vel {
namespace {

// Has no thread of its own: QSerialPort's signals arrive through the event loop of the thread this
// object lives in, so nothing is received unless that loop runs.
class QtSerialScalePort final : public SerialPort {
 public:
  explicit QtSerialScalePort(const QString& name)
  {
    port_.setPortName(name);
    QObject::connect(&port_, &QSerialPort::readyRead, this, [this] {
      const QByteArray chunk = port_.readAll();
      if (!chunk.isEmpty()) emit received(chunk);
    });
    QObject::connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
      // An error raised while the port is not open is left to open()'s return value. A timeout is
      // no failure, and failed_ lets only the first real one out.
      if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || !port_.isOpen() || failed_) return;
      if (e == QSerialPort::WriteError) return;  // poll writes may fail; the reader decides
      // Set before the signal, so an error raised while a handler reacts is not reported a second
      // time.
      failed_ = true;
      emit failed();
    });
  }
  ~QtSerialScalePort() override { close(); }

  bool open(const ScaleSerialParams& p) override
  {
    if (!port_.open(QIODevice::ReadWrite)) return false;
    const auto parity = p.parity == QLatin1String("E")   ? QSerialPort::EvenParity
                        : p.parity == QLatin1String("O") ? QSerialPort::OddParity
                                                         : QSerialPort::NoParity;
    // The settings are applied to the open port, and one refusal closes it again. Data bits are
    // held to 5 to 8, so 9 becomes 8; any stop bit count other than 2 means one. With 7, 1 and "E"
    // the port runs at 7E1.
    const bool ok = port_.setBaudRate(p.baudRate) &&
                    port_.setDataBits(static_cast<QSerialPort::DataBits>(std::clamp(p.dataBits, 5, 8))) &&
                    port_.setStopBits(p.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                    port_.setParity(parity) && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
      port_.close();
      return false;
    }
    return true;
  }
  // QSerialPort buffers what it is given, so true means the bytes were accepted, not that they
  // have left the port.
  bool write(const QByteArray& bytes) override { return port_.isOpen() && port_.write(bytes) == bytes.size(); }
  bool isOpen() const override { return port_.isOpen(); }
  void close() override
  {
    failed_ = true;  // nothing after a close
    if (port_.isOpen()) port_.close();
  }

 private:
  QSerialPort port_;
  bool failed_ = false;
};

class QtSerialScaleBackend final : public SerialPortBackend {
 public:
  explicit QtSerialScaleBackend(QStringList extra) : extra_(std::move(extra)) {}
  QStringList listPorts() override
  {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names.append(info.portName());
    // The extra paths are checked at each listing, so one that appears later, such as a
    // pseudo-terminal, shows up the next time.
    for (const QString& path : extra_)
      if (QFileInfo::exists(path)) names.append(path);
    return names;
  }
  std::unique_ptr<SerialPort> create(const QString& name) override
  {
    return std::make_unique<QtSerialScalePort>(name);
  }

 private:
  QStringList extra_;
};

}  // namespace

std::shared_ptr<SerialPortBackend> makeQtSerialPortBackend(QStringList extraPorts)
{
  return std::make_shared<QtSerialScaleBackend>(std::move(extraPorts));
}

}  // namespace vel
