#include "core/env/device_identity.h"

#include "core/async/async.h"
#include "core/helpers/cache_helper.h"
#include "core/utils/uuid_v4.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtCore/QPointer>

namespace vel {

namespace {

// The stored id is the one truth: read at every call, so a swapped store
// (or one cleared by hand) never leaves an old id in memory. What is kept
// beside a store is only its shared first creation and, when storing the id
// failed, the id this run goes on with. It lives and goes with its store, so
// two stores never share a creation or an unstored id.
class IdentityState final : public QObject {
 public:
  using QObject::QObject;
  SingleFlight<QString> flight;
  std::optional<QString> unstored;
};

IdentityState& identityStateOf(CacheHelper& prefs)
{
  for (QObject* child : prefs.children()) {
    if (auto* state = dynamic_cast<IdentityState*>(child)) return *state;
  }
  return *new IdentityState(&prefs);
}

std::optional<QString> storedDeviceId(const CacheHelper* prefs)
{
  if (!prefs) return std::nullopt;
  auto stored = prefs->getDataString(DeviceIdentity::kPrefKey);
  if (stored && !stored->isEmpty()) return stored;
  return std::nullopt;
}

QCoro::Task<QString> createDeviceId(QPointer<CacheHelper> prefs)
{
  if (const auto stored = storedDeviceId(prefs)) co_return *stored;
  const QString id = QString::fromLatin1(secureRandomBytes(16).toHex());
  const bool ok = prefs && co_await prefs->putString(DeviceIdentity::kPrefKey, id);
  if (!ok) {
    // A failed write still gives this run its id; the next start makes another.
    qWarning("device id could not be stored; it lasts for this run only");
    if (prefs) identityStateOf(*prefs).unstored = id;
  }
  co_return id;
}

// The window the till draws in: the first visible top-level window, or the
// first at all while none is shown yet.
QWindow* firstView()
{
  if (!qGuiApp) return nullptr;
  const auto windows = QGuiApplication::topLevelWindows();
  for (QWindow* w : windows) {
    if (w && w->isVisible()) return w;
  }
  return windows.isEmpty() ? nullptr : windows.first();
}

}  // namespace

QCoro::Task<QString> DeviceIdentity::id(CacheHelper& store)
{
  // Held weakly across the creation: a store that goes meanwhile keeps
  // nothing, and the id lasts for this run only.
  const QPointer<CacheHelper> prefs = &store;
  // QCoro 0.8 moves from a non-const lvalue given to co_return, so ids are
  // handed out as copies, and the shared creation's result is read back from
  // the store rather than taken from the flight.
  if (const auto stored = storedDeviceId(prefs)) co_return QString(*stored);
  auto& s = identityStateOf(store);
  if (s.unstored) co_return QString(*s.unstored);
  // Named first: g++ 12 destroys a capturing lambda made inside a co_await
  // expression twice.
  const auto create = [prefs] { return createDeviceId(prefs); };
  QString made = co_await s.flight.run(create);
  if (const auto stored = storedDeviceId(prefs)) co_return QString(*stored);
  co_return made;
}

QCoro::Task<QString> DeviceIdentity::pseudoMac(CacheHelper& prefs) { co_return pseudoMacFor(co_await id(prefs)); }

QString DeviceIdentity::pseudoMacFor(const QString& id)
{
  QString hex;
  for (QChar c : id) {
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')) hex += c.toLower();
    if (hex.size() == 10) break;
  }
  // An id too short for five octets (a damaged preference) still yields a
  // well-formed address.
  hex = hex.leftJustified(10, QLatin1Char('0'));
  QString mac = QStringLiteral("02");
  for (int i = 0; i < 10; i += 2) mac += QLatin1Char(':') + hex.mid(i, 2);
  return mac;
}

bool DeviceIdentity::isPlaceholderMac(const std::optional<QString>& mac)
{
  return !mac || mac->isEmpty() || mac->compare(QLatin1String("02:00:00:00:00:00"), Qt::CaseInsensitive) == 0;
}

QCoro::Task<QString> DeviceIdentity::model() { co_return QStringLiteral("Unknown Device"); }
QCoro::Task<QString> DeviceIdentity::osVersion() { co_return QStringLiteral("-"); }
QCoro::Task<QString> DeviceIdentity::manufacturer() { co_return QStringLiteral("-"); }
QCoro::Task<QString> DeviceIdentity::modelOnly() { co_return QStringLiteral("-"); }

QString DeviceIdentity::formFactorFor(int shortestSideDp)
{
  return shortestSideDp < kTabletMinShortestSideDp ? QStringLiteral("phone") : QStringLiteral("tablet");
}

QString DeviceIdentity::formFactor() { return formFactorFor(shortestSideDp()); }

QSize DeviceIdentity::screenSizeDp()
{
  QWindow* w = firstView();
  if (!w) return {0, 0};
  // QWindow sizes are already device-independent (physical / pixel ratio).
  const QSize s = w->size();
  if (!s.isValid()) return {0, 0};
  return s;
}

int DeviceIdentity::shortestSideDp()
{
  const QSize s = screenSizeDp();
  return qMin(s.width(), s.height());
}


}  // namespace vel
