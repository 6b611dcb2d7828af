#include "app_root/composition_root.h"

#include "app_root/app_startup.h"

namespace vel {

CompositionRoot::CompositionRoot(std::unique_ptr<CacheHelper> prefs, TillPlatform platform)
    : core_(std::move(prefs), std::move(platform))
{
}

CompositionRoot::~CompositionRoot() = default;

void CompositionRoot::wire()
{
  if (wired_) return;
  wired_ = true;
  core_.wire();
}

StartupSequence& CompositionRoot::startupSequence()
{
  if (!startup_) return startupSequence(defaultStartupSteps(*this));
  return *startup_;
}

StartupSequence& CompositionRoot::startupSequence(QList<StartupStep> steps)
{
  startup_ = std::make_unique<StartupSequence>(std::move(steps));
  core_.appRoot().watch(startup_.get());
  return *startup_;
}

QList<RootSeam> CompositionRoot::seams() const
{
  RootSeams out;
  core_.listSeams(out);
  return out;
}

QStringList CompositionRoot::unsetSeams() const
{
  QStringList out;
  for (const auto& seam : seams())
    if (!seam.set) out << seam.name;
  return out;
}

}  // namespace vel
