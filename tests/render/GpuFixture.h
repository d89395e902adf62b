#pragma once

#include "engine/render/Graphics.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/type_precision.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

// One offscreen GL context for the whole test program; tests that draw skip when none can be made.
class GpuFixture : public ::testing::Test
{
public:
    static engine::OffscreenContext& Context()
    {
        // Kept to the end of the process: destroying it unloads the GL driver, after which the leak
        // checker can no longer name the driver's own allocations and reports them as ours.
        static engine::OffscreenContext* context = [] {
            // Tests never open a window, display or not.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            return new engine::OffscreenContext();
        }();
        return *context;
    }

    // RGBA pixels of a render texture, rows bottom first, with lookups by top-left coordinates.
    struct Pixels
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> data;

        glm::ivec4 At(int x, int yFromTop) const
        {
            const int row = height - 1 - yFromTop;
            const std::uint8_t* p = data.data() + (static_cast<std::size_t>(row) * width + x) * 4;
            return {p[0], p[1], p[2], p[3]};
        }
        // Pixels of the rect (top-left origin) for which the test holds.
        int Count(int x0, int y0, int x1, int y1, const std::function<bool(glm::ivec4)>& test) const
        {
            int count = 0;
            for (int y = y0; y < y1; ++y)
            {
                for (int x = x0; x < x1; ++x)
                {
                    count += test(At(x, y)) ? 1 : 0;
                }
            }
            return count;
        }
    };

    static Pixels Read(engine::RenderTexture& texture)
    {
        return {texture.Width(), texture.Height(), engine::Graphics::ReadPixels(&texture)};
    }

    // Each channel within `tolerance` of the expected value.
    static ::testing::AssertionResult Near(glm::ivec4 actual, glm::ivec4 expected, int tolerance = 3)
    {
        for (int c = 0; c < 4; ++c)
        {
            if (std::abs(actual[c] - expected[c]) > tolerance)
            {
                return ::testing::AssertionFailure()
                       << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << "), want ("
                       << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ") +-"
                       << tolerance;
            }
        }
        return ::testing::AssertionSuccess();
    }

protected:
    void SetUp() override
    {
        engine::OffscreenContext& context = Context();
        if (!context.Valid())
        {
            GTEST_SKIP() << "no GL context can be made here: " << context.Reason();
        }
        context.MakeCurrent();
        engine::Graphics::ResetStats();
    }
};
