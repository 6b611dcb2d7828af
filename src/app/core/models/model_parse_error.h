#pragma once
// The one failure of the lenient sign-in records: a nested record (or list)
// that is present but has the wrong shape. Messages name the field, never its
// value, so they are safe to log.
#include <stdexcept>
#include <string>

namespace vel {

class ModelParseError : public std::runtime_error {
 public:
  explicit ModelParseError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vel
