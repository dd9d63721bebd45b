// Feeds arbitrary text to the layout reader as a layout file: reading, choosing it from its
// folder and laying a scene out from it must never crash. Every line after the header must come
// back as one element, with numbers that are either unset or finite.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Scene.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"
#include "ui/TextResources.h"
#include "ui/UIBuildFactory.h"
#include "ui/UIPlacer.h"

namespace {

// Both a layout element and the board's piece list, so a single component beside the grid fills
// the two roles.
class FuzzBoard : public OrbitUI::OrbitUIElement, public OrbitUI::BoardPieceList {
public:
    std::vector<OrbitUI::OrbitUIElement*> GridPieces() const override { return pieces; }
    std::vector<OrbitUI::OrbitUIElement*> pieces;
};

// Built once and shared by the whole run. Nothing here resets its elements between inputs, so a
// layout starts from whatever the one before it left.
struct LayoutScene {
    LayoutScene() {
        engine::DebugLog::SetEchoToStderr(false);
        engine::DebugLog::SetRingCapacity(64);
        engine::Screen::SetSize(1080, 1920, 400);
        engine::SceneObject* root = scene.CreateRectObject("Canvas");
        canvas = root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>();
        for (const char* id : {"goals", "boosters", "bg_scene", ""}) {
            scene.CreateRectObject(id, root)->AddComponent<OrbitUI::OrbitUIElement>()->id = id;
        }
        engine::SceneObject* boardObject = scene.CreateRectObject("board", root);
        auto* board = boardObject->AddComponent<FuzzBoard>();
        board->id = "board";
        boardObject->AddComponent<OrbitUI::OrbitGrid>();
        for (int i = 0; i < 49; ++i) {
            board->pieces.push_back(scene.CreateRectObject("piece", boardObject)
                                        ->AddComponent<OrbitUI::OrbitUIElement>());
        }
    }
    engine::Scene scene;
    // Points at a component inside `scene`, so it is good only as long as that member lives.
    engine::Canvas* canvas;
};

// Exact comparison is meant: -1 is a marker, not a computed number. NaN compares unequal and so
// counts as set.
bool Unset(float v) {
    return v == -1.0f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LayoutScene* ui = new LayoutScene();
    std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<OrbitUI::Element> list = OrbitUI::UIPlacer::ConvertToElementList(text);
    // The header ends at the first newline and each newline opens one more line, even an empty
    // one: "h\na\nb" must give two elements, "h\n" one, and empty text none.
    if (list.size() != static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))) {
        std::abort();
    }
    for (const OrbitUI::Element& e : list) {
        const float box[] = {e.minX, e.minY, e.maxX, e.maxY};
        const bool unset = std::all_of(std::begin(box), std::end(box), Unset);
        const bool finite =
            std::all_of(std::begin(box), std::end(box), [](float v) { return std::isfinite(v); });
        // -1 is itself finite, so a partly set box such as {-1, 0, 5, -1} passes; a NaN or
        // infinity in one of the four aborts.
        if (!finite && !unset) {
            std::abort();
        }
    }

    // The resources are shared between inputs; clearing them leaves this text as the only
    // candidate in the folder.
    OrbitUI::TextResources::Main().Clear();
    OrbitUI::TextResources::Main().Add("ui_files/fuzzed", text);
    const std::string chosen = OrbitUI::UIPlacer::GetClosestUIFile("ui_files/");
    // A chosen name must open the text and be followed by a colon: for "abc" the first four
    // characters must be "abc:". Shorter text compares unequal and aborts.
    if (!chosen.empty() && text.compare(0, chosen.size() + 1, chosen + ":") != 0) {
        std::abort();
    }
    OrbitUI::UIPlacer::LoadFromFileDir("ui_files/");

    OrbitUI::UIBuildFactory factory("ui_files/", ui->canvas);
    factory.TestBuild(text);
    return 0;
}
