#include "di/service_locator.h"

namespace vel {

void ServiceLocator::add(const std::type_info& type, const QString& name, Kind kind,
                         std::function<std::shared_ptr<void>()> build) {
  const std::type_index key(type);
  if (entries_.count(key))
    throw LocatorError("service locator: " + name.toStdString() + " is registered already");
  entries_.emplace(key, Entry{name, kind, std::move(build), nullptr});
  order_.append(name);
}

std::shared_ptr<void> ServiceLocator::lookup(const std::type_info& type) {
  auto it = entries_.find(std::type_index(type));
  if (it == entries_.end())
    throw LocatorError(std::string("service locator: no registration for ") + type.name());
  if (it->second.kind == Kind::Factory) return it->second.build();
  if (!it->second.instance) {
    // The construction may look up its own dependencies first; run a copy of
    // the builder so nothing leans on this slot while it does.
    auto build = it->second.build;
    auto made = build();
    it = entries_.find(std::type_index(type));
    if (!it->second.instance) it->second.instance = std::move(made);
  }
  return it->second.instance;
}

ServiceLocator::Kind ServiceLocator::kindOf(const QString& name) const {
  for (const auto& [key, entry] : entries_)
    if (entry.name == name) return entry.kind;
  throw LocatorError("service locator: no registration named " + name.toStdString());
}

}  // namespace vel
