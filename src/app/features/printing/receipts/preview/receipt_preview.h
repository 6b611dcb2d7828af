#pragma once
// The receipt preview: the receipt's PDF shown as its pages in a dialog over
// the whole window, before or instead of paper. The pages are drawn once, in
// a worker, onto white (QtPdf leaves what nothing covers transparent), and
// reach the dialog as a list of page pictures; `ReceiptPageImage` paints one.
// The root owns the one host (QML: ReceiptPreview), which the app shell
// shows over every page, also over the paid success view.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <vector>

#include "core/state/list_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// A receipt PDF that cannot be read or drawn.
struct ReceiptPreviewError {
  QString reason;
};

// The pages of `pdf` as pictures at `dpi`, each laid on white. Throws
// ReceiptPreviewError when the PDF cannot be read, has no page, or a page
// does not draw.
std::vector<QImage> receiptPreviewPages(const QByteArray& pdf, double dpi);

struct ReceiptPreviewPageRow {
  int index = 0;
  QImage image;
  bool operator==(const ReceiptPreviewPageRow&) const = default;
};

// One shown preview: its pages, and its close.
class ReceiptPreviewState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the receipt preview host")
  Q_PROPERTY(vel::RowListModel* pages READ pages CONSTANT)

 public:
  ReceiptPreviewState(std::vector<QImage> pages, QObject* parent = nullptr);

  RowListModel* pages() { return &pages_; }
  const std::vector<ReceiptPreviewPageRow>& pageRows() const { return pages_.rows(); }
  bool isClosed() const { return closed_; }
  Q_INVOKABLE void close();

 signals:
  void closed();

 private:
  ListModel<ReceiptPreviewPageRow> pages_;
  bool closed_ = false;
};

class ReceiptPreviewHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(vel::ReceiptPreviewState* current READ current NOTIFY currentChanged)

 public:
  // Two points a pixel: sharp on the screen, a long receipt still small.
  static constexpr double kDpi = 144.0;

  explicit ReceiptPreviewHost(QObject* parent = nullptr);
  ~ReceiptPreviewHost() override;

  // Draws the pages and shows them (a preview already shown is closed);
  // completes when the dialog is closed. Throws ReceiptPreviewError when the
  // PDF cannot be drawn; nothing is shown then.
  QCoro::Task<void> show(QByteArray pdf);
  ReceiptPreviewState* current() const { return current_; }

 signals:
  void currentChanged();

 private:
  QPointer<ReceiptPreviewState> current_;
};

// A page picture, scaled to the item's size.
class ReceiptPageImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
  Q_PROPERTY(int sourceWidth READ sourceWidth NOTIFY imageChanged)
  Q_PROPERTY(int sourceHeight READ sourceHeight NOTIFY imageChanged)

 public:
  explicit ReceiptPageImage(QQuickItem* parent = nullptr);
  QImage image() const { return image_; }
  void setImage(const QImage& image);
  int sourceWidth() const { return image_.width(); }
  int sourceHeight() const { return image_.height(); }
  void paint(QPainter* painter) override;

 signals:
  void imageChanged();

 private:
  QImage image_;
};

}  // namespace vel
