#pragma once
// Pictures shared by the items that show the same one (a category's
// placeholder, a panel's corners), found by a key naming every input of the
// picture. An item holds its picture from its node; the last node to let go
// deletes it, on the scene graph's thread.
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QQuickWindow;
class QSGTexture;

namespace vel {

// The pictures held by some item, by key. Each window's scene graph has a
// thread of its own under the threaded render loop: one at a time.
template <typename Picture>
class SharedByKey {
 public:
  // The picture of the key, made by `make` when no item holds one.
  std::shared_ptr<Picture> get(const QString& key, const std::function<Picture*()>& make)
  {
    QMutexLocker locked(&lock_);
    std::shared_ptr<Picture> picture = held_.value(key).lock();
    if (picture) return picture;
    picture = std::shared_ptr<Picture>(make());
    // Drop what no item shows any more before the table grows.
    for (auto it = held_.begin(); it != held_.end();) it = it->expired() ? held_.erase(it) : std::next(it);
    held_.insert(key, picture);
    return picture;
  }

 private:
  QMutex lock_;
  QHash<QString, std::weak_ptr<Picture>> held_;
};

// The window's texture of the key, made by `paint` when no item holds one.
std::shared_ptr<QSGTexture> sharedTexture(const QQuickWindow* window, const QString& key,
                                          const std::function<QSGTexture*()>& paint);

}  // namespace vel
