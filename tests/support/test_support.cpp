#include "test_support.h"

#include <QQuickItem>

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QThread>

namespace vtest {

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  while (!pred()) {
    if (deadline.hasExpired()) return pred();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

QString sourceDir() { return qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(VELMORA_SOURCE_DIR_DEFAULT)); }
QString binDir() { return qEnvironmentVariable("VELMORA_BIN_DIR", QStringLiteral(VELMORA_BIN_DIR_DEFAULT)); }

bool saveShot(const QImage& image, const QString& name) {
  QString dir = qEnvironmentVariable("VELMORA_SHOT_DIR");
  if (dir.isEmpty()) dir = QDir(binDir()).filePath(QStringLiteral("../shots"));
  if (!QDir().mkpath(dir)) return false;
  return image.save(QDir(dir).filePath(name));
}

QQuickItem* findItem(QQuickItem* from, const QString& name)
{
  if (!from || !from->isVisible()) return nullptr;
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* hit = findItem(child, name)) return hit;
  return nullptr;
}

}  // namespace vtest
