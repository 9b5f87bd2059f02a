/*
 * The static getters read the current Runtime's Screen service; SetResolution changes the instance
 * it is called on.
 */
#include "engine/platform/screen.h"

#include <algorithm>

namespace hex {
namespace {
const Screen& Get() { return Runtime::Current().GetService<Screen>(); }
}  // namespace

int Screen::width() { return Get().m_width; }
int Screen::height() { return Get().m_height; }
float Screen::dpi() { return Get().m_dpi; }

void Screen::SetResolution(int width, int height) {
    // 0 or -5 becomes 1.
    m_width = std::max(1, width);
    m_height = std::max(1, height);
}

}  // namespace hex
