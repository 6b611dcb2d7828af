/*
 * Each setter returns early on an equal value, otherwise emits changed() and schedules a repaint,
 * in which MaterialGlyphs does the drawing.
 */
#include "core/images/material_icon.h"

#include <QtGui/QPainter>

#include "core/images/material_glyphs.h"

namespace vel {

MaterialIcon::MaterialIcon(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void MaterialIcon::setName(const QString& v) {
  if (v == name_) return;
  name_ = v;
  emit changed();
  update();
}

void MaterialIcon::setColor(const QColor& c) {
  if (c == color_) return;
  color_ = c;
  emit changed();
  update();
}

void MaterialIcon::paint(QPainter* p) {
  p->setRenderHint(QPainter::Antialiasing, true);
  // The shorter side sets the size: a 40 x 24 item gets a centred 24-pixel glyph.
  MaterialGlyphs::paint(*p, name_, color_.rgba(), boundingRect(), std::min(width(), height()));
}

}  // namespace vel
