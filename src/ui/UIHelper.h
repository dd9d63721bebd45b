#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"

#include <memory>
#include <vector>

namespace OrbitUI {

/// A plain screen rectangle that registers itself with UIHelper for hit tests. It leaves the
/// registry when it is destroyed (its slot stays, so later numbers do not shift).
class UIObject {
public:
    static constexpr int INVALID_NAME = -1;

    explicit UIObject(engine::Rect rect);
    ~UIObject();
    UIObject(const UIObject&) = delete;
    UIObject& operator=(const UIObject&) = delete;

    /// Lower and left edges inside, upper and right edges outside, so neighbours never share a
    /// point.
    bool IsInBounds(engine::Vector2 position) const;

    engine::Rect mBounds;
    /// Registration number.
    int mName = INVALID_NAME;
};

/// The registry of every UIObject made.
class UIHelper {
public:
    static std::unique_ptr<UIObject> CreateObject(engine::Rect rect);
    /// Appends and returns the count before appending.
    static int RegisterUIObject(UIObject* obj);
    /// Every registered object containing the point becomes obj in turn, so the last one wins;
    /// true when any did. obj is left alone when none does.
    static bool IsInBounds(engine::Vector2 position, UIObject*& obj);
    static void ClearObjectList();

    static std::vector<UIObject*> sUIObjectList;

private:
    friend class UIObject;
    static void Unregister(UIObject* obj);
};

} // namespace OrbitUI
