/*
 * Rebuilds the games of one or more game logs from their lines, for the printed record.
 * GameRecordReader keeps a State across Feed calls. Each line that LogLines::Split accepts goes to
 * Message, which dispatches on the message's prefix: it opens games at commitments, machine ball
 * sources or new-game lines, adds checks, draws and notes to the game in play, and closes a game
 * at its reveal or seal. Several State flags last for one line only, so the order of lines
 * matters. After every log is fed, Finish hands over the games, and JudgeChecks then compares each
 * check's logged verdict with the coupon series.
 */
#include "GameRecord.h"

#include <algorithm>
#include <map>

#include "DrawCommitment.h"
#include "LogFileLines.h"
#include "LogLines.h"
#include "SeriesFiles.h"
#include "TextCut.h"

namespace zorvi {

namespace {

// Longest stretch of a log line's text kept in the record.
constexpr std::size_t kQuoted = 80;

// Text of up to 80 bytes is kept whole; longer text is cut by CutAtCharacter at 80 and gets "..."
// appended.
std::string Shortened(std::string_view text) {
    if (text.size() <= kQuoted)
        return std::string(text);
    return std::string(CutAtCharacter(text, kQuoted)) + "...";
}

// substr clamps at the end, so a message shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// True when whole begins with start: {5, 12} is a prefix of {5, 12, 40}, and an empty start is a
// prefix of anything.
bool IsPrefix(const std::vector<int>& start, const std::vector<int>& whole) {
    return start.size() <= whole.size() && std::equal(start.begin(), start.end(), whole.begin());
}

} // namespace

// With draws logged, the called list is the game's draw. Otherwise it is the longest list any
// check recorded, with ties going to the later check because of >=. A game with neither gives an
// empty list.
std::vector<int> RecordedGame::Drawn() const {
    if (draws_logged)
        return called;
    const std::vector<int>* longest = nullptr;
    for (const RecordedCheck& check : checks) {
        if (check.drawn && (!longest || check.drawn->size() >= longest->size()))
            longest = &*check.drawn;
    }
    return longest ? *longest : std::vector<int>();
}

std::vector<RecordedWinner> RecordedGame::Winners() const {
    // A check of a coupon already listed for the same row at the same count adds no winner.
    std::vector<RecordedWinner> winners;
    // Only undamaged checks with a Bingo verdict count. A winner with no drawn list gets the count
    // -1, and equality of the whole RecordedWinner, judgement included, decides what is a
    // duplicate.
    for (const RecordedCheck& check : checks) {
        if (!check.damaged.empty() || check.verdict != RecordedCheck::Verdict::Bingo)
            continue;
        const RecordedWinner winner{check.row,
                                    check.drawn ? static_cast<int>(check.drawn->size()) : -1,
                                    check.coupon, check.judged};
        if (std::find(winners.begin(), winners.end(), winner) == winners.end())
            winners.push_back(winner);
    }
    return winners;
}

// Misses are undamaged checks whose verdict is anything but Bingo, so Wrong and NotInSeries both
// count.
std::size_t RecordedGame::Misses() const {
    return static_cast<std::size_t>(
        std::count_if(checks.begin(), checks.end(), [](const RecordedCheck& check) {
            return check.damaged.empty() && check.verdict != RecordedCheck::Verdict::Bingo;
        }));
}

// A revealed order of 75 or 90 numbers gives the count directly. Otherwise the highest number any
// check saw decides: 82 means 90, while 60 fits both games and gives 0.
int RecordedGame::NumberCount() const {
    if (revealed.size() == 75 || revealed.size() == 90)
        return static_cast<int>(revealed.size());
    int highest = 0;
    for (const RecordedCheck& check : checks) {
        if (check.drawn)
            for (const int number : *check.drawn)
                highest = std::max(highest, number);
    }
    return highest > 75 ? 90 : 0;
}

// Everything the reader carries from line to line and from one Feed to the next.
struct GameRecordReader::State {
    std::size_t line_number = 0; // within the log being read
    std::size_t lines = 0;       // in all logs
    // file_index is the order of the Feed call, taken from feeds; line_number restarts at each
    // Feed.
    std::size_t file_index = 0;
    std::size_t feeds = 0;
    std::string file;
    // Lines that split as log lines, as against lines, which counts every line read.
    std::size_t log_lines = 0;
    // The rules and the series in force, for the checks.
    LogLines::Rules rules;
    // rules_known and series_named turn false when a rules or series line fails to parse, so later
    // checks are not judged against stale values.
    bool rules_known = false;
    LogLines::Series series;
    bool series_named = false;
    // The game just revealed, whose seal comes next.
    std::optional<std::size_t> seal_due;
    // The lines that follow "Game continued" (its source, rules and series) go on with it.
    bool continued = false;
    std::vector<RecordedGame> games;
    bool open = false;           // games.back() goes on
    // check_waits also lasts one line: a drawn-numbers line fills a bingo check only when it comes
    // right after it.
    bool check_waits = false;    // games.back().checks.back() waits for its numbers
    std::string new_game_time;   // a "Starting new game" not yet followed by its game
    std::string coupons_in_play; // the last note, for games that begin after it
    // The stages of the programme's game in play, by the pattern their lines name.
    std::map<int, std::string> stage_patterns;

    // Empty when no stage line has named a pattern for the row.
    std::string PatternAt(int row) const {
        const auto found = stage_patterns.find(row);
        return found == stage_patterns.end() ? std::string() : found->second;
    }

    // Every new game takes the last coupons-in-play note, marks the record open and clears
    // new_game_time. The returned reference points into games and becomes invalid after the next
    // push_back.
    RecordedGame& Begin(RecordedGame::Begin begin, const std::string& time) {
        RecordedGame game;
        game.begin = begin;
        game.file_index = file_index;
        game.file = file;
        game.first_line = line_number;
        game.started = time;
        if (!coupons_in_play.empty())
            game.coupons_in_play.push_back(coupons_in_play);
        games.push_back(std::move(game));
        open = true;
        new_game_time.clear();
        return games.back();
    }

    // The game a check or a reveal belongs to: the open one, else one that began before this
    // log (or at the last "Starting new game" of a log without commitments).
    RecordedGame& Current() {
        if (open)
            return games.back();
        // A pending "Starting new game" time begins a NewGame game; with none, a BeforeLog game
        // with no start time holds the lines whose beginning lies in an earlier log.
        if (!new_game_time.empty())
            return Begin(RecordedGame::Begin::NewGame, new_game_time);
        return Begin(RecordedGame::Begin::BeforeLog, std::string());
    }

    void Message(const LogLines::Line& line) {
        const std::string_view message = line.message;
        // The one-line flags are copied and cleared first; each branch below restores only what
        // must survive this line.
        const bool waited = check_waits;
        check_waits = false;
        const std::optional<std::size_t> sealed = seal_due;
        seal_due.reset();
        const bool justContinued = continued;
        continued = false;
        // A seal goes to the game revealed on the line before; otherwise it closes an open machine
        // game; anywhere else it is dropped.
        if (StartsWith(message, LogLines::kGameSealPrefix)) {
            const std::string seal(message.substr(LogLines::kGameSealPrefix.size()));
            if (sealed) {
                games[*sealed].seal = seal;
            } else if (open && games.back().begin == RecordedGame::Begin::BallMachine) {
                // A game of the machine ends at its seal.
                games.back().seal = seal;
                open = false;
            }
            return;
        }
        if (StartsWith(message, LogLines::kBallSourcePrefix)) {
            // A source line keeps a continued game's run of lines going. Switching to the machine
            // begins a new machine game, unless the open game being continued is already one. When
            // a game is being continued, its called numbers carry into the new game, and only then
            // are its draws counted as logged.
            continued = justContinued;
            if (message.substr(LogLines::kBallSourcePrefix.size()) == LogLines::kBallMachine &&
                !(open && justContinued &&
                  games.back().begin == RecordedGame::Begin::BallMachine)) {
                const std::vector<int> had =
                    open && justContinued ? games.back().called : std::vector<int>();
                RecordedGame& game = Begin(RecordedGame::Begin::BallMachine, line.time);
                game.draws_logged = justContinued;
                game.called = had;
            }
            return;
        }
        if (StartsWith(message, LogLines::kBallEnteredPrefix) ||
            StartsWith(message, LogLines::kBallRecalledPrefix)) {
            const bool entered = StartsWith(message, LogLines::kBallEnteredPrefix);
            const auto ball = LogLines::ParseBall(message.substr(
                (entered ? LogLines::kBallEnteredPrefix : LogLines::kBallRecalledPrefix).size()));
            // A line whose ball does not parse is ignored.
            if (!ball)
                return;
            RecordedGame& game = Current();
            game.draws_logged = true;
            if (entered) {
                game.called.push_back(*ball);
            } else {
                // A recall removes the ball only when it is the last one called; the recall is
                // listed with its time either way.
                if (!game.called.empty() && game.called.back() == *ball)
                    game.called.pop_back();
                game.recalls.push_back(line.time + ": " + std::to_string(*ball));
            }
            return;
        }
        // Rules and series lines, like source lines, keep the continued flag for the next line,
        // and a continued line sets it. These steps run before Events, which consumes those lines.
        if (StartsWith(message, LogLines::kGameRulesPrefix) ||
            StartsWith(message, LogLines::kCouponSeriesPrefix))
            continued = justContinued;
        if (StartsWith(message, LogLines::kGameContinuedPrefix))
            continued = true;
        if (Events(line, message))
            return;
        // Each commitment begins a new game, which also ends whatever was open. A digest that is
        // not hex is kept shortened as bad_commitment, and that later fails the reveal.
        if (StartsWith(message, LogLines::kCommitmentPrefix)) {
            const std::string_view digest = message.substr(LogLines::kCommitmentPrefix.size());
            RecordedGame& game = Begin(RecordedGame::Begin::Commitment, line.time);
            if (LogLines::IsHexDigest(digest))
                game.commitment = std::string(digest);
            else
                game.bad_commitment = Shortened(digest);
        } else if (StartsWith(message, LogLines::kRevealPrefix)) {
            Reveal(line, message.substr(LogLines::kRevealPrefix.size()));
        } else if (StartsWith(message, LogLines::kBingoPrefix)) {
            // The bingo line adds a check that waits for the next line's drawn numbers; an
            // unparsable line becomes a damaged check, which Winners and Misses skip.
            RecordedGame& game = Current();
            RecordedCheck check = NewCheck(line);
            const auto bingo = LogLines::ParseBingo(message.substr(LogLines::kBingoPrefix.size()));
            if (bingo) {
                check.coupon = bingo->coupon;
                check.row = bingo->row;
                check.pattern = PatternAt(bingo->row);
            } else {
                check.damaged = Shortened(message);
            }
            game.checks.push_back(std::move(check));
            check_waits = true;
        } else if (StartsWith(message, LogLines::kDrawnPrefix)) {
            // Filled only right after a bingo and while a game is open.
            if (waited && open)
                games.back().checks.back().drawn =
                    LogLines::ParseDrawn(message.substr(LogLines::kDrawnPrefix.size()));
        } else if (message == LogLines::kNewGame) {
            // In a log without commitments this is where a game begins; with commitments the
            // commitment that follows begins it (and none follows when the operator said No).
            if (open && games.back().commitment.empty() && games.back().bad_commitment.empty() &&
                games.back().begin != RecordedGame::Begin::Commitment)
                open = false;
            // The time is kept so that the next check or draw, arriving with no game open, begins
            // a NewGame game at it.
            new_game_time = line.time;
        } else if (StartsWith(message, LogLines::kWinningNowPrefix)) {
            Current().winning_now.emplace_back(
                line.time, Shortened(message.substr(LogLines::kWinningNowPrefix.size())));
        } else if (message == LogLines::kProgramStart) {
            // A restart of the program during a game is noted on that game.
            if (open)
                games.back().restarts.push_back(line.time);
        } else if (StartsWith(message, LogLines::kCouponsInPlayPrefix)) {
            // The latest note is kept for games begun later and is also added at once to the open
            // game.
            coupons_in_play =
                line.time + ": " + Shortened(message.substr(LogLines::kCouponsInPlayPrefix.size()));
            if (open)
                games.back().coupons_in_play.push_back(coupons_in_play);
        }
    }

    // Copies the rules and series in force now, so a later rules or series line does not change
    // how this check is judged; series_named needs the rules to be known as well.
    RecordedCheck NewCheck(const LogLines::Line& line) const {
        RecordedCheck check;
        check.file_index = file_index;
        check.line = line_number;
        check.time = line.time;
        check.series_name = series.fileName;
        check.series_digest = series.digest;
        check.series_named = series_named && rules_known;
        check.number_count = rules.numberCount;
        check.free_middle = rules.freeMiddle;
        return check;
    }

    // The lines of a game's events: rules, series, draws, cancels, misses, a continued game,
    // the programme's game, stages and jackpot.
    bool Events(const LogLines::Line& line, std::string_view message) {
        // Returns true for each of these events, so Message goes no further. A programme line
        // counts only when it parses, and it then clears the stage patterns.
        if (StartsWith(message, LogLines::kProgrammeGamePrefix) &&
            LogLines::ParseProgrammeGame(message.substr(LogLines::kProgrammeGamePrefix.size()))) {
            stage_patterns.clear();
            if (open)
                games.back().programme = Shortened(message);
            return true;
        }
        if (StartsWith(message, LogLines::kStagePrefix)) {
            // A stage that parses maps its row to its pattern for later checks; the text is stored
            // on the open game even when it does not parse.
            if (const auto stage =
                    LogLines::ParseStage(message.substr(LogLines::kStagePrefix.size())))
                stage_patterns[stage->stage] = stage->pattern;
            // A continued game names its stage again.
            if (open &&
                (games.back().stages.empty() || games.back().stages.back() != Shortened(message)))
                games.back().stages.push_back(Shortened(message));
            return true;
        }
        if (StartsWith(message, LogLines::kJackpotPrefix) ||
            StartsWith(message, LogLines::kJackpotWonPrefix) ||
            StartsWith(message, LogLines::kJackpotCarriedPrefix)) {
            if (open)
                games.back().jackpot.push_back(Shortened(message));
            return true;
        }
        if (StartsWith(message, LogLines::kGameRulesPrefix)) {
            const auto rulesRead =
                LogLines::ParseRules(message.substr(LogLines::kGameRulesPrefix.size()));
            // A rules line that fails to parse leaves the old rules in place but marks them
            // unknown, so checks after it are not judged.
            rules_known = rulesRead.has_value();
            if (rulesRead)
                rules = *rulesRead;
            if (open)
                games.back().rules = Shortened(message.substr(LogLines::kGameRulesPrefix.size()));
            return true;
        }
        if (StartsWith(message, LogLines::kCouponSeriesPrefix)) {
            const auto named =
                LogLines::ParseSeries(message.substr(LogLines::kCouponSeriesPrefix.size()));
            series_named = named.has_value();
            // A series line that fails to parse clears the series; the open game's name and digest
            // are set only from a line that parses.
            series = named ? *named : LogLines::Series{};
            if (open && named) {
                games.back().series_name = Shortened(named->fileName);
                games.back().series_digest = named->digest;
            }
            return true;
        }
        if (StartsWith(message, LogLines::kGameContinuedPrefix)) {
            const auto continued =
                LogLines::ParseContinued(message.substr(LogLines::kGameContinuedPrefix.size()));
            // A continued game's drawn list replaces whatever was called.
            if (open && continued) {
                games.back().draws_logged = true;
                games.back().called = continued->drawn;
            }
            return true;
        }
        if (StartsWith(message, LogLines::kNumberDrawnPrefix)) {
            const auto draw =
                LogLines::ParseCounted(message.substr(LogLines::kNumberDrawnPrefix.size()));
            // The count is the position of the number. called is padded with zeros or truncated to
            // count - 1, then the number is appended, so called.size() equals count. Count 5 with
            // 3 called gives those 3, a 0, then the new number; count 2 with 4 called keeps the
            // first and appends.
            if (draw && draw->count >= 1) {
                RecordedGame& game = Current();
                game.draws_logged = true;
                game.called.resize(static_cast<std::size_t>(draw->count - 1), 0);
                game.called.push_back(draw->number);
            }
            return true;
        }
        if (StartsWith(message, LogLines::kNumberCancelledPrefix)) {
            const auto cancel =
                LogLines::ParseCounted(message.substr(LogLines::kNumberCancelledPrefix.size()));
            // Only the last drawn number can be cancelled: the count must equal the number called,
            // else the line is ignored.
            if (open && cancel &&
                games.back().called.size() == static_cast<std::size_t>(cancel->count))
                games.back().called.pop_back();
            return true;
        }
        if (StartsWith(message, LogLines::kCheckedPrefix)) {
            RecordedGame& game = Current();
            RecordedCheck check = NewCheck(line);
            const auto checked =
                LogLines::ParseChecked(message.substr(LogLines::kCheckedPrefix.size()));
            if (checked) {
                check.coupon = checked->coupon;
                check.row = checked->row;
                check.pattern = PatternAt(checked->row);
                // The logged verdict is Wrong or NotInSeries, by the parsed flag. Numbers are
                // attached only when the draws are known and their count matches the check's, for
                // example 12 called and a check made at 12.
                check.verdict = checked->inSeries ? RecordedCheck::Verdict::Wrong
                                                  : RecordedCheck::Verdict::NotInSeries;
                if (game.draws_logged &&
                    game.called.size() == static_cast<std::size_t>(checked->count))
                    check.drawn = game.called;
            } else {
                check.damaged = Shortened(message);
            }
            game.checks.push_back(std::move(check));
            return true;
        }
        return false;
    }

    void Reveal(const LogLines::Line& line, std::string_view text) {
        const auto reveal = DrawCommitment::ParseReveal(text);
        // With no game open, a reveal whose commitment matches a game that already verified is a
        // repeat and is skipped.
        if (reveal && !open) {
            // The same game revealed once more (the program stopped before it could forget
            // the sequence): already in the record.
            const std::string digest = DrawCommitment::Commitment(reveal->sequence, reveal->nonce);
            for (const RecordedGame& game : games) {
                if (game.commitment == digest && game.reveal == RecordedGame::Reveal::Verifies)
                    return;
            }
        }
        // Any other reveal closes the current game, possibly a new BeforeLog one, and marks it for
        // the seal on the next line.
        RecordedGame& game = Current();
        open = false;
        seal_due = games.size() - 1;
        game.reveal_time = line.time;
        // Fails is the default. The steps below stop at the first problem, in this order: parse,
        // permutation, each check's drawn numbers as a prefix, then the commitment.
        game.reveal = RecordedGame::Reveal::Fails;
        if (!reveal) {
            game.reveal_problem = "the reveal is not a nonce and a list of numbers";
            return;
        }
        game.revealed = reveal->sequence;
        if (!LogLines::IsPermutation(reveal->sequence)) {
            game.reveal_problem = "the revealed sequence is not an order of the numbers 1 to " +
                                  std::to_string(reveal->sequence.size());
            return;
        }
        for (const RecordedCheck& check : game.checks) {
            if (check.drawn && !IsPrefix(*check.drawn, reveal->sequence)) {
                game.reveal_problem = "the drawn numbers of the check on line " +
                                      std::to_string(check.line) +
                                      " are not the start of the revealed order";
                return;
            }
        }
        const std::string digest = DrawCommitment::Commitment(reveal->sequence, reveal->nonce);
        if (!game.bad_commitment.empty()) {
            game.reveal_problem = "the game's commitment line holds no digest";
        } else if (game.commitment.empty()) {
            game.reveal = RecordedGame::Reveal::NoCommitment;
            game.revealed_commitment = digest;
        } else if (digest != game.commitment) {
            game.reveal_problem =
                "the revealed order and nonce give the commitment " + digest + " instead";
        } else {
            game.reveal = RecordedGame::Reveal::Verifies;
        }
    }
};

GameRecordReader::GameRecordReader() : state_(std::make_unique<State>()) {}
GameRecordReader::~GameRecordReader() = default;

void GameRecordReader::Feed(std::istream& in, const std::string& name) {
    // Each Feed gets the next file index, which failures and checks are matched by; the line count
    // restarts.
    state_->file_index = state_->feeds++;
    state_->file = name;
    state_->line_number = 0;
    std::string line;
    // A line longer than any the program writes is read by its first 64 KiB: a damaged line.
    LogFileLines lines(in);
    while (lines.Next(line)) {
        ++state_->line_number;
        ++state_->lines;
        // Lines that do not split into a time and a message are counted only in lines.
        if (const auto split = LogLines::Split(line)) {
            ++state_->log_lines;
            state_->Message(*split);
        }
    }
}

std::vector<RecordedGame> GameRecordReader::Finish() {
    // The games are moved out; the reader holds none after this.
    state_->open = false;
    return std::move(state_->games);
}

std::size_t GameRecordReader::Lines() const {
    return state_->lines;
}

// Runs after all logs are read and sets each check's Judged value by comparing its logged verdict
// with what the coupon series says.
void JudgeChecks(std::vector<RecordedGame>& games, SeriesFiles& series) {
    for (RecordedGame& game : games) {
        for (RecordedCheck& check : game.checks) {
            // Damaged checks and checks with no series named keep their Judged default; a check
            // with no drawn numbers cannot be judged.
            if (!check.damaged.empty() || !check.series_named)
                continue;
            if (!check.drawn) {
                check.judged = RecordedCheck::Judged::NotCheckable;
                continue;
            }
            // The pattern comes from the stage's pattern, the row and the number count; without
            // one the check is NotCheckable.
            const auto pattern =
                SeriesFiles::PatternOf(check.pattern, check.row, check.number_count);
            const SeriesFiles::Verdict verdict =
                pattern ? series.Judge(check.series_name, check.series_digest, check.number_count,
                                       check.free_middle, check.coupon, *pattern, *check.drawn)
                        : SeriesFiles::Verdict::NotCheckable;
            using Verdict = RecordedCheck::Verdict;
            // Holds when the series agrees with the logged verdict: Wins with Bingo, Wrong with
            // Wrong, NotInSeries with NotInSeries. A check logged Wrong that the series says wins
            // gets Fails.
            switch (verdict) {
            case SeriesFiles::Verdict::NotCheckable:
                check.judged = RecordedCheck::Judged::NotCheckable;
                break;
            case SeriesFiles::Verdict::Wins:
                check.judged = check.verdict == Verdict::Bingo ? RecordedCheck::Judged::Holds
                                                               : RecordedCheck::Judged::Fails;
                break;
            case SeriesFiles::Verdict::Wrong:
                check.judged = check.verdict == Verdict::Wrong ? RecordedCheck::Judged::Holds
                                                               : RecordedCheck::Judged::Fails;
                break;
            case SeriesFiles::Verdict::NotInSeries:
                check.judged = check.verdict == Verdict::NotInSeries ? RecordedCheck::Judged::Holds
                                                                     : RecordedCheck::Judged::Fails;
                break;
            }
        }
    }
}

// Lines that split as log lines; report uses this to tell a game log from other text.
std::size_t GameRecordReader::LogLines() const {
    return state_->log_lines;
}

} // namespace zorvi
