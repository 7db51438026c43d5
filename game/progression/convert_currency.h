#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "rules/conversion_offers.h"

namespace engine::ui {
class Text;
}

namespace game {

// One offer of the store's conversion panel: `cost` premium coins for energy, money or scrap.
class convertCurrency : public engine::Behaviour {
  public:
    // Shows the amount the offer gives.
    engine::Ref<engine::ui::Text> amountText;
    // Size of the offer, as the designer set it.
    int32_t tier = 1;
    // Premium coins the offer costs.
    int32_t cost = 30;
    // What the offer gives; with several set, the first in the order energy, money, scrap.
    bool convertToCoin = false;
    bool convertToScrap = false;
    bool convertToEnergy = false;
    // The amount the offer gives, fixed when it starts from the highest difficulty reached.
    int32_t maxRunValue = 0;
    // Tells the player why the backend refused the conversion; cleared by the next one.
    engine::Ref<engine::ui::Text> refusalText;

    void start() override;

    // The offer's buy control: sends the conversion when the premium coins suffice, once: while
    // one waits for the backend, another click sends nothing.
    void convert();

    bool conversionPending() const { return conversionPending_; }

  private:
    std::optional<rules::ConversionKind> kind() const;
    void conversionEnded(const std::string& refusal);

    bool conversionPending_ = false;
};

}  // namespace game
