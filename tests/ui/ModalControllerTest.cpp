/*
 * Checks the modal dialog on its own: what it reports to its result method, how its buttons look
 * in each layout, how its panel moves and how it holds the game paused. Each test shows a dialog
 * with a recording method, then clicks, presses the back key or closes it, and compares the
 * recorded answers and the scene. Reporting an answer does not close the dialog; that is left to
 * the receiver, and since the recorder only records, the tests close it themselves. Time must be
 * run by hand for the slide and the fall to progress.
 */
#include "harness/SceneHarness.h"

#include "game/ContinueController.h"
#include "themes/Constants.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <gtest/gtest.h>

namespace {
// One call of a result method; `who` names the recorder that got it, which tells apart the methods
// of two dialogs shown one over the other.
struct Answer {
    std::string who, id, result, param;
};

struct Dialog : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    ModalController& m = *gameDialog(&g);
    std::vector<Answer> answers;

    // The returned method keeps its own copy of `who` but points back to this fixture, so it must
    // not be called after the fixture is gone.
    DialogResultMethod recorder(const std::string& who) {
        return [this, who](const std::string& id, const std::string& result, const std::string& param) {
            answers.push_back({who, id, result, param});
        };
    }
    engine::GameObject& button(const char* name) { return m.gameObject().transform().find(name)->gameObject(); }
    // The text sits on the button's first child, so a change in the order of the children would
    // break this lookup.
    std::string label(const char* name) { return button(name).transform().child(0)->gameObject().getComponent<engine::Text>()->text; }
    engine::Color colour(const char* name) { return button(name).getComponent<engine::Image>()->color; }
    // The backdrop is the parent of the dialog's object, so it can stay active while the panel is
    // still falling.
    engine::GameObject& backdrop() { return m.gameObject().transform().parent()->gameObject(); }
    engine::Vec3 panelAt() { return m.gameObject().transform().position(); }
};
}  // namespace

TEST_F(Dialog, TheBackKeyAnswersNoOrOnlyClosesByLayout) {
    struct Row {
        ModalButtonsType type;
        bool reportsNo;
    };
    // RATESHARE only closes because its second button means share, so reporting NO would share by
    // mistake. OK reports NO because NO is also what its single button answers.
    const Row rows[] = {{ModalButtonsType::YES, false},     {ModalButtonsType::NO, false},        {ModalButtonsType::OK, true},
                        {ModalButtonsType::YESNO, true},    {ModalButtonsType::RATESHARE, false}, {ModalButtonsType::EARNNO, true},
                        {ModalButtonsType::OKCANCEL, true}, {ModalButtonsType::USECANCEL, true}};
    for (const Row& r : rows) {
        answers.clear();
        m.ShowModalYesNo("ASK", r.type, "question", recorder("a"), "p");
        h.run(0.6);
        h.back();
        const int type = static_cast<int>(r.type);
        if (r.reportsNo) {
            // Asserted, not just expected, because the lines below read the first entry.
            ASSERT_EQ(answers.size(), 1u) << type;
            EXPECT_EQ(answers[0].result, "NO") << type;
            EXPECT_EQ(answers[0].param, "p") << type;
            EXPECT_TRUE(m.isModalVisible()) << "the receiver closes it, not the back key; layout " << type;
            m.CloseModalYesNo();
        } else {
            EXPECT_TRUE(answers.empty()) << type;
            EXPECT_FALSE(m.isModalVisible()) << type;
        }
        h.run(0.6);
        // After 0.6 seconds the fall is over, and the backdrop must be gone whichever way the
        // dialog was closed.
        EXPECT_FALSE(backdrop().activeSelf()) << type;
    }
}

TEST_F(Dialog, ButtonsReadTheirLayoutsTextsInTheirColours) {
    struct Row {
        ModalButtonsType type;
        const char *yesKey, *noKey;
    };
    // YESNO and EARNNO use different keys for their second button, so the two texts for "no" are
    // not interchangeable.
    const Row rows[] = {{ModalButtonsType::YESNO, "CODE.MODAL.BTN.YES", "CODE.MODAL.BTN.NO.UPPER"},
                        {ModalButtonsType::RATESHARE, "CODE.MODAL.BTN.RATE", "CODE.MODAL.BTN.SHARE"},
                        {ModalButtonsType::EARNNO, "CODE.MODAL.BTN.EARN", "CODE.MODAL.BTN.NO"},
                        {ModalButtonsType::OKCANCEL, "CODE.MODAL.BTN.OK", "CODE.MODAL.BTN.CANCEL"},
                        {ModalButtonsType::USECANCEL, "CODE.MODAL.BTN.USE", "CODE.MODAL.BTN.CANCEL"}};
    for (const Row& r : rows) {
        // Each layout is shown over the one before without closing it, so texts and colours must
        // be set anew by every show call.
        m.ShowModalYesNo("ASK", r.type, "q", recorder("a"), "");
        EXPECT_TRUE(button("YesBTN").activeSelf());
        EXPECT_TRUE(button("NoBTN").activeSelf());
        EXPECT_EQ(label("YesBTN"), g.tr(r.yesKey));
        // Two missing texts would compare as equal above if both came back empty, so the label
        // must also contain something.
        EXPECT_FALSE(label("YesBTN").empty()) << r.yesKey;
        EXPECT_EQ(label("NoBTN"), g.tr(r.noKey));
        EXPECT_EQ(colour("YesBTN"), Constants::colorForHighlightenBTN);
        EXPECT_EQ(colour("NoBTN"), Constants::colorForGrayedBTN);
    }
    // OK: one button, the second, reading OK in the highlight colour; it answers "NO".
    answers.clear();
    m.ShowModalYesNo("NOTE", ModalButtonsType::OK, "note", recorder("a"), "");
    EXPECT_FALSE(button("YesBTN").activeSelf());
    EXPECT_EQ(label("NoBTN"), g.tr("CODE.MODAL.BTN.OK"));
    EXPECT_EQ(colour("NoBTN"), Constants::colorForHighlightenBTN);
    // click() calls the button directly, without the pointer, so the panel need not have arrived
    // yet.
    button("NoBTN").getComponent<engine::Button>()->click();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].result, "NO");
    // YES and NO keep the buttons as the last dialog left them.
    m.ShowModalYesNo("KEEP", ModalButtonsType::YES, "q", recorder("a"), "");
    // The hidden first button and the OK label are left over from the dialog above, which shows
    // that this layout touches neither.
    EXPECT_FALSE(button("YesBTN").activeSelf());
    EXPECT_EQ(label("NoBTN"), g.tr("CODE.MODAL.BTN.OK"));
}

TEST_F(Dialog, APressLeavesTheDialogOpenAndEveryPressIsReported) {
    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "Really?", recorder("a"), "x");
    EXPECT_EQ(m.modalDialogYesNoText->text, "Really?");
    auto& yes = *button("YesBTN").getComponent<engine::Button>();
    yes.click();
    // A second click on the same dialog is reported too, so a receiver that must act once has to
    // close the dialog on the first answer.
    yes.click();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].id, "ASK");
    EXPECT_EQ(answers[1].result, "YES");
    EXPECT_EQ(answers[1].param, "x");
    h.run(1);
    EXPECT_TRUE(m.isModalVisible());
    EXPECT_TRUE(backdrop().activeSelf());
    EXPECT_TRUE(g.isGamePaused);
}

TEST_F(Dialog, ADialogShownOverAnotherReplacesItsIdParameterAndMethod) {
    m.ShowModalYesNo("FIRST", ModalButtonsType::YESNO, "one", recorder("first"), "1");
    // Lets the first panel arrive at x = 0, so that finding it at the parked x right after the
    // second call shows that the animation began again.
    h.run(0.6);
    m.ShowModalYesNo("SECOND", ModalButtonsType::YESNO, "two", recorder("second"), "2");
    // It slides in again from the start of its open animation.
    EXPECT_NEAR(panelAt().x, ModalController::PARKED_X, 1e-3);
    button("YesBTN").getComponent<engine::Button>()->click();
    // One answer comes from the button and one from the back key; both must reach the second
    // method with the second id and parameter.
    h.back();
    ASSERT_EQ(answers.size(), 2u);
    for (const Answer& a : answers) {
        EXPECT_EQ(a.who, "second");
        EXPECT_EQ(a.id, "SECOND");
        EXPECT_EQ(a.param, "2");
    }
    h.run(0.6);
    EXPECT_NEAR(panelAt().x, 0, 1e-3);
}

TEST_F(Dialog, ThePanelSlidesInFallsOutAndIsParked) {
    h.step();
    const float restY = panelAt().y;
    EXPECT_NEAR(panelAt().x, ModalController::PARKED_X, 1e-3);
    // The parked height is also the resting height, so opening moves the panel sideways only and
    // closing has to restore both coordinates.
    EXPECT_NEAR(restY, ModalController::PARKED_Y, 1e-3);
    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "q", recorder("a"), "");
    EXPECT_EQ(h.countSound("modal_sound"), 1);
    EXPECT_TRUE(backdrop().activeSelf());
    h.run(0.55);
    EXPECT_NEAR(panelAt().x, 0, 1e-3);
    EXPECT_NEAR(panelAt().y, restY, 1e-3);

    // Closed while the open animation still runs: it falls from where it is, and the
    // backdrop goes when the fall ends.
    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "q", recorder("a"), "");
    // 0.2 seconds is still inside the opening, which is over by 0.55.
    h.run(0.2);
    m.CloseModalYesNo();
    EXPECT_FALSE(m.isModalVisible());
    // The backdrop is still active 0.45 seconds after the close and gone at 0.55, so the fall ends
    // between the two. Changing the length of the animation means changing these waits.
    h.run(0.45);
    EXPECT_TRUE(backdrop().activeSelf());
    h.run(0.1);
    EXPECT_FALSE(backdrop().activeSelf());
    EXPECT_NEAR(panelAt().x, ModalController::PARKED_X, 1e-3);
    EXPECT_NEAR(panelAt().y, ModalController::PARKED_Y, 1e-3);

    // Shown while the close animation runs: the fall is rewound, the backdrop stays and the
    // panel is not parked.
    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "q", recorder("a"), "");
    h.run(0.6);
    m.CloseModalYesNo();
    // 0.25 seconds falls before the end of the fall, so the close animation is still running when
    // the dialog is shown again.
    h.run(0.25);
    m.ShowModalYesNo("AGAIN", ModalButtonsType::YESNO, "q", recorder("a"), "");
    EXPECT_NEAR(panelAt().y, restY, 1e-3);
    // A full second runs past the moment the old fall would have ended; if its ending still ran,
    // it would switch off the backdrop and park the panel under the new dialog.
    h.run(1);
    EXPECT_TRUE(backdrop().activeSelf());
    EXPECT_NEAR(panelAt().x, 0, 1e-3);
    EXPECT_NEAR(panelAt().y, restY, 1e-3);
}

TEST_F(Dialog, TheGameStaysPausedWhileAnotherOverlayIsShown) {
    ContinueController* cc = g.continueController();
    ASSERT_NE(cc, nullptr);
    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "q", recorder("a"), "");
    EXPECT_TRUE(g.isGamePaused);
    EXPECT_TRUE(g.isGamePausedTester());
    // Two overlays now hold the pause, so closing the dialog alone must not release it.
    cc->showContinue();
    m.CloseModalYesNo();
    EXPECT_TRUE(g.isGamePaused) << "the continue dialog is still shown";
    cc->hideContinue(true);
    // The pause is checked only after this wait, once the continue dialog has been given time to
    // go.
    h.run(0.5);
    EXPECT_FALSE(g.isGamePaused);

    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "q", recorder("a"), "");
    m.CloseModalYesNo();
    // With no other overlay up, the pause ends within the close call itself, before the fall has
    // run.
    EXPECT_FALSE(g.isGamePaused);
    EXPECT_FALSE(g.isGamePausedTester());
}

TEST_F(Dialog, TheControllersOwnCloseActsOnlyOnAShownDialog) {
    g.CloseModalYesNo();
    h.run(0.6);
    EXPECT_FALSE(backdrop().activeSelf()) << "closing a hidden dialog shows nothing";
    m.ShowModalYesNo("ASK", ModalButtonsType::YESNO, "q", recorder("a"), "");
    // Closing through the game controller hides the dialog without an answer, so the result method
    // is not called.
    g.CloseModalYesNo();
    EXPECT_FALSE(m.isModalVisible());
    EXPECT_TRUE(answers.empty());
}
