#pragma once

#include <stdexcept>

namespace brisk::plugins::portal {

/// The desktop portal could not carry out a request, or answered with something unusable.
class PortalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// No desktop portal could be reached: no session bus, no portal on it, or no answer in time. Callers
/// with another way to do the job may fall back to it.
class PortalUnavailableError : public PortalError {
 public:
  using PortalError::PortalError;
};

}  // namespace brisk::plugins::portal
