/*
 * Turns the link status reported by a connectivity source into one online flag, and signals only
 * when that flag flips.
 */
#include "features/tables/presentation/online_gate.h"

namespace vel {

OnlineGate::OnlineGate(QObject* parent) : OnlineGate(std::make_unique<SystemConnectivitySource>(), parent) {}

OnlineGate::OnlineGate(std::unique_ptr<ConnectivitySource> link, QObject* parent)
    : QObject(parent), link_(std::move(link))
{
  // Connected before start(), so a status reported while starting is not missed.
  connect(link_.get(), &ConnectivitySource::statusChanged, this, &OnlineGate::take);
  // A source that cannot start, or knows nothing yet, leaves the gate open.
  link_->start();
  if (const auto now = link_->status()) take(*now);
}

OnlineGate::~OnlineGate() = default;

bool OnlineGate::countsAsOnline(ConnectivitySource::Status status)
{
  using S = ConnectivitySource::Status;
  return status == S::wifi || status == S::mobile || status == S::ethernet || status == S::vpn;
}

void OnlineGate::take(ConnectivitySource::Status status)
{
  const bool on = countsAsOnline(status);
  // Moving from wifi to ethernet is online both times, so nothing is emitted.
  if (on == online_) return;
  online_ = on;
  emit onlineChanged();
}

}  // namespace vel
