#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace brisk::plugins {

/// Holds the current implementation of one replaceable service. Install implementations at start-up,
/// before other threads use the service; the slot itself does no locking.
template <class Service>
class ServiceSlot {
 public:
  explicit ServiceSlot(std::string_view serviceName) : _serviceName(serviceName) {}

  Service& current() const {
    if (!_service) {
      throw std::logic_error(_serviceName +
                             " has no implementation installed. Did you call PluginRegistrant::register_()?");
    }
    return *_service;
  }

  void install(std::unique_ptr<Service> service) { _service = std::move(service); }

 private:
  std::string _serviceName;
  std::unique_ptr<Service> _service;
};

}  // namespace brisk::plugins
