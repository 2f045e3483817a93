#pragma once
// Putting the controller back after a change that failed part-way: the state is written back
// and read again, a bounded number of times, until it reads as it did before the change (and,
// when the change may have been stored, until the state put back is stored too). A second
// failure during a write-back is so mended by the next one; a controller that keeps failing
// leaves the state changed, and the status says so.

#include <cstdint>

#include "boardlib/core/status.h"

namespace boardlib::core {

inline constexpr int PUT_BACK_TRIES = 3;

// What became of a change: made; failed, the state as before; failed, the state changed
// because it could not be put back.
enum class ChangeOutcome { Done, FailedAsBefore, FailedChanged };

// `write_back` writes the state as it was, every step tried; `reads_as_before` reads it again
// and compares: what reads back decides, not the outcome of each write. When the change may have
// stored its own state (`restore_stored`: a commit of it was sent), `commit` then stores the state
// put back: until it is taken, the stored settings are the change's, not those as before.
template <class WriteBack, class ReadsAsBefore, class Commit>
ChangeOutcome put_back(WriteBack&& write_back, ReadsAsBefore&& reads_as_before, bool restore_stored,
                       Commit&& commit) {
    for (int attempt = 0; attempt < PUT_BACK_TRIES; ++attempt) {
        write_back();
        if (reads_as_before() && (!restore_stored || commit())) {
            return ChangeOutcome::FailedAsBefore;
        }
    }
    return ChangeOutcome::FailedChanged;
}

// The export's status: 0; EAPI_STATUS_ERROR for a change that failed with the state as before;
// EAPI_STATUS_WRITE_ERROR when the state was left changed.
constexpr std::uint32_t status_of(ChangeOutcome outcome) {
    switch (outcome) {
        case ChangeOutcome::Done:
            return EAPI_STATUS_SUCCESS;
        case ChangeOutcome::FailedAsBefore:
            return EAPI_STATUS_ERROR;
        case ChangeOutcome::FailedChanged:
            return EAPI_STATUS_WRITE_ERROR;
    }
    return EAPI_STATUS_ERROR;
}

}  // namespace boardlib::core
