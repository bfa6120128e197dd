/*
 * Refreshes the stage buttons and slides the two level pages past each other, row by row.
 * NextLevelsPage and PreviousLevelsPage choose a direction by the active page, toPage1 and toPage2
 * supply the timings, and switchPages starts the tweens. When the third leaving row is out,
 * SetInitialPositions swaps the active page and resets the old one for its next entry.
 */
#include "ui/MainMenuController.h"

#include "engine/Engine.h"
#include "ui/LevelActivity.h"

void MainMenuController::setUpLevelsStatusIcons() {
    for (engine::Transform* page : transform().children()) {
        const std::string& name = page->gameObject().name();
        if (name != "Page1" && name != "Page2") continue;
        // Buttons are looked for exactly two levels below a page (page, row, button); one placed
        // elsewhere is passed over.
        for (engine::Transform* row : page->children())
            for (engine::Transform* button : row->children())
                if (auto* level = button->gameObject().getComponent<LevelActivity>()) level->setUpLevelButton();
    }
}

void MainMenuController::stopStagesAnimations() {
    auto& tw = engine().tweens();
    for (engine::Transform* child : transform().children()) {
        if (child->gameObject().name() == LevelActivity::FREEPLAY) continue;
        if (auto* level = child->gameObject().getComponent<LevelActivity>()) tw.pause(level->iconTweenId());
    }
}

void MainMenuController::SetInitialPositions(engine::GameObject* goToActive, engine::GameObject* goToInactive) {
    if (goToActive) goToActive->setActive(true);
    if (!goToInactive) return;
    goToInactive->setActive(false);
    // The rows must return to 0 because switchPages takes a row's present x as its destination:
    // left at 750, they would end their next entry off to the side.
    for (int i = 0; i < 3 && i < goToInactive->transform().childCount(); ++i) {
        engine::Transform& row = *goToInactive->transform().child(i);
        engine::Vec3 p = row.localPosition();
        row.setLocalPosition({0, p.y, p.z});
    }
}

void MainMenuController::switchPages(engine::GameObject* leaving, engine::GameObject* arriving, float outX, const float (&outDurations)[3],
                                     const float (&outDelays)[3], const float (&inDelays)[3]) {
    auto& tw = engine().tweens();
    for (int i = 0; i < 3 && i < leaving->transform().childCount(); ++i) {
        engine::Transform& row = *leaving->transform().child(i);
        tw.killTarget(&row, true);
        auto t = tw.localMoveX(row, outX, outDurations[i]);
        t->setEase(engine::Ease::InBack).setDelay(outDelays[i]);
        // Only the third row carries the swap, as no other row lands after it. A page with fewer
        // than three rows would therefore never be hidden.
        if (i == 2) t->onComplete([this, leaving, arriving] { SetInitialPositions(arriving, leaving); });
    }
    if (!arriving) return;
    for (int i = 0; i < 3 && i < arriving->transform().childCount(); ++i) {
        engine::Transform& row = *arriving->transform().child(i);
        tw.killTarget(&row, true);
        // The row ends at the x it has now and starts from the side opposite to the leaving rows:
        // with outX 750 it comes in from -750.
        tw.localMoveX(row, row.localPosition().x, 0.5f)->from(-outX).setEase(engine::Ease::OutBack).setDelay(inDelays[i]);
    }
}

void MainMenuController::NextLevelsPage() {
    if (gameController) gameController->playAudio("game", "swipe", 1.0f);
    if (!Page1 || !Page2) return;
    // Pressed on the other page, the control goes the other way (one sound only).
    if (Page1->activeSelf())
        toPage2();
    else
        toPage1();
}

void MainMenuController::PreviousLevelsPage() {
    if (gameController) gameController->playAudio("game", "swipe", 1.0f);
    if (!Page1 || !Page2) return;
    if (Page2->activeSelf())
        toPage1();
    else
        toPage2();
}

// The last leaving row is out at 0.5 + 0.25 = 0.75 s, just when Page2 becomes active and its first
// row sets off.
void MainMenuController::toPage2() { switchPages(Page1, Page2, ROW_OFFSET_X, {0.5f, 0.5f, 0.25f}, {0, 0.25f, 0.5f}, {0.75f, 1.0f, 1.25f}); }

void MainMenuController::toPage1() { switchPages(Page2, Page1, -ROW_OFFSET_X, {0.5f, 0.5f, 0.5f}, {0, 0.25f, 0.5f}, {0.5f, 0.75f, 1.0f}); }
