#include "engine/DebugLog.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace engine;

namespace {

QuadCorners Box(float x, float y, float w, float h) {
    return {DrawPoint{x, y}, DrawPoint{x, y + h}, DrawPoint{x + w, y + h}, DrawPoint{x + w, y}};
}

bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

const Color BLUE{0, 0, 1};
const Color RED{1, 0, 0};
const Color GREEN{0, 1, 0};

/// A small scene: a red block in the lower-left quarter, a painted green disc up right, and a
/// grey overlay with a hole over the disc; 80 x 120 pixels.
void DrawScene(Renderer& renderer, DrawList& list, const std::shared_ptr<Texture>& disc) {
    renderer.BeginFrame(BLUE);
    list.Begin(renderer.OutputWidth(), renderer.OutputHeight());
    list.PushRect(Rect{0, 0, 40, 60}, RED);
    list.PushQuad(disc, Box(40, 60, 40, 60), {}, Color::White());
    const Rect hole{0.5f, 0.5f, 0.5f, 0.5f};
    list.PushGreyOverlay(Color(0, 0, 0, 0.5f), std::span(&hole, 1));
    renderer.Draw(list);
    renderer.EndFrame();
}

std::shared_ptr<Texture> Disc() {
    Bitmap pixels(40, 60);
    Painter(pixels).FillCircle(20, 30, 18, Paint::Solid(GREEN));
    return Texture::Create(std::move(pixels), "disc");
}

void CheckScene(const Bitmap& frame) {
    ASSERT_EQ(frame.Width(), 80);
    ASSERT_EQ(frame.Height(), 120);
    // Rows count from the top: the lower-left quarter is at the bottom of the image.
    EXPECT_TRUE(Near(frame.GetPixel(20, 100), Color(0.5f, 0, 0))) << "red under the grey";
    EXPECT_TRUE(Near(frame.GetPixel(20, 20), Color(0, 0, 0.5f))) << "blue under the grey";
    EXPECT_TRUE(Near(frame.GetPixel(60, 30), GREEN)) << "disc centre, in the hole";
    EXPECT_TRUE(Near(frame.GetPixel(42, 2), BLUE)) << "disc's transparent corner, in the hole";
    EXPECT_TRUE(Near(frame.GetPixel(60, 100), Color(0, 0, 0.5f)));
}

} // namespace

TEST(Screenshot, InMemoryFrameRoundTripsThroughPng) {
    auto renderer = SdlRenderer::InMemory(80, 120);
    ASSERT_TRUE(renderer);
    DrawList list;
    DrawScene(*renderer, list, Disc());
    EXPECT_EQ(renderer->Stats().drawCalls, 3); // red + overlay are one untextured batch each
    Bitmap frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    CheckScene(frame);

    const std::string path = TempPath("orbit-render-test.png");
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    const Bitmap loaded = LoadPng(path);
    std::filesystem::remove(path);
    CheckScene(loaded);
}

TEST(Screenshot, OffscreenWindowRendersRealFrames) {
    SdlBackend::Options options;
    options.width = 80;
    options.height = 120;
    options.hidden = true;
    auto backend = SdlBackend::Create(options);
    if (!backend) {
        GTEST_SKIP() << "no video driver here (SDL_VIDEODRIVER=offscreen expected)";
    }
    ASSERT_EQ(backend->GetRenderer().OutputWidth(), 80);
    backend->GetRenderer().SetKeepPixels(true);
    DrawList list;
    auto disc = Disc();
    DrawScene(backend->GetRenderer(), list, disc);
    Bitmap frame;
    ASSERT_TRUE(backend->GetRenderer().ReadPixels(frame));
    CheckScene(frame);
    // Drawn again, the texture is not uploaded a second time.
    DrawScene(backend->GetRenderer(), list, disc);
    EXPECT_EQ(backend->GetRenderer().Stats().textureUploads, 0);
}

TEST(Screenshot, ATextureThatDiesLetsGoOfItsUploadAtTheNextFrame) {
    auto renderer = SdlRenderer::InMemory(80, 120);
    ASSERT_TRUE(renderer);
    auto kept = Disc();
    auto dying = Disc();
    DrawList list;
    const auto frame = [&](std::initializer_list<const std::shared_ptr<Texture>*> textures) {
        list.Begin(80, 120); // lets go of last frame's textures, as the engine's lists do
        for (const auto* texture : textures) {
            list.PushQuad(*texture, Box(0, 0, 40, 60), {}, Color::White());
        }
        renderer->BeginFrame(BLUE);
        renderer->Draw(list);
        renderer->EndFrame();
    };
    frame({&kept, &dying});
    frame({&kept, &dying});
    EXPECT_EQ(renderer->UploadedTextures(), 2u);
    dying.reset();
    frame({&kept});
    EXPECT_EQ(renderer->UploadedTextures(), 1u);
    kept.reset();
    frame({});
    EXPECT_EQ(renderer->UploadedTextures(), 0u);
}

TEST(Screenshot, WritingToAnUnwritablePlaceFailsCleanly) {
    auto renderer = SdlRenderer::InMemory(8, 8);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/x.png")); // no frame yet
    DrawList list;
    list.Begin(8, 8);
    renderer->BeginFrame(BLUE);
    renderer->Draw(list);
    renderer->EndFrame();
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/x.png"));
}

TEST(TextCache, UnchangedLabelsAreRasterisedOnce) {
    auto renderer = SdlRenderer::InMemory(400, 400);
    ASSERT_TRUE(renderer);
    TextCache& cache = *renderer->Text();
    ASSERT_TRUE(cache.FontAvailable());
    DrawList list;
    auto frame = [&](Color colour, const std::string& first) {
        renderer->BeginFrame(Color::Black());
        list.Begin(400, 400);
        list.SetTextCache(&cache);
        for (int i = 0; i < 20; ++i) {
            TextRun run;
            run.text = i == 0 ? first : "label " + std::to_string(i);
            run.fontSize = 18;
            run.color = colour;
            run.boxWidth = 200;
            run.boxHeight = 20;
            run.corners = Box(0, i * 20.0f, 200, 20);
            list.PushText(run);
        }
        renderer->Draw(list);
        renderer->EndFrame();
    };
    frame(Color::White(), "score 10");
    EXPECT_EQ(cache.Rasterizations(), 20u);
    for (int i = 0; i < 5; ++i) {
        frame(Color::White(), "score 10");
    }
    EXPECT_EQ(cache.Rasterizations(), 20u);
    frame(Color(1, 0, 0), "score 10"); // a colour is a tint
    EXPECT_EQ(cache.Rasterizations(), 20u);
    frame(Color::White(), "score 20");
    EXPECT_EQ(cache.Rasterizations(), 21u);
}

TEST(TextCache, LabelsLandInsideTheirBoxAsAligned) {
    auto renderer = SdlRenderer::InMemory(200, 100);
    ASSERT_TRUE(renderer);
    DrawList list;
    renderer->BeginFrame(Color::Black());
    list.Begin(200, 100);
    list.SetTextCache(renderer->Text());
    TextRun run;
    run.text = "MMM";
    run.fontSize = 30;
    run.alignH = TextAlignH::RIGHT;
    run.alignV = TextAlignV::TOP;
    run.boxWidth = 200;
    run.boxHeight = 100;
    run.corners = Box(0, 0, 200, 100);
    list.PushText(run);
    renderer->Draw(list);
    renderer->EndFrame();
    Bitmap frame;
    ASSERT_TRUE(renderer->ReadPixels(frame));
    int litLeft = 0, litTopRight = 0, litBottom = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (frame.GetPixel(x, y).r < 0.5f) {
                continue;
            }
            if (x < 100) {
                ++litLeft;
            } else if (y < 50) {
                ++litTopRight;
            } else {
                ++litBottom;
            }
        }
    }
    EXPECT_GT(litTopRight, 50);
    EXPECT_EQ(litLeft, 0);
    EXPECT_EQ(litBottom, 0);
}

TEST(TextCache, AMissingFontSkipsTextAndSaysSo) {
    DebugLog::ClearRing();
    TextCache cache("/nonexistent/font.ttf");
    EXPECT_FALSE(cache.FontAvailable());
    EXPECT_EQ(cache.Get("hello", 20), nullptr);
    EXPECT_TRUE(DebugLog::Contains("cannot open font /nonexistent/font.ttf"));
    DrawList list;
    list.Begin(100, 100);
    list.SetTextCache(&cache);
    TextRun run;
    run.text = "hello";
    list.PushText(run);
    EXPECT_EQ(list.QuadCount(), 0);
    EXPECT_EQ(list.TextRunCount(), 1);

    cache.SetFontPath(TextCache::DEFAULT_FONT); // pointing elsewhere brings text back
    EXPECT_NE(cache.Get("hello", 20), nullptr);

    // A runaway size is capped, and the label still fills the box it was given.
    const RenderedText* huge = cache.Get("hello", 1 << 20);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->pixelSize, TextCache::MAX_PIXEL_SIZE);
    EXPECT_LT(huge->height, 4 * TextCache::MAX_PIXEL_SIZE);
    list.Begin(100, 100);
    run.fontSize = 4000;
    run.alignH = TextAlignH::LEFT;
    run.alignV = TextAlignV::BOTTOM;
    run.wrap = false;
    run.boxWidth = run.boxHeight = 100;
    run.corners = Box(0, 0, 100, 100);
    list.PushText(run);
    ASSERT_EQ(list.QuadCount(), 1);
    // Five letters at 4000 units are far wider than 100: the quad runs well past the box.
    EXPECT_GT(list.Vertices()[2].x, 5000);
}

namespace {

/// A 1024 x 1024 atlas of red with one 24 x 16 region at (901, 37): green on its left half, blue
/// on its right, and a two-texel border of the same colours as an atlas pads its sprites.
std::shared_ptr<Texture> AtlasWithRegion(bool smooth) {
    Bitmap pixels(1024, 1024, RED);
    for (int y = 35; y < 37 + 16 + 2; ++y) {
        for (int x = 899; x < 901 + 24 + 2; ++x) {
            pixels.SetPixel(x, y, x < 901 + 12 ? GREEN : BLUE);
        }
    }
    auto texture = Texture::Create(std::move(pixels), "atlas");
    texture->SetSmooth(smooth);
    return texture;
}

constexpr UvRect REGION{901 / 1024.0f, 37 / 1024.0f, (901 + 24) / 1024.0f, (37 + 16) / 1024.0f};

QuadCorners Rotated(QuadCorners corners, float radians) {
    float cx = 0, cy = 0;
    for (const DrawPoint& p : corners) {
        cx += p.x / 4;
        cy += p.y / 4;
    }
    for (DrawPoint& p : corners) {
        const float dx = p.x - cx, dy = p.y - cy;
        p = DrawPoint{cx + dx * std::cos(radians) - dy * std::sin(radians),
                      cy + dx * std::sin(radians) + dy * std::cos(radians)};
    }
    return corners;
}

} // namespace

// The software renderer behind memory drawing used to read outside such a region, or crash,
// when it stretched it far past its size.
TEST(Screenshot, ASmallAtlasRegionStretchedLargeDrawsOnlyItsOwnTexels) {
    struct Case {
        const char* name;
        QuadCorners corners;
        bool smooth;
        float tint;
    };
    const Case cases[] = {
        {"inside the frame", Box(20, 40, 600, 880), false, 1.0f},
        {"hanging over every edge", Box(-290, -70, 1040, 2340), false, 0.55f},
        {"smooth, over the left and top", Box(-170, 90, 1330, 1550), true, 1.0f},
        {"turned", Rotated(Box(60, 100, 520, 760), 0.1f), false, 1.0f},
        {"turned and hanging over", Rotated(Box(-240, -180, 1400, 2320), 0.3f), true, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = SdlRenderer::InMemory(640, 960);
        ASSERT_TRUE(renderer);
        auto atlas = AtlasWithRegion(c.smooth);
        DrawList list;
        list.Begin(640, 960);
        list.PushQuad(atlas, c.corners, REGION, Color::White().WithAlpha(c.tint));
        renderer->BeginFrame(Color::Black());
        renderer->Draw(list);
        renderer->EndFrame();
        Bitmap frame;
        ASSERT_TRUE(renderer->ReadPixels(frame));
        int red = 0, green = 0, blue = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                const Color p = frame.GetPixel(x, y);
                red += p.r > 0.1f;
                green += p.g > 0.3f;
                blue += p.b > 0.3f;
            }
        }
        EXPECT_EQ(red, 0) << "texels from outside the region";
        EXPECT_GT(green, 1000);
        EXPECT_GT(blue, 1000);
        // Left half green, right half blue, at the quad's own points a third of the way in.
        const auto at = [&](float s, float t) {
            const QuadCorners& q = c.corners; // lower-left, upper-left, upper-right, lower-right
            const float x = q[0].x + (q[3].x - q[0].x) * s + (q[1].x - q[0].x) * t;
            const float y = q[0].y + (q[3].y - q[0].y) * s + (q[1].y - q[0].y) * t;
            return std::pair{static_cast<int>(x), 959 - static_cast<int>(y)};
        };
        for (auto [s, want] : {std::pair{0.3f, GREEN}, std::pair{0.7f, BLUE}}) {
            const auto [x, y] = at(s, 0.5f);
            if (x >= 0 && y >= 0 && x < 640 && y < 960) {
                EXPECT_TRUE(Near(frame.GetPixel(x, y), want * Color(c.tint, c.tint, c.tint)))
                    << x << "," << y;
            }
        }
    }
}

TEST(Screenshot, AStretchedRegionFollowsItsTexturesNewPixels) {
    auto renderer = SdlRenderer::InMemory(200, 200);
    ASSERT_TRUE(renderer);
    auto atlas = AtlasWithRegion(false);
    auto frameCentre = [&] {
        DrawList list;
        list.Begin(200, 200);
        list.PushQuad(atlas, Box(0, 0, 200, 200), REGION, Color::White());
        renderer->BeginFrame(Color::Black());
        renderer->Draw(list);
        renderer->EndFrame();
        Bitmap frame;
        EXPECT_TRUE(renderer->ReadPixels(frame));
        return frame.GetPixel(40, 100);
    };
    EXPECT_TRUE(Near(frameCentre(), GREEN));
    EXPECT_EQ(renderer->RegionTextures(), 1u);
    Bitmap repainted = atlas->Pixels();
    for (int y = 37; y < 37 + 16; ++y) {
        for (int x = 901; x < 901 + 12; ++x) {
            repainted.SetPixel(x, y, Color::White());
        }
    }
    atlas->SetPixels(std::move(repainted));
    EXPECT_TRUE(Near(frameCentre(), Color::White()));
    EXPECT_EQ(renderer->RegionTextures(), 1u);
    atlas.reset(); // a texture that is gone takes its regions with it
    DrawList empty;
    empty.Begin(200, 200);
    renderer->BeginFrame(Color::Black());
    renderer->Draw(empty);
    renderer->EndFrame();
    EXPECT_EQ(renderer->RegionTextures(), 0u);
}

// The sprite sheet once showed a quarter of the atlas sprites missing and every label short of
// its last row when drawn into memory.
TEST(Screenshot, InMemoryDrawingKeepsEveryAtlasRegionAndEveryTexelRow) {
    // Regions of a wide atlas stretched a little: where the region's own coordinates rounded a
    // hair past 1, SDL refused the draw.
    Bitmap pixels(1980, 264, RED);
    for (int x = 2; x + 128 <= 1980; x += 132) {
        for (int y = 2; y < 130; ++y) {
            for (int dx = 0; dx < 128; ++dx) {
                pixels.SetPixel(x + dx, y, GREEN);
            }
        }
    }
    auto atlas = Texture::Create(std::move(pixels), "wide atlas");
    auto renderer = SdlRenderer::InMemory(176, 176);
    ASSERT_TRUE(renderer);
    for (int x = 2; x + 128 <= 1980; x += 132) {
        SCOPED_TRACE(x);
        const UvRect region{x / 1980.0f, 2 / 264.0f, (x + 128) / 1980.0f, 130 / 264.0f};
        DrawList list;
        list.Begin(176, 176);
        list.PushQuad(atlas, Box(0, 0, 176, 176), region, Color::White());
        renderer->BeginFrame(Color::Black());
        renderer->Draw(list);
        renderer->EndFrame();
        Bitmap frame;
        ASSERT_TRUE(renderer->ReadPixels(frame));
        EXPECT_TRUE(Near(frame.GetPixel(88, 88), GREEN));
    }

    // A texture drawn at its own size, one grey level per row: every row lands once, in order.
    Bitmap rows(8, 18);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 8; ++x) {
            rows.SetPixel(x, y, Color::FromBytes(10 + 10 * y, 10 + 10 * y, 10 + 10 * y));
        }
    }
    auto label = Texture::Create(std::move(rows), "rows");
    auto small = SdlRenderer::InMemory(20, 30);
    ASSERT_TRUE(small);
    DrawList list;
    list.Begin(20, 30);
    list.PushQuad(label, Box(4, 6, 8, 18), {}, Color::White());
    small->BeginFrame(Color::Black());
    small->Draw(list);
    small->EndFrame();
    Bitmap frame;
    ASSERT_TRUE(small->ReadPixels(frame));
    // Rows count from the top: the quad's top edge is at 30 - 6 - 18 = 6.
    for (int y = 0; y < 18; ++y) {
        EXPECT_EQ(Color::ToByte(frame.GetPixel(6, 6 + y).r), 10 + 10 * y) << "row " << y;
    }
}

// A label on each of two panels, and a mark over the first label: the second panel joins the
// first panel's draw call (nothing between them overlaps it), while everything drawn over or
// under something else keeps its place, and the frame's pixels are the same either way.
TEST(DrawListMerge, LikeBatchesJoinOnlyPastWhatTheyDoNotOverlap) {
    auto panel = Texture::Create(Bitmap(4, 4, Color(0.2f, 0.4f, 0.9f)), "panel");
    auto label = Texture::Create(Bitmap(4, 4, RED), "label");
    auto other = Texture::Create(Bitmap(4, 4, GREEN), "other");
    auto build = [&](DrawList& list) {
        list.Begin(120, 40);
        list.PushQuad(panel, Box(0, 0, 50, 20), {}, Color::White());
        list.PushQuad(label, Box(5, 5, 20, 10), {}, Color(1, 1, 1, 0.7f));
        list.PushQuad(panel, Box(60, 0, 50, 20), {}, Color::White());       // joins the first
        list.PushQuad(other, Box(65, 5, 20, 10), {}, Color(1, 1, 1, 0.7f)); // over the second
        list.PushQuad(panel, Box(10, 8, 5, 5), {}, Color(1, 1, 1, 0.5f));   // over the label
        list.PushClip(Rect{100, 0, 20, 40});
        list.PushQuad(panel, Box(112, 25, 5, 5), {}, Color::White()); // clipped: its own call
        list.PopClip();
    };
    DrawList plain;
    build(plain);
    DrawList merged;
    build(merged);
    merged.MergeBatches();

    ASSERT_EQ(plain.Batches().size(), 6u);
    ASSERT_EQ(merged.Batches().size(), 5u);
    const std::vector<std::shared_ptr<Texture>> order{panel, label, other, panel, panel};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(merged.Batches()[i].texture, order[i]) << "batch " << i;
    }
    EXPECT_EQ(merged.Batches()[0].indexCount, 12);
    EXPECT_TRUE(merged.Batches()[4].clipped);
    EXPECT_EQ(merged.Vertices().size(), plain.Vertices().size());

    auto frameOf = [](const DrawList& list) {
        auto renderer = SdlRenderer::InMemory(120, 40);
        renderer->BeginFrame(Color::Black());
        renderer->Draw(list);
        renderer->EndFrame();
        Bitmap frame;
        EXPECT_TRUE(renderer->ReadPixels(frame));
        return frame;
    };
    const Bitmap before = frameOf(plain);
    const Bitmap after = frameOf(merged);
    EXPECT_EQ(before.Bytes(), after.Bytes());
    // The mark shows over the label.
    EXPECT_FALSE(Near(after.GetPixel(12, 30), before.GetPixel(20, 30)));
}
