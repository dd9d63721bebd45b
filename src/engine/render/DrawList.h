#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class TextCache;

/// A point handed to the draw list, in the caller's coordinates (see DrawList::SetTransform).
struct DrawPoint {
    float x = 0, y = 0;

    constexpr DrawPoint() = default;
    constexpr DrawPoint(float x_, float y_) : x(x_), y(y_) {}
    /// Scene positions draw in their x-y plane.
    constexpr DrawPoint(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr DrawPoint(const Vector2& v) : x(v.x), y(v.y) {}
};

/// Four corners of a quad: lower-left, upper-left, upper-right, lower-right.
using QuadCorners = std::array<DrawPoint, 4>;
/// The same from the world corners of a transform.
inline QuadCorners ToCorners(const std::array<Vector3, 4>& world) {
    return {DrawPoint(world[0]), DrawPoint(world[1]), DrawPoint(world[2]), DrawPoint(world[3])};
}

/// A 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    DrawPoint Apply(DrawPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies `inner` first, then this.
    Affine2 operator*(const Affine2& inner) const;
    /// Uniform scale factor of the map (square root of its area ratio).
    float Scale() const;
    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 ScaleBy(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

/// One vertex as the backends consume it: output pixels with the origin at the top left, colour
/// as bytes, texture coordinates. The layout matches what SDL_RenderGeometry reads.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

enum class BlendMode { ALPHA = 0, ADD = 1, MAX_BLEND_MODE = 2 };

/// A clip rectangle in output pixels, top-left origin.
struct ClipRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

/// Consecutive triangles that share a texture, blend mode and clip: one backend draw call. Its
/// vertices are a run of their own and its indices count from the run's first vertex, so a
/// backend hands over only what the batch uses.
struct DrawBatch {
    std::shared_ptr<Texture> texture; ///< nullptr draws untextured (plain colour)
    uint32_t textureVersion = 0;      ///< the texture's pixels as they were pushed
    BlendMode blend = BlendMode::ALPHA;
    bool clipped = false;
    ClipRect clip;
    int firstIndex = 0;
    int indexCount = 0;
    int firstVertex = 0;
    int vertexCount = 0;

    /// Would draw in the same call as triangles of this texture (at this version), blend and clip.
    bool DrawsLike(const Texture* other, uint32_t version, BlendMode otherBlend, bool otherClipped,
                   const ClipRect& otherClip) const {
        return texture.get() == other && textureVersion == version && blend == otherBlend &&
               clipped == otherClipped && (!clipped || clip == otherClip);
    }
};

enum class TextAlignH { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextAlignV { TOP = 0, MIDDLE = 1, BOTTOM = 2 };

/// A text to draw inside a box. The box is given by its size and its four corners in the caller's
/// coordinates (lower-left, upper-left, upper-right, lower-right: the order rect transforms report
/// world corners), so a rotated or scaled label draws rotated or scaled without being rasterised
/// again. The font size is in the same units as the box size.
struct TextRun {
    std::string text;
    float fontSize = 36.0f;
    Color color = Color::White();
    TextAlignH alignH = TextAlignH::CENTER;
    TextAlignV alignV = TextAlignV::MIDDLE;
    /// Break lines at the box width (on spaces); otherwise lines break only at '\n'.
    bool wrap = true;
    float boxWidth = 0, boxHeight = 0;
    std::array<DrawPoint, 4> corners{};
};

/// What one frame draws, in order. Views, sprites and particles push into it through Draw();
/// the renderer turns its batches into draw calls. Positions go through the current transform
/// (caller coordinates to screen pixels, origin lower left, y up) and are stored in output pixels
/// with the origin at the top left.
class DrawList {
public:
    /// Starts an empty frame for an output of the given size in pixels.
    void Begin(int outputWidth, int outputHeight);
    int OutputWidth() const { return mWidth; }
    int OutputHeight() const { return mHeight; }

    /// Maps caller coordinates to screen pixels (origin lower left). Identity by default, which is
    /// what a screen-space canvas wants; a world-space camera sets its world-to-screen map.
    void SetTransform(const Affine2& transform) { mTransform = transform; }
    const Affine2& Transform() const { return mTransform; }

    /// Rasterises and caches text runs; without one, text is counted and skipped.
    void SetTextCache(TextCache* cache) { mTextCache = cache; }
    TextCache* GetTextCache() const { return mTextCache; }

    /// A textured quad by its four corners (lower-left, upper-left, upper-right, lower-right),
    /// rotation already applied. `texture` nullptr draws plain `tint`.
    void PushQuad(const std::shared_ptr<Texture>& texture, const std::array<DrawPoint, 4>& corners,
                  const UvRect& uv, Color tint, BlendMode blend = BlendMode::ALPHA);
    /// A sprite's region on a quad.
    void PushSprite(const Sprite& sprite, const std::array<DrawPoint, 4>& corners, Color tint,
                    BlendMode blend = BlendMode::ALPHA);
    /// An axis-aligned rectangle of plain colour (x, y lower-left corner, caller coordinates).
    void PushRect(Rect rect, Color color);
    /// Arbitrary triangles (radial fills, fans): positions in caller coordinates, colours are
    /// multiplied by `tint`; indices point into `vertices`.
    void PushTriangles(const std::shared_ptr<Texture>& texture,
                       std::span<const DrawVertex> vertices, std::span<const int> indices,
                       Color tint = Color::White(), BlendMode blend = BlendMode::ALPHA);

    /// Text through the text cache; laid out inside the run's box.
    void PushText(const TextRun& run);

    /// Greys the whole screen except inside the holes. Holes are fractions of the screen:
    /// (x, y) of the lower-left corner and the size, as the tutorial backdrop gives them.
    /// `fullScreen` greys everything and ignores the holes.
    void PushGreyOverlay(Color grey, std::span<const Rect> holes, bool fullScreen = false);
    /// The same over part of the screen: the area is given by its corners in caller coordinates
    /// (its bounding box on screen is greyed) and the holes are fractions of that area.
    void PushGreyOverlay(Color grey, std::span<const Rect> holes, bool fullScreen,
                         const QuadCorners& area);
    /// The grey part of a width x height area with the holes cut out, as few rectangles.
    static std::vector<Rect> GreyRects(float width, float height, std::span<const Rect> holes);

    /// Restricts what follows to a rectangle (caller coordinates, intersected with any clip
    /// already pushed) until the matching PopClip.
    void PushClip(Rect rect);
    /// The same for the bounding box on screen of four corners in caller coordinates.
    void PushClip(const QuadCorners& area);
    void PopClip();

    /// Ends the frame: a batch moves back into the nearest earlier batch that draws alike
    /// (texture, blend, clip) when nothing drawn between them overlaps it on screen, so the frame
    /// takes fewer draw calls and shows the same pixels.
    void MergeBatches();

    /// Would draw exactly the same pixels as `other` (same output, geometry, textures and their
    /// versions): a frame that can be left on screen.
    bool SameAs(const DrawList& other) const;

    const std::vector<DrawVertex>& Vertices() const { return mVertices; }
    const std::vector<int>& Indices() const { return mIndices; }
    const std::vector<DrawBatch>& Batches() const { return mBatches; }
    int QuadCount() const { return mQuadCount; }
    int TextRunCount() const { return mTextRuns; }

private:
    DrawBatch& BatchFor(const std::shared_ptr<Texture>& texture, BlendMode blend);
    DrawBatch& NewBatch(const std::shared_ptr<Texture>& texture, uint32_t version, BlendMode blend,
                        bool clipped, const ClipRect& clip);
    DrawVertex ToOutput(DrawPoint p, float u, float v, Color color) const;

    int mWidth = 0;
    int mHeight = 0;
    Affine2 mTransform;
    TextCache* mTextCache = nullptr;
    std::vector<DrawVertex> mVertices;
    std::vector<int> mIndices;
    std::vector<DrawBatch> mBatches;
    std::vector<ClipRect> mClips;
    int mQuadCount = 0;
    int mTextRuns = 0;

    // MergeBatches' working storage, kept so that a steady frame allocates nothing.
    struct Extent {
        float x0 = 0, y0 = 0, x1 = -1, y1 = -1; ///< empty: overlaps nothing
        bool Empty() const { return x1 < x0; }
        bool Overlaps(const Extent& o) const {
            return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
        }
        void Grow(const Extent& o) {
            if (Empty()) {
                *this = o;
            } else if (!o.Empty()) {
                *this = {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1),
                         std::max(y1, o.y1)};
            }
        }
    };
    struct MergedBatch {
        int first = 0; ///< batches in the merged one, in drawing order, linked through mNextInMerge
        int last = 0;
        Extent extent{};
    };
    std::vector<MergedBatch> mMerged;
    std::vector<int> mNextInMerge;
    std::vector<DrawVertex> mMergedVertices;
    std::vector<int> mMergedIndices;
    std::vector<DrawBatch> mMergedBatches;
};

/// Anything a frame draws: views, world sprites, particle effects. The frame walks the scene in
/// hierarchy order: a component that is also a Drawable draws when it is enabled on an active
/// object, before its object's children, and gets DrawAfterChildren once they have drawn (a mask
/// pops its clip there). Outside canvases, drawables go in increasing SortingOrder, ties in
/// hierarchy order.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(DrawList& list) = 0;
    /// The same inside a canvas, whose walk knows the alpha of the canvas groups above: what
    /// fades with them multiplies it in, the rest draws as ever.
    virtual void DrawInGroups(DrawList& list, float groupAlpha) {
        (void)groupAlpha;
        Draw(list);
    }
    // The empty default notes that it is empty, so the frame stops calling it.
    virtual void DrawAfterChildren(DrawList&) { mNoDrawAfterChildren = true; }
    virtual int SortingOrder() const { return 0; }
    bool HasDrawAfterChildren() const { return !mNoDrawAfterChildren; }

private:
    bool mNoDrawAfterChildren = false;
};

} // namespace engine
