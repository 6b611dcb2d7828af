/*
 * Keeps one ParkedCartsContext for the process in a function-local static, built on first use with
 * its parts null.
 */
#include "features/orders/domain/live_cart.h"

namespace vel {

namespace {
ParkedCartsContext& parkedCartsAppContext()
{
  static ParkedCartsContext context;
  return context;
}
}  // namespace

const ParkedCartsContext& ParkedCartsContext::app() { return parkedCartsAppContext(); }
void ParkedCartsContext::install(ParkedCartsContext context) { parkedCartsAppContext() = context; }

}  // namespace vel
