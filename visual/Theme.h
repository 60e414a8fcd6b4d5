#pragma once

namespace marrowick::visual
{
// The appearance the user chose; the numbers are those the preferences and menus use.
enum class Theme
{
    light = 0,
    dark = 1
};
} // namespace marrowick::visual
