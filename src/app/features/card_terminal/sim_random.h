#pragma once
// Where the simulated terminal draws its outcomes, reference numbers,
// approval codes and demo cards from: the system's cryptographically
// secure source in the till, a seeded one in a test.
#include <QtCore/QtGlobal>

#include <memory>

namespace vel {

class SimRandom {
 public:
  virtual ~SimRandom() = default;
  // A whole number drawn uniformly from 0 to `bound` - 1 (`bound` above 0).
  virtual quint32 below(quint32 bound) = 0;
};

// The operating system's secure source.
std::shared_ptr<SimRandom> systemSimRandom();

}  // namespace vel
