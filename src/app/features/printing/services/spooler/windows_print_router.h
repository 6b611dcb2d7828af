#pragma once
// Chooses the system print queue a print goes to and how: tells receipt
// (thermal) printers from office printers, keeps virtual printers (PDF
// writers, fax, remote-desktop and capture printers) from being picked by
// default, reads a queue's state into a problem, and resolves a queue from a
// name, the saved queue, the system default or the best physical printer.
// It also runs the raw printer's blocking calls in background workers and
// prints a receipt on an office printer as A4 sheets through its driver.
//
// The router keeps no state: every call lists the queues afresh.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "features/printing/services/spooler/print_spooler.h"
#include "features/printing/services/spooler/windows_printer_info.h"
#include "features/printing/services/spooler/windows_raw_printer.h"

namespace vel {

enum class WindowsPrinterKind { thermal, office };

// The names of the values appear in messages and logs ("offline").
enum class WindowsPrinterProblem { missing, offline, error, paperOut, noPort };
QString windowsPrinterProblemName(WindowsPrinterProblem problem);

struct WindowsPrintTarget {
  WindowsPrinterInfo info;
  WindowsPrinterKind kind = WindowsPrinterKind::office;
  std::optional<WindowsPrinterProblem> problem;

  const QString& name() const { return info.name; }
  bool operator==(const WindowsPrintTarget&) const = default;
};

class WindowsPrintRouter {
 public:
  explicit WindowsPrintRouter(std::shared_ptr<PrintSpooler> spooler);

  static WindowsPrinterKind kindOf(const WindowsPrinterInfo& info);
  static bool isVirtual(const WindowsPrinterInfo& info);
  std::optional<WindowsPrinterProblem> problemOf(const WindowsPrinterInfo& info) const;
  // The system's default queue, or empty text.
  QString defaultName() const;
  // The queues that are not virtual, best first: thermal before office,
  // each without a problem before any with one; ties keep the input order.
  QList<WindowsPrinterInfo> physical(const QList<WindowsPrinterInfo>& printers) const;
  // The queue to print on. A non-blank `named` always gives a target (kind
  // office, problem missing when there is no such queue). Without
  // `printers` the queues are listed on the caller's thread.
  std::optional<WindowsPrintTarget> resolve(const QString& saved, const QString& named = {},
                                            const std::optional<QList<WindowsPrinterInfo>>& printers = {}) const;

  QCoro::Task<QList<WindowsPrinterInfo>> listAsync() const;
  QCoro::Task<std::optional<WindowsPrinterInfo>> findAsync(QString name) const;
  QCoro::Task<std::optional<WindowsPrintTarget>> resolveAsync(QString named = {}, QString saved = {}) const;
  // One raw document; fails with the raw printer's PrintSpoolerError.
  QCoro::Task<void> writeRawAsync(QString printer, QByteArray bytes, QString job = QStringLiteral("Velmora POS")) const;
  // The receipt as A4 sheets through the queue's driver; completes when the
  // system accepted the job, else fails with PrintSpoolerError.
  QCoro::Task<void> printOffice(QString printer, QByteArray receiptPdf) const;

  // A new PDF of A4 sheets holding the receipt's pages at their true size,
  // cut into strips of at most 260 mm. Throws PrintSpoolerError.
  static QByteArray officeSheets(const QByteArray& receiptPdf);

  const WindowsRawPrinter& raw() const { return raw_; }

 private:
  bool portMissing(const QString& port) const;
  std::optional<WindowsPrintTarget> resolveWith(const QString& saved, const QString& named,
                                                const QList<WindowsPrinterInfo>& printers,
                                                const std::optional<QString>& knownDefault) const;
  WindowsPrintTarget targetOf(const WindowsPrinterInfo& info) const;

  std::shared_ptr<PrintSpooler> spooler_;
  WindowsRawPrinter raw_;
};

}  // namespace vel
