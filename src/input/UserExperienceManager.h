#pragma once

#include "board/BoardData.h"
#include "board/BoardMessages.h"
#include "core/Manager.h"
#include "input/UserExperienceViews.h"

#include <cstdint>

class UserExperienceManagerNormal;

/// State slots of the user-experience manager; NORMAL is current for the whole run.
enum class UserExperienceManagerStates : int32_t {
    NORMAL = 0,
    PAUSED = 1,
    TOUCHING = 2,
    MAX_USER_EXPERIENCE_MANAGER_STATES = 3
};

/// Manager slot 3: keeps the board view's pieces in step with the board model and highlights the
/// pieces a pressed piece could match with.
class UserExperienceManager : public Manager {
public:
    explicit UserExperienceManager(const UserExperienceViews& views = {});

    /// Hides the possible-match highlights and forgets the touch.
    void ResetInputStates();
    /// Highlights the pieces listed per direction (object ids).
    void UpdateBoardForPossibleMatches(const PossibleDirections& possible_matches);
    /// Re-types every piece from a [row][column] layout, over the size of the last layout that
    /// came by message.
    void ReplaceBoard(const BoardDataArray& board_types);

    /// The normal state, or null when another state is current.
    UserExperienceManagerNormal* Normal() const;
};
