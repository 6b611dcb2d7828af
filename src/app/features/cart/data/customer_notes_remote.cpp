#include "features/cart/data/customer_notes_remote.h"

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"

namespace vel {

QCoro::Task<std::optional<QString>> CustomerNotesRemote::pinnedNote(HttpHelper& http, QString customerId) {
  // The id goes in as one encoded segment: it can name no other path.
  const auto path = ApiPath::withId(QStringLiteral("/store/customer"), customerId);
  if (!path) co_return std::nullopt;
  try {
    const HttpResult r = co_await http.getDataWithToken(http.token(), *path);
    // A failed request (network, status) is not a fault of the till.
    if (!r) co_return std::nullopt;
    const auto& body = r.data();
    if (!body.is_object()) co_return std::nullopt;
    const auto it = body.find("pinned_note");
    if (it == body.end() || !it->is_string()) co_return std::nullopt;
    const QString note = QString::fromStdString(it->get<std::string>()).trimmed();
    if (note.isEmpty()) co_return std::nullopt;
    co_return note;
  } catch (...) {
    reportCaught(u"customer pinned note");
  }
  co_return std::nullopt;
}

}  // namespace vel
