#pragma once
// Screen: the size of the drawable area in pixels, as the window (or the headless default)
// reports it. Screen coordinates have their origin at the bottom left, y up.

#include "engine/core/runtime.h"

namespace hex {

class Screen final : public Service {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    Screen(int width = kDefaultWidth, int height = kDefaultHeight, float dpi = 160.0f)
        : m_width(width), m_height(height), m_dpi(dpi) {}

    static int width();
    static int height();
    static float dpi();
    void SetResolution(int width, int height);
    void SetDpi(float dpi) { m_dpi = dpi; }

private:
    int m_width, m_height;
    float m_dpi;
};

}  // namespace hex
