/*
 * Runs the zorvi-draws subcommands, each taking its arguments as a vector of strings and returning
 * an exit code. collect and stats share ParseGameOptions, which sets the number count, the game
 * count and the byte source (keyed or the operating system's); collect writes games to standard
 * output and stats tallies drawn sequences into a chi-square table. verify and report share the
 * series and log-opening helpers and feed every log, in the order given, to a LogVerifier. report
 * also reads the same streams with a GameRecordReader, judges the checks against the series,
 * writes a PDF and prints a one-line summary.
 */
#include "DrawsCommands.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "AtomicFile.h"
#include "CommandLine.h"
#include "DrawCollect.h"
#include "DrawSource.h"
#include "DrawStatistics.h"
#include "GameRecord.h"
#include "GameReport.h"
#include "Helpers.h"
#include "LogVerifier.h"
#include "SeriesFiles.h"

namespace zorvi {

namespace {

// Exit codes of every Run function: 0 when done; 1 when the work itself failed (a write, a log
// that does not verify, a report with nothing to print); 2 for wrong arguments or a log or series
// that cannot be opened.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Games in one run: enough for any study, small enough that a typing slip cannot fill a disk
// for days.
constexpr std::uint64_t kMaxGames = 100000000;

// Games in one printed record: a month of evenings is a few hundred; a log with more than this
// is not one the program wrote.
constexpr std::size_t kMaxReportGames = 10000;

// The file name of a path as given, for the heading of the printed pages.
std::string FileName(const std::string& path) {
    // Both separators are looked for, so "logs\a.log" and "logs/a.log" both give "a.log"; a path
    // with neither is returned whole, and one ending in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What ParseGameOptions fills: the number count (75 or 90), the number of games, and the source
// that owns the bytes the games are drawn from.
struct Options {
    int n = 0;
    std::uint64_t games = 0;
    std::unique_ptr<ByteStreamSource> source;
};

// --numbers 75|90 --games G [--key HEX]: the source is the keyed one with --key, else the
// operating system's.
bool ParseGameOptions(const std::vector<std::string>& args, const char* command, Options* out) {
    CommandLine line;
    std::string error;
    // Only the three named options are accepted, with no positional argument; when parsing
    // succeeded but a stray argument is left, the message names the first of them.
    if (!line.Parse(args, {"numbers", "games", "key"}, {}, &error) || !line.Positional().empty()) {
        std::cerr << "zorvi-draws " << command << ": "
                  << (error.empty() ? "unexpected argument " + line.Positional().front() : error)
                  << "\n";
        return false;
    }
    const auto n = line.Number("numbers");
    // A missing or unparsable --numbers is refused the same way as a value other than 75 or 90.
    if (!n || (*n != 75 && *n != 90)) {
        std::cerr << "zorvi-draws " << command << ": --numbers must be 75 or 90\n";
        return false;
    }
    const auto games = line.Number("games");
    // Zero games is accepted, and the bound is inclusive, so exactly kMaxGames passes.
    if (!games || *games > kMaxGames) {
        std::cerr << "zorvi-draws " << command << ": --games must be a number from 0 to "
                  << kMaxGames << "\n";
        return false;
    }
    out->n = static_cast<int>(*n);
    out->games = *games;
    // The key is parsed into a 32-byte buffer before the source is made; a malformed key returns
    // false with out->n and out->games already set but no source.
    if (line.Has("key")) {
        const std::string hex = line.Value("key");
        std::uint8_t key[32];
        if (!KeyedSource::ParseKey(hex.data(), hex.size(), key)) {
            std::cerr << "zorvi-draws " << command
                      << ": --key must be 64 hexadecimal digits (32 bytes)\n";
            return false;
        }
        out->source = std::make_unique<KeyedSource>(key);
    } else {
        out->source = std::make_unique<OsRandomSource>();
    }
    return true;
}

// The series files given with --series; false (told) when one cannot be read.
bool AddSeries(const CommandLine& line, const char* command, SeriesFiles& series) {
    for (const std::string& path : line.Values("series")) {
        if (!series.Add(path)) {
            std::cerr << "zorvi-draws " << command << ": cannot read the coupon series " << path
                      << "\n";
            return false;
        }
    }
    return true;
}

// Opens a game log: a regular file only. A folder, a named pipe or a device is refused at once
// (a pipe is never waited on), as wrong arguments are.
bool OpenLog(const std::string& path, const char* command, std::ifstream& in) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // Only an existing path that is not a regular file is refused here, so open is never tried on
    // it; a status error or a missing path falls through to the open below, which reports it as
    // unreadable.
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::cerr << "zorvi-draws " << command << ": " << path
                  << " is not a file (a folder, a named pipe or a device): name a game log\n";
        return false;
    }
    // Binary mode reads the bytes as written, with no newline translation.
    in.open(path, std::ios::binary);
    if (!in) {
        std::cerr << "zorvi-draws " << command << ": cannot read " << path << "\n";
        return false;
    }
    return true;
}

// "1 game", "3 games", "0 games".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

// Writes the requested games to standard output; only a failed write is reported here, because
// ParseGameOptions has already told the user about argument errors.
int RunCollect(const std::vector<std::string>& args) {
    Options options;
    if (!ParseGameOptions(args, "collect", &options))
        return kUsage;
    if (!CollectGames(*options.source, options.n, options.games, stdout)) {
        std::cerr << "zorvi-draws collect: writing the games failed\n";
        return kFailed;
    }
    return kDone;
}

int RunVerify(const std::vector<std::string>& args) {
    CommandLine options;
    std::string error;
    // verify takes --series (coupon series files) and --expect-seal (seal digits seen outside the
    // log); every positional argument is a log.
    if (!options.Parse(args, {"series", "expect-seal"}, {}, &error)) {
        std::cerr << "zorvi-draws verify: " << error << "\n";
        return kUsage;
    }
    const std::vector<std::string>& logs = options.Positional();
    if (logs.empty()) {
        std::cerr << "zorvi-draws verify: name the game log (or several, oldest first)\n";
        return kUsage;
    }
    SeriesFiles series;
    if (!AddSeries(options, "verify", series))
        return kUsage;
    LogVerifier verifier(&series);
    // Digits are lowercased before the check, so a seal copied in capitals from a screen compares
    // the same as one in lower case; one bad value stops the run before any log is read.
    for (std::string digits : options.Values("expect-seal")) {
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!LogVerifier::IsSealDigits(digits)) {
            std::cerr << "zorvi-draws verify: --expect-seal takes the seal's digits as they were "
                         "seen: 16 to 64 hexadecimal digits\n";
            return kUsage;
        }
        verifier.ExpectSeal(digits);
    }
    // All logs are opened before any is fed, so a wrong path ends the run with a usage error and
    // no partial verdict; the vector is sized up front so each stream stays where it was opened.
    std::vector<std::ifstream> files(logs.size());
    for (std::size_t i = 0; i < logs.size(); ++i) {
        if (!OpenLog(logs[i], "verify", files[i]))
            return kUsage;
    }
    // Logs are fed in argument order, which the verifier takes as oldest first; Finish then gives
    // the combined result.
    for (std::size_t i = 0; i < logs.size(); ++i)
        verifier.Feed(files[i], logs[i]);
    const LogVerifier::Result result = verifier.Finish();
    // Seals not among the expected ones are listed whether or not the log otherwise verifies.
    if (!result.unexpected_seals.empty()) {
        std::cout << Counted(result.unexpected_seals.size(), "game's seal is",
                            "games' seals are")
                  << " not among those expected (a game not seen where the others were, or one "
                     "added afterwards):";
        for (const std::string& seal : result.unexpected_seals)
            std::cout << " " << seal;
        std::cout << "\n";
    }
    // Each listed failure is printed with its file and line, followed by the count of unlisted
    // ones, the expected seals that matched nothing, and a total; 5 listed and 12 more give "17
    // lines fail". Exit code 1 follows.
    if (!result.ok) {
        for (const LogVerifier::Failure& failure : result.failures)
            std::cout << failure.file << ", line " << failure.line_number << ": " << failure.line
                      << "\n"
                      << "fails: " << failure.reason << "\n";
        if (result.more_failures != 0)
            std::cout << Counted(result.more_failures, "more line fails", "more lines fail")
                      << "\n";
        for (const std::string& digits : result.expected_seals_missing)
            std::cout << "expected seal " << digits
                      << ": no game's seal in the log begins with these digits, so the log is "
                         "not the record of the game whose seal was seen\n";
        // With no failing line, the log can still fail through a missing expected seal, so a
        // sentence without a count is printed.
        if (!result.failures.empty() || result.more_failures != 0)
            std::cout << Counted(result.failures.size() + result.more_failures, "line fails",
                                 "lines fail")
                      << ": the log does not verify\n";
        else
            std::cout << "the log does not verify\n";
        return kFailed;
    }
    // From here on the log verifies; each optional line below is printed only when its count is
    // not zero.
    std::cout << Counted(result.games_verified, "game", "games")
              << " verified: each commitment matches its reveal; "
              << Counted(result.lists_checked, "winner's drawn numbers", "winners' drawn numbers")
              << " and " << Counted(result.draws_checked, "draw", "draws")
              << " checked against them\n";
    if (result.machine_games != 0)
        std::cout << Counted(result.machine_games, "game", "games")
                  << " of balls from the machine: every ball entered and recalled follows the "
                     "ones before it\n";
    if (result.programme_games != 0)
        std::cout << Counted(result.programme_games, "game", "games")
                  << " of the evening's programme, each check judged by its stage's pattern; "
                  << Counted(result.jackpots_won, "jackpot", "jackpots") << " won, "
                  << result.jackpots_carried << " carried over\n";
    std::cout << Counted(result.seals_verified, "seal", "seals")
              << " verified: each is the chain of the lines before it, so the file is consistent "
                 "with itself\n";
    // Whether any expected seal was found decides between stating what those seals prove and
    // explaining why the seals alone prove nothing.
    if (result.expected_seals_found != 0)
        std::cout << Counted(result.expected_seals_found, "seal seen outside the file is",
                             "seals seen outside the file are")
                  << " in the log: no line before "
                  << (result.expected_seals_found == 1 ? "it" : "them")
                  << " was changed, inserted, deleted or moved since the hall saw "
                  << (result.expected_seals_found == 1 ? "it" : "them") << "\n";
    else
        std::cout << "The chain has no secret: whoever keeps the file can rewrite it and "
                     "recompute every seal. The log is proven unchanged only up to a seal whose "
                     "digits were seen outside it (the players' screens and phones, a printed "
                     "record): give them with --expect-seal DIGITS\n";
    if (result.unsealed_lines != 0)
        std::cout << Counted(result.unsealed_lines, "line", "lines")
                  << " after the last seal of a file, not sealed (a game in play, or the "
                     "program did not end normally)\n";
    std::cout << Counted(result.checks_judged, "check", "checks")
              << " judged again by the coupon series: every verdict holds\n";
    if (result.checks_not_checkable != 0)
        std::cout << Counted(result.checks_not_checkable, "check", "checks")
                  << " not checkable: the coupon series named in the log is not at hand (give "
                     "it with --series FILE)\n";
    if (result.checks_unrecorded != 0)
        std::cout << Counted(result.checks_unrecorded, "check", "checks")
                  << " not checkable: the log does not record their game's rules and draws "
                     "(written before the program recorded every event)\n";
    if (result.not_revealed != 0)
        std::cout << Counted(result.not_revealed, "game", "games")
                  << " committed but not revealed in this log (still in play, or closed "
                     "without Exit)\n";
    if (result.lists_unchecked != 0)
        std::cout << Counted(result.lists_unchecked, "winner's list", "winners' lists")
                  << " outside a revealed game, not checked\n";
    if (result.reveals_without != 0)
        std::cout << Counted(result.reveals_without, "reveal", "reveals")
                  << " of games committed before this log, not checked\n";
    if (result.repeated_reveals != 0)
        std::cout << Counted(result.repeated_reveals, "game", "games")
                  << " revealed again after a restart\n";
    // The warnings above leave the exit code at 0; only result.ok decides failure.
    return kDone;
}

int RunReport(const std::vector<std::string>& args) {
    CommandLine line;
    std::string error;
    // report takes --out (the PDF path, required and not empty), --title and --series, with the
    // logs as positional arguments.
    if (!line.Parse(args, {"out", "title", "series"}, {}, &error)) {
        std::cerr << "zorvi-draws report: " << error << "\n";
        return kUsage;
    }
    const std::vector<std::string>& logs = line.Positional();
    if (logs.empty() || !line.Has("out") || line.Value("out").empty()) {
        std::cerr << "zorvi-draws report: name the game log (or several, oldest first) and the "
                     "PDF file: report LOGFILE... --out FILE.pdf\n";
        return kUsage;
    }
    SeriesFiles series;
    if (!AddSeries(line, "report", series))
        return kUsage;
    GameRecordReader reader;
    LogVerifier verifier(&series);
    std::vector<std::ifstream> files(logs.size());
    for (std::size_t i = 0; i < logs.size(); ++i) {
        if (!OpenLog(logs[i], "report", files[i]))
            return kUsage;
    }
    // Each log is read twice from the same stream: first by the record reader, then from its start
    // by the verifier. clear() resets the end-of-file state, which would otherwise make seekg
    // fail. Both readers get only the file name, which is what the pages and the failures show.
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const std::string& path = logs[i];
        std::ifstream& in = files[i];
        reader.Feed(in, FileName(path));
        in.clear();
        in.seekg(0);
        verifier.Feed(in, FileName(path));
    }
    std::vector<RecordedGame> games = reader.Finish();
    // LogLines counts lines that split into a time and a message, so a file of other text is told
    // apart from a log with no game; in both cases nothing is written and the result is 1.
    if (reader.LogLines() == 0) {
        std::cerr << "zorvi-draws report: " << (logs.size() == 1 ? logs.front() : "the files")
                  << " holds no line of a game log (\"2024-3-5 9:5:3: message\"); nothing "
                     "written\n";
        return kFailed;
    }
    if (games.empty()) {
        std::cerr << "zorvi-draws report: the log holds no game (no commitment, check or "
                     "reveal); nothing written\n";
        return kFailed;
    }
    if (games.size() > kMaxReportGames) {
        std::cerr << "zorvi-draws report: the log holds " << games.size()
                  << " games, more than the " << kMaxReportGames
                  << " a record prints; nothing written\n";
        return kFailed;
    }
    // Checks are judged against the series before rendering, so each check carries its Judged
    // value onto the pages.
    JudgeChecks(games, series);
    const LogVerifier::Result verified = verifier.Finish();

    GameReportOptions options;
    options.title = line.Value("title");
    options.source = FileName(logs.front());
    // With three logs, "a.log" becomes "a.log + 2 more".
    if (logs.size() > 1)
        options.source += " + " + std::to_string(logs.size() - 1) + " more";
    options.several_logs = logs.size() > 1;
    options.verified = verified.ok;
    options.more_failures = verified.more_failures;
    options.seals_verified = verified.seals_verified;
    options.unsealed_lines = verified.unsealed_lines;
    options.checks_judged = verified.checks_judged;
    options.checks_not_checkable = verified.checks_not_checkable;
    options.checks_unrecorded = verified.checks_unrecorded;
    // Each failure is listed for the whole record and also attached to a game; the file name is
    // added in front only when several logs were given.
    for (const LogVerifier::Failure& failure : verified.failures) {
        const std::string where = (options.several_logs ? failure.file + ", " : std::string()) +
                                  "line " + std::to_string(failure.line_number);
        options.failures.push_back(where + ": " + failure.reason);
        // The game it belongs to: the last one begun at or before it.
        RecordedGame* owner = nullptr;
        for (RecordedGame& game : games) {
            if (game.file_index < failure.file_index ||
                (game.file_index == failure.file_index && game.first_line <= failure.line_number))
                owner = &game;
        }
        if (owner != nullptr)
            owner->failures.push_back(where + ": " + failure.reason);
    }

    std::size_t pages = 0;
    // RenderGameReport sets pages to the number of pages it laid out; the PDF is written only once
    // it is complete, and a failed write returns 1.
    const std::string pdf = RenderGameReport(games, options, &pages);
    if (!WriteFileAtomically(line.Value("out"), pdf)) {
        std::cerr << "zorvi-draws report: cannot write " << line.Value("out") << "\n";
        return kFailed;
    }
    std::size_t revealsVerify = 0;
    std::size_t revealsFail = 0;
    // Each bool adds 0 or 1, so games with no reveal or with NoCommitment count in neither total.
    for (const RecordedGame& game : games) {
        revealsVerify += game.reveal == RecordedGame::Reveal::Verifies;
        revealsFail += game.reveal == RecordedGame::Reveal::Fails;
    }
    std::cout << Counted(games.size(), "game", "games") << " on " << Counted(pages, "page", "pages")
              << " written to " << line.Value("out") << ": " << revealsVerify
              << (revealsVerify == 1 ? " reveal verifies, " : " reveals verify, ") << revealsFail
              << (revealsFail == 1 ? " does not" : " do not") << "; the log "
              << (verified.ok ? "verifies" : "does not verify") << "\n";
    return kDone;
}

int RunStats(const std::vector<std::string>& args) {
    Options options;
    if (!ParseGameOptions(args, "stats", &options))
        return kUsage;
    // Each game draws one sequence for options.n numbers from the source and passes it straight to
    // the tally.
    DrawTally tally(options.n);
    for (std::uint64_t g = 0; g < options.games; ++g)
        tally.Add(Helpers::ShuffledSequence(*options.source, options.n));
    // The table is Markdown, one row per test the tally reports: the statistic to one decimal, the
    // degrees of freedom as a whole number and the p-value to four places.
    std::printf("| N | games | test | chi-square | degrees of freedom | p-value |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const DrawTally::Test& test : tally.Tests())
        std::printf("| %d | %" PRIu64 " | %s | %.1f | %.0f | %.4f |\n", options.n, tally.Games(),
                    test.name.c_str(), test.statistic, test.degrees, test.p_value);
    return kDone;
}

} // namespace zorvi
