/*
 * Checks loadAnimatorController from two sides. The player and enemy controllers from the assets
 * folder are loaded into live animators and driven by parameters until the expected states appear.
 * Then a series of faulty JSON texts goes through a temporary file, and each must be refused with
 * a message that leads to the fault.
 */
#include "engine/animation/animator_controller_file.h"
#include "engine/animation/animator.h"
#include "engine/scene/runtime.h"

#include "temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path shipped(const char* model) {
    return fs::path(PRISMFALL_ASSETS_DIR) / "animation" / (std::string(model) + ".json");
}

using ControllerFile = engine::testing::TempFileTest;

TEST_F(ControllerFile, ThePlayersControllerAnswersTheGamesParameters) {
    Runtime runtime;
    Object& player = runtime.scene().createObject("player");
    auto& anim = player.addComponent<Animator>(loadAnimatorController(shipped("player")));
    // Setting a parameter the controller lacks, or one of another type, throws, so these calls
    // already check the names and types in the JSON file.
    anim.setBool("TargetMode", false);
    anim.setFloat("DirX", 0.6f);
    anim.setFloat("DirZ", 0.8f);
    anim.setFloat("speed", 3.2f);
    anim.setBool("isReloading", false);
    anim.setFloat("ReloadProgress", 0.5f);
    anim.setBool("VectorZero", false);
    runtime.step(0.02);
    EXPECT_EQ(anim.currentState().pose, "run");

    // Both triggers are set before one step because they act on different layers: the dive on
    // layer 0, the swap on layer 1.
    anim.setBool("VectorZero", true);
    anim.setTrigger("Dive");
    anim.setTrigger("Swap");
    runtime.step(0.02);
    EXPECT_EQ(anim.currentState().pose, "dive");
    EXPECT_EQ(anim.currentState(1).pose, "swap");
    // No step runs between these calls; they check that both states exist, since play() throws on
    // an unknown name.
    anim.play("sprint forward");
    anim.play("idle");
    anim.setBool("die", true);
    runtime.step(0.02);
    EXPECT_EQ(anim.currentState().pose, "die");

    Object& enemy = runtime.scene().createObject("enemy");
    auto& enemyAnim = enemy.addComponent<Animator>(loadAnimatorController(shipped("enemy")));
    enemyAnim.setFloat("speed", 2.0f);
    runtime.step(0.02);
    EXPECT_TRUE(enemyAnim.isInState("walk"));
    // Walking gives way to the attack once there is a target and no movement input, though speed
    // is still 2.
    enemyAnim.setBool("TargetMode", true);
    enemyAnim.setBool("VectorZero", true);
    runtime.step(0.02);
    EXPECT_TRUE(enemyAnim.isInState("attack"));
}

TEST_F(ControllerFile, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Some texts hold a second fault, such as the undeclared parameter "p" beside the mode
    // "maybe". The expected message shows which one must be reported first.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"parameters": [], "layers": []})", "has no \"name\""},
        {R"({"name": "x", "parameters": [{"name": "a", "type": "vector"}], "layers": []})",
         "parameters[0] type \"vector\""},
        {R"({"name": "x", "parameters": [], "layers": [{"name": "b", "default": "i",
            "states": [{"name": "i", "length": "long"}]}]})",
         "layers[0].states[0] field \"length\" is not a number"},
        {R"({"name": "x", "parameters": [], "layers": [{"name": "b", "default": "i",
            "states": [{"name": "i", "rootMotion": [1, 2]}]}]})",
         "\"rootMotion\" is not a list of three numbers"},
        {R"({"name": "x", "parameters": [], "layers": [{"name": "b", "default": "i",
            "states": [{"name": "i"}], "transitions": [{"to": "i", "conditions": [{"parameter": "p", "mode": "maybe"}]}]}]})",
         "transitions[0].conditions[0] mode \"maybe\""},
        {R"({"name": "x", "parameters": [], "layers": [{"name": "b", "default": "walk", "states": [{"name": "i"}]}]})",
         "\"walk\", which it does not have"},
    };
    for (const Case& c : cases) {
        write(c.text);
        try {
            (void)loadAnimatorController(file_);
            // Reached only when loading did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The path has to be in the message along with the place, as the place alone does not
            // tell which file to open.
            EXPECT_NE(message.find(file_.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.text << "\n" << message;
        }
    }
}

}  // namespace
}  // namespace engine
