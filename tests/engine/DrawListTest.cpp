/*
 * Tests the drawing layer on the CPU, with no window: how quads become batches, vertices and clip
 * rectangles, how a grey overlay is cut around its holes, how shapes are rasterised into a bitmap,
 * and how sprites are packed into one texture. The draw list takes coordinates with y up and
 * stores output pixels with y down, so many expected values come from flipping against the height
 * given to Begin. Painter and atlas checks read bitmap pixels directly, with row 0 at the top.
 */
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Corners run lower-left, upper-left, upper-right, lower-right with y up. The vertex checks rely
// on this order: v[0] is the lower-left corner and v[2] the upper-right one.
QuadCorners Box(float x, float y, float w, float h) {
    return {DrawPoint{x, y}, DrawPoint{x, y + h}, DrawPoint{x + w, y + h}, DrawPoint{x + w, y}};
}

std::shared_ptr<Texture> Solid(Color c, int size = 4) {
    return Texture::Create(Bitmap(size, size, c));
}

} // namespace

TEST(DrawList, QuadsSharingATextureMergeUntilSomethingElseIsDrawn) {
    auto a = Solid(Color::White());
    auto b = Solid(Color::Black());
    DrawList list;
    list.Begin(100, 100);
    list.PushQuad(a, Box(0, 0, 10, 10), {}, Color::White());
    list.PushQuad(a, Box(10, 0, 10, 10), {}, Color::White());
    list.PushQuad(b, Box(20, 0, 10, 10), {}, Color::White());
    list.PushQuad(a, Box(30, 0, 10, 10), {}, Color::White()); // after b: order must hold
    list.PushQuad(a, Box(40, 0, 10, 10), {}, Color::White(), BlendMode::ADD);
    // Texture and blend mode match the previous quad, so the clip alone has to start the fifth
    // batch.
    list.PushClip(Rect{0, 0, 50, 50});
    list.PushQuad(a, Box(50, 0, 10, 10), {}, Color::White(), BlendMode::ADD);
    list.PopClip();
    list.PushQuad(a, Box(60, 0, 10, 10), {}, Color::Clear()); // invisible: dropped

    ASSERT_EQ(list.Batches().size(), 5u);
    // Two merged quads of two triangles each: 2 x 6 = 12 indices.
    EXPECT_EQ(list.Batches()[0].indexCount, 12);
    EXPECT_EQ(list.Batches()[1].texture, b);
    EXPECT_EQ(list.Batches()[2].texture, a);
    EXPECT_EQ(list.Batches()[3].blend, BlendMode::ADD);
    EXPECT_TRUE(list.Batches()[4].clipped);
    EXPECT_EQ(list.QuadCount(), 6);
}

TEST(DrawList, ScreenCoordinatesBecomeTopLeftOutputPixels) {
    DrawList list;
    list.Begin(200, 100);
    // The right-hand factor applies first: corner (10, 10) scales to (20, 20), then moves to (25,
    // 20), and the flip gives y = 100 - 20 = 80. Moving before scaling would put x at 30.
    list.SetTransform(Affine2::Translate(5, 0) * Affine2::ScaleBy(2, 2));
    list.PushQuad(nullptr, Box(0, 0, 10, 10), UvRect{0.25f, 0.5f, 0.75f, 1.0f}, Color::White());
    const auto& v = list.Vertices();
    ASSERT_EQ(v.size(), 4u);
    // Lower-left corner: scaled, moved, and y flipped against the output height.
    EXPECT_FLOAT_EQ(v[0].x, 5);
    EXPECT_FLOAT_EQ(v[0].y, 100);
    EXPECT_FLOAT_EQ(v[2].x, 25);
    EXPECT_FLOAT_EQ(v[2].y, 80);
    // Texture v runs downward, so the lower-left corner samples the bottom of the region.
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 1.0f);
    EXPECT_FLOAT_EQ(v[1].v, 0.5f);
}

TEST(DrawList, NestedClipsIntersectAndMeshesWithBadIndicesAreRefused) {
    DrawList list;
    list.Begin(100, 100);
    list.PushClip(Rect{10, 10, 50, 50});
    // Spans x 40..90 and y 0..30, reaching outside the first clip to the right and below, so
    // neither rectangle alone gives the expected result.
    list.PushClip(Rect{40, 0, 50, 30});
    list.PushRect(Rect{0, 0, 100, 100}, Color::White());
    ASSERT_EQ(list.Batches().size(), 1u);
    const ClipRect clip = list.Batches()[0].clip;
    // x 40..60, y 10..30 in screen terms; top-left origin puts it at rows 70..90.
    EXPECT_EQ(clip, (ClipRect{40, 70, 20, 20}));

    const DrawVertex tri[3] = {{0, 0, 255, 255, 255, 255, 0, 0},
                               {1, 0, 255, 255, 255, 255, 0, 0},
                               {0, 1, 255, 255, 255, 255, 0, 0}};
    // Index 3 is one past the last of the three vertices. One bad index refuses the whole mesh, so
    // not even the two good ones may be added.
    const int bad[3] = {0, 1, 3};
    const std::size_t before = list.Indices().size();
    list.PushTriangles(nullptr, tri, bad);
    EXPECT_EQ(list.Indices().size(), before);
}

TEST(GreyOverlay, CoversEverythingButTheHoles) {
    struct Case {
        const char* name;
        std::vector<Rect> holes;
        float holeArea; // of the visible, merged holes
    };
    // Expected areas count only what is on screen and count shared parts once: two 20 x 20 holes
    // overlapping by 10 x 10 give 400 + 400 - 100 = 700, and the 20 x 20 hole at 90, 90 keeps only
    // 10 x 10.
    const Case cases[] = {
        {"no hole", {}, 0},
        {"one hole", {{20, 30, 10, 10}}, 100},
        {"two apart", {{0, 0, 10, 10}, {50, 50, 20, 10}}, 300},
        {"overlapping", {{10, 10, 20, 20}, {20, 20, 20, 20}}, 700},
        {"half off screen", {{90, 90, 20, 20}}, 100},
        {"empty and outside", {{10, 10, 0, 5}, {200, 200, 5, 5}}, 0},
        {"whole screen", {{-5, -5, 200, 200}}, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grey = DrawList::GreyRects(100, 100, c.holes);
        // The sum and the overlap check work together: a grey rectangle missing or laid twice
        // changes the sum, while one put in the wrong place reaches into a hole. Grey laid twice
        // would also look darker, as the overlay is translucent.
        float area = 0;
        for (const Rect& r : grey) {
            area += r.width * r.height;
            // No grey rectangle reaches into a hole.
            for (const Rect& h : c.holes) {
                const float ox = std::min(r.x + r.width, h.x + h.width) - std::max(r.x, h.x);
                const float oy = std::min(r.y + r.height, h.y + h.height) - std::max(r.y, h.y);
                EXPECT_FALSE(ox > 0 && oy > 0);
            }
        }
        EXPECT_FLOAT_EQ(area, 10000 - c.holeArea);
    }
}

TEST(GreyOverlay, HolesAreFractionsOfTheScreenFromTheLowerLeft) {
    DrawList list;
    list.Begin(200, 100);
    // On the 200 x 100 output this is x 100..200 and y 0..50 measured from the bottom.
    const Rect hole{0.5f, 0.0f, 0.5f, 0.5f}; // lower-right quarter
    list.PushGreyOverlay(Color(0, 0, 0, 0.5f), std::span(&hole, 1));
    // The lower-right quarter is rows 50..100 of the output; no grey vertex lies inside it.
    for (const DrawVertex& v : list.Vertices()) {
        EXPECT_FALSE(v.x > 100 && v.y > 50);
    }
    list.Begin(200, 100);
    list.PushGreyOverlay(Color(0, 0, 0, 0.5f), std::span(&hole, 1), true);
    EXPECT_EQ(list.QuadCount(), 1); // full screen ignores the holes
}

TEST(Painter, ShapesHaveSolidInsidesSoftEdgesAndClearOutsides) {
    Bitmap image(64, 64);
    Painter painter(image);
    // Radius 9.5 puts the right edge at x = 25.5, the middle of pixel column 25, so the pixel read
    // there is about half covered.
    painter.FillCircle(16, 16, 9.5f, Paint::Solid(Color(1, 0, 0)));
    painter.FillStar(48, 16, 14, 6, 5, 0, Paint::Solid(Color(0, 1, 0)));
    painter.FillRoundedRect(4, 36, 24, 24, 8, Paint::Solid(Color(0, 0, 1)));
    painter.StrokeRing(48, 48, 10, 2, Paint::Solid(Color::White()));

    EXPECT_EQ(image.GetPixel(16, 16), Color(1, 0, 0));
    EXPECT_EQ(image.GetPixel(16, 2).a, 0.0f);
    // A pixel straddling the circle's edge is partly covered.
    const float edge = image.GetPixel(25, 16).a;
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);

    EXPECT_EQ(image.GetPixel(48, 16), Color(0, 1, 0)); // star centre
    EXPECT_GT(image.GetPixel(48, 6).a, 0.95f);         // top tip
    // Less than 14 from the centre, so within the outer radius: only the notch between the tips
    // leaves it clear.
    EXPECT_EQ(image.GetPixel(41, 4).a, 0.0f);          // between two tips

    EXPECT_EQ(image.GetPixel(16, 48), Color(0, 0, 1));
    EXPECT_EQ(image.GetPixel(4, 36).a, 0.0f); // the rounded corner is cut away
    // Last column of a shape spanning x 4..28. The straight side falls on a pixel boundary, so
    // softening must not thin it.
    EXPECT_EQ(image.GetPixel(27, 48).a, 1.0f);

    EXPECT_EQ(image.GetPixel(48, 48).a, 0.0f); // ring is hollow
    // This pixel lies 10 to 11 from the centre, on the stroke itself.
    EXPECT_GT(image.GetPixel(58, 48).a, 0.95f);
}

TEST(Painter, GradientsRunFromOneColourToTheOther) {
    Bitmap image(100, 10);
    Painter painter(image);
    painter.FillRect(0, 0, 100, 10, Paint::Linear(0, 0, Color(1, 0, 0), 100, 0, Color(0, 0, 1)));
    EXPECT_GT(image.GetPixel(0, 5).r, 0.98f);
    EXPECT_GT(image.GetPixel(99, 5).b, 0.98f);
    // Colour is taken near the pixel's middle: 49.5 of 100 gives a red of about 0.505, and the
    // tolerance also leaves room for rounding to stored bytes.
    EXPECT_NEAR(image.GetPixel(49, 5).r, 0.5f, 0.02f);

    const Paint glow = Paint::Radial(0, 0, 10, Color::White(), Color::White().WithAlpha(0));
    EXPECT_FLOAT_EQ(glow.At(0, 0).a, 1.0f);
    EXPECT_FLOAT_EQ(glow.At(5, 0).a, 0.5f);
    // Beyond the radius the end colour holds; the gradient neither repeats nor goes below zero.
    EXPECT_FLOAT_EQ(glow.At(20, 0).a, 0.0f);
}

TEST(SpriteAtlas, EverySpritesRegionHoldsItsOwnPixels) {
    SpriteAtlas atlas("test", 64);
    const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
    const int sizes[] = {20, 30, 12, 40};
    for (int i = 0; i < 4; ++i) {
        // The four widths add up to 102, more than the 64 allowed, so the packer has to use more
        // than one row.
        atlas.Add("s" + std::to_string(i), Bitmap(sizes[i], sizes[i] / 2, colours[i]));
    }
    atlas.Add("too wide", Bitmap(100, 4, Color::White()));
    const auto sprites = atlas.Build();
    ASSERT_EQ(sprites.size(), 5u);
    const Bitmap& pixels = atlas.AtlasTexture()->Pixels();
    EXPECT_LE(pixels.Width(), 64);
    for (int i = 0; i < 4; ++i) {
        const Sprite& s = *sprites[i];
        EXPECT_EQ(s.texture, atlas.AtlasTexture());
        EXPECT_EQ(s.width, sizes[i]);
        // Corners of the region, and just outside them (the repeated edge), hold the colour.
        EXPECT_EQ(pixels.GetPixel(s.x, s.y), colours[i]);
        EXPECT_EQ(pixels.GetPixel(s.x + s.width - 1, s.y + s.height - 1), colours[i]);
        EXPECT_EQ(pixels.GetPixel(s.x - 1, s.y - 1), colours[i]);
        const UvRect uv = s.Uv();
        EXPECT_FLOAT_EQ(uv.u0 * pixels.Width(), static_cast<float>(s.x));
        EXPECT_FLOAT_EQ(uv.v1 * pixels.Height(), static_cast<float>(s.y + s.height));
    }
    // A bitmap wider than the atlas is not refused or shrunk: it gets a texture of its own at full
    // width and keeps its place in the result, which follows the order of the Add calls.
    EXPECT_NE(sprites[4]->texture, atlas.AtlasTexture());
    EXPECT_EQ(sprites[4]->texture->Width(), 100);
}
