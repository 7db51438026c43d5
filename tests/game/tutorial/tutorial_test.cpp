/*
 * Checks a picture card's show: when it starts, how fast it turns, when the close button appears
 * and what happens to the touch controls meanwhile. Cards are built switched off, so a test opens
 * one with setActive(true) and closes it with setActive(false), stepping frames in between. The
 * helper shown reduces the pictures' active flags to one index for the tests to compare. All cards
 * of a test share the same controls object.
 */
#include "game/tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace game {
namespace {

// Cards of four pictures each, beside touch controls, stepped at 1/64 s: a picture's 0.05 s end
// in its fourth frame.
class TutorialCardTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 64.0;
    static constexpr int kFramesPerSlide = 4;

    tutorial& makeCard(const std::string& name, bool withClose = true) {
        engine::Object& root = runtime.scene().createObject(name);
        // Switched off before the component joins it, so the card opens only when a test activates
        // it, by which time its pictures, button and controls are in place.
        root.setActive(false);
        auto& card = root.addComponent<tutorial>();
        // Hidden, as the shipped cards' pictures are until their show starts.
        for (int i = 0; i < 4; ++i) {
            engine::Object& picture = root.createChild("picture " + std::to_string(i));
            picture.setActive(false);
            card.images.emplace_back(&picture);
        }
        if (withClose) {
            engine::Object& close = root.createChild("close");
            close.setActive(false);
            card.closeButton = &close;
        }
        card.controlFreeksUI = &controls;
        return card;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }
    // Gives the index of the one visible picture, -1 for none and -2 for several. With pictures 0,
    // 1 and 2 on, index goes 0, -2, -2, so an overlap can never pass for a valid picture.
    static int shown(const tutorial& card) {
        int index = -1;
        for (size_t i = 0; i < card.images.size(); ++i)
            if (card.images[i]->activeSelf()) index = index == -1 ? static_cast<int>(i) : -2;
        return index;
    }

    engine::Runtime runtime;
    // Must stay below runtime, because members are initialised in the order they are declared and
    // this one uses it.
    engine::Object& controls = runtime.scene().createObject("ControlFreak");
};

TEST_F(TutorialCardTest, ACardLoopsItsPicturesAtTwentyASecondAndOffersClosingOnTheThirdPass) {
    tutorial& card = makeCard("card");
    card.object().setActive(true);
    EXPECT_FALSE(controls.activeSelf()) << "the controls hide while the card is open";
    step();
    EXPECT_EQ(shown(card), 0) << "no other card: the show starts at once";
    std::vector<int> seen;
    for (int slide = 0; slide < 9; ++slide) {
        // Nine rounds of four frames last 0.5625 s, room for eleven spells of 0.05 s. Only nine
        // changes are expected, so each picture's time starts afresh and the excess is not carried
        // over.
        step(kFramesPerSlide);
        seen.push_back(shown(card));
        // The change in round 7 brings picture 0 back for the second time, which starts the third
        // pass and takes loopCount to 2.
        EXPECT_EQ(card.closeButton->activeSelf(), slide >= 7) << "slide " << slide;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(card.loopCount, 2);

    card.object().setActive(false);
    EXPECT_TRUE(controls.activeSelf()) << "closing gives the controls back";
    card.object().setActive(true);
    step();
    EXPECT_EQ(shown(card), 1) << "it goes on where it was";
    EXPECT_EQ(card.loopCount, 2);
}

TEST_F(TutorialCardTest, ACardWaitsUntilEveryOtherCardIsClosed) {
    tutorial& first = makeCard("first");
    tutorial& second = makeCard("second");
    tutorial& waiting = makeCard("waiting", false);
    waiting.otherTutorialCards = {&first.object(), &second.object()};
    first.object().setActive(true);
    second.object().setActive(true);
    waiting.object().setActive(true);
    step(20);
    EXPECT_EQ(shown(waiting), -1) << "nothing while the others are open";
    first.object().setActive(false);
    step(20);
    EXPECT_EQ(shown(waiting), -1) << "one is still open";
    second.object().setActive(false);
    step(2);
    EXPECT_EQ(shown(waiting), 0) << "the last one closed: the show begins";
    second.object().setActive(true);
    // The show began in one of the two frames before, so it is now four or five frames old: past
    // the first change, short of the second at eight.
    step(kFramesPerSlide);
    EXPECT_EQ(shown(waiting), 1) << "once begun it does not wait again";
}

}  // namespace
}  // namespace game
