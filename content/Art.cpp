#include "content/Art.h"

#include "content/ArtPainters.h"
#include "engine/render/SpriteAtlas.h"

#include <vector>

using namespace engine;

namespace content::Art {

using namespace Draw;

namespace {

struct Painted {
    std::vector<std::shared_ptr<Sprite>> sprites;
};

Painted& Store() {
    static Painted painted;
    return painted;
}

void PaintInto(Painted& painted) {
    SpriteAtlas atlas("content");
    for (int type = 0; type < PIECE_COLOURS; ++type) {
        atlas.Add(PieceName(type), Piece(type));
    }
    for (int kind = 0; kind < ANIMALS; ++kind) {
        atlas.Add(PieceName(PIECE_COLOURS + kind), Animal(kind));
    }
    atlas.Add(MATCH_ANY, MatchAny());
    atlas.Add(HIGHLIGHT_PARTNER, Highlight(Color::FromBytes(120, 240, 255)));
    atlas.Add(HIGHLIGHT_PRESSED, Highlight(Color::FromBytes(255, 230, 120)));
    atlas.Add(SHEEN, Sheen());
    atlas.Add(STAR, Star());
    atlas.Add(COIN, Coin());
    atlas.Add(SPARK, Spark());
    atlas.Add(DOT, Dot());
    atlas.Add(SQUARE, Confetti());
    atlas.Add(PUFF, Puff());
    atlas.Add(CAGE, Cage());
    atlas.Add(TILE, Tile());
    for (int kind = 0; kind < BOOSTER_KINDS; ++kind) {
        atlas.Add(BoosterName(kind), BoosterIcon(kind));
    }
    atlas.Add(GEAR, Gear());
    atlas.Add(NOTE, Note());
    atlas.Add(SPEAKER, Speaker());
    atlas.Add(CROSS, Cross());
    atlas.Add(KNOB, Knob());
    painted.sprites = atlas.Build();
    // What is drawn much larger than painted gets a texture of its own: magnified regions of an
    // atlas are sampled from the wrong place by the software renderer of headless captures.
    const auto single = [&](const std::string& name, Bitmap image) {
        painted.sprites.push_back(
            Sprite::FromTexture(Texture::Create(std::move(image), name), name));
    };
    single(BOARD_PLATE, Plate());
    single(SKY, Sky());
    single(NEBULA, Nebula());
    for (int i = 0; i < PLANETS; ++i) {
        single(PlanetName(i), Planet(i));
    }
    single(SHIP, Ship());
    single(PILL, Pill(Color::FromBytes(90, 200, 110)));
    single(BUTTON, Pill(Color::FromBytes(255, 170, 40)));
    single(TRACK, Pill(Color::White()));
    single(PANEL, Panel());
    single(TRAY, Panel());
    single(WINDOW, Window());
    single(STRIPES, Stripes());
    single(BOSS, Boss());
    single(BEAM_H, Beam(true));
    single(BEAM_V, Beam(false));
    single(FINGER, Finger());
    single(TAP_RING, TapRing());
    single(KEEPER, Keeper());
    // Planets are drawn by sprite renderers, whose size is the sprite's in units: one unit per
    // canvas pixel at scale one.
    for (int i = 0; i < PLANETS; ++i) {
        for (const auto& sprite : painted.sprites) {
            if (sprite->name == PlanetName(i)) {
                sprite->pixelsPerUnit = 1.0f;
            }
        }
    }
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

void PaintAll() {
    Painted& painted = Store();
    if (painted.sprites.empty()) {
        PaintInto(painted);
    }
    for (const auto& sprite : painted.sprites) {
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
