#pragma once
// What the live cart asks of the offers feature (server-evaluated offers);
// the offers feature implements it and the composition root hands it over.

namespace vel {

class OffersSource {
 public:
  virtual ~OffersSource() = default;
};

}  // namespace vel
