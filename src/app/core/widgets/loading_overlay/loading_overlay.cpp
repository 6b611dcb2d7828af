#include "core/widgets/loading_overlay/loading_overlay.h"

#include <QtQml/QJSEngine>

namespace vel {

LoadingOverlay& LoadingOverlay::instance() {
  static LoadingOverlay* self = new LoadingOverlay();
  return *self;
}

LoadingOverlay* LoadingOverlay::create(QQmlEngine*, QJSEngine*) {
  auto* self = &instance();
  QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
  return self;
}

void LoadingOverlay::show() { setHolds(holds_ + 1); }

void LoadingOverlay::hide() { setHolds(holds_ > 0 ? holds_ - 1 : 0); }

void LoadingOverlay::hideAll() { setHolds(0); }

void LoadingOverlay::resetForTesting() { instance().setHolds(0); }

void LoadingOverlay::setHolds(int holds) {
  const bool was = visible();
  holds_ = holds;
  if (was != visible()) emit visibleChanged();
}

}  // namespace vel
