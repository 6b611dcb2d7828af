#include "core/ui/modal_popups.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace vel {

namespace {

// A pop-up is a QObject of its declaring item, not an item of the scene:
// found by its type and read through its properties.
bool modalPopupOpenUnder(const QObject* root)
{
  const QList<QObject*> all = root->findChildren<QObject*>();
  for (const QObject* o : all)
    if (o->inherits("QQuickPopup") && o->property("opened").toBool() && o->property("modal").toBool()) return true;
  return false;
}

}  // namespace

bool modalPopupOpen(const QQuickWindow* window)
{
  if (!window) return false;
  if (modalPopupOpenUnder(window)) return true;
  // Pop-ups made for the window's overlay sit under its root item.
  const QQuickItem* content = window->contentItem();
  return content && content->parentItem() && modalPopupOpenUnder(content->parentItem());
}

}  // namespace vel
