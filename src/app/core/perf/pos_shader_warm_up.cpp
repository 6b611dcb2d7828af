/*
 * Paints a fixed scene with QPainter into a throwaway image, at most once per object.
 * scheduleAfterFirstFrame hangs a helper object on the window, whose queued frameSwapped
 * connection calls runOnce, which makes the canvas and passes it to warmUpOnCanvas. The helper's
 * lifetime guards the connection: when the window or this object goes, the helper goes too, and
 * the lambda holding this can no longer run.
 */
#include "core/perf/pos_shader_warm_up.h"
#include "core/observability/report_caught.h"

#include <QtGui/QFont>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>
#include <QtQuick/QQuickWindow>

namespace vel {

// The pointer is null once the window or deleteLater has destroyed the helper, and the delete then
// does nothing.
PosShaderWarmUp::~PosShaderWarmUp() { delete waiting_.data(); }

void PosShaderWarmUp::runOnce() {
  if (ran_) return;
  // Set before drawing, so a failed drawing is not retried and a second frame queued before the
  // helper is deleted draws nothing.
  ran_ = true;
  try {
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    warmUpOnCanvas(canvas);
  } catch (...) {
    reportCaught(u"the shader warm-up");
  }
}

void PosShaderWarmUp::warmUpOnCanvas(QImage& canvas) {
  canvas.fill(Qt::transparent);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QRectF card(4, 4, 92, 92);
  QPainterPath rounded;
  rounded.addRoundedRect(card, 10, 10);

  p.fillPath(rounded, QColor::fromRgba(0xFFF6F8FB));

  // A 4 x 4 image stretched over the card, transparent outside its bounds.
  QImage tile(4, 4, QImage::Format_ARGB32_Premultiplied);
  tile.fill(QColor::fromRgba(0xFF0B2265));
  {
    p.save();
    p.setClipPath(rounded);
    p.setOpacity(0x80 / 255.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // 4 * 23 = 92, the side of the card.
    p.drawImage(QRectF(4, 4, 4 * 23, 4 * 23), tile);
    p.restore();
  }
  // The same pattern tinted (source-atop).
  {
    QImage tinted = tile;
    QPainter t(&tinted);
    t.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    t.fillRect(tinted.rect(), QColor::fromRgba(0x669E9E9E));
    // Painting must end before the image is drawn from.
    t.end();
    p.save();
    p.setClipPath(rounded);
    p.drawImage(QRectF(4, 4, 4 * 23, 4 * 23), tinted);
    p.restore();
  }
  // Fading edges.
  QLinearGradient left(0, 0, 24, 0);
  left.setColorAt(0, QColor(255, 255, 255, 255));
  left.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(0, 0, 24, 100), left);
  QLinearGradient bottom(0, 76, 0, 100);
  bottom.setColorAt(0, QColor(255, 255, 255, 0));
  bottom.setColorAt(1, QColor(255, 255, 255, 255));
  p.fillRect(QRectF(0, 76, 100, 24), bottom);

  // A soft shadow under the inner card, then its outline.
  QPainterPath inner;
  inner.addRoundedRect(QRectF(12, 12, 76, 76), 2, 2);
  // Widest and faintest first: i = 3 is 79 wide with alpha 13, i = 1 is 77 wide with alpha 40, so
  // the overlap darkens towards the card.
  for (int i = 3; i >= 1; --i) {
    QPainterPath spread;
    spread.addRoundedRect(QRectF(12 - i * 0.5, 12 + i * 0.5, 76 + i, 76 + i * 0.5), 2 + i * 0.5, 2 + i * 0.5);
    p.fillPath(spread, QColor(0, 0, 0, 40 / i));
  }
  p.setPen(QPen(QColor::fromRgba(0xFFCBD3E1), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(inner);
  p.setPen(Qt::NoPen);
  p.fillRect(card, QColor::fromRgba(0x8CF1F5F9));

  // One line of right-to-left text with Latin digits.
  QFont font;
  font.setFamilies({QStringLiteral("Cairo"), QStringLiteral("Noto Sans Arabic"), QStringLiteral("Inter")});
  font.setPixelSize(14);
  font.setWeight(QFont::Bold);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::NoWrap);
  QTextLayout layout(QStringLiteral("بانادول 500 ج.م"), font);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(92);
  layout.endLayout();
  p.setPen(QColor::fromRgba(0xFF0F172A));
  layout.draw(&p, QPointF(4, 40));
}

void PosShaderWarmUp::scheduleAfterFirstFrame(QQuickWindow* window) {
  // A null window leaves scheduled_ unset, so a later call with a real window still works.
  if (!window || scheduled_) return;
  scheduled_ = true;
  // frameSwapped comes from the render thread; the warm-up runs on the UI
  // thread once the event loop gets back to it.
  auto* waiting = new QObject(window);
  waiting_ = waiting;
  QObject::connect(window, &QQuickWindow::frameSwapped, waiting, [this, waiting] {
    runOnce();
    // Deferred because the helper is the context of the slot now running.
    waiting->deleteLater();
  }, Qt::QueuedConnection);
}

}  // namespace vel
