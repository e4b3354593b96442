#pragma once

#include <string>
#include <variant>
#include <vector>

#include "PageCalls.h"

namespace zorvi {

// One page call as a page receives it; each page kind encodes it its own way (a script call,
// a frame of the hall's feed).
struct PageResetCall {
    int numberCount = 75;
    std::string commitment;
    bool operator==(const PageResetCall&) const = default;
};
struct PageUpdateCall {
    int currentNumber = -1;
    int count = 0;
    int row = 1;
    bool operator==(const PageUpdateCall&) const = default;
};
// The last game's seal, for the page's optional showSeal.
struct PageSealCall {
    std::string seal;
    bool operator==(const PageSealCall&) const = default;
};
// The last game's reveal, for the page's optional showReveal; `late` when the page is told in a
// catch-up, not as the game ended (it may not have seen that game's commitment).
struct PageRevealCall {
    PageReveal reveal;
    bool late = false;
    bool operator==(const PageRevealCall&) const = default;
};
// The programme's prize board, for the page's optional showPrizeBoard.
using PageCall = std::variant<PageResetCall, PageUpdateCall, PageTicket, PageSealCall,
                              PagePrizeBoard, PageRevealCall>;

// The calls that bring a page that knows nothing to the game as it stands: the reset, each
// known number at its place in draw order (a number never told stays dark), the current number
// and row (-1 and 0 when none is drawn), then the last ticket, then the last game's reveal
// (late) and seal when there are, then the prize board when a programme is played.
std::vector<PageCall> CatchUpCalls(const PageGame& game);

// The calls after the game itself that a page needs also before any game: the reveal, the seal
// and the board, each only when there is one.
std::vector<PageCall> LastingCalls(const PageGame& game);

} // namespace zorvi
