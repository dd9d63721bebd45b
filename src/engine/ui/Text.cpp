/*
 * Copies the label's settings and rect into a TextRun, either a fresh one for the caller or the
 * reused member that goes to the draw list.
 */
#include "engine/ui/Text.h"

#include "engine/scene/RectTransform.h"

namespace engine {

TextRun Text::MakeRun() const {
    TextRun run;
    FillRun(run, DrawColor());
    return run;
}

void Text::FillRun(TextRun& run, Color color) const {
    run.text = mText;
    run.fontSize = mFontSize;
    run.color = color;
    run.alignH = mAlignH;
    run.alignV = mAlignV;
    run.wrap = mWrap;
    // Without a rect transform, the box and corners keep what the run already held.
    if (const RectTransform* rect = GetRectTransform()) {
        const Vector2 size = rect->Size();
        run.boxWidth = size.x;
        run.boxHeight = size.y;
        run.corners = ToCorners(rect->WorldCorners());
    }
}

void Text::DrawGraphic(DrawList& list, Color color) {
    if (mText.empty() || !GetRectTransform()) {
        return;
    }
    FillRun(mRun, color);
    if (mRun.color.a <= 0) {
        return;
    }
    list.PushText(mRun);
}

} // namespace engine
