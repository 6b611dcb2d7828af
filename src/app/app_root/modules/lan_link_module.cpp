/*
 * Registers the core's LAN hub with QML, holding only a reference.
 */
#include "app_root/modules/lan_link_module.h"

namespace vel {

LanLinkModule::LanLinkModule(TillCore& core) : TillModule(core), hub_(core.lanHub())
{
  core.qml().put<LanHub>(&hub_);
}

LanLinkModule::~LanLinkModule() = default;

}  // namespace vel
