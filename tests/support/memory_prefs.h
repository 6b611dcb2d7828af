#pragma once
// A preference store of the test's own, fresh and in memory from the start:
// the test hands it to what it builds (`vel::HttpHelper http{prefs};`) and
// seeds or reads it directly. Declare it before everything given it.
#include "core/helpers/cache_helper.h"

namespace vtest {

class MemoryPrefs : public vel::CacheHelper {
 public:
  MemoryPrefs() { initInMemory(); }
};

}  // namespace vtest
