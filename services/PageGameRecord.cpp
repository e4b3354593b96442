/*
 * Holds the game as the pages have been shown it and folds each page call into it, bounding what a
 * page would print: drawn numbers to 1..kMaxNumbers with 0 for an unknown place, number counts to
 * 75 or 90, board counts, texts and masks, and reveals. Reset starts a fresh game but carries the
 * seal, board and reveal over. Seal and Reveal share the revealed_ flag, so a seal drops any
 * reveal that did not come since the previous seal.
 */
#include "PageGameRecord.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace zorvi {

namespace {

bool IsNumber(int n) {
    return n >= 1 && n <= PageGameRecord::kMaxNumbers;
}

// Any value but 90, 0 and negatives included, means 75.
int NumberCountOf(int numberCount) {
    return numberCount == 90 ? 90 : 75;
}

// Far beyond any programme, yet small enough for a page to print.
constexpr int kMaxBoardCount = 9999;

int BoardCount(int n) {
    return std::clamp(n, 0, kMaxBoardCount);
}

// The text as valid UTF-8 without control characters (a stray byte becomes U+FFFD), at most
// `maxBytes` long, never cut inside a character.
std::string CleanText(const std::string& text, std::size_t maxBytes) {
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A stray continuation byte, or a lead from 0xF8 up, gives length 0 and fails below.
        std::size_t length = lead < 0x80             ? 1
                             : (lead & 0xE0) == 0xC0 ? 2
                             : (lead & 0xF0) == 0xE0 ? 3
                             : (lead & 0xF8) == 0xF0 ? 4
                                                     : 0;
        bool valid = length > 0 && i + length <= text.size();
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // For C3 A9 the code is (0x03 << 6) | 0x29 = 0xE9, at least 0x80, so it is kept. The
        // overlong C0 80 gives 0, below 0x80, so it is replaced; the lone 80 after it is then
        // replaced too, giving two U+FFFD.
        valid =
            valid && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        std::string piece;
        if (!valid) {
            piece = kReplacement;
            // Only the bad lead byte is consumed, so the bytes after it are read again as possible
            // starts of characters.
            length = 1;
        } else if (code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F)) {
            piece = text.substr(i, length);
        }
        // Stopping rather than skipping keeps the output a prefix of the cleaned text, never over
        // maxBytes.
        if (out.size() + piece.size() > maxBytes)
            break;
        out += piece;
        i += length;
    }
    return out;
}

PageTexts CleanTexts(const PageTexts& texts) {
    const std::size_t n = PageGameRecord::kMaxBoardText;
    return PageTexts{CleanText(texts.fi, n), CleanText(texts.sv, n), CleanText(texts.en, n)};
}

} // namespace

// The revealed_ flag is left as it was.
void PageGameRecord::Reset(int numberCount, const std::string& commitment) {
    std::string seal = std::move(game_.seal);
    PagePrizeBoard board = std::move(game_.board);
    PageReveal reveal = std::move(game_.reveal);
    game_ = PageGame{};
    game_.seal = std::move(seal);
    game_.board = std::move(board);
    game_.reveal = std::move(reveal);
    game_.numberCount = NumberCountOf(numberCount);
    game_.commitment = commitment;
    begun_ = true;
}

void PageGameRecord::Update(int currentNumber, int count, int row) {
    begun_ = true;
    count = std::clamp(count, 0, kMaxNumbers);
    const auto size = static_cast<std::size_t>(count);
    // A ticket belongs to the draw it was checked at. A change of count (a draw or a cancel) drops
    // it; a change of row alone keeps it.
    if (size != game_.drawn.size())
        game_.ticket.reset();
    // Growing pads with 0 for places never told, and shrinking drops the tail. From [5, 17],
    // Update(40, 3, row) gives [5, 17, 40]; from [], it gives [0, 0, 40].
    game_.drawn.resize(size, 0);
    // A current number outside the range, such as -1, leaves the last place as it was.
    if (count > 0 && IsNumber(currentNumber))
        game_.drawn[size - 1] = currentNumber;
    if (IsNumber(currentNumber) && currentNumber > 75)
        game_.numberCount = 90;
    game_.row = row;
}

void PageGameRecord::Ticket(const PageTicket& ticket) {
    begun_ = true;
    game_.ticket = ticket;
}

void PageGameRecord::Seal(const std::string& seal) {
    game_.seal = seal;
    // Without a Reveal since the previous Seal, the kept reveal is an older game's and is cleared.
    if (!revealed_)
        game_.reveal = PageReveal{};
    revealed_ = false;
}

void PageGameRecord::Board(const PagePrizeBoard& board) {
    game_.board = BoundedBoard(board);
}

void PageGameRecord::Reveal(const PageReveal& reveal) {
    game_.reveal = BoundedReveal(reveal);
    revealed_ = true;
}

PageReveal PageGameRecord::BoundedReveal(const PageReveal& reveal) {
    const auto hex = [](const std::string& text, std::size_t digits) {
        return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               });
    };
    const int n = reveal.numberCount;
    // The reveal is whole only when the count is 75 or 90 and the sequence has exactly that many
    // entries, each within 1..n. Both hex strings must also have their exact lengths in lower
    // case. Anything else yields the empty reveal.
    const bool whole = (n == 75 || n == 90) && reveal.sequence.size() == std::size_t(n) &&
                       std::all_of(reveal.sequence.begin(), reveal.sequence.end(),
                                   [n](int number) { return number >= 1 && number <= n; }) &&
                       hex(reveal.nonce, 32) && hex(reveal.commitment, 64);
    return whole ? reveal : PageReveal{};
}

void PageGameRecord::Replace(const PageGame& game) {
    game_ = Bounded(game);
    begun_ = true;
}

bool PageGameRecord::Complete() const {
    // True for an empty draw as well; false while any place is still 0.
    return std::all_of(game_.drawn.begin(), game_.drawn.end(), IsNumber);
}

PageGame PageGameRecord::Bounded(const PageGame& game) {
    PageGame bounded = game;
    if (bounded.drawn.size() > static_cast<std::size_t>(kMaxNumbers))
        bounded.drawn.resize(static_cast<std::size_t>(kMaxNumbers));
    bool beyond75 = false;
    for (int& n : bounded.drawn) {
        if (!IsNumber(n))
            n = 0;
        beyond75 = beyond75 || n > 75;
    }
    // A number above 75 means the 90-ball game, whatever count was given.
    bounded.numberCount = beyond75 ? 90 : NumberCountOf(bounded.numberCount);
    bounded.board = BoundedBoard(bounded.board);
    bounded.reveal = BoundedReveal(bounded.reveal);
    return bounded;
}

PagePrizeBoard PageGameRecord::BoundedBoard(const PagePrizeBoard& board) {
    // A game of 0 or below yields the default board, which the pages read as none.
    if (board.game <= 0)
        return PagePrizeBoard{};
    PagePrizeBoard b;
    b.game = BoardCount(board.game);
    b.games = BoardCount(board.games);
    b.name = CleanText(board.name, kMaxBoardText);
    b.numberCount = NumberCountOf(board.numberCount);
    b.between = board.between;
    b.stage = BoardCount(board.stage);
    b.stages = BoardCount(board.stages);
    b.pattern.name = CleanTexts(board.pattern.name);
    b.pattern.squares = board.pattern.squares == 15 ? 15 : 25;
    // 25 squares give 0x1FFFFFF and 15 give 0x7FFF, so bits beyond the coupon are cleared; masks
    // past kMaxMasks are dropped.
    const std::uint32_t squares = (std::uint32_t(1) << b.pattern.squares) - 1;
    for (std::size_t i = 0; i < board.pattern.masks.size() && i < kMaxMasks; ++i)
        b.pattern.masks.push_back(board.pattern.masks[i] & squares);
    b.prize = CleanText(board.prize, kMaxBoardText);
    b.jackpotWithin = std::clamp(board.jackpotWithin, 0, kMaxNumbers);
    b.jackpotPrize = CleanText(board.jackpotPrize, kMaxBoardText);
    b.called = std::clamp(board.called, 0, kMaxNumbers);
    // At most kMaxNextGames later games are kept, each with at most kMaxNextStages stage names.
    for (std::size_t i = 0; i < board.next.size() && i < kMaxNextGames; ++i) {
        const PageNextGame& from = board.next[i];
        PageNextGame next{BoardCount(from.number),
                          CleanText(from.name, kMaxBoardText),
                          {},
                          CleanText(from.prize, kMaxBoardText)};
        for (std::size_t k = 0; k < from.stages.size() && k < kMaxNextStages; ++k)
            next.stages.push_back(CleanTexts(from.stages[k]));
        b.next.push_back(std::move(next));
    }
    return b;
}

} // namespace zorvi
