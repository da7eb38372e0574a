// The busy badge shown in the bottom-right corner while a screen is being prepared.
#pragma once

#include "canvas.hpp"

namespace zarvo::make_data {

inline constexpr int kBadgeWidth = 160;
inline constexpr int kBadgeHeight = 26;

Image PaintBusyBadge();

}  // namespace zarvo::make_data
