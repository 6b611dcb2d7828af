#include "features/home/presentation/pos_nav_icon.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace vel {

namespace {

// One outline a navigation id; the selected form fills the same shape.
const QHash<QString, QString>& posNavIconPaths()
{
  static const QHash<QString, QString> t = {
      // a till: the screen over the drawer
      {"menu", "M5 3h14v8H5z M3 14h18v7H3z M8 17.5h8"},
      // a long receipt
      {"orders", "M6 2h12v20l-2-1.5l-2 1.5l-2-1.5l-2 1.5l-2-1.5l-2 1.5z M9 7h6M9 11h6M9 15h4"},
      // a restaurant table
      {"tables", "M3 8h18v3H3z M6 11v9 M18 11v9 M9 15h6"},
      // a calendar with one day marked
      {"appointments", "M4 5h16v16H4z M4 9h16 M8 3v4 M16 3v4 M13 13h4v4h-4z"},
      // an inventory box
      {"products", "M3 7l9-4l9 4v10l-9 4l-9-4z M3 7l9 4l9-4 M12 11v10"},
      // a wallet
      {"shift", "M3 6h16v14H3z M3 6l12-3v3 M15 11h6v4h-6z"},
      // an insights chart
      {"performance", "M4 20V10 M10 20V4 M16 20v-7 M21 20H3"},
      // a printer
      {"devices", "M7 8V3h10v5 M4 8h16v8h-3 M7 16H4 M7 13h10v8H7z"},
      // a gear
      {"settings", "M12 8.5a3.5 3.5 0 1 0 0.01 0z M12 2l2 3l3.5-1l0.5 3.5l3 2l-2 3l2 3l-3 2l-0.5 3.5l-3.5-1l-2 3l-2-3l-3.5 1l-0.5-3.5l-3-2l2-3l-2-3l3-2l0.5-3.5l3.5 1z"},
      // a bell
      {"notifications", "M6 17V11a6 6 0 0 1 12 0v6l2 2H4z M10 21h4"},
  };
  return t;
}

}  // namespace

PosNavIconShape posNavIcon(const QString& id, bool selected)
{
  const auto& paths = posNavIconPaths();
  const auto it = paths.find(id);
  if (it == paths.end()) return {QStringLiteral("M12 4a8 8 0 1 0 0.01 0z"), false};
  return {it.value(), selected};
}

PosNavIcon::PosNavIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
  setImplicitSize(24, 24);
  setAntialiasing(true);
}

void PosNavIcon::setNavId(const QString& id)
{
  if (navId_ == id) return;
  navId_ = id;
  emit changed();
  update();
}

void PosNavIcon::setSelected(bool selected)
{
  if (selected_ == selected) return;
  selected_ = selected;
  emit changed();
  update();
}

void PosNavIcon::setColor(const QColor& color)
{
  if (color_ == color) return;
  color_ = color;
  emit changed();
  update();
}

void PosNavIcon::paint(QPainter* painter)
{
  const PosNavIconShape shape = posNavIcon(navId_, selected_);
  const QString c = color_.name(QColor::HexRgb);
  // The filled form keeps the outline so thin parts stay visible.
  const QString attrs =
      QStringLiteral("stroke='%1' stroke-opacity='%2' stroke-width='2' stroke-linecap='round' stroke-linejoin='round' "
                     "fill='%3' fill-opacity='%4'")
          .arg(c)
          .arg(color_.alphaF())
          .arg(shape.filled ? c : QStringLiteral("none"))
          .arg(shape.filled ? color_.alphaF() * 0.35 : 0.0);
  const QByteArray svg =
      QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path d='%1' %2/></svg>")
          .arg(shape.path, attrs)
          .toUtf8();
  QSvgRenderer r(svg);
  r.render(painter, QRectF(0, 0, width(), height()));
}

}  // namespace vel
