#pragma once
// The cashier's text for a failed salon load or booking: the request's own
// failure as a notice words it, else the generic text; anything else the
// load threw is reported as `what`.
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <exception>

namespace vel {

QString salonFailureText(const std::exception_ptr& error, QStringView what);

}  // namespace vel
