#include "ContentScene.h"

#include "engine/ui/Image.h"
#include "presentation/Board.h"
#include "presentation/Piece.h"
#include "shell/OrbitAPI.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using content_test::ContentScene;

namespace {

std::unique_ptr<engine::Engine> OffscreenEngine() {
    engine::Engine::Options options;
    options.backend = engine::Engine::BackendKind::SDL;
    options.window.width = 1080;
    options.window.height = 1920;
    options.window.hidden = true;
    options.window.frameCap = 0;
    // The captured moment is the same whatever the machine's speed.
    options.window.fixedFrameStep = 1.0 / 60.0;
    options.sound = false;
    return std::make_unique<engine::Engine>(options);
}

/// Where the picture goes: ORBIT_CONTENT_SCREENSHOT when set (to look at it), else a temp file.
std::string ShotPath() {
    if (const char* path = std::getenv("ORBIT_CONTENT_SCREENSHOT")) {
        return path;
    }
    return (std::filesystem::temp_directory_path() / "orbit_content_first_board.png").string();
}

} // namespace

TEST(Screenshot, FirstBoardOfTheRealStartUpRendersOffscreen) {
    std::unique_ptr<engine::Engine> made = OffscreenEngine();
    if (made->GetBackend().IsHeadless()) {
        GTEST_SKIP() << "no video driver here (SDL_VIDEODRIVER=offscreen expected)";
    }
    ContentScene s(std::move(made), true);
    // The start-up: UI build, the board, the first-launch wait, the level front end.
    for (int frame = 0; frame < 1500 && !OrbitAPI::Instance->IsMainLoopRunning(); ++frame) {
        s.engine->RunFrame();
    }
    ASSERT_TRUE(OrbitAPI::Instance->IsMainLoopRunning());
    s.engine->RunFrames(90);

    // The first board shows the model's types, in at least four colours.
    std::set<std::string> shown;
    for (OrbitUI::Piece* piece : s.parts.board->pieces) {
        ASSERT_GE(piece->imageType, 0);
        shown.insert(piece->image->SpriteName());
    }
    EXPECT_GE(shown.size(), 4u);

    const std::string path = ShotPath();
    ASSERT_TRUE(s.engine->CaptureNextFrame(path));
    s.engine->RunFrame();
    ASSERT_TRUE(s.engine->LastScreenshotOk());
    SDL_Surface* surface = IMG_Load(path.c_str());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 1080);
    EXPECT_EQ(surface->h, 1920);
    SDL_FreeSurface(surface);
}
