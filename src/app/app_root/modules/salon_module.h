#pragma once
// The salon at the till (QML: SalonTill): a new salon client over the
// till's HTTP helper for each time a salon screen is built, and the till's
// dialogs for its questions.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/salon/presentation/appointments_board.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class TillSalonPorts final : public SalonPorts {
 public:
  explicit TillSalonPorts(TillCore& core) : core_(core) {}
  std::shared_ptr<SalonRepo> newRepo() override;
  // The presenter the till has when the question is asked.
  VoDialogPresenter& dialogs() override;

 private:
  TillCore& core_;
};

class SalonModule final : public TillModule {
 public:
  explicit SalonModule(TillCore& core);
  ~SalonModule() override;

  SalonPorts& ports() { return *ports_; }

 private:
  std::unique_ptr<TillSalonPorts> ports_;
};

struct SalonTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::SalonPorts)
  QML_NAMED_ELEMENT(SalonTill)
  QML_SINGLETON
 public:
  static SalonPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SalonPorts>(engine); }
};

}  // namespace vel
