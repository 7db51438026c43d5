/*
 * Copies the run record's score into the label, skipping a missing label.
 */
#include "game/run/run_score_label.h"

#include <string>

#include "engine/ui/text.h"
#include "game/core/run_record.h"

namespace game {

void runScoreLabel::update() {
    if (score) score->setText(std::to_string(runRecord::score));
}

}  // namespace game
