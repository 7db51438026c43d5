#pragma once
// A behaviour that writes every handler call to a shared journal, for ordering tests.

#include "engine/scene/object.h"

#include <string>
#include <vector>

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
  public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    const std::string& label() const { return label_; }

  private:
    void note(const char* what) { journal_.push_back(label_ + "." + what); }

    Journal& journal_;
    std::string label_;
};

// Journal entries that start with `label` followed by a dot.
inline Journal entriesOf(const Journal& journal, const std::string& label) {
    Journal only;
    for (const auto& e : journal) {
        if (e.rfind(label + ".", 0) == 0) only.push_back(e);
    }
    return only;
}

}  // namespace engine::testing
