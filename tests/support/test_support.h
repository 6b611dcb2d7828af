#pragma once
// Small helpers shared by the test programs.
#include <QCoroTask>
#include <QImage>
#include <QString>

class QQuickItem;
#include <chrono>
#include <functional>

namespace vtest {

// Spins the event loop until pred() holds or the time-out passes; returns pred().
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs a coroutine lambda with the lambda kept alive in the coroutine's own
// frame. Calling a capturing lambda coroutine directly ("[&]() -> Task {...}()")
// destroys the closure at the end of the statement while the coroutine still
// uses its captures.
inline QCoro::Task<void> spawn(std::function<QCoro::Task<void>()> body) { co_await body(); }

// The repository's source folder and the build's bin folder (set by CTest).
QString sourceDir();
QString binDir();

// Saves a screenshot for people to look at: into VELMORA_SHOT_DIR when set
// (point it at a reference folder to renew the kept images), else into
// shots/ of the build. Tests never write into the source tree by themselves.
bool saveShot(const QImage& image, const QString& name);

// The first visible item below `from` (itself included) with this objectName;
// hidden subtrees are skipped, as a cashier cannot reach them.
QQuickItem* findItem(QQuickItem* from, const QString& name);

}  // namespace vtest
