
// The prompt's button grows to 1.4 times at the first count and shrinks to 0.4 at the last:
// at every count its caption stays on it, and neither comes near the countdown or the bar.
TEST_F(Drawn, TheContinuePromptHoldsItsCaptionClearOfTheBarAtEveryCount) {
    SceneHarness h;
    ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n"));
    GameControllerScript& g = h.game();
    g.scoreValue = 20;  // a new best score: the bar slides in under the prompt
    g.updateScoreText();
    h.throwBall(false);
    bool barSeen = false;
    for (int count = 0; count < 10; ++count) {
        h.run(1);
        if (!g.continueTextObject->activeInHierarchy()) break;
        SCOPED_TRACE(count);
        draw(h);
        const auto* button = drawnButton("continueTextButton");
        const auto* caption = drawnText("continueTextButtonText");
        const auto* countdown = drawnText("continueCountdown");
        ASSERT_TRUE(button && caption && countdown);
        EXPECT_LE(std::fabs(caption->box.x - button->box.x) * 2 + caption->box.w, button->box.w + 2) << "the caption leaves its button";
        EXPECT_LE(std::fabs(caption->box.y - button->box.y) * 2 + caption->box.h, button->box.h + 2) << "the caption leaves its button";
        EXPECT_TRUE(apart(countdown->box, button->box)) << "the countdown touches the button";
        if (g.achievementInfoImage->activeInHierarchy()) {
            barSeen = true;
            const Box bar = screenBox(h, *g.achievementInfoImage);
            EXPECT_TRUE(apart(bar, button->box)) << "the bar lies on the prompt's button";
            EXPECT_TRUE(apart(bar, countdown->box)) << "the bar lies on the countdown";
        }
    }
    EXPECT_TRUE(barSeen);
}
