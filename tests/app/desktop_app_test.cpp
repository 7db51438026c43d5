#include "app/desktop_app.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "app/platform/png_file.h"
#include "engine/camera/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gl_test_context.h"

namespace app {
namespace {

// A small scene seen by the main camera: a grey floor, a red box in the middle of the view,
// and a dark panel in the top left with a white label on it.
void buildScene(engine::Scene& scene) {
    engine::Object& camera = scene.createObject("Main Camera");
    camera.setTag(std::string(engine::kMainCameraTag));
    camera.transform().setPosition({0, 4, -8});
    camera.transform().setRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0, 1, 0) - glm::vec3(0, 4, -8)), {0, 1, 0}));
    camera.addComponent<engine::Camera>().backgroundColor = {0.1f, 0.15f, 0.3f, 1.0f};

    engine::Object& sun = scene.createObject("sun");
    sun.transform().setRotation(engine::euler(60.0f, 30.0f, 0.0f));
    sun.addComponent<engine::Light>();
    scene.createObject("floor").addComponent<engine::MeshRenderer>(
        engine::MeshShape::plane, engine::Vec3(30, 0, 30), engine::Vec4(0.5f, 0.5f, 0.5f, 1));
    engine::Object& box = scene.createObject("box");
    box.transform().setPosition({0, 1, 0});
    box.addComponent<engine::MeshRenderer>(engine::MeshShape::box, engine::Vec3(2),
                                           engine::Vec4(0.9f, 0.1f, 0.1f, 1));

    engine::Object& canvasObject = scene.createObject("canvas");
    auto& canvas = canvasObject.addComponent<engine::ui::Canvas>();
    canvas.referenceResolution = {640, 480};
    engine::Object& panel = canvasObject.createChild("panel");
    auto& image = panel.addComponent<engine::ui::Image>();
    image.color = {0.0f, 0.0f, 0.0f, 1.0f};
    image.rect().anchorAt({0, 1}, {240, 60}, {130, -40});  // pivot at the anchor
    engine::Object& label = panel.createChild("label");
    auto& text = label.addComponent<engine::ui::Text>("<b>PRISMFALL</b>");
    text.fontSize = 32;
    text.alignment = engine::ui::TextAlignment::MiddleCenter;
    text.rect().stretch();
}

class DesktopAppTest : public testing::GlTestContext {
  protected:
    void SetUp() override {
        window();  // SDL's off-screen video is up
        folder = std::filesystem::temp_directory_path() /
                 ("prismfall-desktop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        runtime.registerScene(0, buildScene);
        runtime.loadScene(0);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    DesktopOptions options() const {
        DesktopOptions o;
        o.window.size = {640, 480};
        o.window.hidden = true;
        o.window.vsync = false;
        return o;
    }

    std::filesystem::path folder;
    engine::Runtime runtime;
};

TEST_F(DesktopAppTest, TheSavedFrameShowsTheSceneAndTheUi) {
    DesktopOptions o = options();
    o.screenshotAtExit = (folder / "frame.png").string();
    {
        DesktopApp app(runtime, o);
        ASSERT_EQ(app.run(3), 0);
        EXPECT_EQ(app.lastDraw().meshes, 2u);
    }
    Image picture = readPng(o.screenshotAtExit);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);

    // Not one colour: sky, floor and box all show.
    glm::u8vec4 sky = picture.pixel(600, 100);
    EXPECT_NEAR(sky.b, 0.3f * 255, 3);
    EXPECT_NE(picture.pixel(320, 470), sky) << "the floor at the bottom";
    glm::u8vec4 box = picture.pixel(320, 240);
    EXPECT_GT(box.r, 110);
    EXPECT_LT(box.g, 60);

    // The panel (its top left corner 130 canvas units right of and 40 below the canvas's top
    // left, at a scale of 1) is black with white glyphs.
    int white = 0, black = 0;
    for (int y = 42; y < 98; ++y) {
        for (int x = 132; x < 368; ++x) {
            glm::u8vec4 p = picture.pixel(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
            if (p.r < 10 && p.g < 10 && p.b < 10) ++black;
        }
    }
    EXPECT_GT(white, 300) << "the label's letters";
    EXPECT_GT(black, 5000) << "the panel around them";
}

TEST_F(DesktopAppTest, RunsTheAskedFramesAndSavesRequestedScreenshotsEnlarged) {
    DesktopApp app(runtime, options());
    engine::requestScreenshot((folder / "img7.png").string(), 2);
    ASSERT_EQ(app.run(2), 0);
    EXPECT_EQ(runtime.time().frameCount(), 2);
    Image shot = readPng((folder / "img7.png").string());
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 960);
}

TEST_F(DesktopAppTest, AStopRequestEndsTheRunAfterTheFrameThatSawIt) {
    std::atomic<bool> stop{false};
    DesktopOptions o = options();
    o.stopRequested = &stop;
    DesktopApp app(runtime, std::move(o));
    // As a signal handler would, while the third frame is drawn.
    auto listener = runtime.rendering().add([&] {
        if (runtime.time().frameCount() == 3) stop = true;
    });
    EXPECT_EQ(app.run(1000), 0);
    EXPECT_EQ(runtime.time().frameCount(), 3);
    runtime.rendering().remove(listener);
}

// A click is pushed into SDL's event queue as the window system would, and reaches the button
// under it through the devices, the engine's input and the UI's pointer routing.
TEST_F(DesktopAppTest, AMouseClickOnAButtonClicksIt) {
    engine::Object& panel = *runtime.scene().find("panel");
    auto& button = panel.addComponent<engine::ui::Button>();
    int clicks = 0;
    button.onClick.add([&clicks] { ++clicks; });
    DesktopApp app(runtime, options());
    auto click = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 200;  // inside the panel (130..370 x 40..100)
        event.button.y = 70;
        SDL_PushEvent(&event);
    };
    click(SDL_MOUSEBUTTONDOWN);
    ASSERT_EQ(app.run(1), 0);
    EXPECT_EQ(runtime.input().pointerPosition(), engine::Vec2(200, 480 - 70))
        << "pixels from the bottom left from the very first frame";
    click(SDL_MOUSEBUTTONUP);
    ASSERT_EQ(app.run(1), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(runtime.input().pointerOverUi()) << "the press is the UI's, not a world tap";
}

TEST_F(DesktopAppTest, SpritesShowTheirShapeInTheirColourAndFillsShowTheirShare) {
    engine::Object& canvasObject = *runtime.scene().find("canvas");
    auto& icon = canvasObject.createChild("icon").addComponent<engine::ui::Image>("circle_test");
    icon.rect().anchorAt({0, 0}, {100, 100}, {400, 100});  // its bottom left at (400, 100)
    auto& bar = canvasObject.createChild("bar").addComponent<engine::ui::Image>();
    bar.color = {0.0f, 1.0f, 0.0f, 1.0f};
    bar.type = engine::ui::ImageType::Filled;
    bar.setFillAmount(0.25f);
    bar.rect().anchorAt({0, 0}, {200, 20}, {20, 20});  // from x 20 to 220, a quarter filled

    DesktopOptions o = options();
    o.sprites = engine::ui::SpriteCatalog(
        {{"circle_test", engine::ui::SpriteShape::Circle, {1.0f, 0.0f, 1.0f, 1.0f}, "", ""}});
    o.screenshotAtExit = (folder / "sprites.png").string();
    {
        DesktopApp app(runtime, o);
        ASSERT_EQ(app.run(1), 0);
    }
    Image picture = readPng(o.screenshotAtExit);
    // Window rows run from the top: canvas y 150 is row 480 - 150.
    EXPECT_EQ(picture.pixel(450, 330), glm::u8vec4(255, 0, 255, 255)) << "the circle's middle";
    EXPECT_NE(picture.pixel(403, 283), glm::u8vec4(255, 0, 255, 255)) << "outside its rim";
    EXPECT_EQ(picture.pixel(60, 450), glm::u8vec4(0, 255, 0, 255)) << "inside the filled quarter";
    EXPECT_NE(picture.pixel(120, 450), glm::u8vec4(0, 255, 0, 255)) << "beyond it";
}

TEST_F(DesktopAppTest, AnUnwritableExitScreenshotFailsTheRun) {
    DesktopOptions o = options();
    o.screenshotAtExit = (folder / "missing" / "frame.png").string();
    DesktopApp app(runtime, o);
    EXPECT_EQ(app.run(1), 1);
}

}  // namespace
}  // namespace app
