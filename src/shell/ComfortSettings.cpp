/*
 * Loads the two comfort switches, applies them through engine::Accessibility and keeps the save in
 * step with the toggles. Start applies the saved values before it connects the toggles; from then
 * on each change runs through a setter that applies and saves it. The colour aid also needs
 * RefreshSprites, because sprites already on screen have to be taken again.
 */
#include "shell/ComfortSettings.h"

#include "engine/Accessibility.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "presentation/Board.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitImage.h"

namespace {

// Connects one toggle to one setter. The toggle shows the loaded value before the listener is
// added, and without notifying, so opening the scene doesn't save the value again. A missing
// toggle is skipped; the setting itself still applies.
void Listen(OrbitUI::OrbitButtonToggle* element, bool on, ComfortSettings& owner,
            void (ComfortSettings::*set)(bool)) {
    if (!element || !element->toggle) {
        return;
    }
    element->toggle->SetIsOnWithoutNotify(on);
    element->toggle->OnValueChanged().AddListener([&owner, set, watch = owner.Watch()](bool value) {
        if (watch.Alive()) {
            (owner.*set)(value);
        }
    });
}

} // namespace

void ComfortSettings::Start() {
    mSave = std::make_unique<ComfortSaveState>();
    const bool reduce = mSave->Load(ComfortSaveState::reduceMotionKey);
    const bool aid = mSave->Load(ComfortSaveState::colourAidKey);
    engine::Accessibility::SetReduceMotion(reduce);
    engine::Accessibility::SetColourAid(aid);
    RefreshSprites();
    Listen(reduceMotionToggle, reduce, *this, &ComfortSettings::SetReduceMotion);
    Listen(colourAidToggle, aid, *this, &ComfortSettings::SetColourAid);
}

void ComfortSettings::SetReduceMotion(bool on) {
    engine::Accessibility::SetReduceMotion(on);
    // Before Start there is no save state: the change applies but isn't kept, and Start then
    // replaces it with the saved value.
    if (mSave) {
        mSave->Save(ComfortSaveState::reduceMotionKey, on);
    }
}

void ComfortSettings::SetColourAid(bool on) {
    engine::Accessibility::SetColourAid(on);
    if (mSave) {
        mSave->Save(ComfortSaveState::colourAidKey, on);
    }
    RefreshSprites();
}

void ComfortSettings::RefreshSprites() const {
    if (!ui) {
        return;
    }
    if (ui->board) {
        for (OrbitUI::Piece* piece : ui->board->pieces) {
            if (piece && piece->imageType >= 0) {
                piece->UpdateSprite();
            }
        }
    }
    if (ui->goalsContainer) {
        for (OrbitUI::Goal* goal : ui->goalsContainer->goals) {
            if (goal && goal->imageIcon && goal->imageIcon->image) {
                goal->SetSprite(goal->imageIcon->image->GetSprite());
            }
        }
    }
}
