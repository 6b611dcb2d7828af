// Chinese texts: a curated subset; a key missing here is taken from English.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kZhTexts[] = {
    // Titles of the pages still to come.
    {"placeholder.shift", "班次"},
    {"placeholder.zReport", "Z 报表"},
    {"placeholder.performance", "我的业绩"},
    {"placeholder.notificationPrefs", "通知设置"},
    {"placeholder.notifications", "通知"},
    {"placeholder.scaleSettings", "电子秤设置"},
    {"placeholder.deviceInfo", "设备信息"},
    {"placeholder.profile", "个人资料"},
    {"placeholder.pos", "收银台"},
    {"placeholder.devices", "设备"},
    // Splash and the start-up failure page.
    {"splash.brandName", "Velmora"},
    {"splash.caption", "收银台"},
    {"startup.failedTitle", "收银机无法启动"},
    {"startup.retry", "重试"},
    // The note beside controls that need the network.
    {"net.needsNet", "需要联网"},
    // Appearance override (settings screen).
    {"settings.appearance.store", "店铺默认"},
    {"settings.appearance.light", "浅色"},
    {"settings.appearance.dark", "藏青"},
    {"settings.appearance.black", "黑色"},
};

const vel::TextTableRegistrar kZhTextsRegistrar("zh", kZhTexts);

}  // namespace
