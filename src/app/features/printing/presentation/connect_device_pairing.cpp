// The connect-device wizard's screen pairing: a code from the back end, a
// countdown while it is valid, and a poll of the branch's displays until a
// new one of the kind appears.
#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/observability/report_caught.h"
#include "features/printing/presentation/connect_device_flow.h"
#include "features/printing/presentation/dev_ui.h"

namespace vel {

QString ConnectDeviceFlow::pairType() const
{
  // Any kind other than orderBoard falls through to "cfd", so newPairCode checks the kind before
  // it asks for this word.
  return kind_ == ConnectKind::orderBoard ? QStringLiteral("board") : QStringLiteral("cfd");
}

void ConnectDeviceFlow::stopPairing()
{
  pairTick_.stop();
  pairPoll_.stop();
}

QString ConnectDeviceFlow::pairCodeText() const
{
  if (!pairCode_) return {};
  // The space is for reading aloud or typing: "482913" shows as "482 913".
  return pairCode_->code.left(3) + QLatin1Char(' ') + pairCode_->code.mid(3);
}

bool ConnectDeviceFlow::pairExpired() const { return pairCode_ && Clock::now() > pairCode_->expiresAt; }

QString ConnectDeviceFlow::pairRemaining() const
{
  if (!pairCode_) return {};
  // Whole seconds, rounded down and held at zero, because the tick goes on after the code has run
  // out. With 125900 ms left this gives 125, shown as "02:05".
  const qint64 left = std::max<qint64>(0, Clock::now().msecsTo(pairCode_->expiresAt) / 1000);
  return QStringLiteral("%1:%2").arg(left / 60, 2, 10, QLatin1Char('0')).arg(left % 60, 2, 10, QLatin1Char('0'));
}

QString ConnectDeviceFlow::pairErrorText() const
{
  if (!pairError_) return {};
  static const QStringList known{QStringLiteral("offline"), QStringLiteral("denied"), QStringLiteral("limit"),
                                 QStringLiteral("noBranch"), QStringLiteral("signedOut")};
  // A reason outside the list has no text of its own and shows the "failed" one.
  return DevUi::t(QStringLiteral("connect.screen.error.") +
                  (known.contains(*pairError_) ? *pairError_ : QStringLiteral("failed")));
}

QString ConnectDeviceFlow::displayAddress() const { return ports_.displayPageAddress(); }

void ConnectDeviceFlow::newPairCode()
{
  if (kind_ == ConnectKind::customerDisplay || kind_ == ConnectKind::orderBoard) startPairing(pairType());
}

// Starts a pairing round: notes which displays exist, then asks for a code and starts both timers.
// The list must be read before the code is requested, or a display that pairs quickly would
// already count as known and checkPaired would skip it.
QCoro::Task<void> ConnectDeviceFlow::startPairing(QString type)
{
  // Keeps the wizard alive across the awaits, even if its host lets go of it meanwhile.
  auto self = shared_from_this();
  // Numbers this round. A later call raises pairingRun_, so after an await an older round sees a
  // different number and leaves without touching the newer one's code or error.
  const int run = ++pairingRun_;
  stopPairing();
  pairCode_.reset();
  pairError_.reset();
  paired_.reset();
  redraw();
  QList<PairedDisplay> before;
  try {
    before = co_await ports_.listDisplays();
  } catch (...) {
    reportCaught(u"connect wizard displays");
  }
  if (!open_ || run != pairingRun_) co_return;
  knownDisplays_.clear();
  for (const PairedDisplay& d : before) knownDisplays_.insert(d.id);
  try {
    const DisplayPairCode code = co_await ports_.pairCode(type);
    if (!open_ || run != pairingRun_) co_return;
    pairCode_ = code;
    pairTick_.start(kPairTickMs);
    pairPoll_.start(kPairPollMs);
  } catch (const DisplayPairError& e) {
    if (!open_ || run != pairingRun_) co_return;
    pairError_ = e.reason();
  }
  redraw();
}

QCoro::Task<void> ConnectDeviceFlow::checkPaired(QString type)
{
  if (!pairCode_ || !open_) co_return;
  auto self = shared_from_this();
  if (pairExpired()) {
    // The countdown goes on, so the view shows the code as run out.
    pairPoll_.stop();
    redraw();
    co_return;
  }
  const int run = pairingRun_;
  QList<PairedDisplay> now;
  try {
    now = co_await ports_.listDisplays();
  } catch (...) {
    reportCaught(u"connect wizard displays");
  }
  // Besides a closed wizard or a newer round, paired_ is checked because another poll may have
  // found the display while this one waited for its list.
  if (!open_ || run != pairingRun_ || paired_) co_return;
  for (const PairedDisplay& d : now) {
    // The first display of the right type that was not there when the round began is taken as the
    // paired one.
    if (d.type != type || knownDisplays_.contains(d.id)) continue;
    stopPairing();
    paired_ = d;
    changed_ = true;
    step_ = 3;
    redraw();
    co_return;
  }
}

}  // namespace vel
