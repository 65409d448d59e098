#pragma once

namespace ld::gui::Fonts {
/// Maps the Chinese face names that stored settings use (宋体, 幼圆, 微软雅黑 …) to faces this
/// system has, so text keeps its look where the Windows faces are missing.
void install();
} // namespace ld::gui::Fonts
