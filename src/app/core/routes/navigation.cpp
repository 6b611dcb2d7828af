#include "core/routes/navigation.h"

namespace vel {

namespace {
Navigation* g_navigation = nullptr;
}  // namespace

Navigation::~Navigation()
{
  if (g_navigation == this) g_navigation = nullptr;
}

Navigation* Navigation::current() { return g_navigation; }

void Navigation::install(Navigation* navigation) { g_navigation = navigation; }

}  // namespace vel
