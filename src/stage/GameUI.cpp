/*
 * Keeps a flat list of the UI elements below this root, with a lifetime watch for each, and serves
 * lookups, bulk switching and rectangle updates from it. Reload fills both lists together and
 * picks the elements' images; before it has run, lookups find nothing. GetElement reloads when it
 * meets a destroyed entry, while the bulk methods skip such entries. The windows and the root's
 * direct children have lists of their own, filled at first use.
 */
#include "stage/GameUI.h"

#include "engine/DebugLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "stage/GameHost.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitImage.h"
#include "ui/OrbitUIElement.h"
#include "ui/OrbitWindow.h"
#include "ui/UIBuildFactory.h"
#include "ui/UIPlacer.h"

namespace {

// The image holder on the object decides; an image the element already has is kept otherwise,
// and only an element with none falls back to its own image, then its children's.
void ChooseImage(OrbitUI::OrbitUIElement& element) {
    const engine::SceneObject& object = element.GetObject();
    if (auto* holder = object.GetComponent<OrbitUI::OrbitImage>()) {
        // This may also store null, in which case the search below goes on as if the element had
        // no image.
        element.uiImage = holder->image;
    }
    if (!element.uiImage) {
        element.uiImage = object.GetComponent<engine::Image>();
    }
    // Each child is searched with all its descendants before the next one, so the first hit in
    // child order wins.
    for (engine::SceneObject* child : object.Children()) {
        if (element.uiImage) {
            return;
        }
        element.uiImage = child->GetComponentInChildren<engine::Image>(true);
    }
    // Matters only if no child held a plain image. A hit on the last child above also lands here
    // and returns at the first check.
    for (engine::SceneObject* child : object.Children()) {
        if (element.uiImage) {
            return;
        }
        if (auto* holder = child->GetComponentInChildren<OrbitUI::OrbitImage>(true)) {
            element.uiImage = holder->image;
        }
    }
}

} // namespace

void GameUI::Reload() {
    allOrbitElements.clear();
    mElementWatches.clear();
    // Searching from the children instead of the root keeps an element on the root object itself
    // out of the list.
    for (engine::SceneObject* child : GetObject().Children()) {
        for (auto* element : child->GetComponentsInChildren<OrbitUI::OrbitUIElement>(true)) {
            allOrbitElements.push_back(element);
            // Entry i of both lists must belong to the same element, as every loop below checks
            // the watch before it uses the pointer.
            mElementWatches.push_back(element->Watch());
        }
    }
    for (OrbitUI::OrbitUIElement* element : allOrbitElements) {
        element->SetRectTransformLink();
        ChooseImage(*element);
    }
}

OrbitUI::OrbitUIElement* GameUI::GetElement(const std::string& id) {
    for (std::size_t i = 0; i < allOrbitElements.size(); ++i) {
        if (!mElementWatches[i].Alive()) {
            engine::DebugLog::Log("An element of the UI is gone; reloading the element list");
            Reload();
            // The reload may have shortened the list. If entry 3 was destroyed, the former entry 4
            // normally moves up to 3 and is tested next; if 3 was the last one, the scan ends.
            if (i >= allOrbitElements.size()) {
                break;
            }
        }
        if (allOrbitElements[i]->id == id) {
            return allOrbitElements[i];
        }
    }
    return nullptr;
}

void GameUI::BuildWindowList() {
    // A list that is already filled is kept. The default one may hold null for a window the scene
    // did not wire, hence the checks in the callers, and it leaves out the settings and prize
    // wheel windows.
    if (windows.empty()) {
        windows = {windowSplashScreen, windowMainMenu, windowMissionFailed, windowMissionSuccess};
    }
}

bool GameUI::IsWindowOpen() {
    BuildWindowList();
    for (OrbitUI::OrbitWindow* window : windows) {
        if (window && window->IsOpen()) {
            return true;
        }
    }
    return false;
}

void GameUI::CloseAllWindows() {
    BuildWindowList();
    for (OrbitUI::OrbitWindow* window : windows) {
        if (window) {
            window->Close();
        }
    }
}

void GameUI::SetElementActive(const std::string& id, bool active) {
    if (OrbitUI::OrbitUIElement* element = GetElement(id)) {
        element->GetObject().SetActive(active);
    }
}

void GameUI::SetElementsActive(bool active) {
    for (std::size_t i = 0; i < allOrbitElements.size(); ++i) {
        if (mElementWatches[i].Alive()) {
            allOrbitElements[i]->GetObject().SetActive(active);
        }
    }
}

void GameUI::UpdateScreenSpacePos() {
    for (std::size_t i = 0; i < allOrbitElements.size(); ++i) {
        if (mElementWatches[i].Alive()) {
            allOrbitElements[i]->UpdateScreenSpaceRect();
        }
    }
}

void GameUI::ToggleActiveElements(int ignoreLayer) {
    if (!mHasActiveSnapshot) {
        mHasActiveSnapshot = true;
        const std::vector<engine::SceneObject*> children = GetObject().Children();
        // Sized for all children but packed from the front: with five children of which two are
        // active, slots 0 and 1 are filled and the other three stay null.
        activeElements.assign(children.size(), nullptr);
        mActiveWatches.assign(children.size(), {});
        std::size_t slot = 0;
        for (engine::SceneObject* child : children) {
            if (child->ActiveInHierarchy()) {
                activeElements[slot] = child;
                mActiveWatches[slot] = child->Watch();
                ++slot;
            }
        }
    }
    for (std::size_t i = 0; i < activeElements.size(); ++i) {
        engine::SceneObject* child = activeElements[i];
        if (!child || !mActiveWatches[i].Alive()) {
            continue;
        }
        const auto* element = child->GetComponent<OrbitUI::OrbitUIElement>();
        // The layer exempts only children that carry a UI element themselves; a plain object on
        // the same layer is still flipped.
        if (element && child->Layer() == ignoreLayer) {
            continue;
        }
        // A second call restores the first state, provided nothing else switched the child in
        // between.
        child->SetActive(!child->ActiveSelf());
    }
}

void GameUI::RebuildUI() {
    GameHost* api = GameHost::Instance;
    if (!api || !api->UIFactory()) {
        engine::DebugLog::LogWarning("The UI cannot be rebuilt before it was first built");
        return;
    }
    const std::string file = OrbitRefs::uiBootstrapFilesDir +
                             OrbitUI::UIPlacer::GetClosestUIFile(OrbitRefs::uiBootstrapFilesDir);
    std::vector<OrbitUI::Element> elements = OrbitUI::UIPlacer::LoadUIFile(file);
    api->UIFactory()->Build(elements);
    // The screen rectangles depend on where Build put the elements, so they are refreshed after
    // it.
    UpdateScreenSpacePos();
}
