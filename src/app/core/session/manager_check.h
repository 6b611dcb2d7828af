#pragma once
// The back end's check of a manager's PIN for one permission, which every
// manager gate of the till asks the same way. The PIN is sent as its ASCII
// digits, whichever digit forms the cashier typed.
#include <QtCore/QString>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;
class HttpResult;

QCoro::Task<HttpResult> postManagerCheck(HttpHelper& http, QString permission, QString approverId, QString pin);

}  // namespace vel
