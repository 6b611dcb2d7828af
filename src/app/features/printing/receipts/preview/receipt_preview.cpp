/*
 * Turns a receipt PDF into page pictures on a worker thread and keeps them in a dialog state until
 * it is closed. show() awaits the drawing, publishes a new ReceiptPreviewState as current_ and
 * stays suspended until that state emits closed. A failure crosses from the worker as text and is
 * thrown again after the await. ReceiptPageImage stands apart and paints the image it is given.
 */
#include "features/printing/receipts/preview/receipt_preview.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrent>
#include <QtCore/QBuffer>
#include <QtCore/QFuture>
#include <QtCore/QSizeF>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtQml/QQmlEngine>

#include <cmath>
#include <memory>
#include <utility>

#include "core/async/async_notifier.h"

namespace vel {

std::vector<QImage> receiptPreviewPages(const QByteArray& pdf, double dpi)
{
  // QBuffer needs a mutable byte array, so the const input gets a shared copy. It and the buffer
  // are declared before the document because the document reads from them while rendering.
  QByteArray input = pdf;
  QBuffer source(&input);
  source.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&source);
  if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
    throw ReceiptPreviewError{QStringLiteral("the receipt PDF could not be read (%1)").arg(int(document.error()))};
  std::vector<QImage> pages;
  pages.reserve(std::size_t(document.pageCount()));
  for (int i = 0; i < document.pageCount(); ++i) {
    const QSizeF points = document.pagePointSize(i);
    // A PDF point is 1/72 inch: at 144 dpi a page 204 points wide becomes 408 pixels.
    const QSize pixels(int(std::lround(points.width() / 72.0 * dpi)), int(std::lround(points.height() / 72.0 * dpi)));
    if (pixels.width() < 1 || pixels.height() < 1)
      throw ReceiptPreviewError{QStringLiteral("page %1 has no size").arg(i)};
    const QImage rendered = document.render(i, pixels);
    if (rendered.isNull() || rendered.size() != pixels)
      throw ReceiptPreviewError{QStringLiteral("page %1 did not draw").arg(i)};
    QImage page(pixels, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, rendered);
    // The painter must let go of the image before it is moved away.
    painter.end();
    pages.push_back(std::move(page));
  }
  return pages;
}

namespace {

std::vector<ReceiptPreviewPageRow> receiptPreviewRows(std::vector<QImage> pages)
{
  std::vector<ReceiptPreviewPageRow> rows;
  rows.reserve(pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) rows.push_back({int(i), std::move(pages[i])});
  return rows;
}

// What the worker hands back: the pages, or why there are none.
struct ReceiptPreviewWork {
  std::vector<QImage> pages;
  QString failure;
};

}  // namespace

ReceiptPreviewState::ReceiptPreviewState(std::vector<QImage> pages, QObject* parent)
    : QObject(parent),
      pages_([](const ReceiptPreviewPageRow& r) { return QString::number(r.index); },
             {{"pageIndex", [](const ReceiptPreviewPageRow& r) { return QVariant(r.index); }},
              {"pageImage", [](const ReceiptPreviewPageRow& r) { return QVariant(r.image); }},
              {"pageWidth", [](const ReceiptPreviewPageRow& r) { return QVariant(r.image.width()); }},
              {"pageHeight", [](const ReceiptPreviewPageRow& r) { return QVariant(r.image.height()); }}},
             this)
{
  pages_.replace(receiptPreviewRows(std::move(pages)));
}

void ReceiptPreviewState::close()
{
  // The flag is set before the signal, so a slot that calls close() again returns here and closed
  // is emitted once.
  if (closed_) return;
  closed_ = true;
  emit closed();
}

ReceiptPreviewHost::ReceiptPreviewHost(QObject* parent) : QObject(parent) {}

ReceiptPreviewHost::~ReceiptPreviewHost()
{
  if (current_) current_->close();
}

QCoro::Task<void> ReceiptPreviewHost::show(QByteArray pdf)
{
  // The host can be destroyed while this coroutine is suspended, so self is tested after each
  // await before a member is touched.
  const QPointer<ReceiptPreviewHost> self(this);
  QFuture<ReceiptPreviewWork> drawing = QtConcurrent::run([pdf] {
    ReceiptPreviewWork work;
    try {
      work.pages = receiptPreviewPages(pdf, kDpi);
    } catch (const ReceiptPreviewError& e) {
      work.failure = e.reason;
    } catch (...) {
      work.failure = QStringLiteral("the receipt PDF could not be drawn");
    }
    return work;
  });
  ReceiptPreviewWork work = co_await drawing;
  if (!self) co_return;
  // Thrown before current_ changes, so a preview already open stays open.
  if (!work.failure.isEmpty()) throw ReceiptPreviewError{work.failure};

  if (current_) current_->close();
  QPointer<ReceiptPreviewState> dialog = new ReceiptPreviewState(std::move(work.pages), this);
  QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
  const std::unique_ptr<AsyncNotifier> notifier = notifierForEndOf(dialog.data(), &ReceiptPreviewState::closed);
  AsyncNotifier* fired = notifier.get();
  current_ = dialog;
  emit currentChanged();
  co_await qCoro(fired, &AsyncNotifier::fired);
  if (!self) co_return;
  // A later show() may have put its own dialog here; only the call that still owns current_ clears
  // it.
  if (current_ == dialog) {
    current_ = nullptr;
    emit currentChanged();
  }
  // Deletion is deferred because this may be running inside the dialog's own closed signal.
  if (dialog) dialog->deleteLater();
}

ReceiptPageImage::ReceiptPageImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ReceiptPageImage::setImage(const QImage& image)
{
  image_ = image;
  emit imageChanged();
  update();
}

void ReceiptPageImage::paint(QPainter* painter)
{
  if (image_.isNull()) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(QRectF(0, 0, width(), height()), image_);
}

}  // namespace vel
