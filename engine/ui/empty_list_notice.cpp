/*
 * Polls the content's rows on enable and on each update, so code that changes rows need not report
 * it.
 */
#include "engine/ui/empty_list_notice.h"

#include <algorithm>

namespace engine::ui {

void EmptyListNotice::follow() {
    if (!notice) return;
    // Missing content counts as an empty list.
    bool empty = true;
    if (content) {
        const auto& rows = content->transform().children();
        empty = std::none_of(rows.begin(), rows.end(),
                             [](const Transform* row) { return row->object().activeSelf(); });
    }
    notice->setActive(empty);
}

}  // namespace engine::ui
