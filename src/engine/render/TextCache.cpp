/*
 * Turns strings into textures with SDL_ttf and keeps them across frames. Get looks up an entry by
 * text, size, wrap width and alignment, and on a miss rasterizes the text in white with a font
 * from FontFor, which opens one font per size on first use. EndFrame advances the frame counter
 * that Get stamps on entries and drops those unused for too long. A failure to start the library
 * or open a font disables text until SetFontPath is called.
 */
#include "engine/render/TextCache.h"

#include "engine/DebugLog.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

TextCache::TextCache(std::string fontPath) : mFontPath(std::move(fontPath)) {}

TextCache::~TextCache() {
    // Fonts must be closed while the library is still running, hence before TTF_Quit.
    CloseFonts();
    if (mTtfStarted) {
        TTF_Quit();
    }
}

void TextCache::CloseFonts() {
    for (auto& [size, font] : mFonts) {
        TTF_CloseFont(static_cast<TTF_Font*>(font));
    }
    mFonts.clear();
}

void TextCache::SetFontPath(std::string fontPath) {
    // Cached textures were drawn with the old font, so they go too, and pointers returned by Get
    // become invalid.
    Clear();
    CloseFonts();
    mFontPath = std::move(fontPath);
    mFontFailed = false;
}

void TextCache::Clear() {
    mEntries.clear();
}

void* TextCache::FontFor(int pixelSize) {
    // One failure stops every size, even those already open, and keeps the same error from being
    // logged on each call.
    if (mFontFailed) {
        return nullptr;
    }
    auto it = mFonts.find(pixelSize);
    if (it != mFonts.end()) {
        return it->second;
    }
    if (!mTtfStarted) {
        // TTF_Init counts its callers, so each cache starts and stops its own use of it.
        if (TTF_Init() != 0) {
            DebugLog::LogError(std::string("text disabled: font engine failed: ") + TTF_GetError());
            mFontFailed = true;
            return nullptr;
        }
        mTtfStarted = true;
    }
    TTF_Font* font = TTF_OpenFont(mFontPath.c_str(), pixelSize);
    if (font == nullptr) {
        DebugLog::LogError("text disabled: cannot open font " + mFontPath + ": " + TTF_GetError());
        mFontFailed = true;
        return nullptr;
    }
    mFonts[pixelSize] = font;
    return font;
}

bool TextCache::FontAvailable() {
    // This may start the library, open a font and log an error, as any first use does.
    return FontFor(16) != nullptr;
}

const RenderedText* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth,
                                   TextAlignH align) {
    if (text.empty() || pixelSize <= 0) {
        return nullptr;
    }
    // At twice the cap, a wrap width of 600 becomes 300; the product is taken in long long so it
    // cannot overflow an int.
    if (pixelSize > MAX_PIXEL_SIZE) {
        // Wrapping is measured in pixels of the size asked for; keep it in step.
        wrapWidth =
            static_cast<int>(static_cast<long long>(wrapWidth) * MAX_PIXEL_SIZE / pixelSize);
        pixelSize = MAX_PIXEL_SIZE;
    }
    // Alignment only changes how wrapped lines sit; single lines share one entry.
    const bool multiLine = wrapWidth > 0 || text.find('\n') != std::string::npos;
    // Negative wrap widths count as 0, so they share the entry of unwrapped text.
    const KeyView key{text, pixelSize, std::max(0, wrapWidth),
                      multiLine ? static_cast<int>(align) : 0};
    auto it = mEntries.find(key);
    if (it != mEntries.end()) {
        it->second.lastUsed = mFrame;
        return &it->second.rendered;
    }
    auto* font = static_cast<TTF_Font*>(FontFor(pixelSize));
    if (font == nullptr) {
        return nullptr;
    }
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiLine) {
        TTF_SetFontWrappedAlign(font, align == TextAlignH::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                                      : align == TextAlignH::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap width of 0 makes SDL_ttf break at newlines only.
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(std::max(0, wrapWidth)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    // Counts failed attempts too; those are not cached, so the next Get tries again.
    ++mRasterizations;
    if (surface == nullptr) {
        DebugLog::LogWarning(std::string("text not drawn: ") + TTF_GetError());
        return nullptr;
    }
    Bitmap bitmap = TakeSurfaceAsBitmap(surface);
    if (bitmap.Empty()) {
        return nullptr;
    }

    Entry entry;
    entry.rendered.width = bitmap.Width();
    entry.rendered.height = bitmap.Height();
    // The size really rasterized, which is smaller than the one asked for when the cap applied.
    entry.rendered.pixelSize = pixelSize;
    entry.rendered.texture = Texture::Create(std::move(bitmap), "text");
    entry.lastUsed = mFrame;
    auto [placed, inserted] = mEntries.emplace(
        Key{text, std::get<1>(key), std::get<2>(key), std::get<3>(key)}, std::move(entry));
    // Points into the cache, so it lasts only until EndFrame, Clear or SetFontPath drops the
    // entry.
    return &placed->second.rendered;
}

bool TextCache::Measure(const std::string& text, int pixelSize, int& width, int& height) {
    width = height = 0;
    auto* font = static_cast<TTF_Font*>(FontFor(std::max(1, pixelSize)));
    if (font == nullptr) {
        return false;
    }
    const int lineSkip = TTF_FontLineSkip(font);
    std::size_t start = 0;
    int lines = 0;
    // The <= lets an empty last line count: "ab\n" gives two lines, and an empty string gives one.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) {
            width = std::max(width, w);
        }
        ++lines;
        start = end + 1;
    }
    // The last line takes the full font height and the others the line skip: three lines with
    // height 20 and skip 24 make 20 + 48 = 68.
    height = lines > 0 ? TTF_FontHeight(font) + (lines - 1) * lineSkip : 0;
    return true;
}

void TextCache::EndFrame() {
    ++mFrame;
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        // An entry last used in frame 10 goes once mFrame exceeds 10 + KEEP_FRAMES.
        if (mFrame - it->second.lastUsed > static_cast<uint64_t>(KEEP_FRAMES)) {
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
