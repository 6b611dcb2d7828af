/*
 * Gives the optional moves their fallbacks: goWith() and replace() drop the extra value, canPop()
 * answers false.
 */
#include "core/routes/navigation.h"

namespace vel {

Navigation::~Navigation() = default;

void Navigation::goWith(const QString& location, const QVariant&) { go(location); }

void Navigation::replace(const QString& location, const QVariant&) { go(location); }

void Navigation::pushOnce(const QString&) {}

bool Navigation::canPop() const { return false; }

void Navigation::pop() {}

}  // namespace vel
