/*
 * Traces four state-holder events by the holder's runtime class name, leaving the error text out.
 */
#include "core/startup/my_state_observer.h"

#include <QtCore/QLoggingCategory>

namespace vel {

namespace {
// The warning threshold keeps these debug lines silent unless logging rules enable the category.
Q_LOGGING_CATEGORY(lcState, "vel.state", QtWarningMsg)
const char* nameOf(CubitBase* c) { return c ? c->metaObject()->className() : "?"; }
}  // namespace

void MyStateObserver::onCreate(CubitBase* c) { qCDebug(lcState, "create %s", nameOf(c)); }
void MyStateObserver::onChange(CubitBase* c) { qCDebug(lcState, "change %s", nameOf(c)); }
void MyStateObserver::onError(CubitBase* c, const QString&) { qCDebug(lcState, "error %s", nameOf(c)); }
void MyStateObserver::onClose(CubitBase* c) { qCDebug(lcState, "close %s", nameOf(c)); }

}  // namespace vel
