// Big code-drawn pictures are painted in bands on several threads: the texels must be the same
// as painting row after row, for any size around the band threshold.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/sdf_picture.h"

namespace {

// Serves as the single-threaded reference. Its arithmetic has to mirror the lambda given to Paint
// below step by step, because the comparison is exact and a reordered float operation could change
// a texel.
std::vector<hex::Color32> RowByRow(int width, int height) {
    std::vector<hex::Color32> out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const glm::vec2 min(-1.0f), max(1.0f);
    const glm::vec2 step = (max - min) / glm::vec2(static_cast<float>(width), static_cast<float>(height));
    const float texel = std::max(step.x, step.y);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec2 p = min + (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * step;
            const float d = std::sqrt(p.x * p.x + p.y * p.y) - 0.6f;
            // Coverage is 0.5 on the circle's edge, 1 from half a texel inside and 0 from half a
            // texel outside. With d = texel / 4 it is 0.25.
            const float a = std::clamp(0.5f - d / texel, 0.0f, 1.0f);
            out.push_back(SdfPicture::Straight(glm::vec4(0.2f * a, 0.5f * a, 0.9f * a, a), glm::vec3(0.2f, 0.5f, 0.9f)));
        }
    }
    return out;
}

TEST(PictureThreadTest, APictureInBandsHasTheTexelsOfOnePaintedRowByRow) {
    // 256x255 has 65280 texels with unequal sides, so the x and y steps differ. 257x1001 has odd
    // sides, so 1001 rows cannot be split evenly into 2, 4 or 8 bands.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{64, 64}, {256, 255}, {384, 384}, {257, 1001}}) {
        const auto banded = SdfPicture::Paint(w, h, glm::vec2(-1.0f), glm::vec2(1.0f), glm::vec3(0.2f, 0.5f, 0.9f),
                                              [](const glm::vec2& p, float texel) {
                                                  const float d = std::sqrt(p.x * p.x + p.y * p.y) - 0.6f;
                                                  const float a = std::clamp(0.5f - d / texel, 0.0f, 1.0f);
                                                  return glm::vec4(0.2f * a, 0.5f * a, 0.9f * a, a);
                                              });
        const auto plain = RowByRow(w, h);
        ASSERT_EQ(banded.size(), plain.size()) << w << "x" << h;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // Rows are stored one after another, so a reported index i is column i % w of row i /
            // w.
            ASSERT_TRUE(banded[i].r == plain[i].r && banded[i].g == plain[i].g && banded[i].b == plain[i].b &&
                        banded[i].a == plain[i].a)
                << w << "x" << h << " texel " << i << " (" << SdfPicture::BandsFor(w, h) << " bands)";
        }
    }
    EXPECT_EQ(SdfPicture::BandsFor(64, 64), 1);
}

}  // namespace
