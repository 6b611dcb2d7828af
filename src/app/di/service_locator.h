#pragma once
// The till's registry through which its state holders get repositories,
// data sources and use cases by their interface type. The root's holders own
// the one the running till uses and the start-up fills it; a test makes its
// own (or its own root's).
//
// Two kinds of registration:
//  - lazy single instance: built at the first lookup, then kept by the
//    locator and handed to every later lookup;
//  - factory: built at every lookup; each caller owns what it gets.
// Lookups hand out shared pointers: a kept instance is shared with the
// locator, a factory's object belongs to the caller alone. An entry may wrap
// an object someone else owns (a pointer the locator does not delete).
//
// UI thread only.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vel {

class LocatorError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ServiceLocator {
 public:
  enum class Kind { LazySingleton, Factory };

  template <class T>
  void registerLazySingleton(const QString& name, std::function<std::shared_ptr<T>()> build) {
    add(typeid(T), name, Kind::LazySingleton, [b = std::move(build)] { return std::shared_ptr<void>(b()); });
  }
  template <class T>
  void registerFactory(const QString& name, std::function<std::shared_ptr<T>()> build) {
    add(typeid(T), name, Kind::Factory, [b = std::move(build)] { return std::shared_ptr<void>(b()); });
  }

  // Throws LocatorError when T has no registration; an error of the
  // construction reaches the caller and nothing is kept.
  template <class T>
  std::shared_ptr<T> get() {
    return std::static_pointer_cast<T>(lookup(typeid(T)));
  }

  template <class T>
  bool isRegistered() const {
    return entries_.count(std::type_index(typeid(T))) > 0;
  }
  // Whether a lazy entry has been built yet (false for factories).
  template <class T>
  bool isBuilt() const {
    auto it = entries_.find(std::type_index(typeid(T)));
    return it != entries_.end() && it->second.instance != nullptr;
  }

  // Registration names in the order they were made.
  QStringList registrationOrder() const { return order_; }
  Kind kindOf(const QString& name) const;

  // Wraps an object the locator must not delete (one its owner keeps).
  template <class T>
  static std::shared_ptr<T> unowned(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
  }

 private:
  struct Entry {
    QString name;
    Kind kind;
    std::function<std::shared_ptr<void>()> build;
    std::shared_ptr<void> instance;
  };

  void add(const std::type_info& type, const QString& name, Kind kind, std::function<std::shared_ptr<void>()> build);
  std::shared_ptr<void> lookup(const std::type_info& type);

  std::unordered_map<std::type_index, Entry> entries_;
  QStringList order_;
};

}  // namespace vel
