/*
 * Checks what the player sees when a hit lands: a number over the victim and a short glow on its
 * model. Tests raise the static hitReport::landed event and look at the labels and at the mesh's
 * emissive colour. No test calls the feedback component directly. Labels form a small fixed pool
 * that is switched on per hit and off again once faded, so their order of use matters to the
 * checks.
 */
#include "game/combat/hit_feedback.h"

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/hit_flash.h"

namespace game {
namespace {

// A camera looking along +Z at an enemy model 10 m ahead, and a HUD with two number labels.
class HitFeedbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Scene& scene = runtime.scene();
        engine::Object& eye = scene.createObject("camera");
        eye.setTag(std::string(engine::kMainCameraTag));
        eye.addComponent<engine::Camera>().setPixelSize({1280.0f, 720.0f});
        enemy = &scene.createObject("enemy");
        enemy->transform().setPosition({0.0f, 0.0f, 10.0f});
        body = &enemy->createChild("body").addComponent<engine::MeshRenderer>(
            engine::MeshShape::box, engine::Vec3{1.0f}, engine::Vec4{0.5f, 0.2f, 0.2f, 1.0f});

        engine::Object& hud = scene.createObject("hud");
        auto& canvas = hud.addComponent<engine::ui::Canvas>();
        canvas.referenceResolution = {1280.0f, 720.0f};
        feedback = &hud.addComponent<hitFeedback>();
        feedback->canvas = canvas;
        // The element number of a hit indexes this list: 0 is red and 1 is green.
        feedback->elementColours = {{1, 0, 0, 1}, {0, 1, 0, 1}};
        for (int i = 0; i < 2; ++i) {
            engine::Object& made = hud.createChild("Number" + std::to_string(i));
            made.addComponent<engine::ui::RectTransform>().anchorAt(engine::Vec2{0.0f},
                                                                    {200.0f, 60.0f});
            feedback->labels.emplace_back(made.addComponent<engine::ui::Text>());
            // Labels start hidden, so an active one means that a hit has claimed it.
            made.setActive(false);
        }
        // The labels and colours were filled in after the component had been added, so it is
        // switched off and on to start again with them in place.
        feedback->setEnabled(false);
        feedback->setEnabled(true);
    }
    void seconds(float total) {
        // Runs whole frames of 0.02 s, so 0.4 s is about 20 frames. Rounding in the float sum may
        // add one.
        for (float t = 0.0f; t < total; t += 0.02f)
            runtime.step(0.02);
    }
    engine::ui::Text& label(size_t i) { return *feedback->labels[i]; }

    engine::Runtime runtime;
    engine::Object* enemy = nullptr;
    engine::MeshRenderer* body = nullptr;
    hitFeedback* feedback = nullptr;
};

TEST_F(HitFeedbackTest, AHitShowsItsDamageInTheElementsColourRisingAndFadingAway) {
    hitReport::landed.raise({enemy, {0.0f, 1.0f, 10.0f}, 42, 1, false});
    hitReport::landed.raise({enemy, {0.0f, 1.0f, 10.0f}, 77, 0, true});
    EXPECT_TRUE(label(0).object().activeSelf());
    EXPECT_EQ(label(0).plainText(), "42");
    EXPECT_EQ(label(0).color, (engine::Vec4{0, 1, 0, 1}));
    EXPECT_EQ(label(0).fontSize, hitFeedback::normalSize);
    EXPECT_EQ(label(1).plainText(), "77");
    EXPECT_EQ(label(1).fontSize, hitFeedback::bonusSize) << "a bonus hit is larger";
    EXPECT_EQ(label(1).color, (engine::Vec4{1, 0, 0, 1}));

    // Taken before any frame has run, as the starting height to compare with. The x of 640 is half
    // of 1280, because camera and victim both stand at x = 0.
    const float startY = label(0).rect().anchoredPosition.y;
    EXPECT_NEAR(label(0).rect().anchoredPosition.x, 640.0f, 1.0f) << "over the victim";
    seconds(0.4f);
    EXPECT_GT(label(0).rect().anchoredPosition.y, startY) << "it rises";
    EXPECT_LT(label(0).alpha(), 1.0f) << "and fades";
    // Makes about 0.9 s in all, by which time both labels must have switched themselves off.
    seconds(0.5f);
    EXPECT_FALSE(label(0).object().activeSelf());
    EXPECT_FALSE(label(1).object().activeSelf());

    // The third hit with two labels, so the choice wraps round to label 0.
    hitReport::landed.raise({enemy, {0.0f, 1.0f, 10.0f}, 5, 0, false});
    EXPECT_EQ(label(0).plainText(), "5") << "the oldest label is reused";
}

TEST_F(HitFeedbackTest, TheVictimFlashesBrieflyAndAgainOnTheNextHit) {
    hitReport::landed.raise({enemy, {0.0f, 1.0f, 10.0f}, 10, 0, false});
    // The fixture adds no hitFlash, so finding one shows that the hit itself put it on the victim.
    ASSERT_NE(enemy->getComponent<hitFlash>(), nullptr);
    EXPECT_GT(body->emissive.x, 0.5f);
    seconds(0.2f);
    EXPECT_EQ(body->emissive, engine::Vec3{0.0f}) << "its own look comes back";
    // A damage of 0 stands for a blocked hit. The first hit took label 0, so a number wrongly
    // shown for this one would appear in label 1.
    hitReport::landed.raise({enemy, {0.0f, 1.0f, 10.0f}, 0, 0, false});
    EXPECT_GT(body->emissive.x, 0.5f) << "a blocked hit still flashes";
    EXPECT_FALSE(label(1).object().activeSelf()) << "but shows no number";
}

}  // namespace
}  // namespace game
