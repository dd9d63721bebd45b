#include "content/Art.h"

#include "content/ArtPainters.h"
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

using namespace engine;

namespace content::Art {

using namespace Draw;

namespace {

constexpr unsigned PAINT_THREADS = 4;

struct Painted {
    std::vector<std::shared_ptr<Sprite>> sprites;
};

/// One picture: what it is called, how it is painted, and whether it is packed into the atlas or
/// gets a texture of its own.
struct Picture {
    std::string name;
    std::function<Bitmap()> paint;
    bool packed = true;
};

std::vector<Picture> Pictures() {
    std::vector<Picture> list;
    const auto packed = [&](std::string name, std::function<Bitmap()> paint) {
        list.push_back({std::move(name), std::move(paint), true});
    };
    // What is drawn much larger than painted gets a texture of its own: magnified regions of an
    // atlas are sampled from the wrong place by the software renderer of headless captures.
    const auto single = [&](std::string name, std::function<Bitmap()> paint) {
        list.push_back({std::move(name), std::move(paint), false});
    };
    for (int type = 0; type < PIECE_COLOURS; ++type) {
        packed(PieceName(type), [type] { return Piece(type); });
    }
    for (int kind = 0; kind < ANIMALS; ++kind) {
        packed(PieceName(PIECE_COLOURS + kind), [kind] { return Animal(kind); });
    }
    packed(MATCH_ANY, MatchAny);
    packed(HIGHLIGHT_PARTNER, [] { return Highlight(Color::FromBytes(120, 240, 255)); });
    packed(HIGHLIGHT_PRESSED, [] { return Highlight(Color::FromBytes(255, 230, 120)); });
    packed(SHEEN, Sheen);
    packed(STAR, Star);
    packed(COIN, Coin);
    packed(SPARK, Spark);
    packed(DOT, Dot);
    packed(SQUARE, Confetti);
    packed(PUFF, Puff);
    packed(CAGE, Cage);
    packed(TILE, Tile);
    for (int kind = 0; kind < BOOSTER_KINDS; ++kind) {
        packed(BoosterName(kind), [kind] { return BoosterIcon(kind); });
    }
    packed(GEAR, Gear);
    packed(NOTE, Note);
    packed(SPEAKER, Speaker);
    packed(CROSS, Cross);
    packed(KNOB, Knob);
    packed(WHEEL_HUB, WheelHub);
    packed(WHEEL_PEG, Peg);
    packed(WHEEL_ICON, WheelIcon);
    single(BOARD_PLATE, Plate);
    single(SKY, Sky);
    single(NEBULA, Nebula);
    for (int i = 0; i < PLANETS; ++i) {
        single(PlanetName(i), [i] { return Planet(i); });
    }
    single(SHIP, Ship);
    single(PILL, [] { return Pill(Color::FromBytes(90, 200, 110)); });
    single(BUTTON, [] { return Pill(Color::FromBytes(255, 170, 40)); });
    single(TRACK, [] { return Pill(Color::White()); });
    single(PANEL, Panel);
    single(TRAY, Panel);
    single(WINDOW, Window);
    single(STRIPES, Stripes);
    single(BOSS, Boss);
    single(BEAM_H, [] { return Beam(true); });
    single(BEAM_V, [] { return Beam(false); });
    single(FINGER, Finger);
    single(TAP_RING, TapRing);
    single(KEEPER, Keeper);
    single(WHEEL_SLICE, WheelSlice);
    single(WHEEL_RIM, WheelRim);
    single(WHEEL_POINTER, WheelPointer);
    for (int type = 0; type < PIECE_COLOURS; ++type) {
        single(PieceName(type) + "_aid", [type] { return AidedPiece(type); });
    }
    return list;
}

/// The painters share nothing, so a few threads paint the list at once; each picture lands at
/// its own index, so the result never depends on which thread painted what.
std::vector<Bitmap> PaintEach(const std::vector<Picture>& pictures) {
    std::vector<Bitmap> images(pictures.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            images[i] = pictures[i].paint();
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, PAINT_THREADS);
    std::vector<std::future<void>> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        helpers.push_back(std::async(std::launch::async, work));
    }
    work();
    for (auto& helper : helpers) {
        helper.get();
    }
    return images;
}

Painted PaintEverything() {
    const std::vector<Picture> pictures = Pictures();
    std::vector<Bitmap> images = PaintEach(pictures);
    Painted painted;
    SpriteAtlas atlas("content");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].packed) {
            atlas.Add(pictures[i].name, std::move(images[i]));
        }
    }
    painted.sprites = atlas.Build();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i].packed) {
            const std::string& name = pictures[i].name;
            painted.sprites.push_back(
                Sprite::FromTexture(Texture::Create(std::move(images[i]), name), name));
        }
    }
    // Planets are drawn by sprite renderers, whose size is the sprite's in units: one unit per
    // canvas pixel at scale one.
    for (int i = 0; i < PLANETS; ++i) {
        for (const auto& sprite : painted.sprites) {
            if (sprite->name == PlanetName(i)) {
                sprite->pixelsPerUnit = 1.0f;
            }
        }
    }
    return painted;
}

/// Painted once, by whichever thread comes first; the others wait for it.
const Painted& Store() {
    static const Painted painted = PaintEverything();
    return painted;
}

} // namespace

std::string PieceName(int type) {
    static const char* const NAMES[PIECE_COLOURS + ANIMALS] = {
        "piece_yellow", "piece_blue",   "piece_red",      "piece_green", "piece_grey",
        "piece_cyan",   "animal_white", "animal_magenta", "animal_black"};
    return type >= 0 && type < PIECE_COLOURS + ANIMALS ? NAMES[type] : std::string();
}

std::string PlanetName(int index) {
    return "planet_" + std::to_string(index);
}

std::string BoosterName(int type) {
    static const char* const NAMES[BOOSTER_KINDS] = {"booster_row", "booster_col", "booster_all"};
    return type >= 0 && type < BOOSTER_KINDS ? NAMES[type] : std::string();
}

void PaintOnce() {
    Store();
}

void PaintAll() {
    for (const auto& sprite : Store().sprites) {
        SpriteRegistry::Main().Add(sprite);
    }
}

std::shared_ptr<Sprite> Get(const std::string& name) {
    PaintAll();
    for (const auto& sprite : Store().sprites) {
        if (sprite->name == name) {
            return sprite;
        }
    }
    return nullptr;
}

} // namespace content::Art
