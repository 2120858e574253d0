/*
 * Keeps at most one emptied store for reuse: take() hands it out or makes a new one in memory, and
 * giveBack() keeps a store only if clearing it succeeded.
 */
#include "evaluation/DefaultsRecycler.h"

namespace lumitra::evaluation {

std::unique_ptr<history::UserDefaults> DefaultsRecycler::take()
{
    // Moving it out leaves spare_ null, so one store is not handed out twice.
    if (spare_)
        return std::move(spare_);
    return history::UserDefaults::inMemory();
}

void DefaultsRecycler::giveBack(std::unique_ptr<history::UserDefaults> defaults)
{
    if (defaults && defaults->clear())
        spare_ = std::move(defaults);
}

} // namespace lumitra::evaluation
