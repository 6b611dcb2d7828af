/*
 * Sorts a stored exception by type, rethrowing it so that the catch clauses can pick the cashier's
 * text.
 */
#include "features/salon/presentation/salon_failure_text.h"

#include "core/errors/failures.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/salon/data/salon_repo.h"
#include "features/salon/domain/salon_records.h"

namespace vel {

QString salonFailureText(const std::exception_ptr& error, QStringView what)
{
  try {
    // `error` must hold an exception: rethrowing a null pointer is undefined behaviour.
    std::rethrow_exception(error);
  } catch (const BookingRequestError& e) {
    return AppNotice::messageFor(ServerFailure::fromTransportError(e.error));
  } catch (const SalonShapeError&) {
  } catch (const SalonPathError&) {
  } catch (...) {
    // Shape and path errors skip this report, yet end in the same generic text.
    reportCaught(what);
  }
  return AppNotice::messageForText(std::nullopt);
}

}  // namespace vel
