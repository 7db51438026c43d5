/*
 * Shows a Dear ImGui window with frame timing, scene counts, render statistics and the registry.
 * The constructor sets up the ImGui context with its SDL and OpenGL backends, handle() feeds them
 * events, and draw() builds and renders a complete ImGui frame in one call. While hidden, the
 * overlay neither takes events nor draws, but recordFrame() keeps collecting, so the graph already
 * has its history when the overlay opens.
 */
#include "app/overlay/dev_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <numeric>

#include "app/overlay/registry_rows.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

// Number of frames kept for the average, the worst time and the graph: two seconds at 60 frames
// per second.
constexpr size_t kFrameHistory = 120;

}  // namespace

DevOverlay::DevOverlay(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The backends go first because their shutdown still uses the ImGui context. The OpenGL context
// must also be alive, as GL objects are deleted here.
DevOverlay::~DevOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DevOverlay::handle(const SDL_Event& event) {
    if (!visible_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui sees each event while visible, but only mouse and keyboard events can be reported as
    // used, and only when ImGui wants that device. A click outside its windows can thus still
    // reach the game.
    const ImGuiIO& io = ImGui::GetIO();
    bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                 event.type == SDL_MOUSEWHEEL || event.type == SDL_MOUSEMOTION;
    bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void DevOverlay::recordFrame(double seconds) {
    frameTimes_.push_back(seconds);
    if (frameTimes_.size() > kFrameHistory) frameTimes_.pop_front();
}

void DevOverlay::draw(engine::Runtime& runtime, const DrawStats& stats) {
    if (!visible_) return;
    // Both backends must start their frame before ImGui::NewFrame(), which relies on the display
    // size and time step they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Developer (F3)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    // Without a recorded frame there is no worst or last value to read, and the average would
    // divide by zero.
    if (!frameTimes_.empty()) {
        double sum = std::accumulate(frameTimes_.begin(), frameTimes_.end(), 0.0);
        double worst = *std::max_element(frameTimes_.begin(), frameTimes_.end());
        double average = sum / static_cast<double>(frameTimes_.size());
        // The rate comes from the average, not the last frame: 120 frames totalling 2 s average
        // 16.67 ms, shown as 60 fps.
        ImGui::Text("frame %.2f ms (average %.2f, worst %.2f), %.0f fps, target %d",
                    frameTimes_.back() * 1000.0, average * 1000.0, worst * 1000.0,
                    average > 0.0 ? 1.0 / average : 0.0, runtime.targetFrameRate());
        // PlotLines needs contiguous floats, which a deque of doubles cannot offer. The fixed
        // scale of 0 to 50 ms keeps the graph's height comparable between frames.
        std::vector<float> plot(frameTimes_.begin(), frameTimes_.end());
        for (float& v : plot)
            v *= 1000.0f;
        ImGui::PlotLines("ms", plot.data(), static_cast<int>(plot.size()), 0, nullptr, 0.0f, 50.0f,
                         {260, 40});
    }
    const engine::Time& time = runtime.time();
    ImGui::Text("scene %d: %zu objects, %zu kept", runtime.scene().buildIndex(),
                runtime.scene().objectCount(), runtime.keptScene().objectCount());
    ImGui::Text("time %.2f s, scale %.2f, frame %lld", time.time(), time.timeScale(),
                static_cast<long long>(time.frameCount()));
    ImGui::Text("drawn: %zu meshes, %zu particles, %zu UI vertices", stats.meshes, stats.particles,
                stats.uiVertices);
    ImGui::Text("shadows %s, bloom %s, quality %d", stats.shadows ? "on" : "off",
                stats.bloom ? "on" : "off", stats.qualityLevel);
    if (ImGui::CollapsingHeader("registry", ImGuiTreeNodeFlags_DefaultOpen)) {
        // EndTable() may only be called when BeginTable() returned true, unlike End() below, which
        // must always match Begin().
        if (ImGui::BeginTable("registry", 2)) {
            for (const auto& [name, value] : registryRows()) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(name.c_str());
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(value.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace app
