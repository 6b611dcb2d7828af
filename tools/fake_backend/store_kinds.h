#pragma once
// The kinds of demo store the fake back end serves, each its own embedded
// seed: a restaurant (the demo café, with its kitchen and floor), a retail
// shop (barcoded goods, no kitchen or tables), a pharmacy (medicines sold
// by batch, prescription and controlled ones, a pharmacist who approves) and
// a salon (its staff, services and today's appointments).
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vtest {

// The kinds, the default first.
QStringList storeKinds();
// The embedded seed of `kind`; empty for a kind there is none of.
QString storeSeedPath(const QString& kind);

}  // namespace vtest
