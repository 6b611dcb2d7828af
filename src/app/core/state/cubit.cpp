#include "core/state/cubit.h"

#include <QTimer>

namespace vel {

namespace {
CubitObserver* g_observer = nullptr;
}

void CubitBase::setObserver(CubitObserver* observer) { g_observer = observer; }
CubitObserver* CubitBase::observer() { return g_observer; }

CubitBase::CubitBase(QObject* parent) : QObject(parent) {
  // The derived object is not complete yet, so its class name would read as the
  // base: tell the observer once control is back in the event loop, or before
  // the first change, whichever comes first.
  QTimer::singleShot(0, this, [this] { reportCreate(); });
}

CubitBase::~CubitBase() {
  if (!closed_ && createReported_ && g_observer) g_observer->onClose(this);
}

void CubitBase::reportCreate() {
  if (createReported_) return;
  createReported_ = true;
  if (g_observer) g_observer->onCreate(this);
}

void CubitBase::reportChange() {
  reportCreate();
  if (g_observer) g_observer->onChange(this);
}

void CubitBase::addError(const QString& error) {
  reportCreate();
  if (g_observer) g_observer->onError(this, error);
}

void CubitBase::close() {
  if (closed_) return;
  reportCreate();
  closed_ = true;
  if (g_observer) g_observer->onClose(this);
  emit closedChanged();
}

}  // namespace vel
