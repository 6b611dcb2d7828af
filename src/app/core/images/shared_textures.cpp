/*
 * Keeps one table of textures per window, so a texture is shared only between items of the same
 * window.
 */
#include "core/images/shared_textures.h"

#include <QtQuick/QSGTexture>

namespace vel {

std::shared_ptr<QSGTexture> sharedTexture(const QQuickWindow* w, const QString& key,
                                          const std::function<QSGTexture*()>& paint)
{
  static QMutex lock;
  static QHash<const QQuickWindow*, std::shared_ptr<SharedByKey<QSGTexture>>> byWindow;
  std::shared_ptr<SharedByKey<QSGTexture>> ofWindow;
  {
    // Covers just the table lookup: painting comes after, so one window's paint holds up no other.
    QMutexLocker locked(&lock);
    auto& slot = byWindow[w];
    if (!slot) slot = std::make_shared<SharedByKey<QSGTexture>>();
    ofWindow = slot;
  }
  return ofWindow->get(key, paint);
}

}  // namespace vel
