#pragma once

#include "engine/Math.h"
#include "engine/Registration.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

class Canvas;

/// Base of what a canvas draws from a rect transform (images, texts): a colour, whether the
/// pointer can hit it, and the colour it is drawn in once the controls' state tint and the canvas
/// groups above have had their say.
class Graphic : public Component, public Drawable {
public:
    Graphic();
    ~Graphic() override;

    /// Every graphic that exists, in the order they were made (the event system's candidates).
    static const std::vector<Graphic*>& All() { return Registration<Graphic>::All(); }

    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    float GetAlpha() const { return mColor.a; }
    void SetAlpha(float alpha) { mColor.a = alpha; }

    /// Whether the event system can hit it. On by default.
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool target) { mRaycastTarget = target; }

    /// A control's state colour (pressed, disabled), multiplied in; white when none.
    Color StateTint() const { return mStateTint; }
    void SetStateTint(Color tint) { mStateTint = tint; }

    /// Colour x state tint, alpha also multiplied by every canvas group above.
    Color DrawColor() const;
    /// The same with the groups' alpha already known (CanvasGroup::AlphaAt).
    Color DrawColor(float groupAlpha) const {
        Color c = mColor * mStateTint;
        c.a *= groupAlpha;
        return c;
    }

    /// The rect's world corners (lower-left, upper-left, upper-right, lower-right); none when the
    /// object has no rect transform.
    std::optional<std::array<Vector3, 4>> WorldCorners() const;
    /// The nearest canvas at or above the object; nullptr outside any canvas.
    Canvas* GetCanvas() const;
    /// The canvas the frame draws it with: the top-most enabled canvas at or above the object;
    /// nullptr when there is none (then it is neither drawn nor hit).
    Canvas* DrawingCanvas() const;
    /// The rect as it appears on screen (pixels, origin bottom-left).
    std::optional<std::array<Vector2, 4>> ScreenCorners() const;

    /// Hit test against a screen point: inside the rect as its canvas shows it, edges included.
    virtual bool Raycast(Vector2 screenPoint) const;

    /// Draws it when enabled on an active object.
    void Draw(DrawList& list) final;
    void DrawInGroups(DrawList& list, float groupAlpha) final {
        if (IsActiveAndEnabled()) {
            DrawGraphic(list, DrawColor(groupAlpha));
        }
    }

protected:
    virtual void DrawGraphic(DrawList& list, Color color) = 0;

private:
    Registration<Graphic> mRegistration{this};

    Color mColor = Color::White();
    Color mStateTint = Color::White();
    bool mRaycastTarget = true;
};

} // namespace engine
