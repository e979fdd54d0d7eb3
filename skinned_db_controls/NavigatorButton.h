#pragma once

namespace dravik {

// The record navigator's buttons, left to right.
enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

inline constexpr int navigatorButtonCount = 10;

} // namespace dravik
