#pragma once
// A serial line the scale tests script: the ports the machine lists, ports
// held by another program, every open with its framing, every byte written,
// and a scale behind the port that streams on the till's clock or answers
// polls, given the framing the port was opened with. Synchronous, so a
// test on the fake clock sees each chunk as the driver does.
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>
#include <memory>
#include <vector>

#include "core/scale/serial_port.h"
#include "core/time/clock.h"

namespace vtest {

class ScriptedSerialBackend;

class ScriptedSerialPort final : public vel::SerialPort {
 public:
  ScriptedSerialPort(ScriptedSerialBackend& backend, QString name) : backend_(&backend), name_(std::move(name)) {}
  ~ScriptedSerialPort() override;
  bool open(const vel::ScaleSerialParams& params) override;
  bool write(const QByteArray& bytes) override;
  bool isOpen() const override { return open_; }
  void close() override;
  void deliver(const QByteArray& chunk)
  {
    if (open_) emit received(chunk);
  }
  void fail()
  {
    if (open_) emit failed();
  }
  const QString& name() const { return name_; }
  const vel::ScaleSerialParams& params() const { return params_; }

 private:
  ScriptedSerialBackend* backend_;
  QString name_;
  vel::ScaleSerialParams params_;
  bool open_ = false;
  vel::ClockTimer stream_;
};

class ScriptedSerialBackend final : public vel::SerialPortBackend {
 public:
  struct Opened {
    QString name;
    vel::ScaleSerialParams params;
  };
  QStringList ports{QStringLiteral("COM3")};
  QSet<QString> busy;
  std::vector<Opened> opens;
  int openAttempts = 0;
  QByteArray written;
  // The scale's own output every `streamMs` while a port is open; empty for
  // a scale that only answers.
  std::function<QByteArray(const vel::ScaleSerialParams&)> stream;
  qint64 streamMs = 100;
  // The scale's answer to bytes the till wrote.
  std::function<QByteArray(const vel::ScaleSerialParams&, const QByteArray&)> answer;
  QPointer<ScriptedSerialPort> current;

  QStringList listPorts() override { return ports; }
  std::unique_ptr<vel::SerialPort> create(const QString& name) override
  {
    return std::make_unique<ScriptedSerialPort>(*this, name);
  }
  int openCount() const { return int(opens.size()); }
  void send(const QByteArray& chunk)
  {
    if (current) current->deliver(chunk);
  }
  // The adapter pulled out: its port leaves the list (the open port itself
  // reports nothing, as a USB-serial adapter's often does not).
  void unplug(const QString& name) { ports.removeAll(name); }
  void plugIn(const QString& name)
  {
    if (!ports.contains(name)) ports.append(name);
  }
};

inline ScriptedSerialPort::~ScriptedSerialPort() { close(); }

inline bool ScriptedSerialPort::open(const vel::ScaleSerialParams& params)
{
  ++backend_->openAttempts;
  if (!backend_->ports.contains(name_) || backend_->busy.contains(name_)) return false;
  params_ = params;
  open_ = true;
  backend_->opens.push_back({name_, params});
  backend_->current = this;
  if (backend_->stream) {
    QObject::connect(&stream_, &vel::ClockTimer::timeout, this, [this] {
      if (open_ && backend_->stream) deliver(backend_->stream(params_));
    });
    stream_.start(backend_->streamMs);
  }
  return true;
}

inline bool ScriptedSerialPort::write(const QByteArray& bytes)
{
  if (!open_) return false;
  backend_->written += bytes;
  if (backend_->answer) {
    const QByteArray reply = backend_->answer(params_, bytes);
    if (!reply.isEmpty()) deliver(reply);
  }
  return true;
}

inline void ScriptedSerialPort::close()
{
  open_ = false;
  stream_.stop();
}

}  // namespace vtest
