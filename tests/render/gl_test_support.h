#pragma once
// A whole engine drawing through the GL renderer into an offscreen window, and small helpers
// to look at the pixels it made. Tests skip when no GL context can be made at all.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "engine/platform/window.h"
#include "engine/render/color.h"
#include "engine/render/gl/gl_render_backend.h"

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

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    Window* window = nullptr;
    GLRenderBackend* renderer = nullptr;
};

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
