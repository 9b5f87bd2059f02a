#pragma once
// A whole engine drawing through the GL renderer into an offscreen window, and small helpers
// to look at the pixels it made. Tests skip when no GL context can be made at all.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/platform/window.h"
#include "engine/render/color.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/ui/rect_transform.h"

namespace hex::testing {

// Pixels with the origin at the bottom left, as the renderer and the camera count them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;

    Color32 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // Mean colour (0..255 per channel) of the box of half size `r` around (x, y).
    glm::vec3 Mean(int x, int y, int r) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int j = y - r; j <= y + r; ++j) {
            for (int i = x - r; i <= x + r; ++i) {
                const Color32 c = At(i, j);
                sum += glm::vec3(c.r, c.g, c.b);
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
};

class GLEngineTest : public ::testing::Test {
protected:
    // Window size in pixels.
    virtual int Width() const { return 64; }
    virtual int Height() const { return 64; }

    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("hexdrop-gl-" + std::to_string(::getpid()));
        EngineConfig config;
        config.runtime = RuntimeConfig{.seed = 99, .seeded = true};
        config.dataDir = dataDir.string();
        engine = std::make_unique<Engine>(config);
        WindowConfig wc;
        wc.width = Width();
        wc.height = Height();
        wc.offscreen = true;
        wc.resizable = false;
        std::string why;
        window = Window::Open(engine->runtime(), wc, &why);
        if (!window) GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        renderer = InstallGLRenderer(engine->runtime(), *window, {}, &why);
        ASSERT_NE(renderer, nullptr) << why;
    }

    void TearDown() override {
        if (engine) engine->runtime().scenes().UnloadAll();
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }

    Image Grab() {
        Image image;
        EXPECT_TRUE(renderer->ReadPixels(image.pixels, image.width, image.height));
        return image;
    }
    // With HEXDROP_SAVE_PICTURES=<folder>, writes the last frame there as `file`, to be looked at.
    void SavePicture(const std::string& file) {
        const char* folder = std::getenv("HEXDROP_SAVE_PICTURES");
        if (!folder || !*folder) return;
        std::string why;
        EXPECT_TRUE(renderer->SaveScreenshot((std::filesystem::path(folder) / file).string(), &why)) << why;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    Window* window = nullptr;
    GLRenderBackend* renderer = nullptr;
};

// The rect of the UI object at `path` (GameObject::Find), in pixels (origin bottom left): x, y,
// width, height.
inline glm::vec4 PixelRect(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return glm::vec4(0);
    const auto c = static_cast<RectTransform&>(go->transform()).GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}
// The mean colour (0..255) of a small box at the fraction (fx, fy) of the rect.
inline glm::vec3 Sample(const Image& image, const glm::vec4& rect, float fx, float fy) {
    return image.Mean(static_cast<int>(rect.x + rect.z * fx), static_cast<int>(rect.y + rect.w * fy), 2);
}
// Pixels of the rect close to a colour (within `tolerance` per 0..255 channel).
inline int CountNear(const Image& image, const glm::vec4& rect, const glm::vec4& color, float tolerance = 40) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.w); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.z); ++x) {
            const Color32 c = image.At(x, y);
            const glm::vec3 d = glm::abs(glm::vec3(c.r, c.g, c.b) - glm::vec3(color) * 255.0f);
            n += (d.r < tolerance && d.g < tolerance && d.b < tolerance) ? 1 : 0;
        }
    }
    return n;
}

// The phone screens layouts are checked at (the same 9:16 portrait at three densities), as a
// parameter of GL tests: INSTANTIATE_TEST_SUITE_P(Phones, MyTest, PhoneSizes(), PhoneSizeName).
struct PhoneSize {
    int width, height;
};
inline void PrintTo(const PhoneSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }
inline auto PhoneSizes() { return ::testing::Values(PhoneSize{540, 960}, PhoneSize{720, 1280}, PhoneSize{1080, 1920}); }
inline std::string PhoneSizeName(const ::testing::TestParamInfo<PhoneSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A GL test whose window has the parameter's size.
class PhoneSizeGLTest : public GLEngineTest, public ::testing::WithParamInterface<PhoneSize> {
protected:
    int Width() const override { return GetParam().width; }
    int Height() const override { return GetParam().height; }
};

}  // namespace hex::testing
