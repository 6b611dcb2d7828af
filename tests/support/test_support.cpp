/*
 * Drives a Qt Quick window from a test, compares its pictures with kept ones and starts the client
 * against the fake back end. Waiting rests on waitUntil, which turns the event loop until a
 * condition holds; the polish, animation, grab and client-start helpers hand it their own
 * conditions. A picture goes from compareShot through saveShot and referencePath to
 * matchesReference, which judges the counts made by diffShots and writes files only on a mismatch.
 * Folders come from environment variables read at each call, and startClientOn sets the API
 * address for the whole process.
 */
#include "test_support.h"

#include "client_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QDeadlineTimer>
#include <QQuickItem>
#include <QSet>
#include <QThread>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cstdlib>

#include "core/helpers/cache_helper.h"
#include "core/i18n/answer_language.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"

namespace vtest {

// pred is asked before the clock, so a condition that already holds succeeds without turning the
// loop, even with a zero timeout. It is called again on each pass and must bear that.
bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  while (!pred()) {
    // Asked once more, so a change another thread made since the check above still counts.
    if (deadline.hasExpired()) return pred();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents comes back at once when nothing is pending; without this pause the wait would
    // keep a core busy.
    QThread::msleep(1);
  }
  return true;
}

void drainEvents() {
  // The number of rounds is fixed, so handlers that keep posting cannot hold the caller here for
  // ever.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// The environment wins over the path built in; a variable that is set but empty gives an empty
// path, not the default.
QString sourceDir() { return qEnvironmentVariable("VELMORA_SOURCE_DIR", QStringLiteral(VELMORA_SOURCE_DIR_DEFAULT)); }
QString binDir() { return qEnvironmentVariable("VELMORA_BIN_DIR", QStringLiteral(VELMORA_BIN_DIR_DEFAULT)); }

QString jwtWithExp(qint64 exp)
{
  // A JWT part uses the URL alphabet without padding. The last part is plain text, not a
  // signature, so the token serves only code that reads the payload without verifying it.
  const QByteArray payload = QByteArray("{\"exp\":") + QByteArray::number(exp) + "}";
  return "eyJhbGciOiJIUzI1NiJ9." +
         QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) + ".sig";
}

namespace {

// A sibling of the bin folder: /b/bin gives /b/bin/../shots, which is /b/shots.
QString shotsDir() { return QDir(binDir()).filePath(QStringLiteral("../shots")); }

}  // namespace

// An empty VELMORA_SHOT_DIR counts as unset. The name's ending picks the image format, and a null
// image gives false.
bool saveShot(const QImage& image, const QString& name) {
  QString dir = qEnvironmentVariable("VELMORA_SHOT_DIR");
  if (dir.isEmpty()) dir = shotsDir();
  if (!QDir().mkpath(dir)) return false;
  return image.save(QDir(dir).filePath(name));
}

// The reference sets the pixel count. When the sizes differ, all its pixels count as differing and
// `picture` stays null, so a caller must check it before saving.
ShotDiff diffShots(const QImage& render, const QImage& reference, int channelTolerance) {
  ShotDiff d;
  d.pixels = qint64(reference.width()) * reference.height();
  d.sameSize = render.size() == reference.size();
  if (!d.sameSize) {
    d.differing = d.pixels;
    return d;
  }
  // One format for both, so pictures stored in different layouts compare by colour; the QRgb casts
  // below rely on it.
  const QImage a = render.convertToFormat(QImage::Format_ARGB32);
  const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
  d.picture = QImage(b.size(), QImage::Format_ARGB32);
  for (int y = 0; y < b.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(d.picture.scanLine(y));
    for (int x = 0; x < b.width(); ++x) {
      // The largest channel distance decides, not the sum: at a tolerance of 16 a pixel off by 10
      // in red, green and blue matches, while one off by 17 in blue alone differs.
      const int worst = std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                  std::abs(qBlue(ra[x]) - qBlue(rb[x])), std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
      d.worstChannel = std::max(d.worstChannel, worst);
      if (worst > channelTolerance) {
        ++d.differing;
        out[x] = qRgb(255, 0, 0);
      } else {
        // Keeps the dimmed reference between 128 and 255: black gives 128, white 128 + 127 = 255.
        const int g = 128 + qGray(rb[x]) / 2;
        out[x] = qRgb(g, g, g);
      }
    }
  }
  return d;
}

QString referencePath(const QString& name, std::source_location where) {
  // The test's own path below tests/, found again under this checkout's
  // source folder (the build may have been made from another one).
  const QString file = QDir::fromNativeSeparators(QString::fromUtf8(where.file_name()));
  // The last "/tests/" counts, so a checkout that itself lies below a tests folder works:
  // /x/tests/repo/tests/ui/a.cpp gives tests/ui. Skipping the slash keeps the path relative, as
  // QDir::filePath would return an absolute one unchanged.
  const qsizetype at = file.lastIndexOf(QStringLiteral("/tests/"));
  const QString folder = QFileInfo(at >= 0 ? file.mid(at + 1) : file).path();
  return QDir(sourceDir()).filePath(folder + QStringLiteral("/reference/") + name);
}

::testing::AssertionResult matchesReference(const QImage& render, const QString& referenceFile, ShotTolerance tolerance) {
  const QString name = QFileInfo(referenceFile).fileName();
  QImage reference;
  // A missing reference is a failure, so a new view test cannot pass before its picture is kept.
  if (!reference.load(referenceFile))
    return ::testing::AssertionFailure() << "no kept reference " << referenceFile.toStdString()
                                         << " (renew it on purpose: VELMORA_SHOT_DIR=<its folder>)";
  if (render.isNull()) return ::testing::AssertionFailure() << "no render to compare with " << name.toStdString();
  const ShotDiff d = diffShots(render, reference, tolerance.channel);
  // With the default share of 0.001, a 1000 by 800 reference has 800000 pixels: 800 may differ,
  // 801 fail.
  if (d.sameSize && d.share() <= tolerance.share) return ::testing::AssertionSuccess();

  // Built on shotsDir() and not on VELMORA_SHOT_DIR, so these files stay out of a folder named
  // there.
  const QDir dir(QDir(shotsDir()).filePath(QStringLiteral("diff")));
  QDir().mkpath(dir.path());
  const QString stem = QFileInfo(name).completeBaseName();
  const QString renderFile = dir.filePath(stem + QStringLiteral(".render.png"));
  const QString expectedFile = dir.filePath(stem + QStringLiteral(".expected.png"));
  const QString diffFile = dir.filePath(stem + QStringLiteral(".diff.png"));
  render.save(renderFile);
  reference.save(expectedFile);
  if (!d.picture.isNull()) d.picture.save(diffFile);
  auto failure = ::testing::AssertionFailure();
  failure << name.toStdString() << " differs from its reference: ";
  if (!d.sameSize) {
    failure << "size " << render.width() << "x" << render.height() << ", kept " << reference.width() << "x"
            << reference.height();
  } else {
    failure << d.differing << " of " << d.pixels << " pixels (" << 100.0 * d.share() << "%, allowed "
            << 100.0 * tolerance.share << "%) off by more than " << tolerance.channel << " (worst " << d.worstChannel
            << "); diff " << diffFile.toStdString();
  }
  failure << "; render " << renderFile.toStdString() << ", reference " << expectedFile.toStdString();
  return failure;
}

::testing::AssertionResult compareShot(const QImage& render, const QString& name, ShotTolerance tolerance,
                                       std::source_location where) {
  if (!qEnvironmentVariableIsEmpty("VELMORA_SHOT_DIR")) {
    if (saveShot(render, name)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "could not renew " << name.toStdString();
  }
  // Saved before the verdict, so a failing render can be looked at too; a failed save does not
  // change the verdict.
  saveShot(render, name);
  // `where` is handed on because the default argument, taken here, would name this file and lead
  // to the wrong reference folder.
  return matchesReference(render, referencePath(name, where), tolerance);
}

void scrollIntoView(QQuickItem* item)
{
  // The climb starts at the parent, so an item that is itself a list is scrolled within what holds
  // it. A null item does nothing.
  for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
    // Asked by class name, which also matches derived types such as ListView.
    if (!p->inherits("QQuickFlickable")) continue;
    auto* content = p->property("contentItem").value<QQuickItem*>();
    if (!content) return;
    const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
    // Never below 0, since std::clamp needs its upper bound to be no less than the lower one, also
    // when the content is shorter than the view.
    const qreal maxY = std::max<qreal>(0, p->property("contentHeight").toReal() - p->height());
    // Puts the item's top at mid-view where the ends allow: with content 1000 high in a view of
    // 400, y 500 scrolls to 300, y 100 to 0 and y 950 to 600.
    p->setProperty("contentY", std::clamp<qreal>(y - p->height() / 2, 0, maxY));
    drainEvents();
    return;
  }
}

QQuickItem* findItem(QQuickItem* from, const QString& name)
{
  if (!from || !from->isVisible()) return nullptr;
  if (from->objectName() == name) return from;
  // Depth first over the visual children, so the first match in that order wins when a name occurs
  // twice.
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* hit = findItem(child, name)) return hit;
  return nullptr;
}

// Both events are handled before this returns. holdMs only moves the release's stamp; no real time
// passes between the two.
void sendTap(QQuickWindow* window, QPointF c, ulong pressStamp, ulong holdMs)
{
  const QPointF global = window->mapToGlobal(c.toPoint());
  QMouseEvent press(QEvent::MouseButtonPress, c, c, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  press.setTimestamp(pressStamp);
  QGuiApplication::sendEvent(window, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, c, c, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  release.setTimestamp(pressStamp + holdMs);
  QGuiApplication::sendEvent(window, &release);
  QCoreApplication::processEvents();
}

QImage settledGrab(QQuickWindow* window, std::chrono::milliseconds timeout)
{
  drainEvents();
  QImage last = window->grabWindow();
  waitUntil(
      [&] {
        QImage now = window->grabWindow();
        // Compared before the move below, which leaves `now` without its picture. `last` is
        // replaced on each pass, so neighbouring grabs are compared, not each with the first.
        const bool same = now == last;
        last = std::move(now);
        return same;
      },
      timeout);
  return last;
}

bool waitForPolish(QQuickWindow* window, std::chrono::milliseconds timeout)
{
  return waitUntil([window] { return !QQuickTest::qIsPolishScheduled(window); }, timeout);
}

namespace {

// Everything the window shows, by both trees: a popup's items sit in the
// overlay without an object parent there, and the popup itself, with its
// transitions, is the object parent of the content declared in it, not a
// child of anything visual. So each object's children, each item's child
// items and each object's own parent are followed, once each.
QList<QObject*> everythingShown(QQuickWindow* window)
{
  QSet<QObject*> seen;
  QList<QObject*> order;
  QList<QObject*> todo{window->contentItem()};
  while (!todo.isEmpty()) {
    QObject* o = todo.takeLast();
    // Children and parents lead back to each other, so `seen` is what ends the walk. Stopping at
    // the window keeps it from climbing on to the window's own parent.
    if (!o || o == window || seen.contains(o)) continue;
    seen.insert(o);
    order.append(o);
    todo.append(o->children());
    if (auto* item = qobject_cast<QQuickItem*>(o)) {
      for (QQuickItem* child : item->childItems()) todo.append(child);
    }
    todo.append(o->parent());
  }
  return order;
}

}  // namespace

bool waitForAnimations(QQuickWindow* window, std::chrono::milliseconds timeout)
{
  // The lists are gathered anew on each pass, because events handled in between may create or
  // delete objects.
  const auto running = [window] {
    // A layout that changed lays its items out at the next frame's polish;
    // until then their places are the old ones.
    if (QQuickTest::qIsPolishScheduled(window)) return true;
    // findChildren follows object ownership only, while the wider walk below also follows visual
    // children and parents; what only that walk reaches may loop without end and not be waited
    // for.
    const QList<QObject*> pages = window->contentItem()->findChildren<QObject*>();
    const QSet<QObject*> inPages(pages.cbegin(), pages.cend());
    const QList<QObject*> all = everythingShown(window);
    return std::any_of(all.cbegin(), all.cend(), [&inPages](QObject* o) {
      // A list still scrolling into place (a flick, a rebound, a view
      // positioned to show a tapped row) moves without an animation object;
      // a popup opening or closing says so on its transition.
      if (o->inherits("QQuickFlickable")) return o->property("moving").toBool();
      // A transition without a `loops` property reads as 0 below, not -1, so it is waited for
      // while it runs.
      const bool animates = o->inherits("QQuickAbstractAnimation") || o->inherits("QQuickTransition");
      if (!animates || !o->property("running").toBool()) return false;
      // A page loads behind a looping placeholder that leaves once the load
      // lands, so a loop there is waited for; a popup's spinner turns for as
      // long as the popup waits on the person before it (a PIN, a choice),
      // so there only what ends is.
      return inPages.contains(o) || o->property("loops").toInt() != -1;
    });
  };
  return waitUntil([&] { return !running(); }, timeout);
}

void setLanguage(vel::CacheHelper& prefs, const QString& lang)
{
  // The write is waited for, so the language is kept before the caller goes on.
  prefs.putString(QStringLiteral("lang"), lang).waitForFinished();
  vel::setAnswerLanguage(lang);
}

::testing::AssertionResult startClientOn(FakeBackend& backend, vel::HttpHelper& http)
{
  return startClientOn(backend, http, ClientStart{});
}

::testing::AssertionResult startClientOn(FakeBackend& backend, vel::HttpHelper& http, ClientStart how)
{
  if (!backend.start()) return ::testing::AssertionFailure() << "the fake back end did not start";
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  // A helper that is already initialised is refused, since it started before the address above was
  // set.
  if (http.isInitialized()) return ::testing::AssertionFailure() << "the helper was started before the back end";
  http.init();
  // Without waitForIdentity the caller gets the client right after init(), perhaps before the
  // device id and version are known.
  if (how.waitForIdentity && !waitUntil([&http] { return http.deviceId() && http.appVersion(); }))
    return ::testing::AssertionFailure() << "the client never knew the device id and the app version";
  return ::testing::AssertionSuccess();
}

}  // namespace vtest
