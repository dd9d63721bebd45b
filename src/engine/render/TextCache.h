#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

/// A string rasterised once: white glyphs on transparent pixels (the colour is a tint, so a
/// colour change never rasterises again).
struct RenderedText {
    std::shared_ptr<Texture> texture;
    int width = 0;  ///< pixels
    int height = 0; ///< pixels
    /// The size it was rasterised at (smaller than asked for past MAX_PIXEL_SIZE).
    int pixelSize = 0;
};

/// Rasterises strings with a TrueType font and keeps them: the same string at the same size,
/// wrap width and alignment is rasterised once and reused every frame after. Strings unused for a
/// while are dropped at the end of a frame. A missing or unreadable font is logged once and text
/// is skipped; it never stops the game.
class TextCache {
public:
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Frames an unused string stays cached.
    static constexpr int KEEP_FRAMES = 300;
    /// Larger sizes are rasterised at this size (and stretched): a runaway scale must not ask
    /// for a texture the size of a house.
    static constexpr int MAX_PIXEL_SIZE = 512;

    explicit TextCache(std::string fontPath = DEFAULT_FONT);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Points at another font file; drops what was cached with the old one.
    void SetFontPath(std::string fontPath);
    const std::string& FontPath() const { return mFontPath; }
    /// True once the font has loaded (tries on first use).
    bool FontAvailable();

    /// The rasterised string, or nullptr when there is no font or nothing to draw. `wrapWidth` in
    /// pixels, 0 for no wrapping; `align` places the lines of a wrapped text.
    const RenderedText* Get(const std::string& text, int pixelSize, int wrapWidth = 0,
                            TextAlignH align = TextAlignH::LEFT);
    /// Size of the string without rasterising it (width of the widest line, height of all lines).
    bool Measure(const std::string& text, int pixelSize, int& width, int& height);

    /// How many strings were rasterised since creation: the figure to watch for re-rasterising.
    uint64_t Rasterizations() const { return mRasterizations; }
    std::size_t Size() const { return mEntries.size(); }
    void Clear();
    /// Ages the entries and drops those unused for KEEP_FRAMES frames.
    void EndFrame();

private:
    struct Entry {
        RenderedText rendered;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int, int>;
    /// Looks a string up without copying it: a long label found every frame allocates nothing.
    using KeyView = std::tuple<std::string_view, int, int, int>;

    void* FontFor(int pixelSize);
    void CloseFonts();

    std::string mFontPath;
    bool mFontFailed = false;
    bool mTtfStarted = false;
    std::map<int, void*> mFonts;
    std::map<Key, Entry, std::less<>> mEntries;
    uint64_t mFrame = 0;
    uint64_t mRasterizations = 0;
};

} // namespace engine
