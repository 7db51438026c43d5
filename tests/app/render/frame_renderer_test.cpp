#include "app/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/mesh_detail.h"
#include "gl_test_context.h"
#include "render/test_camera.h"

namespace app {
namespace {

using engine::MeshShape;

MeshInstance instance(glm::vec3 position, glm::vec3 size, glm::vec3 colour,
                      glm::vec3 emissive = glm::vec3(0.0f)) {
    MeshInstance out;
    out.model = glm::scale(glm::translate(glm::mat4(1.0f), position), size);
    out.colour = glm::vec4(colour, 1.0f);
    out.emissive = glm::vec4(emissive, 0.0f);
    return out;
}

int brightness(glm::u8vec4 p) {
    return p.r + p.g + p.b;
}

struct HalfCounts {
    int left = 0;
    int right = 0;
};

// How many pixels match in the left and the right half of the picture.
template <typename Predicate>
HalfCounts countByHalf(const Image& picture, Predicate matches) {
    HalfCounts counts;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (matches(x, y)) (x > picture.width / 2 ? counts.right : counts.left)++;
        }
    }
    return counts;
}

// A grey floor, a red box in the middle and a camera behind and above it looking at the box.
class FrameRendererTest : public testing::GlTestContext {
  protected:
    static constexpr glm::ivec2 kSize{320, 240};

    void SetUp() override {
        renderer = std::make_unique<FrameRenderer>();
        scene.of(MeshShape::plane).push_back(instance({0, 0, 0}, {40, 1, 40}, {0.6f, 0.6f, 0.6f}));
        scene.of(MeshShape::box).push_back(instance({0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f}));
        glm::vec3 eye{0, 4, -8};
        glm::quat look = glm::quatLookAtLH(glm::normalize(glm::vec3(0, 1, 0) - eye), {0, 1, 0});
        scene.camera = testing::cameraView(eye, look, 60.0f, 320.0f / 240.0f, 0.1f, 200.0f);
        scene.light.direction = {0.0f, -1.0f, 1.0f};  // from behind the camera, downward
    }

    Image render(const RenderSettings& settings, const UiDrawList& ui = {}) {
        return renderer->renderPicture(scene, ui, settings, kSize, 1);
    }

    // The scene with a setting switched on, then off.
    std::pair<Image, Image> renderWithAndWithout(bool RenderSettings::*setting) {
        RenderSettings on;
        on.*setting = true;
        RenderSettings off;
        off.*setting = false;
        Image first = render(on);
        return {std::move(first), render(off)};
    }

    std::unique_ptr<FrameRenderer> renderer;
    RenderList scene;
};

TEST_F(FrameRendererTest, TheBoxIsRedWhereTheCameraLooks) {
    Image picture = render({});
    ASSERT_EQ(picture.width, kSize.x);
    ASSERT_EQ(picture.height, kSize.y);
    glm::u8vec4 centre = picture.pixel(kSize.x / 2, kSize.y / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    // The sky at the top is the clear colour, the floor at the bottom is grey.
    glm::u8vec4 top = picture.pixel(5, 2);
    EXPECT_NEAR(top.r, scene.clearColour.r * 255, 3);
    EXPECT_NEAR(top.b, scene.clearColour.b * 255, 3);
    glm::u8vec4 bottom = picture.pixel(5, kSize.y - 3);
    EXPECT_NEAR(bottom.r, bottom.g, 4);
    EXPECT_GT(brightness(bottom), brightness(top));
}

TEST_F(FrameRendererTest, ObjectsOffToTheRightAppearOnTheRight) {
    scene.of(MeshShape::box).push_back(instance({4, 1, 0}, {1, 1, 1}, {0.1f, 0.1f, 0.9f}));
    Image picture = render({});
    HalfCounts blue = countByHalf(picture, [&](int x, int y) {
        glm::u8vec4 p = picture.pixel(x, y);
        return p.b > 120 && p.r < 60;
    });
    EXPECT_GT(blue.right, 50);
    EXPECT_EQ(blue.left, 0);
}

// The floor as a plane, and as a slab whose top is the ground (a floor tile of the level).
class FloorShadowTest : public FrameRendererTest, public ::testing::WithParamInterface<MeshShape> {
  protected:
    void SetUp() override {
        FrameRendererTest::SetUp();
        if (GetParam() == MeshShape::box) {
            scene.of(MeshShape::plane).clear();
            auto& boxes = scene.of(MeshShape::box);
            boxes.insert(boxes.begin(), instance({0, -0.5f, 0}, {40, 1, 40}, {0.6f, 0.6f, 0.6f}));
        }
    }
};

TEST_P(FloorShadowTest, ShadowsDarkenTheFloorBesideTheBoxOnly) {
    // Light from the upper left: the box's shadow falls on the floor to its right, and the
    // floor itself throws none.
    scene.light.direction = {1.0f, -1.0f, 0.0f};
    auto [shadowed, plain] = renderWithAndWithout(&RenderSettings::shadows);
    HalfCounts darker = countByHalf(shadowed, [&with = shadowed, &without = plain](int x, int y) {
        return brightness(with.pixel(x, y)) + 30 < brightness(without.pixel(x, y));
    });
    EXPECT_GT(darker.right, 200);
    EXPECT_EQ(darker.left, 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorShadowTest,
                         ::testing::Values(MeshShape::plane, MeshShape::box), [](const auto& info) {
                             return std::string(engine::meshShapeName(info.param));
                         });

// Seen from high above, balls big enough and small enough to be drawn in each of their forms:
// each shows in its colour and throws its shadow onto the floor to its right.
TEST_F(FrameRendererTest, RoundShapesInEveryFormShowAndCastTheirShadows) {
    scene.of(MeshShape::box).clear();
    scene.light.direction = {1.0f, -1.0f, 0.0f};
    scene.camera =
        testing::cameraView({0, 30, 0}, glm::quatLookAtLH(glm::vec3(0, -1, 0), {0, 0, 1}), 60.0f,
                            320.0f / 240.0f, 0.1f, 200.0f);
    struct Ball {
        glm::vec3 position;
        float size;
        glm::vec3 colour;
        MeshDetail form;
    };
    const Ball balls[] = {{{-8.0f, 1.8f, 0.0f}, 3.0f, {0.9f, 0.1f, 0.1f}, MeshDetail::fine},
                          {{0.0f, 0.8f, 0.0f}, 1.0f, {0.1f, 0.9f, 0.1f}, MeshDetail::coarse},
                          {{8.0f, 0.55f, 0.0f}, 0.5f, {0.1f, 0.1f, 0.9f}, MeshDetail::minimal}};
    const glm::mat4 viewProjection = scene.camera.projection * scene.camera.view;
    for (const Ball& ball : balls) {
        scene.of(MeshShape::sphere)
            .push_back(instance(ball.position, glm::vec3(ball.size), ball.colour));
        ASSERT_EQ(meshDetailOnScreen(MeshShape::sphere, scene.of(MeshShape::sphere).back().model,
                                     viewProjection, static_cast<float>(kSize.y)),
                  ball.form)
            << "the ball of size " << ball.size;
    }
    auto [shadowed, plain] = renderWithAndWithout(&RenderSettings::shadows);
    auto pixelAt = [&](const Image& picture, glm::vec3 world) {
        glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return picture.pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x),
                             static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y));
    };
    for (const Ball& ball : balls) {
        const glm::u8vec4 centre = pixelAt(plain, ball.position);
        const int own = ball.colour.r > 0.5f ? 0 : ball.colour.g > 0.5f ? 1 : 2;
        for (int other = 0; other < 3; ++other) {
            if (other != own) {
                EXPECT_GT(centre[own], centre[other] + 40) << "the ball of size " << ball.size;
            }
        }
        // The light falls at 45 degrees: the shadow's middle lies as far to the right as the
        // ball is high.
        const glm::vec3 ground{ball.position.x + ball.position.y, 0.0f, ball.position.z};
        EXPECT_LT(brightness(pixelAt(shadowed, ground)) + 60, brightness(pixelAt(plain, ground)))
            << "the shadow of the ball of size " << ball.size;
    }
}

TEST_F(FrameRendererTest, BloomSpreadsLightAroundEmissiveObjects) {
    scene.of(MeshShape::box).clear();
    scene.of(MeshShape::sphere)
        .push_back(instance({0, 1, 0}, {1, 1, 1}, {1.0f, 0.8f, 0.2f}, {4.0f, 3.0f, 1.0f}));
    auto [bloomed, flat] = renderWithAndWithout(&RenderSettings::bloom);
    // The sphere (half a metre across, about 12 pixels here) sits in the middle of the picture:
    // just beyond its edge the glow brightens the picture, far away it leaves it as it was.
    int y = kSize.y / 2;
    EXPECT_GT(brightness(bloomed.pixel(kSize.x / 2 - 18, y)),
              brightness(flat.pixel(kSize.x / 2 - 18, y)) + 30);
    EXPECT_EQ(bloomed.pixel(kSize.x / 2 - 80, y), flat.pixel(kSize.x / 2 - 80, y));
}

TEST_F(FrameRendererTest, LowQualityStillShowsTheScene) {
    RenderSettings low;
    low.qualityLevel = 0;
    Image picture = render(low);
    ASSERT_EQ(picture.width, kSize.x) << "the output keeps the window size";
    glm::u8vec4 centre = picture.pixel(kSize.x / 2, kSize.y / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
}

TEST_F(FrameRendererTest, ParticlesAddLight) {
    scene.particles.push_back({{-2.0f, 3.0f, 0.0f}, 1.0f, {0.2f, 0.6f, 1.0f, 1.0f}});
    Image lit = render({});
    scene.particles.clear();
    Image dark = render({});
    glm::vec4 clip = scene.camera.projection * scene.camera.view * glm::vec4(-2, 3, 0, 1);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x);
    int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y);
    EXPECT_GT(lit.pixel(x, y).b, dark.pixel(x, y).b + 50);
}

TEST_F(FrameRendererTest, AFastParticleIsAStreakBehindItAndAFarOneStaysVisible) {
    scene.of(MeshShape::box).clear();
    // A bullet flying to the right across the view, 12 cm across.
    scene.particles.push_back({{0.0f, 1.0f, 0.0f}, 0.12f, {1, 1, 1, 1}, {40, 0, 0, 0}});
    // And a still one far down the floor, smaller than a pixel there.
    scene.particles.push_back({{0.0f, 0.5f, 90.0f}, 0.02f, {1, 1, 1, 1}, {0, 0, 0, 0}});
    Image lit = render({});
    scene.particles.clear();
    Image dark = render({});
    auto brighter = [&](glm::vec3 world) {
        glm::vec4 clip = scene.camera.projection * scene.camera.view * glm::vec4(world, 1.0f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x);
        int y = static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y);
        return brightness(lit.pixel(x, y)) > brightness(dark.pixel(x, y)) + 60;
    };
    EXPECT_TRUE(brighter({-0.4f, 1.0f, 0.0f})) << "the streak trails behind the bullet";
    EXPECT_FALSE(brighter({0.4f, 1.0f, 0.0f})) << "nothing ahead of it";
    EXPECT_TRUE(brighter({0.0f, 0.5f, 90.0f})) << "a far particle keeps a few pixels";
}

TEST_F(FrameRendererTest, UiIsDrawnOverTheSceneAndEnlargedWithThePicture) {
    UiDrawList ui;
    ui.addRect({{10, 10}, {30, 20}}, {0.0f, 1.0f, 0.0f, 1.0f});
    Image picture = renderer->renderPicture(scene, ui, {}, kSize, 2);
    ASSERT_EQ(picture.width, kSize.x * 2);
    EXPECT_EQ(picture.pixel(40, 25), glm::u8vec4(0, 255, 0, 255));
    EXPECT_NE(picture.pixel(70, 25), glm::u8vec4(0, 255, 0, 255));
}

}  // namespace
}  // namespace app
