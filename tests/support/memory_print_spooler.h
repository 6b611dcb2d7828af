#pragma once
// An in-memory print system for tests: queues, a default and local ports as
// the test sets them; every document it is given is recorded, with the
// thread it came on; writes and driver prints can be refused. Safe to call
// from several workers at once.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <mutex>
#include <optional>

#include "features/printing/services/spooler/print_spooler.h"

namespace vtest {

class MemoryPrintSpooler : public vel::PrintSpooler {
 public:
  enum class Kind { raw, device, pdf };
  struct Document {
    Kind kind = Kind::raw;
    QString printer;
    QByteArray bytes;
    QString job;
    Qt::HANDLE thread = nullptr;
  };

  void setPrinters(QList<vel::WindowsPrinterInfo> printers);
  void setDefaultName(QString name);
  // Local ports (COM3, LPT1) that exist; every other is missing.
  void setExistingPorts(QStringList ports);
  // Queues outside the list (shared ones) that open.
  void setOpenable(QStringList names);
  // Raw and device writes fail with this message (none: they succeed);
  // `documentStarted`: as a queue that failed after opening the document.
  void refuseWrites(std::optional<QString> message, bool documentStarted = false);
  // Driver prints answer "not accepted".
  void refusePdf(bool refuse);
  // list() throws, as a spooler that cannot be asked.
  void failListing(bool fail);

  QList<Document> documents() const;
  QList<Qt::HANDLE> listThreads() const;

  QList<vel::WindowsPrinterInfo> list() override;
  QString defaultName() override;
  bool canOpen(const QString& name) override;
  bool portExists(const QString& deviceName) override;
  void writeRaw(const QString& name, const QByteArray& bytes, const QString& job) override;
  void writeDevice(const QString& path, const QByteArray& bytes) override;
  bool printPdf(const QString& name, const QByteArray& pdf, const QString& job) override;

 private:
  mutable std::mutex mutex_;
  QList<vel::WindowsPrinterInfo> printers_;
  QString defaultName_;
  QStringList ports_;
  QStringList openable_;
  std::optional<QString> writeFailure_;
  bool failureAfterStart_ = false;
  bool refusePdf_ = false;
  bool failListing_ = false;
  QList<Document> documents_;
  QList<Qt::HANDLE> listThreads_;
};

}  // namespace vtest
