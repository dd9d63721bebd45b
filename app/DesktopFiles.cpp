/*
 * Writes the game's built-in pictures and sounds out as ordinary files: icons as PNG, clips as WAV
 * and the sprites as one contact sheet. The three writers are independent of each other, and each
 * returns an exit code after printing its own message. Icons and sounds are written in a loop that
 * stops at the first failure and leaves the earlier files in place. The sheet needs two engines in
 * turn, one to get the sprites registered and one to draw them.
 */
#include "DesktopFiles.h"

#include "content/Art.h"
#include "content/DesktopArt.h"
#include "content/GameScene.h"
#include "content/SceneKit.h"
#include "content/Sounds.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>
#include <vector>

namespace {

constexpr int SHEET_COLUMNS = 8;
// A cell is 200 wide with a label strip of 34 below it, so rows are 234 apart. The margin on both
// sides leaves a picture box of 176.
constexpr float CELL = 200;
constexpr float LABEL = 34;
constexpr float MARGIN = 12;
constexpr int CHECKER = 16;

engine::Bitmap Checkerboard(int size) {
    engine::Bitmap image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Squares alternate by the parity of column plus row: (0, 0) gives 0 and is dark, (16,
            // 0) gives 1 and is light, (16, 16) gives 2 and is dark again.
            const bool dark = ((x / CHECKER) + (y / CHECKER)) % 2 == 0;
            image.SetPixel(x, y,
                           dark ? engine::Color::FromBytes(70, 70, 84)
                                : engine::Color::FromBytes(110, 110, 126));
        }
    }
    return image;
}

} // namespace

int WriteIcons(const std::string& dir) {
    for (const int size : ICON_SIZES) {
        const std::string sized = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(dir) / "hicolor" / sized / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (std::string(ORBIT_APP_ID) + ".png")).string();
        // create_directories reports through `error` instead of throwing. It is tested first, so
        // no icon is painted for a folder that could not be made.
        if (error || !engine::SavePng(content::DesktopArt::AppIcon(size), file)) {
            std::cerr << "orbit-garden: cannot write " << file << "\n";
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

int WriteSounds(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::vector<std::shared_ptr<const engine::AudioClip>> clips = content::Sounds::All();
    clips.push_back(content::Sounds::Music());
    for (const auto& clip : clips) {
        // An empty entry has no name or samples to write, so it is passed over.
        if (!clip) {
            continue;
        }
        const std::string file = (std::filesystem::path(dir) / (clip->Name() + ".wav")).string();
        std::ofstream out(file, std::ios::binary);
        // Writes the low `bytes` bytes of a value, lowest first, as WAV requires whatever the
        // machine's own byte order: put(16, 4) gives 10 00 00 00 in hex.
        const auto put = [&out](uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                out.put(static_cast<char>((value >> (8 * i)) & 0xffu));
            }
        };
        // Two bytes for each 16-bit sample: 1000 samples make 2000 bytes.
        const uint32_t data = static_cast<uint32_t>(clip->Samples().size() * 2);
        out.write("RIFF", 4);
        // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk and
        // 8 for the data header, then the samples. With 2000 bytes of data it is 2036.
        put(36 + data, 4);
        out.write("WAVEfmt ", 8);
        // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2. A field added there
        // changes this number and the 36 above.
        put(16, 4);
        put(1, 2); // PCM
        put(1, 2); // mono
        put(engine::AudioClip::SAMPLE_RATE, 4);
        // Bytes per second: one channel of two bytes per sample.
        put(engine::AudioClip::SAMPLE_RATE * 2, 4);
        // Bytes per sample frame, followed by the bits per sample.
        put(2, 2);
        put(16, 2);
        out.write("data", 4);
        put(data, 4);
        for (const int16_t sample : clip->Samples()) {
            put(static_cast<uint16_t>(sample), 2);
        }
        // One test is enough, since a stream that failed to open or to write stays failed.
        if (!out) {
            std::cerr << "orbit-garden: cannot write " << file << "\n";
            return EXIT_FAILURE;
        }
    }
    std::cout << "wrote " << clips.size() << " clips to " << dir << "\n";
    return EXIT_SUCCESS;
}

int WriteSpriteSheet(const std::string& path) {
    // Every sprite the game registers: its scene is built once so that sprites made with it
    // are there too.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    {
        // This engine lives only for the block; the shared pointers in `sprites` keep the pictures
        // alive after it is gone.
        engine::Engine game(std::make_unique<engine::HeadlessBackend>());
        content::GameSceneOptions scene;
        scene.withFacade = false;
        content::BuildGameScene(game.GetScene(), scene);
        for (const std::string& name : engine::SpriteRegistry::Main().Names()) {
            if (auto sprite = engine::SpriteRegistry::Main().Find(name)) {
                sprites.push_back(sprite);
            }
        }
    }
    // Sorted by name, so the sheet's order does not depend on the order of the registry.
    std::sort(sprites.begin(), sprites.end(),
              [](const auto& a, const auto& b) { return a->name < b->name; });
    // Rounds up to whole rows: 17 sprites give (17 + 7) / 8 = 3.
    const int rows = static_cast<int>((sprites.size() + SHEET_COLUMNS - 1) / SHEET_COLUMNS);
    const int width = static_cast<int>(SHEET_COLUMNS * CELL);
    // At least one row, so the window has a height even when there are no sprites.
    const int height = static_cast<int>(std::max(1, rows) * (CELL + LABEL));

    // Drawn as the game draws, through an offscreen window.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Must happen before the engine below is created; a driver already set in the environment
        // is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    engine::Engine::Options options;
    options.window.width = width;
    options.window.height = height;
    options.window.hidden = true;
    options.window.frameCap = 0;
    options.headless.drawing = engine::HeadlessBackend::Drawing::MEMORY;
    options.sound = false;
    engine::Engine sheet(options);
    engine::Scene& scene = sheet.GetScene();
    engine::SceneObject* canvas = scene.CreateRectObject("sheet");
    canvas->AddComponent<engine::Canvas>();
    canvas->GetRectTransform()->SetSizeDelta(
        {static_cast<float>(width), static_cast<float>(height)});
    auto checker = engine::Sprite::FromTexture(
        engine::Texture::Create(Checkerboard(static_cast<int>(CELL - 2 * MARGIN)), "checker"),
        "checker");
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Sprite 9 falls in column 1 of row 1, so x is 212 and top is 246. `top` counts downwards,
        // and is negated where the cell is placed.
        const float x = (i % SHEET_COLUMNS) * CELL + MARGIN;
        const float top = (i / SHEET_COLUMNS) * (CELL + LABEL) + MARGIN;
        const engine::Vector2 box{CELL - 2 * MARGIN, CELL - 2 * MARGIN};
        engine::SceneObject* back = content::Place(scene, "cell", canvas, {0, 1}, {x, -top}, box);
        back->AddComponent<engine::Image>()->SetSprite(checker);
        engine::SceneObject* picture = content::Fill(scene, sprites[i]->name, back);
        auto* image = picture->AddComponent<engine::Image>();
        image->SetSprite(sprites[i]);
        // Keeps a sprite that is not square from being stretched to the square box.
        image->SetPreserveAspect(true);
        // The label begins at the cell's left edge, not at the margin, to use the full width of
        // 200, and sits directly under the box.
        engine::SceneObject* label = content::Place(scene, "label", canvas, {0, 1},
                                                    {x - MARGIN, -top - box.y}, {CELL, LABEL});
        content::Label(label,
                       sprites[i]->name + " " + std::to_string(sprites[i]->width) + "x" +
                           std::to_string(sprites[i]->height),
                       15);
    }
    sheet.RunFrame();
    // The request applies to the frame run after it, so a second RunFrame has to follow before the
    // result can be asked for.
    sheet.CaptureNextFrame(path);
    sheet.RunFrame();
    if (!sheet.LastScreenshotOk()) {
        std::cerr << "orbit-garden: could not write " << path << "\n";
        return EXIT_FAILURE;
    }
    std::cout << "wrote " << path << " (" << sprites.size() << " sprites)\n";
    return EXIT_SUCCESS;
}
