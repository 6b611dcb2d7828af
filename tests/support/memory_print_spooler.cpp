/*
 * Answers print calls from memory: the setters prepare what callers will find, the overridden
 * calls answer from it, and accepted jobs collect in one list in order of arrival. Each method
 * holds the same mutex for its whole body, so a test can change settings or read results while
 * workers print. Getters return copies that later calls don't alter. A setting stays in force
 * until it is set again; no call uses it up.
 */
#include "memory_print_spooler.h"

#include <QtCore/QThread>

#include <stdexcept>
#include <utility>

namespace vtest {

void MemoryPrintSpooler::setPrinters(QList<vel::WindowsPrinterInfo> printers) {
  std::lock_guard lock(mutex_);
  printers_ = std::move(printers);
}

void MemoryPrintSpooler::setDefaultName(QString name) {
  std::lock_guard lock(mutex_);
  defaultName_ = std::move(name);
}

void MemoryPrintSpooler::setExistingPorts(QStringList ports) {
  std::lock_guard lock(mutex_);
  ports_ = std::move(ports);
}

void MemoryPrintSpooler::setOpenable(QStringList names) {
  std::lock_guard lock(mutex_);
  openable_ = std::move(names);
}

void MemoryPrintSpooler::refuseWrites(std::optional<QString> message, bool documentStarted) {
  std::lock_guard lock(mutex_);
  // Both values change under one lock, so no write pairs a new message with the old flag. nullopt
  // lets writes through again; an empty message still refuses, since only its presence is tested.
  writeFailure_ = std::move(message);
  failureAfterStart_ = documentStarted;
}

void MemoryPrintSpooler::refusePdf(bool refuse) {
  std::lock_guard lock(mutex_);
  refusePdf_ = refuse;
}

void MemoryPrintSpooler::failListing(bool fail) {
  std::lock_guard lock(mutex_);
  failListing_ = fail;
}

QList<MemoryPrintSpooler::Document> MemoryPrintSpooler::documents() const {
  std::lock_guard lock(mutex_);
  return documents_;
}

QList<Qt::HANDLE> MemoryPrintSpooler::listThreads() const {
  std::lock_guard lock(mutex_);
  return listThreads_;
}

QList<vel::WindowsPrinterInfo> MemoryPrintSpooler::list() {
  std::lock_guard lock(mutex_);
  // Noted before the throw, so a failed listing leaves its thread too.
  listThreads_.append(QThread::currentThreadId());
  if (failListing_)
    throw std::runtime_error("spooler not reachable");
  return printers_;
}

QString MemoryPrintSpooler::defaultName() {
  std::lock_guard lock(mutex_);
  return defaultName_;
}

bool MemoryPrintSpooler::canOpen(const QString& name) {
  std::lock_guard lock(mutex_);
  // Names given only to setPrinters() answer false here.
  return openable_.contains(name);
}

bool MemoryPrintSpooler::portExists(const QString& deviceName) {
  std::lock_guard lock(mutex_);
  return ports_.contains(deviceName);
}

void MemoryPrintSpooler::writeRaw(const QString& name, const QByteArray& bytes, const QString& job) {
  std::lock_guard lock(mutex_);
  if (writeFailure_)
    throw vel::PrintSpoolerError(*writeFailure_, failureAfterStart_);
  documents_.append(Document{Kind::raw, name, bytes, job, QThread::currentThreadId()});
}

void MemoryPrintSpooler::writeDevice(const QString& path, const QByteArray& bytes) {
  std::lock_guard lock(mutex_);
  // failureAfterStart_ plays no part here; only writeRaw() passes it on.
  if (writeFailure_)
    throw vel::PrintSpoolerError(*writeFailure_);
  documents_.append(Document{Kind::device, path, bytes, {}, QThread::currentThreadId()});
}

bool MemoryPrintSpooler::printPdf(const QString& name, const QByteArray& pdf, const QString& job) {
  std::lock_guard lock(mutex_);
  // A refused PDF is reported by false, not by a throw, and isn't recorded; writeFailure_ has no
  // effect here.
  if (refusePdf_)
    return false;
  documents_.append(Document{Kind::pdf, name, pdf, job, QThread::currentThreadId()});
  return true;
}

}  // namespace vtest
