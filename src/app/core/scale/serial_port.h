#pragma once
// The serial line a scale driver reads: the ports the machine offers, and
// one port opened with its framing, whose chunks arrive as signals on the
// UI loop. The running till serves it through libserialport; a QSerialPort
// backend serves ports libserialport refuses (pseudo-terminals).
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>

#include "core/scale/scale_config.h"

namespace vel {

class SerialPort : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Opens the port for reading and writing and applies the framing (parity
  // "E" even, "O" odd, anything else none; no flow control). False when it
  // does not open (missing, held by another program) or refuses the framing.
  virtual bool open(const ScaleSerialParams& params) = 0;
  // Without blocking; false when nothing could be written.
  virtual bool write(const QByteArray& bytes) = 0;
  virtual bool isOpen() const = 0;
  // Stops the reader and releases the port; no signal follows.
  virtual void close() = 0;

 signals:
  void received(const QByteArray& chunk);
  // A read error: the port is gone or broke. Emitted once.
  void failed();
};

class SerialPortBackend {
 public:
  virtual ~SerialPortBackend() = default;
  // The names of the ports the machine offers now; empty on any error.
  virtual QStringList listPorts() = 0;
  virtual std::unique_ptr<SerialPort> create(const QString& name) = 0;
};

// The running till's: libserialport, its reader waiting on a worker thread.
std::shared_ptr<SerialPortBackend> makeLibSerialPortBackend();
// QSerialPort over the ports Qt lists plus `extraPorts` (device paths, such
// as a pseudo-terminal's link), each listed while it exists.
std::shared_ptr<SerialPortBackend> makeQtSerialPortBackend(QStringList extraPorts = {});

}  // namespace vel
