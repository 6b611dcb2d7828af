#pragma once
// What the till needs of the platform's print system: list the queues, name
// the default one, open a queue, tell whether a local port exists, and take
// one document (raw bytes, or a PDF through the queue's own driver).
//
// Every call blocks and may run in a background worker, several at once, so
// an implementation keeps no state between calls that is not safe to share.
// Failures of a write are thrown as PrintSpoolerError with the message the
// caller passes on unchanged.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <stdexcept>

#include "features/printing/services/spooler/windows_printer_info.h"

namespace vel {

class PrintSpoolerError : public std::runtime_error {
 public:
  // `documentStarted`: the queue had opened the document before it failed,
  // so part of it may already be on paper.
  explicit PrintSpoolerError(const QString& message, bool documentStarted = false)
      : std::runtime_error(message.toStdString()), documentStarted_(documentStarted) {}
  QString message() const { return QString::fromStdString(what()); }
  bool documentStarted() const { return documentStarted_; }

 private:
  bool documentStarted_ = false;
};

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;

  // Every queue, in the system's order; any failure gives an empty list.
  virtual QList<WindowsPrinterInfo> list() = 0;
  // The system's default queue, or empty text.
  virtual QString defaultName() = 0;
  // Whether the queue can be opened (a shared queue not in the local list).
  virtual bool canOpen(const QString& name) = 0;
  // Whether a local port (COM3, LPT1) exists on this computer.
  virtual bool portExists(const QString& deviceName) = 0;
  // One raw document of `bytes` named `job` on the queue `name`.
  virtual void writeRaw(const QString& name, const QByteArray& bytes, const QString& job) = 0;
  // The bytes written straight to a device path (a COM port or \\?\ path).
  virtual void writeDevice(const QString& path, const QByteArray& bytes) = 0;
  // A PDF printed through the queue's own driver and settings; answers
  // whether the system accepted the job.
  virtual bool printPdf(const QString& name, const QByteArray& pdf, const QString& job) = 0;
};

}  // namespace vel
