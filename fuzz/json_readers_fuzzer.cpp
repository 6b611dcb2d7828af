// The lenient readers take any JSON value and never throw.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/utils/json_readers.h"

// Feeds parsed input to the coerce readers, first whole, then each direct child; an escaping
// exception counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The final false makes malformed text a discarded value, not a throw.
  const auto j = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  const auto visit = [](const nlohmann::ordered_json& v) {
    (void)vel::coerceNum(v);
    (void)vel::coerceInt(v);
    (void)vel::coerceDouble(v);
    (void)vel::coerceBool(v);
    (void)vel::coerceString(v);
    (void)vel::coerceMapList(v);
    (void)vel::coerceDateTime(v);
  };
  visit(j);
  // Iterating a number or string would just visit it again.
  if (j.is_structured())
    for (const auto& e : j) visit(e);
  return 0;
}
