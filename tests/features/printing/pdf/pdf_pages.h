#pragma once
// A PDF the till produced, read back with QtPdf: its text, and its pages as
// one picture (one under the other, white behind, two pixels a point) to
// compare with a kept one.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>

#include <algorithm>
#include <memory>
#include <vector>

namespace vtest {

struct LoadedPdf {
  QTemporaryDir dir;
  std::unique_ptr<QPdfDocument> doc = std::make_unique<QPdfDocument>();
  bool ok = false;
  QString text() const
  {
    QString all;
    for (int i = 0; i < doc->pageCount(); ++i) all += doc->getAllText(i).text();
    return all;
  }
};

inline std::unique_ptr<LoadedPdf> loadPdf(const QByteArray& bytes)
{
  auto out = std::make_unique<LoadedPdf>();
  const QString path = out->dir.filePath(QStringLiteral("doc.pdf"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return out;
  f.write(bytes);
  f.close();
  out->ok = out->doc->load(path) == QPdfDocument::Error::None;
  return out;
}

inline QImage rasterisePdf(const QByteArray& bytes)
{
  const auto pdf = loadPdf(bytes);
  if (!pdf->ok || pdf->doc->pageCount() < 1) return {};
  std::vector<QImage> pages;
  int w = 0, h = 0;
  for (int i = 0; i < pdf->doc->pageCount(); ++i) {
    const QSizeF pt = pdf->doc->pagePointSize(i);
    const QImage img = pdf->doc->render(i, QSize(qRound(pt.width() * 2), qRound(pt.height() * 2)));
    w = std::max(w, img.width());
    h += img.height();
    pages.push_back(img);
  }
  QImage all(w, h, QImage::Format_RGB32);
  all.fill(Qt::white);
  QPainter p(&all);
  int y = 0;
  for (const QImage& img : pages) {
    p.drawImage(0, y, img);
    y += img.height();
  }
  return all;
}

}  // namespace vtest
