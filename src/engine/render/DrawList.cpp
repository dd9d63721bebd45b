/*
 * Turns pushed quads, triangles, text and overlays into vertices, indices and batches that a
 * backend can draw in order. A frame starts with Begin, then pushes geometry, and may end with
 * MergeBatches; SameAs then compares two finished lists. Pushed geometry goes through the current
 * transform and a y flip into output pixels, and joins the newest batch when texture, version,
 * blend and clip agree. Text, rectangles and grey overlays all reduce to PushQuad. The transform
 * and the clip stack are shared state, so methods that already hold screen pixels switch the
 * transform to identity and put it back.
 */
#include "engine/render/DrawList.h"

#include "engine/render/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

// Two position floats, four colour bytes and two texture floats make the 20 bytes.
static_assert(sizeof(DrawVertex) == 5 * 4, "SameAs compares vertices as bytes: no padding");

// Order matters: Translate(10, 0) * ScaleBy(2, 2) scales first and sends x = 3 to 16, while the
// reverse product sends it to 26.
Affine2 Affine2::operator*(const Affine2& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
}

// The determinant is the area ratio, so an uneven scale gives the geometric mean: ScaleBy(2, 8)
// yields 4. The absolute value keeps a mirrored map from taking the root of a negative number.
float Affine2::Scale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

// Clearing keeps the vectors' capacity for the next frame. Clips left open are dropped and the
// transform returns to identity, but the text cache pointer stays as set.
void DrawList::Begin(int outputWidth, int outputHeight) {
    mWidth = outputWidth;
    mHeight = outputHeight;
    mTransform = Affine2{};
    mVertices.clear();
    mIndices.clear();
    mBatches.clear();
    mClips.clear();
    mQuadCount = 0;
    mTextRuns = 0;
}

// The flip needs the height given to Begin: on a 600 pixel high output, y = 100 from the bottom is
// stored as 500 from the top.
DrawVertex DrawList::ToOutput(DrawPoint p, float u, float v, Color color) const {
    const DrawPoint s = mTransform.Apply(p);
    return {s.x,
            static_cast<float>(mHeight) - s.y,
            Color::ToByte(color.r),
            Color::ToByte(color.g),
            Color::ToByte(color.b),
            Color::ToByte(color.a),
            u,
            v};
}

// Most quads go on the batch before them: that check stays inline in the pushes.
inline DrawBatch& DrawList::BatchFor(const std::shared_ptr<Texture>& texture, BlendMode blend) {
    // Just the newest batch is tried, because joining an older one could change what covers what.
    // The texture version is part of the match, so pixels changed between two pushes start a new
    // batch. The returned reference points into mBatches and lasts only until another batch is
    // added.
    const bool clipped = !mClips.empty();
    const ClipRect clip = clipped ? mClips.back() : ClipRect{};
    const uint32_t version = texture ? texture->Version() : 0;
    if (!mBatches.empty() &&
        mBatches.back().DrawsLike(texture.get(), version, blend, clipped, clip)) {
        return mBatches.back();
    }
    return NewBatch(texture, version, blend, clipped, clip);
}

// The start offsets are the current array sizes, so the batch must be made before its own vertices
// and indices are appended.
DrawBatch& DrawList::NewBatch(const std::shared_ptr<Texture>& texture, uint32_t version,
                              BlendMode blend, bool clipped, const ClipRect& clip) {
    DrawBatch batch;
    batch.texture = texture;
    batch.textureVersion = version;
    batch.blend = blend;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.firstIndex = static_cast<int>(mIndices.size());
    batch.firstVertex = static_cast<int>(mVertices.size());
    mBatches.push_back(std::move(batch));
    return mBatches.back();
}

void DrawList::PushQuad(const std::shared_ptr<Texture>& texture,
                        const std::array<DrawPoint, 4>& corners, const UvRect& uv, Color tint,
                        BlendMode blend) {
    // An invisible quad leaves no batch behind and is not counted, whatever its blend mode.
    if (tint.a <= 0.0f) {
        return;
    }
    DrawBatch& batch = BatchFor(texture, blend);
    // Indices count from the batch's first vertex, so this is read before the count grows. The
    // third quad of a batch has base 8 and the indices 8, 9, 10, 8, 10, 11.
    const int base = batch.vertexCount;
    const uint8_t r = Color::ToByte(tint.r), g = Color::ToByte(tint.g), b = Color::ToByte(tint.b),
                  a = Color::ToByte(tint.a);
    // Made on the stack and appended in one copy each: a resize would clear the room first and
    // a push per element is a call each.
    const float u[4] = {uv.u0, uv.u0, uv.u1, uv.u1};
    // The corners run lower-left, upper-left, upper-right, lower-right; the lower two take v1 and
    // the upper two v0.
    const float v[4] = {uv.v1, uv.v0, uv.v0, uv.v1};
    DrawVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const DrawPoint s = mTransform.Apply(corners[i]);
        quad[i] = {s.x, static_cast<float>(mHeight) - s.y, r, g, b, a, u[i], v[i]};
    }
    mVertices.insert(mVertices.end(), quad, quad + 4);
    const int indices[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    mIndices.insert(mIndices.end(), indices, indices + 6);
    batch.vertexCount += 4;
    batch.indexCount += 6;
    ++mQuadCount;
}

void DrawList::PushSprite(const Sprite& sprite, const std::array<DrawPoint, 4>& corners, Color tint,
                          BlendMode blend) {
    PushQuad(sprite.texture, corners, sprite.Uv(), tint, blend);
}

void DrawList::PushRect(Rect rect, Color color) {
    PushQuad(nullptr,
             {DrawPoint{rect.x, rect.y}, DrawPoint{rect.x, rect.y + rect.height},
              DrawPoint{rect.x + rect.width, rect.y + rect.height},
              DrawPoint{rect.x + rect.width, rect.y}},
             UvRect{}, color);
}

// All indices are checked before BatchFor is called, so a rejected mesh changes nothing in the
// list. Triangles do not add to the quad count.
void DrawList::PushTriangles(const std::shared_ptr<Texture>& texture,
                             std::span<const DrawVertex> vertices, std::span<const int> indices,
                             Color tint, BlendMode blend) {
    if (vertices.empty() || indices.empty() || tint.a <= 0.0f) {
        return;
    }
    const int count = static_cast<int>(vertices.size());
    for (int index : indices) {
        if (index < 0 || index >= count) {
            return; // a bad mesh draws nothing rather than reading past its vertices
        }
    }
    DrawBatch& batch = BatchFor(texture, blend);
    const int base = batch.vertexCount;
    for (const DrawVertex& v : vertices) {
        // The tint is multiplied as floats and rounded back to bytes in ToOutput: a channel of 200
        // under a tint of 0.5 becomes 100.
        const Color c = Color::FromBytes(v.r, v.g, v.b, v.a) * tint;
        mVertices.push_back(ToOutput({v.x, v.y}, v.u, v.v, c));
    }
    for (int index : indices) {
        mIndices.push_back(base + index);
    }
    batch.vertexCount += count;
    batch.indexCount += static_cast<int>(indices.size());
}

// The run is counted before any early return, so the count includes texts that draw nothing.
void DrawList::PushText(const TextRun& run) {
    ++mTextRuns;
    if (mTextCache == nullptr || run.text.empty() || run.color.a <= 0.0f || run.fontSize <= 0) {
        return;
    }
    // Output pixels per box unit: the transform's scale times the box's own (a canvas scaler, a
    // scale tween). Rasterising in quarter-octave steps keeps an animated scale from making a
    // new string every frame; within a step the cached pixels are stretched.
    float scale = mTransform.Scale();
    // The cross product of the lower and left edges is the box's area in caller units, and its
    // root against the nominal area is the scale. A 100 x 20 box whose corners span 200 x 40 gives
    // sqrt(8000 / 2000) = 2, even when rotated.
    if (run.boxWidth > 0 && run.boxHeight > 0) {
        const float ex = run.corners[3].x - run.corners[0].x;
        const float ey = run.corners[3].y - run.corners[0].y;
        const float fx = run.corners[1].x - run.corners[0].x;
        const float fy = run.corners[1].y - run.corners[0].y;
        scale *= std::sqrt(std::fabs(ex * fy - ey * fx) / (run.boxWidth * run.boxHeight));
    }
    // Written as a negated comparison so that NaN is turned away too; log2 below needs a positive
    // number.
    if (!(scale > 1e-4f)) {
        return; // collapsed to nothing
    }
    // A scale of 1.05 rounds to 1, and 1.1 rounds up to the next step, about 1.19. Rounding the
    // logarithm makes the steps equal in ratio at small and large sizes.
    scale = std::exp2(std::round(std::log2(scale) * 4.0f) / 4.0f);
    constexpr float MOST = 1e6f; // keeps the conversions to int in range
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(std::min(run.fontSize * scale, MOST))));
    // Zero stands for no wrapping here, so a very narrow wrapping box is raised to one pixel to
    // stay distinct from it.
    const int wrapWidth = run.wrap && run.boxWidth > 0
                              ? std::max(1, static_cast<int>(std::min(run.boxWidth * scale, MOST)))
                              : 0;
    const RenderedText* text = mTextCache->Get(run.text, pixelSize, wrapWidth, run.alignH);
    if (text == nullptr || !text->texture || text->pixelSize <= 0) {
        return;
    }
    // Pixels of the cached string per box unit (fewer than asked for when the cache capped it).
    scale *= static_cast<float>(text->pixelSize) / pixelSize;
    // Lay the text out in the box's own units, then map that box onto its corners, so rotation
    // and scale of the label stretch the cached pixels instead of rasterising again.
    const float textW = text->width / scale;
    // Dividing by the scale turns pixels into box units: 48 pixels at scale 2 are 24 units.
    const float textH = text->height / scale;
    // These axes serve a run without a box, where one layout unit is one caller unit.
    DrawPoint origin = run.corners[0];
    DrawPoint axisX{1, 0};
    DrawPoint axisY{0, 1};
    float boxW = run.boxWidth;
    float boxH = run.boxHeight;
    if (boxW > 0 && boxH > 0) {
        // Each axis is the caller-space step for one box unit along an edge. A box 100 wide whose
        // lower edge runs from (10, 10) to (10, 210) has axisX = (0, 2), which carries both its
        // quarter turn and its doubling.
        axisX = {(run.corners[3].x - run.corners[0].x) / boxW,
                 (run.corners[3].y - run.corners[0].y) / boxW};
        axisY = {(run.corners[1].x - run.corners[0].x) / boxH,
                 (run.corners[1].y - run.corners[0].y) / boxH};
    } else {
        // No box: centre the text on the corners' middle.
        origin = {(run.corners[0].x + run.corners[2].x) * 0.5f,
                  (run.corners[0].y + run.corners[2].y) * 0.5f};
        boxW = boxH = 0;
    }
    // Text larger than the box gives a negative offset and overhangs it. With no box the size is
    // 0, so centred text starts at -textW / 2 from the origin.
    float x0 = 0;
    if (run.alignH == TextAlignH::CENTER) {
        x0 = (boxW - textW) * 0.5f;
    } else if (run.alignH == TextAlignH::RIGHT) {
        x0 = boxW - textW;
    }
    // Layout y grows upward, so BOTTOM keeps 0 and TOP takes up the whole slack.
    float y0 = 0;
    if (run.alignV == TextAlignV::TOP) {
        y0 = boxH - textH;
    } else if (run.alignV == TextAlignV::MIDDLE) {
        y0 = (boxH - textH) * 0.5f;
    }
    auto at = [&](float lx, float ly) {
        return DrawPoint{origin.x + axisX.x * lx + axisY.x * ly,
                         origin.y + axisX.y * lx + axisY.y * ly};
    };
    std::array<DrawPoint, 4> corners{at(x0, y0), at(x0, y0 + textH), at(x0 + textW, y0 + textH),
                                     at(x0 + textW, y0)};
    // An upright label at its natural size lands on whole pixels, which keeps glyphs sharp.
    const DrawPoint p0 = mTransform.Apply(corners[0]);
    const DrawPoint p2 = mTransform.Apply(corners[2]);
    const DrawPoint p1 = mTransform.Apply(corners[1]);
    if (std::fabs(p1.x - p0.x) < 1e-3f && std::fabs(std::fabs(p2.x - p0.x) - text->width) < 0.5f &&
        std::fabs(std::fabs(p2.y - p0.y) - text->height) < 0.5f) {
        // The snapped corners are already screen pixels, and PushQuad would transform them a
        // second time without the identity. Using the texture's exact width and height also
        // removes the up to half a pixel of stretch that the test allows.
        const Affine2 saved = mTransform;
        const float sx = std::round(p0.x);
        const float sy = std::round(p0.y);
        const float w = static_cast<float>(text->width);
        const float h = static_cast<float>(text->height);
        mTransform = Affine2{};
        PushQuad(text->texture,
                 {DrawPoint{sx, sy}, DrawPoint{sx, sy + h}, DrawPoint{sx + w, sy + h},
                  DrawPoint{sx + w, sy}},
                 UvRect{}, run.color);
        mTransform = saved;
        return;
    }
    PushQuad(text->texture, corners, UvRect{}, run.color);
}

// A 100 x 100 area with a 20 x 20 hole at (40, 40) has cuts at 0, 40, 60 and 100 on both axes. The
// lower and upper rows each merge into one 100 x 40 rectangle and the middle row leaves two of 40
// x 20, four in all. Rectangles never overlap, so a translucent grey is not blended twice.
std::vector<Rect> DrawList::GreyRects(float width, float height, std::span<const Rect> holes) {
    std::vector<float> xs{0, width};
    std::vector<float> ys{0, height};
    std::vector<Rect> clipped;
    for (const Rect& h : holes) {
        // Clamping requires width and height not to be negative. Holes that stick out are cut to
        // the part inside.
        const float x0 = std::clamp(h.x, 0.0f, width);
        const float y0 = std::clamp(h.y, 0.0f, height);
        const float x1 = std::clamp(h.x + h.width, 0.0f, width);
        const float y1 = std::clamp(h.y + h.height, 0.0f, height);
        if (x1 <= x0 || y1 <= y0) {
            continue; // empty or off-screen holes leave the grey whole
        }
        clipped.push_back({x0, y0, x1 - x0, y1 - y0});
        xs.insert(xs.end(), {x0, x1});
        ys.insert(ys.end(), {y0, y1});
    }
    std::sort(xs.begin(), xs.end());
    // Holes sharing an edge, or touching the border, repeat a coordinate; left in, it would make
    // cells of zero size.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // The hole edges cut the screen into cells; every cell outside all holes is grey. Runs of
    // grey cells along a row merge into one rectangle.
    std::vector<Rect> grey;
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        // Every hole edge is also a cell edge, so a cell lies wholly inside or outside each hole
        // and its centre decides for all of it.
        const float cy = (ys[j] + ys[j + 1]) * 0.5f;
        bool open = false;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const float cx = (xs[i] + xs[i + 1]) * 0.5f;
            const bool inHole = std::any_of(clipped.begin(), clipped.end(), [&](const Rect& h) {
                return cx > h.x && cx < h.x + h.width && cy > h.y && cy < h.y + h.height;
            });
            if (inHole) {
                // A hole ends the run, so the next grey cell in this row starts a new rectangle.
                open = false;
            } else if (open) {
                grey.back().width = xs[i + 1] - grey.back().x;
            } else {
                grey.push_back({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
                open = true;
            }
        }
    }
    return grey;
}

// The corners passed on are screen pixels, so the caller's transform must not apply to them.
void DrawList::PushGreyOverlay(Color grey, std::span<const Rect> holes, bool fullScreen) {
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    const Affine2 saved = mTransform;
    mTransform = Affine2{};
    PushGreyOverlay(
        grey, holes, fullScreen,
        QuadCorners{DrawPoint{0, 0}, DrawPoint{0, h}, DrawPoint{w, h}, DrawPoint{w, 0}});
    mTransform = saved;
}

void DrawList::PushGreyOverlay(Color grey, std::span<const Rect> holes, bool fullScreen,
                               const QuadCorners& area) {
    // The area's box on screen, in screen pixels (origin lower left).
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const DrawPoint& corner : area) {
        const DrawPoint p = mTransform.Apply(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const float w = x1 - x0;
    const float h = y1 - y0;
    // Rejects a flat area, and one whose size is NaN.
    if (!(w > 0 && h > 0)) {
        return;
    }
    // Holes are measured from the area's own lower-left corner, which is added back when the
    // rectangles are pushed. In an area 200 wide starting at x = 100, a hole at 0.25 starts at 50
    // here and at 150 on screen.
    std::vector<Rect> pixelHoles;
    if (!fullScreen) {
        for (const Rect& f : holes) {
            pixelHoles.push_back({f.x * w, f.y * h, f.width * w, f.height * h});
        }
    }
    const Affine2 saved = mTransform;
    mTransform = Affine2{};
    for (const Rect& r : GreyRects(w, h, pixelHoles)) {
        PushRect(Rect{r.x + x0, r.y + y0, r.width, r.height}, grey);
    }
    mTransform = saved;
}

// Works in two passes: the first only plans, assigning each batch to a merged one and linking its
// parts, and the second copies the geometry out in the new order. For batches A, B, A, the second
// A joins the first unless its bounding box meets that of B.
void DrawList::MergeBatches() {
    // How far back a batch looks for one to join: keeps a frame of many batches cheap.
    constexpr int LOOK_BACK = 32;
    const int count = static_cast<int>(mBatches.size());
    // Neighbouring batches already differ, since BatchFor joins alike ones as they are pushed, so
    // a merge needs at least one batch in between.
    if (count < 3) {
        return;
    }
    mMerged.clear();
    // Entry i names the next part of the same merged batch, with -1 ending the chain.
    mNextInMerge.assign(count, -1);
    for (int i = 0; i < count; ++i) {
        const DrawBatch& batch = mBatches[i];
        Extent extent;
        if (batch.vertexCount > 0) {
            const DrawVertex* v = mVertices.data() + batch.firstVertex;
            extent = {v->x, v->y, v->x, v->y};
            for (int k = 1; k < batch.vertexCount; ++k) {
                extent.x0 = std::min(extent.x0, v[k].x);
                extent.y0 = std::min(extent.y0, v[k].y);
                extent.x1 = std::max(extent.x1, v[k].x);
                extent.y1 = std::max(extent.y1, v[k].y);
            }
        }
        int into = -1;
        // The limit counts merged batches, not the ones originally pushed.
        const int stop = std::max(0, static_cast<int>(mMerged.size()) - LOOK_BACK);
        for (int m = static_cast<int>(mMerged.size()) - 1; m >= stop; --m) {
            // Likeness is tested before overlap because joining a batch that overlaps this one is
            // harmless: its triangles are appended last and still draw on top.
            if (mBatches[mMerged[m].first].DrawsLike(batch.texture.get(), batch.textureVersion,
                                                     batch.blend, batch.clipped, batch.clip)) {
                into = m;
                break;
            }
            // Boxes that merely touch count as overlapping, and clips are not considered, so some
            // possible merges are passed up but the order of overlapping batches is kept.
            if (mMerged[m].extent.Overlaps(extent)) {
                break; // drawn over or under: the order between them stays
            }
        }
        if (into < 0) {
            mMerged.push_back({i, i, extent});
            continue;
        }
        // Adding at the tail keeps the parts in drawing order. The extent grows with them, so
        // later batches are tested against everything the merged one now covers.
        MergedBatch& merged = mMerged[into];
        mNextInMerge[merged.last] = i;
        merged.last = i;
        merged.extent.Grow(extent);
    }
    // Nothing joined, so the arrays are already in their final form and the copy is skipped.
    if (static_cast<int>(mMerged.size()) == count) {
        return;
    }
    mMergedVertices.clear();
    mMergedIndices.clear();
    mMergedBatches.clear();
    for (const MergedBatch& merged : mMerged) {
        DrawBatch out;
        out.firstIndex = static_cast<int>(mMergedIndices.size());
        out.firstVertex = static_cast<int>(mMergedVertices.size());
        for (int i = merged.first; i >= 0; i = mNextInMerge[i]) {
            const DrawBatch& part = mBatches[i];
            // Each part's indices shift by the vertices copied before it: after a 4-vertex part,
            // index 0 of the next becomes 4.
            const int base = out.vertexCount;
            mMergedVertices.insert(mMergedVertices.end(), mVertices.begin() + part.firstVertex,
                                   mVertices.begin() + part.firstVertex + part.vertexCount);
            for (int k = 0; k < part.indexCount; ++k) {
                mMergedIndices.push_back(base + mIndices[part.firstIndex + k]);
            }
            out.vertexCount += part.vertexCount;
            out.indexCount += part.indexCount;
        }
        DrawBatch& first = mBatches[merged.first];
        // Moving avoids a reference count change. The old batch is not read for its texture again,
        // as mBatches is swapped out below.
        out.texture = std::move(first.texture);
        out.textureVersion = first.textureVersion;
        out.blend = first.blend;
        out.clipped = first.clipped;
        out.clip = first.clip;
        mMergedBatches.push_back(std::move(out));
    }
    // Swapping leaves the old arrays as scratch space, so both sets keep their capacity for later
    // frames.
    mVertices.swap(mMergedVertices);
    mIndices.swap(mMergedIndices);
    mBatches.swap(mMergedBatches);
}

// Sizes and indices are compared before the vertex bytes and the batches. Batch boundaries count
// too, so the same geometry split differently is not the same.
bool DrawList::SameAs(const DrawList& other) const {
    if (mWidth != other.mWidth || mHeight != other.mHeight ||
        mVertices.size() != other.mVertices.size() || mIndices != other.mIndices ||
        mBatches.size() != other.mBatches.size()) {
        return false;
    }
    // Vertices are plain floats and bytes with no padding, so bytes compare as values do.
    if (!mVertices.empty() && std::memcmp(mVertices.data(), other.mVertices.data(),
                                          mVertices.size() * sizeof(DrawVertex)) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < mBatches.size(); ++i) {
        const DrawBatch& a = mBatches[i];
        const DrawBatch& b = other.mBatches[i];
        // Matching recorded versions are not enough: if the texture has changed since both lists
        // were pushed, drawing now would show other pixels.
        const uint32_t now = a.texture ? a.texture->Version() : 0;
        if (a.texture != b.texture || a.textureVersion != b.textureVersion ||
            now != a.textureVersion || a.blend != b.blend || a.clipped != b.clipped ||
            a.clip != b.clip || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount ||
            a.firstVertex != b.firstVertex || a.vertexCount != b.vertexCount) {
            return false;
        }
    }
    return true;
}

// Goes through the corner version, so under a rotated transform the clip is the bounding box of
// the turned rectangle.
void DrawList::PushClip(Rect rect) {
    PushClip(QuadCorners{DrawPoint{rect.x, rect.y}, DrawPoint{rect.x, rect.y + rect.height},
                         DrawPoint{rect.x + rect.width, rect.y + rect.height},
                         DrawPoint{rect.x + rect.width, rect.y}});
}

void DrawList::PushClip(const QuadCorners& area) {
    const DrawPoint first = mTransform.Apply(area[0]);
    float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    for (const DrawPoint& corner : area) {
        const DrawPoint p = mTransform.Apply(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // To output pixels, top-left origin.
    int x0 = static_cast<int>(std::floor(minX));
    // Edges round outward so that partly covered pixels stay visible: 10.2 to 20.6 becomes 10 to
    // 21.
    int x1 = static_cast<int>(std::ceil(maxX));
    // The flip swaps the roles of the y limits: the highest point gives the top edge, so maxY =
    // 500 on a 600 pixel high output gives y0 = 100.
    int y0 = static_cast<int>(std::floor(mHeight - maxY));
    int y1 = static_cast<int>(std::ceil(mHeight - minY));
    // Intersecting with the innermost clip is enough, because it was itself cut to those outside
    // it when pushed.
    if (!mClips.empty()) {
        const ClipRect& outer = mClips.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.width);
        y1 = std::min(y1, outer.y + outer.height);
    }
    // Clips that do not meet give a size of zero rather than a negative one. The entry is pushed
    // even then, so each PopClip still matches its PushClip.
    mClips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

// An extra pop on an empty stack does nothing. Batches keep their own copy of the clip, so popping
// does not affect what was already pushed.
void DrawList::PopClip() {
    if (!mClips.empty()) {
        mClips.pop_back();
    }
}

} // namespace engine
