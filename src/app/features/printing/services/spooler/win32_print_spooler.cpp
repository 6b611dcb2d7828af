#include "features/printing/services/spooler/win32_print_spooler.h"

#ifdef _WIN32

#include <QtCore/QBuffer>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>

#include <string>
#include <utility>
#include <vector>

#include "features/printing/services/spooler/win32_native_calls.h"
#include "features/printing/services/spooler/win32_raw_spooler.h"

namespace vel {

namespace {

// Each call gets its own RawSpooler over the shared, stateless call table.
template <typename F>
auto withWin32Spooler(win32::SpoolerCalls& calls, F&& f) {
  win32::RawSpooler spooler(calls);
  try {
    return f(spooler);
  } catch (const win32::SpoolerFailure& failure) {
    throw PrintSpoolerError(QString::fromStdString(failure.what()), failure.documentStarted());
  }
}

const unsigned char* win32Bytes(const QByteArray& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.constData());
}

}  // namespace

Win32PrintSpooler::Win32PrintSpooler(std::shared_ptr<win32::SpoolerCalls> calls)
    : calls_(calls ? std::move(calls) : std::shared_ptr<win32::SpoolerCalls>(win32::nativeSpoolerCalls())) {}

QList<WindowsPrinterInfo> Win32PrintSpooler::list() {
  QList<WindowsPrinterInfo> out;
  for (const win32::RawQueue& queue : win32::RawSpooler(*calls_).list()) {
    out.append(WindowsPrinterInfo{QString::fromStdWString(queue.name), QString::fromStdWString(queue.port),
                                  QString::fromStdWString(queue.driver), queue.status, queue.attributes});
  }
  return out;
}

QString Win32PrintSpooler::defaultName() {
  return QString::fromStdWString(win32::RawSpooler(*calls_).defaultName());
}

bool Win32PrintSpooler::canOpen(const QString& name) {
  return win32::RawSpooler(*calls_).canOpen(name.toStdWString());
}

bool Win32PrintSpooler::portExists(const QString& deviceName) {
  return win32::RawSpooler(*calls_).dosDeviceExists(deviceName.toStdWString());
}

void Win32PrintSpooler::writeRaw(const QString& name, const QByteArray& bytes, const QString& job) {
  withWin32Spooler(*calls_, [&](win32::RawSpooler& spooler) {
    spooler.writeSpooler(name.toStdWString(), win32Bytes(bytes), size_t(bytes.size()), job.toStdWString());
  });
}

void Win32PrintSpooler::writeDevice(const QString& path, const QByteArray& bytes) {
  withWin32Spooler(*calls_, [&](win32::RawSpooler& spooler) {
    spooler.writeDevice(path.toStdWString(), win32Bytes(bytes), size_t(bytes.size()));
  });
}

bool Win32PrintSpooler::printPdf(const QString& name, const QByteArray& pdf, const QString& job) {
  QByteArray input = pdf;
  QBuffer source(&input);
  source.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&source);
  if (document.status() != QPdfDocument::Status::Ready)
    throw PrintSpoolerError(QStringLiteral("Sheets PDF could not be read (%1)").arg(int(document.error())));
  std::vector<QImage> pages;
  for (int page = 0; page < document.pageCount(); ++page) {
    const QSizeF points = document.pagePointSize(page);
    const QSize pixels(qRound(points.width() / 72.0 * 300.0), qRound(points.height() / 72.0 * 300.0));
    QImage sheet(pixels, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, document.render(page, pixels));
    painter.end();
    pages.push_back(std::move(sheet));
  }
  std::vector<win32::SheetBitmap> sheets;
  for (const QImage& page : pages)
    sheets.push_back(win32::SheetBitmap{page.width(), page.height(), page.constBits()});
  return win32::RawSpooler(*calls_).printSheets(name.toStdWString(), job.toStdWString(), sheets);
}

}  // namespace vel

#endif
