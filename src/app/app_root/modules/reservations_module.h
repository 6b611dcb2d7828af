#pragma once
// Table reservations at the till (QML: ReservationsTill): the one
// reservations client over the till's HTTP helper and the till's dialogs,
// which every floor view's bookings chip, the list and the booking sheet
// work through.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/reservations/presentation/reservations_controller.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class TillReservationsPorts final : public ReservationsPorts {
 public:
  explicit TillReservationsPorts(TillCore& core);
  std::shared_ptr<ReservationsRepo> repo() override { return repo_; }
  // The presenter the till has when the question is asked.
  VoDialogPresenter& dialogs() override;

 private:
  TillCore& core_;
  std::shared_ptr<ReservationsRepo> repo_;
};

class ReservationsModule final : public TillModule {
 public:
  explicit ReservationsModule(TillCore& core);
  ~ReservationsModule() override;

  ReservationsPorts& ports() { return *ports_; }

 private:
  std::unique_ptr<TillReservationsPorts> ports_;
};

struct ReservationsTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::ReservationsPorts)
  QML_NAMED_ELEMENT(ReservationsTill)
  QML_SINGLETON
 public:
  static ReservationsPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<ReservationsPorts>(engine); }
};

}  // namespace vel
