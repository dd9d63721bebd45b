// The swipe spinner: a swipe over it spins it with a decaying speed, a tap shows its pop-up, and
// its settings take text.

#include "ShellTestScene.h"

#include "engine/DebugLog.h"
#include "engine/input/Input.h"
#include "progress/Spin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The shell scene without the facade, plus a spinner covering x 340 to 740 and y 760 to 1160,
// centred on the 1080 by 1920 screen at (540, 960). The three markers give the pop-up its start,
// shown and end places.
struct SpinScene : shell_test::ShellScene {
    SpinScene() : ShellScene(false) {
        spinnerObject = AddBox("Spinner", 340, 760, 400, 400);
        spin = spinnerObject->AddComponent<Spin>();
        popup = AddBox("Popup", 0, 0, 100, 100)->GetRectTransform();
        spin->popup = popup;
        spin->popupStart = &AddBox("Start", 0, 0, 1, 1)->GetTransform();
        spin->popupPosition = &AddBox("Shown", 500, 500, 1, 1)->GetTransform();
        spin->popupEnd = &AddBox("End", 1000, 0, 1, 1)->GetTransform();
    }
    float Angle() const { return spinnerObject->GetTransform().EulerAngles().z; }

    engine::SceneObject* spinnerObject = nullptr;
    Spin* spin = nullptr;
    engine::RectTransform* popup = nullptr;
};

} // namespace

TEST(Spin, SettingsTakeNumbersAndIgnoreOtherText) {
    SpinScene s;
    s.spin->SetSpeed("2.5");
    s.spin->SetDecay("0.5");
    s.spin->SetSwipeLimit("7");
    // "1.5x" starts with a number but is refused whole, and "nan" is refused although it parses as
    // a float.
    for (const char* bad : {"", "fast", "1.5x", "nan"}) {
        s.spin->SetSpeed(bad);
        s.spin->SetDecay(bad);
        s.spin->SetSwipeLimit(bad);
    }
    // One speed setting fills both axes.
    EXPECT_EQ(s.spin->swipeSpeedX, 2.5f);
    EXPECT_EQ(s.spin->swipeSpeedY, 2.5f);
    EXPECT_EQ(s.spin->rotateDecay, 0.5f);
    EXPECT_EQ(s.spin->swipeMagnitudeMin, 7.0f);
}

TEST(Spin, ASwipeSpinsItUntilTheSpeedDiesAwayAndATapShowsThePopup) {
    SpinScene s;
    s.spin->SetSpeed("60");
    s.engine->RunFrames(3);
    s.Script().Down(540, 960);
    s.engine->RunFrame();
    // Four moves of 40 pixels take the pointer from 540 to 380, still on the spinner, whose left
    // edge is at 340.
    for (int i = 1; i <= 4; ++i) {
        s.Script().Move(540 - 40.0f * i, 960);
        s.engine->RunFrame();
    }
    s.Script().Up(380, 960);
    s.engine->RunFrame();
    EXPECT_TRUE(s.spin->isSpinning);
    const float turned = s.Angle();
    EXPECT_GT(std::fabs(turned), 1.0f);
    // Cleared so that the message found below was logged while this spin ran down.
    engine::DebugLog::ClearRing();
    s.engine->RunFrames(200);
    EXPECT_FALSE(s.spin->isSpinning);
    EXPECT_TRUE(engine::DebugLog::Contains("Num of angle: "));

    // A tap without a swipe slides the pop-up in, then out, and back to its start.
    s.Script().Down(540, 960);
    s.engine->RunFrame();
    s.Script().Up(540, 960);
    s.engine->RunFrame();
    // Not ready while the pop-up is moving.
    EXPECT_FALSE(s.spin->isPopupReady);
    s.engine->RunFrames(30);
    // Stands at the "Shown" marker.
    EXPECT_NEAR(s.popup->Position().x, 500, 1.0f);
    s.engine->RunFrames(120);
    EXPECT_TRUE(s.spin->isPopupReady);
    // Back at the start marker, not left at the end marker's 1000.
    EXPECT_NEAR(s.popup->Position().x, 0, 1.0f);
}
