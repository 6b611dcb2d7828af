// Sign-in answers and cached users come from outside the till: whatever they
// hold, reading them must either give a record or a ModelParseError, and a
// record must read back from what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/models/login_model.h"
#include "core/models/model_parse_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto j = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  try {
    const vel::LoginModel m = vel::LoginModel::fromJson(j);
    const nlohmann::ordered_json written = m.toJson();
    (void)written.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    (void)m.branchesJson();
    vel::LoginModel back = vel::LoginModel::fromJson(written);
    back.posPinMustChange = m.posPinMustChange;
    if (!(back == m)) std::abort();  // toJson must write what fromJson reads
    if (m.user) {
      (void)m.user->isOwner();
      (void)m.user->holds(QStringLiteral("sell"));
    }
  } catch (const vel::ModelParseError&) {
  }
  return 0;
}
