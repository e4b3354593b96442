/*
 * Builds the PDF report of recorded games in two passes. First, RenderBrief and RenderGame push
 * text and rule items through a Layout, which tracks a vertical cursor and starts a new page
 * whenever a block would cross the bottom margin. Then Finish replays each page's items into a
 * PdfWriter and adds the page heading, its rule and the "Page i of n" footer; the footer needs the
 * final page count, so it can only be drawn once all content is laid out. Layout keeps the current
 * game's heading for continuation pages, plus an optional callback that redraws a table heading
 * after a break. Callers set that callback with RepeatOnBreak after drawing the heading once, and
 * clear it with nullptr when the table ends.
 */
#include "GameReport.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string_view>

#include "PdfWriter.h"

namespace zorvi {

namespace {

using Font = PdfWriter::Font;

// Coordinates are in points with y growing upward: the cursor starts at kTop and moves down toward
// kBottom, while the page heading sits higher, at 812, and the footer lower, at 30.
constexpr double kLeft = 50;
constexpr double kRight = 545;
constexpr double kTop = 780;    // the first line of a page's content
constexpr double kBottom = 60;  // no content below this
constexpr double kValueX = 150; // values beside their labels
constexpr double kRowHeight = 13;
// NumberGrid puts this many numbers on one line; each row's label gives the 1-based positions it
// holds.
constexpr int kNumbersPerRow = 15;

// One drawing instruction kept for a page. When `line` is set, (x, y)-(x2, y2) is a segment and
// `size` its thickness; otherwise x and y place the text and `size` is its font size.
struct Item {
    bool line = false;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    Font font = Font::Regular;
    double size = 10;
    std::string text;
};

// The content of the pages, laid out top to bottom; a block that does not fit goes on to a
// new page headed with the game's name.
class Layout {
public:
    // The options are held by reference, so they must outlive the Layout; RenderGameReport keeps
    // both inside its own call.
    explicit Layout(const GameReportOptions& options) : options_(options) {}

    // Always opens a fresh page, even when the current one has room, and drops any table-heading
    // callback left over from the previous game.
    void StartGame(const std::string& heading) {
        heading_ = heading;
        repeat_ = nullptr;
        NewPage();
        Text(kLeft, Font::Bold, 16, heading);
        y_ -= 26;
    }

    // Room for `height` more points, else a new page.
    void Need(double height) {
        // Example: with y_ at 70 and height 13, 70 - 13 = 57 is below kBottom (60), so a new page
        // starts and the block goes there.
        if (y_ - height >= kBottom)
            return;
        NewPage();
        // The repeated table heading itself calls Need(kRowHeight); on a page that has just
        // started this always fits, so it does not break again.
        Text(kLeft, Font::Bold, 12, heading_ + " (continued)");
        y_ -= 20;
        if (repeat_)
            repeat_();
    }

    // Writes at the current cursor without moving it; callers step down with Down or by changing
    // y_. Items are appended to pages_.back(), so StartGame must run before any Text, Rule, Field,
    // Section or Paragraph.
    void Text(double x, Font font, double size, const std::string& text) {
        Item item;
        item.x = x;
        item.y = y_;
        item.font = font;
        item.size = size;
        item.text = text;
        pages_.back().push_back(std::move(item));
    }

    // A horizontal line across the full content width, at the cursor's height.
    void Rule(double thickness) {
        Item item;
        item.line = true;
        item.x = kLeft;
        item.x2 = kRight;
        item.y = item.y2 = y_;
        item.size = thickness;
        pages_.back().push_back(std::move(item));
    }

    void Down(double points) { y_ -= points; }

    // A label and its value, the value wrapped to the room right of the labels.
    void Field(const std::string& label, const std::string& value, Font font = Font::Regular,
               double size = 10) {
        // The value wraps to kRight - kValueX = 395 points. Room for every wrapped line is claimed
        // at once, so a field is never split across pages, and the label is written once, level
        // with the first line.
        const std::vector<std::string> lines = Wrap(value, font, size, kRight - kValueX);
        Need(kRowHeight * static_cast<double>(lines.size()));
        Text(kLeft, Font::Bold, 10, label);
        for (const std::string& line : lines) {
            Text(kValueX, font, size, line);
            y_ -= kRowHeight;
        }
    }

    void Section(const std::string& title) {
        // Claims room for the title plus two rows (18 + 2 x 13 = 44 points), so a title is not
        // left alone at the foot of a page; the title and its rule then use 6 + 5 + 13 = 24
        // points.
        Need(18 + 2 * kRowHeight);
        y_ -= 6;
        Text(kLeft, Font::Bold, 12, title);
        y_ -= 5;
        Rule(0.8);
        y_ -= 13;
    }

    // Unlike Field, room is checked line by line, so a long paragraph may carry on onto the next
    // page.
    void Paragraph(const std::string& text) {
        for (const std::string& line : Wrap(text, Font::Regular, 10, kRight - kLeft)) {
            Need(kRowHeight);
            Text(kLeft, Font::Regular, 10, line);
            y_ -= kRowHeight;
        }
    }

    // After a page break inside a table its heading comes again.
    void RepeatOnBreak(void (*repeat)(Layout&)) {
        // The plain function pointer is wrapped in a lambda that captures this, so Need can call
        // it without arguments; a null pointer clears the callback.
        if (repeat)
            repeat_ = [this, repeat] { repeat(*this); };
        else
            repeat_ = nullptr;
    }

    // Only here is the page count known, so the running heading and the footer are drawn while the
    // pages are replayed, not during layout.
    PdfWriter Finish() const {
        PdfWriter pdf;
        const std::size_t count = pages_.size();
        for (std::size_t i = 0; i < count; ++i) {
            pdf.AddPage();
            // An empty title falls back to "Game record". The title is cut to 300 points at the
            // left edge, and the source is cut to 180 points and right-aligned so that it ends at
            // kRight.
            const std::string title = options_.title.empty() ? "Game record" : options_.title;
            pdf.Text(kLeft, 812, Font::Bold, 10, Fit(title, Font::Bold, 10, 300));
            const std::string source = Fit(options_.source, Font::Regular, 9, 180);
            pdf.Text(kRight - PdfWriter::TextWidth(Font::Regular, 9, source), 812, Font::Regular, 9,
                     source);
            pdf.Line(kLeft, 805, kRight, 805, 0.5);
            for (const Item& item : pages_[i]) {
                if (item.line)
                    pdf.Line(item.x, item.y, item.x2, item.y2, item.size);
                else
                    pdf.Text(item.x, item.y, item.font, item.size, item.text);
            }
            const std::string footer =
                "Page " + std::to_string(i + 1) + " of " + std::to_string(count);
            // Centred: x = (page width - footer width) / 2.
            pdf.Text((PdfWriter::kPageWidth - PdfWriter::TextWidth(Font::Regular, 8, footer)) / 2,
                     30, Font::Regular, 8, footer);
        }
        return pdf;
    }

    // Lines of at most `width` points, broken at blanks, and inside a word too long for a line.
    static std::vector<std::string> Wrap(const std::string& text, Font font, double size,
                                         double width) {
        // Words are split at single spaces. A word that does not fit flushes the line so far; a
        // word wider than a whole line is then broken into pieces of the most characters that fit,
        // and its remainder starts the next line.
        std::vector<std::string> lines;
        std::string line;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string::npos)
                end = text.size();
            std::string word = text.substr(at, end - at);
            at = end + 1;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (PdfWriter::TextWidth(font, size, joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty())
                lines.push_back(line);
            line.clear();
            // Cut always takes at least one character, so each pass shortens the word and this
            // loop ends, even when a single character is wider than the line.
            while (PdfWriter::TextWidth(font, size, word) > width) {
                std::size_t cut = Cut(word, font, size, width);
                lines.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
        }
        // Empty text still yields one empty line, so a Field with an empty value keeps its row and
        // its label.
        if (!line.empty() || lines.empty())
            lines.push_back(line);
        return lines;
    }

    // The text cut to `width` points, with "..." where it was cut.
    static std::string Fit(const std::string& text, Font font, double size, double width) {
        // The text is cut to leave room for the width of "..."; since Cut keeps at least one
        // character, a very narrow width can still return something wider than asked.
        if (PdfWriter::TextWidth(font, size, text) <= width)
            return text;
        const double dots = PdfWriter::TextWidth(font, size, "...");
        return text.substr(0, Cut(text, font, size, width - dots)) + "...";
    }

private:
    // How many bytes of the text fit in `width`, at a character boundary, at least one
    // character.
    static std::size_t Cut(const std::string& text, Font font, double size, double width) {
        // Each step moves `next` past one UTF-8 character: past its first byte, then past any
        // continuation bytes (top bits 10, so byte & 0xC0 == 0x80). Example: "é" is C3 A9, so
        // `next` goes to 1 and then to 2. The prefix is measured again at each step, and the first
        // character is kept whatever its width.
        std::size_t cut = 0;
        std::size_t next = 0;
        while (next < text.size()) {
            ++next;
            while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                ++next;
            if (cut != 0 && PdfWriter::TextWidth(font, size, text.substr(0, next)) > width)
                break;
            cut = next;
        }
        return cut;
    }

    // A new page resets the cursor to the top of the content area.
    void NewPage() {
        pages_.emplace_back();
        y_ = kTop;
    }

    const GameReportOptions& options_;
    // The items of each page, in the order they were laid out; Finish draws them in that order.
    std::vector<std::vector<Item>> pages_;
    // The y of the next line of text, lowered by each row that is written.
    double y_ = kTop;
    // Kept from StartGame to head any continuation page of the same game.
    std::string heading_;
    // Set only between a table's heading and its end; StartGame and RepeatOnBreak(nullptr) clear
    // it.
    std::function<void()> repeat_;
};

// The numbers in rows of fifteen, each row led by the positions it holds.
void NumberGrid(Layout& layout, const std::vector<int>& numbers, std::size_t from) {
    // Starting at `from` keeps the labels counting from the start of the whole sequence. Example:
    // 40 numbers from 0 give rows "1-15", "16-30" and "31-40"; from 30, a 50-long sequence gives
    // "31-45" and "46-50".
    for (std::size_t at = from; at < numbers.size(); at += kNumbersPerRow) {
        const std::size_t end = std::min(numbers.size(), at + kNumbersPerRow);
        // One fixed-width line a row, so that the columns line up in print and in a text
        // extraction alike.
        const std::string label = std::to_string(at + 1) + "-" + std::to_string(end);
        // The label is padded to 8 characters and each number takes "%3d " (4 bytes below 1000),
        // so a full row of 15 numbers takes 68 bytes. Appending stops once 150 bytes are used or
        // snprintf reports an error.
        char row[160];
        int used = std::snprintf(row, sizeof row, "%-8s", label.c_str());
        for (std::size_t i = at; i < end && used > 0 && used < 150; ++i)
            used += std::snprintf(row + used, sizeof row - static_cast<std::size_t>(used), "%3d ",
                                  numbers[i]);
        layout.Need(kRowHeight);
        // The monospace font keeps the columns aligned, as the comment above explains.
        layout.Text(kLeft, Font::Mono, 10, row);
        layout.Down(kRowHeight);
    }
}

// The x of each check-table column, in the order of CheckHeading's titles; RenderGame's check rows
// index the same array.
constexpr double kCheckColumns[] = {kLeft, 150, 190, 240, 270, 310, 375, 460};

std::string VerdictText(RecordedCheck::Verdict verdict) {
    switch (verdict) {
    case RecordedCheck::Verdict::Bingo:
        return "BINGO!";
    case RecordedCheck::Verdict::Wrong:
        return "Wrong!";
    case RecordedCheck::Verdict::NotInSeries:
        return "not in series";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::string JudgedText(RecordedCheck::Judged judged) {
    switch (judged) {
    case RecordedCheck::Judged::NotJudged:
        return "no series named";
    case RecordedCheck::Judged::Holds:
        return "checked";
    case RecordedCheck::Judged::Fails:
        return "CHECK FAILS";
    case RecordedCheck::Judged::NotCheckable:
        return "not checkable";
    }
    return "";
}

// The first digits of a digest, as the players' screens showed them.
std::string Shown(const std::string& digest) {
    // Only digests of at least 16 characters are shortened; anything shorter, the empty string
    // included, shows "-".
    return digest.size() >= 16 ? digest.substr(0, 16) : std::string("-");
}

// Example: Counted(1, "seal", "seals") gives "1 seal", and Counted(0, "seal", "seals") gives "0
// seals".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A plain function, so it can be handed to RepeatOnBreak; its Need call keeps the heading together
// with the page it heads.
void CheckHeading(Layout& layout) {
    const char* const titles[] = {"Time",  "Line",        "Coupon",  "Row",
                                  "Drawn", "Last number", "Verdict", "By the series"};
    layout.Need(kRowHeight);
    for (std::size_t i = 0; i < std::size(titles); ++i)
        layout.Text(kCheckColumns[i], Font::Bold, 9, titles[i]);
    layout.Down(kRowHeight);
}

void WinnerHeading(Layout& layout) {
    layout.Need(kRowHeight);
    layout.Text(kLeft, Font::Bold, 9, "Row");
    layout.Text(110, Font::Bold, 9, "Number count");
    layout.Text(210, Font::Bold, 9, "Coupon");
    layout.Text(300, Font::Bold, 9, "By the series");
    layout.Down(kRowHeight);
}

// The x of each column in the brief's games table, in the order of BriefHeading's titles.
constexpr double kBriefColumns[] = {kLeft, 85, 185, 225, 270, 370, 470};

void BriefHeading(Layout& layout) {
    const char* const titles[] = {"Game",       "Started", "Called", "Winners",
                                  "Commitment", "Seal",    "Reveal"};
    layout.Need(kRowHeight);
    for (std::size_t i = 0; i < std::size(titles); ++i)
        layout.Text(kBriefColumns[i], Font::Bold, 9, titles[i]);
    layout.Down(kRowHeight);
}

std::string RevealWord(const RecordedGame& game) {
    // Ball-machine games have no sequence to reveal, so their reveal state is not consulted;
    // NotRevealed falls through to the last return.
    if (game.begin == RecordedGame::Begin::BallMachine)
        return "balls from the machine";
    switch (game.reveal) {
    case RecordedGame::Reveal::Verifies:
        return "verifies";
    case RecordedGame::Reveal::Fails:
        return "DOES NOT VERIFY";
    case RecordedGame::Reveal::NoCommitment:
        return "commitment earlier";
    case RecordedGame::Reveal::NotRevealed:
        break;
    }
    return "not revealed";
}

// The evening in brief: what an auditor reads first.
void RenderBrief(Layout& layout, const std::vector<RecordedGame>& games,
                 const GameReportOptions& options) {
    // The totals add up every game, and series are listed once each. Two entries count as the same
    // only if the whole text matches, name and digest alike, so one name read with two different
    // digests is listed twice.
    layout.StartGame("The evening in brief");
    std::size_t called = 0;
    std::size_t winners = 0;
    std::size_t checks = 0;
    std::size_t misses = 0;
    std::vector<std::string> series;
    for (const RecordedGame& game : games) {
        called += game.Drawn().size();
        winners += game.Winners().size();
        checks += game.checks.size();
        misses += game.Misses();
        if (!game.series_name.empty()) {
            const std::string named =
                game.series_name + (game.series_digest.empty()
                                        ? std::string(" (not read)")
                                        : " (SHA-256 " + Shown(game.series_digest) + "...)");
            if (std::find(series.begin(), series.end(), named) == series.end())
                series.push_back(named);
        }
    }
    // failures holds the lines that are listed, and more_failures counts those left out; together
    // they make the total. The "Lines that fail" section below prints the listed ones and then
    // "and N more".
    if (options.verified) {
        layout.Field("Record",
                     "CONSISTENT: " + Counted(options.seals_verified, "seal", "seals") +
                         ", every commitment, draw, winner and verdict hold.",
                     Font::Bold);
    } else {
        layout.Field("Record",
                     "DOES NOT VERIFY: " +
                         Counted(options.failures.size() + options.more_failures, "line fails",
                                 "lines fail") +
                         " (listed below).",
                     Font::Bold);
    }
    layout.Field("What it proves",
                 "The file agrees with itself and with the coupon series. The seals have no "
                 "secret: whoever keeps the file could rewrite it and compute them again. The "
                 "record is proven unchanged up to each seal whose digits match those the "
                 "players' screens and phones showed: every game's commitment and seal are at "
                 "the end of this page in full, and zorvi-draws verify --expect-seal checks them.");
    // Shown only when some lines follow a log's last seal.
    if (options.unsealed_lines != 0)
        layout.Field("Not sealed", Counted(options.unsealed_lines, "line", "lines") +
                                       " after the last seal of a log (a game in play, or the "
                                       "program did not end normally).");
    layout.Field("Games", std::to_string(games.size()));
    layout.Field("Numbers called", std::to_string(called));
    layout.Field("Winners", std::to_string(winners));
    layout.Field("Checks",
                 std::to_string(checks) + ", of them " + Counted(misses, "miss", "misses"));
    // Each extra clause appears only when its count is not zero. Example: 5 judged, 2 not
    // checkable and 0 unrecorded give "5 checks; 2 not checkable (series not at hand)".
    layout.Field("Judged by series",
                 Counted(options.checks_judged, "check", "checks") +
                     (options.checks_not_checkable == 0
                          ? std::string()
                          : "; " + std::to_string(options.checks_not_checkable) +
                                " not checkable (series not at hand)") +
                     (options.checks_unrecorded == 0
                          ? std::string()
                          : "; " + std::to_string(options.checks_unrecorded) +
                                " not checkable (the log does not record their game's rules and "
                                "draws)"));
    std::string named;
    for (const std::string& one : series)
        named += (named.empty() ? "" : ", ") + one;
    layout.Field("Coupon series", named.empty() ? "none named in the log" : named);

    layout.Section("Games");
    BriefHeading(layout);
    // The heading is drawn once above, and again only after a page break inside the table; it is
    // cleared before the note below so that later breaks do not repeat it.
    layout.RepeatOnBreak(BriefHeading);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const RecordedGame& game = games[i];
        layout.Need(kRowHeight);
        layout.Text(kBriefColumns[0], Font::Regular, 9, std::to_string(i + 1));
        layout.Text(kBriefColumns[1], Font::Regular, 9, game.started.empty() ? "-" : game.started);
        layout.Text(kBriefColumns[2], Font::Regular, 9, std::to_string(game.Drawn().size()));
        layout.Text(kBriefColumns[3], Font::Regular, 9, std::to_string(game.Winners().size()));
        layout.Text(kBriefColumns[4], Font::Mono, 8, Shown(game.commitment));
        layout.Text(kBriefColumns[5], Font::Mono, 8, Shown(game.seal));
        // A game with failing lines shows a bold "LINES FAIL" in place of its reveal word.
        layout.Text(kBriefColumns[6], game.failures.empty() ? Font::Regular : Font::Bold, 9,
                    game.failures.empty() ? RevealWord(game) : std::string("LINES FAIL"));
        layout.Down(kRowHeight);
    }
    layout.RepeatOnBreak(nullptr);
    layout.Paragraph("Commitment and seal: the first 16 digits, as the players' screens showed "
                     "them.");

    if (!options.failures.empty()) {
        layout.Section("Lines that fail");
        for (const std::string& failure : options.failures)
            layout.Paragraph(failure);
        if (options.more_failures != 0)
            layout.Paragraph("and " + std::to_string(options.more_failures) + " more.");
    }

    // Printed whole, so that a printed page anchors the record as the screens did.
    layout.Section("Commitments and seals in full");
    for (std::size_t i = 0; i < games.size(); ++i) {
        const RecordedGame& game = games[i];
        layout.Field("Game " + std::to_string(i + 1),
                     "commitment " + (game.commitment.empty() ? std::string("-") : game.commitment),
                     Font::Mono, 8);
        // The empty label and the padding to 11 characters, the length of "commitment ", line the
        // seal up under the commitment in the monospace font.
        layout.Field("", "seal       " + (game.seal.empty() ? std::string("-") : game.seal),
                     Font::Mono, 8);
    }
}

std::string Started(const RecordedGame& game) {
    switch (game.begin) {
    case RecordedGame::Begin::Commitment:
        return game.started;
    case RecordedGame::Begin::NewGame:
        return game.started + " (a new game was asked for; this log has no commitments)";
    case RecordedGame::Begin::BallMachine:
        return game.started + " (balls from the hall's ball machine)";
    case RecordedGame::Begin::BeforeLog:
        break;
    }
    // Reached for BeforeLog: the game began in an earlier log, so only its first line here can be
    // named.
    return "before this log (its first line here is line " + std::to_string(game.first_line) + ")";
}

std::string RevealText(const RecordedGame& game) {
    switch (game.reveal) {
    case RecordedGame::Reveal::Verifies:
        return "VERIFIES. Revealed " + game.reveal_time +
               ": the revealed order and nonce give this commitment, and every check's drawn "
               "numbers are the start of that order.";
    case RecordedGame::Reveal::Fails:
        return "DOES NOT VERIFY. Revealed " + game.reveal_time + ": " + game.reveal_problem + ".";
    case RecordedGame::Reveal::NoCommitment:
        return "Revealed " + game.reveal_time +
               ", but the game's commitment is not in this log; the reveal gives the "
               "commitment " +
               game.revealed_commitment + ", to compare with the earlier log.";
    case RecordedGame::Reveal::NotRevealed:
        break;
    }
    // With nothing revealed, the text depends on how the game began and whether any commitment,
    // sound or damaged, was recorded.
    if (game.begin == RecordedGame::Begin::BallMachine)
        return "None: the balls came from the hall's ball machine, so there is no sequence to "
               "commit to; every ball entered and recalled is in the log.";
    if (game.commitment.empty() && game.bad_commitment.empty())
        return "None: without a commitment there is nothing to verify.";
    return "Not revealed in this log: the game was still in play, or the program was closed "
           "without Exit (the reveal comes when the game ends).";
}

// `number` is the game's 1-based position in the list. Optional fields are shown only when the
// record has them.
void RenderGame(Layout& layout, const RecordedGame& game, std::size_t number, bool several_logs) {
    layout.StartGame("Game " + std::to_string(number));
    if (several_logs)
        layout.Field("Log", game.file);
    layout.Field("Started", Started(game));
    if (!game.rules.empty())
        layout.Field("Rules", game.rules);
    if (!game.programme.empty())
        layout.Field("Programme", game.programme);
    for (const std::string& stage : game.stages)
        layout.Field("Stage", stage);
    for (const std::string& jackpot : game.jackpot)
        layout.Field("Jackpot", jackpot);
    if (!game.series_name.empty())
        layout.Field("Coupon series", game.series_name + (game.series_digest.empty()
                                                              ? std::string(", not read")
                                                              : ", SHA-256 " + game.series_digest));
    // The commitment is printed in full, followed by the 16 digits the players saw. A damaged
    // commitment is printed as recorded, and no commitment gets a line of its own.
    if (!game.commitment.empty())
        layout.Field("Commitment",
                     game.commitment + " (players saw " + Shown(game.commitment) + ")", Font::Mono,
                     9);
    else if (!game.bad_commitment.empty())
        layout.Field("Commitment", "DAMAGED, no digest: " + game.bad_commitment);
    else
        layout.Field("Commitment", "none in this log");
    layout.Field("Reveal", RevealText(game));
    if (!game.seal.empty())
        layout.Field("Seal", game.seal + " (players saw " + Shown(game.seal) + ")", Font::Mono, 9);
    if (game.begin == RecordedGame::Begin::BallMachine) {
        std::string recalls;
        for (const std::string& recall : game.recalls)
            recalls += (recalls.empty() ? "" : ", ") + recall;
        layout.Field("Recalled", recalls.empty() ? std::string("no ball") : recalls);
    }
    if (game.failures.empty()) {
        layout.Field("Lines", "no line of this game fails the verifier");
    } else {
        for (const std::string& failure : game.failures)
            layout.Field("FAILS", failure);
    }
    // A count of 0 leaves out the Numbers field.
    if (const int n = game.NumberCount(); n != 0)
        layout.Field("Numbers", "1 to " + std::to_string(n));
    for (const std::string& note : game.coupons_in_play)
        layout.Field("Coupons in play", note);
    if (!game.restarts.empty()) {
        std::string times;
        for (const std::string& time : game.restarts)
            times += (times.empty() ? "" : ", ") + time;
        layout.Field("Program started", times + " (the game went on)");
    }

    // Drawn() is called once here and its result reused for the grid and for the comparison with
    // the revealed order.
    const std::vector<int> drawn = game.Drawn();
    layout.Section("Numbers in draw order");
    // The drawn numbers always come first. A revealed order is printed only when it is longer than
    // the drawn numbers.
    if (drawn.empty() && game.revealed.empty()) {
        layout.Paragraph("No check recorded the numbers drawn, and no revealed order was read.");
    } else {
        if (game.draws_logged)
            layout.Paragraph("Drawn: " + Counted(drawn.size(), "number", "numbers") +
                             ", every draw in the log.");
        else if (drawn.empty())
            layout.Paragraph("No check recorded the numbers drawn.");
        else
            layout.Paragraph("Drawn by the last check: " + std::to_string(drawn.size()) +
                             " numbers.");
        NumberGrid(layout, drawn, 0);
        // Example: 30 numbers drawn and a 75-long revealed order that starts with them, so only
        // the tail is printed, labelled "31-45" to "61-75". If the revealed order does not start
        // with the drawn numbers, it is printed whole from position 1.
        const bool revealedFurther = game.revealed.size() > drawn.size() &&
                                     std::equal(drawn.begin(), drawn.end(), game.revealed.begin());
        if (revealedFurther) {
            layout.Paragraph("The rest of the revealed order, drawn after the last check or "
                             "never:");
            NumberGrid(layout, game.revealed, drawn.size());
        } else if (!game.revealed.empty() && game.revealed.size() > drawn.size()) {
            layout.Paragraph("The revealed order, which the drawn numbers do not start:");
            NumberGrid(layout, game.revealed, 0);
        }
    }

    layout.Section("Checks");
    if (game.checks.empty()) {
        layout.Paragraph("No check in this game.");
    } else {
        CheckHeading(layout);
        layout.RepeatOnBreak(CheckHeading);
        for (const RecordedCheck& check : game.checks) {
            layout.Need(kRowHeight);
            layout.Text(kCheckColumns[0], Font::Regular, 9, check.time);
            layout.Text(kCheckColumns[1], Font::Regular, 9, std::to_string(check.line));
            // A damaged check shows only its time, its line and the damaged text, cut to the rest
            // of the row; the other columns stay empty.
            if (!check.damaged.empty()) {
                layout.Text(kCheckColumns[2], Font::Regular, 9,
                            Layout::Fit("damaged line: " + check.damaged, Font::Regular, 9,
                                        kRight - kCheckColumns[2]));
                layout.Down(kRowHeight);
                continue;
            }
            layout.Text(kCheckColumns[2], Font::Regular, 9, std::to_string(check.coupon));
            layout.Text(kCheckColumns[3], Font::Regular, 9, std::to_string(check.row));
            // With no drawn list at all, the count shows "?"; with an empty list, the count shows
            // 0 and the last number "-".
            const bool known = check.drawn && !check.drawn->empty();
            layout.Text(kCheckColumns[4], Font::Regular, 9,
                        check.drawn ? std::to_string(check.drawn->size()) : "?");
            layout.Text(kCheckColumns[5], Font::Regular, 9,
                        known ? std::to_string(check.drawn->back()) : "-");
            layout.Text(kCheckColumns[6],
                        check.verdict == RecordedCheck::Verdict::Bingo ? Font::Bold : Font::Regular,
                        9, VerdictText(check.verdict));
            layout.Text(kCheckColumns[7], Font::Regular, 9, JudgedText(check.judged));
            layout.Down(kRowHeight);
        }
        layout.RepeatOnBreak(nullptr);
    }

    // Each note is paired with its time; the note is cut to fit in one row.
    if (!game.winning_now.empty()) {
        layout.Section("Winning now, noted after draws");
        for (const auto& [time, note] : game.winning_now) {
            layout.Need(kRowHeight);
            layout.Text(kLeft, Font::Regular, 9, time);
            layout.Text(kCheckColumns[2], Font::Regular, 9,
                        Layout::Fit(note, Font::Regular, 9, kRight - kCheckColumns[2]));
            layout.Down(kRowHeight);
        }
    }

    layout.Section("Winners");
    const std::vector<RecordedWinner> winners = game.Winners();
    if (winners.empty()) {
        layout.Paragraph("No winner in this game.");
    } else {
        WinnerHeading(layout);
        layout.RepeatOnBreak(WinnerHeading);
        for (const RecordedWinner& winner : winners) {
            layout.Need(kRowHeight);
            layout.Text(kLeft, Font::Regular, 10, std::to_string(winner.row));
            // A negative count means it is unknown and prints "?".
            layout.Text(110, Font::Regular, 10,
                        winner.drawn_count < 0 ? "?" : std::to_string(winner.drawn_count));
            layout.Text(210, Font::Regular, 10, std::to_string(winner.coupon));
            layout.Text(300, Font::Regular, 10, JudgedText(winner.judged));
            layout.Down(kRowHeight);
        }
        layout.RepeatOnBreak(nullptr);
    }
}

} // namespace

// Lays out the brief first, then each game numbered from 1, and returns the finished PDF's bytes;
// the page count is written only when `pages` is not null.
std::string RenderGameReport(const std::vector<RecordedGame>& games,
                             const GameReportOptions& options, std::size_t* pages) {
    Layout layout(options);
    RenderBrief(layout, games, options);
    for (std::size_t i = 0; i < games.size(); ++i)
        RenderGame(layout, games[i], i + 1, options.several_logs);
    const PdfWriter pdf = layout.Finish();
    if (pages)
        *pages = pdf.PageCount();
    return pdf.Bytes();
}

} // namespace zorvi
