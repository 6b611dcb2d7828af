#pragma once
// The colours a badge can take. QML's AppBadge takes the name as its
// `variant`, so logic picks the colour and the view only draws it.
#include <QtCore/QString>

namespace vel {

enum class AppBadgeVariant { neutral, primary, success, warning, danger };

inline QString appBadgeVariantName(AppBadgeVariant v) {
  switch (v) {
    case AppBadgeVariant::primary: return QStringLiteral("primary");
    case AppBadgeVariant::success: return QStringLiteral("success");
    case AppBadgeVariant::warning: return QStringLiteral("warning");
    case AppBadgeVariant::danger: return QStringLiteral("danger");
    case AppBadgeVariant::neutral: break;
  }
  return QStringLiteral("neutral");
}

}  // namespace vel
