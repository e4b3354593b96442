/*
 * Reads and writes an evening programme kept as an INI-like text file of [programme], [pattern
 * NAME] and [game] sections. Reader walks the text line by line: it checks each line's bytes,
 * dispatches headings and key=value pairs into raw records, and stops at the first fault. Finish
 * then resolves every stage to a built-in or drawn pattern and checks the jackpots, only after the
 * whole file is read. FormatProgramme writes the same format under a comment guide, and
 * ProgrammeWritable checks that the written text reads back equal. ProgrammeFaultText turns a
 * fault into a Finnish, Swedish or English message.
 */
#include "ProgrammeFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "GameRules.h"
#include "TextCut.h"
#include "TextTrim.h"
#include "Utf8.h"

namespace zorvi {

namespace {

using Kind = ProgrammeFaultKind;

#ifdef _WIN32
// Line ending the writer uses; Read accepts both LF and CRLF on every platform.
constexpr std::string_view kEol = "\r\n";
#else
constexpr std::string_view kEol = "\n";
#endif

// Read drops a leading copy of these bytes once, before splitting lines. FormatProgramme never
// writes it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// More digits than this is out of every range the file has; it also keeps the sum in range.
constexpr std::size_t kMostDigits = 12;
// ParseNumber returns this for a digit string longer than kMostDigits once its leading zeros are
// gone. Every later range check then compares this single value, never an overflowed sum.
constexpr long long kOutOfRange = 1'000'000'000'000'000LL;

// Folds ASCII only. Bytes of multi-byte UTF-8 characters pass through unchanged, so every
// case-insensitive match in this file folds just A to Z.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = Lower(c);
    return out;
}

// Lower never changes a byte count, so strings of different sizes can never match and are rejected
// at once.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The text cut to at most `limit` bytes without splitting a character.
std::string Clipped(std::string_view text, std::size_t limit) {
    return std::string(CutAtCharacter(text, limit));
}

// A whole number of digits only; more digits than any field takes read as out of range.
std::optional<long long> ParseNumber(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Leading zeros go before the digits are counted, so "0000000000000075" reads as 75 and not as
    // out of range. "0" keeps its last digit.
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (text.size() > kMostDigits)
        return kOutOfRange;
    // At most 12 digits keeps the sum below 10^12, well inside long long.
    long long value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// Searches both libraries, so a drawn pattern's name can never equal a built-in key of either game
// size, whatever size its game uses.
bool IsBuiltInKey(std::string_view name) {
    for (const int numbers : {GameRules::kNumbers75, GameRules::kNumbers90})
        for (const WinPattern& pattern : WinPatterns::Library(numbers))
            if (SameIgnoringCase(pattern.key, name))
                return true;
    return false;
}

// A drawn pattern never counts as a full card. A built-in one counts by its key, or by covering as
// many rows as RowsPerGame gives for the game's size.
bool IsFullCard(const WinPattern& pattern, int numberCount) {
    if (pattern.drawn)
        return false;
    return pattern.key == "full_card" ||
           (pattern.rows > 0 && pattern.rows == GameRules::RowsPerGame(numberCount));
}

// The line stays 0 when the key never appears, and the value then stays 0, which Finish reads as
// unset.
struct NumberField {
    long long value = 0;
    int line = 0;
};

struct RawStage {
    int line = 0;
    std::string key;
    std::string prize;
};

// The mask stays empty until a grid= line parses. Finish reports a pattern that still has no mask
// as an empty grid at its heading line.
struct RawPattern {
    int line = 0;
    std::string name;
    std::optional<std::uint32_t> mask;
};

// numberCount stays 75 when a game has no numbers= line.
struct RawGame {
    int line = 0;
    std::optional<std::string> name;
    int numberCount = GameRules::kNumbers75;
    std::vector<RawStage> stages;
    NumberField within, prize, step, prizeStep, cap;
};

enum class Section { None, Programme, Pattern, Game };

// Pairs each jackpot key with the RawGame field it fills, so GameKey parses all five keys on one
// path and writes through the member pointer.
struct JackpotKey {
    std::string_view key;
    NumberField RawGame::*field;
};

constexpr std::array<JackpotKey, 5> kJackpotKeys = {{
    {"jackpot_within", &RawGame::within},
    {"jackpot_prize", &RawGame::prize},
    {"jackpot_step", &RawGame::step},
    {"jackpot_prize_step", &RawGame::prizeStep},
    {"jackpot_cap", &RawGame::cap},
}};

// Holds the state of one pass over one text. ParseProgramme builds a fresh Reader for each call,
// so no state carries over between files.
class Reader {
public:
    ProgrammeRead Read(std::string_view text);

private:
    ProgrammeRead Fail(int line, Kind kind, std::string_view field) {
        ProgrammeRead read;
        read.fault = {line, kind, Clipped(field, kLongestFaultField)};
        return read;
    }
    std::optional<ProgrammeFault> Line(int number, std::string_view line);
    std::optional<ProgrammeFault> Heading(int number, std::string_view inner);
    std::optional<ProgrammeFault> Key(int number, std::string_view key, std::string_view value);
    std::optional<ProgrammeFault> GameKey(int number, const std::string& key,
                                          std::string_view value);
    std::optional<ProgrammeFault> Finish(Programme& programme);

    static ProgrammeFault Fault(int line, Kind kind, std::string_view field) {
        return {line, kind, Clipped(field, kLongestFaultField)};
    }

    Section section_ = Section::None;
    std::vector<std::string> keysSeen_; // the single keys of the current section
    // Only guards against a second [programme]. The section is optional: without it the name stays
    // empty and the currency keeps its default.
    bool programmeSeen_ = false;
    std::string name_;
    std::string currency_ = "€";
    std::vector<RawPattern> patterns_;
    std::vector<RawGame> games_;
};

// Runs on the raw line, before any trimming. Length is checked first, then byte by byte: NUL ahead
// of the other controls so it gets its own kind, and tab is the only control allowed. Bytes from
// 0x80 up are left to Utf8Length, whose 0 marks an invalid sequence.
std::optional<ProgrammeFault> CheckBytes(int number, std::string_view line) {
    if (line.size() > kLongestProgrammeLine)
        return ProgrammeFault{number, Kind::LineTooLong, ""};
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == 0)
            return ProgrammeFault{number, Kind::NulByte, ""};
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return ProgrammeFault{number, Kind::ControlCharacter, ""};
        const std::size_t length = Utf8Length(line, i);
        if (length == 0)
            return ProgrammeFault{number, Kind::BadUtf8, ""};
        i += length;
    }
    return std::nullopt;
}

// The size limit applies to the full input, before the leading bytes are removed.
ProgrammeRead Reader::Read(std::string_view text) {
    if (text.size() > ProgrammeLimits::kLargestFile)
        return Fail(0, Kind::TooLarge, "");
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    int number = 0;
    while (!text.empty()) {
        ++number;
        // A final newline leaves text empty, so no extra blank line is counted. A last line
        // without a newline is taken whole.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Removes one trailing '\r', so CRLF lines read like LF lines and the length check ignores
        // it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first fault ends the read, and later lines are never looked at.
        if (auto fault = CheckBytes(number, line))
            return {std::nullopt, *fault};
        if (auto fault = Line(number, line))
            return {std::nullopt, *fault};
    }
    // Stages are resolved only here, after every line, so a game may name a [pattern] that appears
    // later in the file.
    Programme programme;
    if (auto fault = Finish(programme))
        return {std::nullopt, *fault};
    return {std::move(programme), {}};
}

std::optional<ProgrammeFault> Reader::Line(int number, std::string_view line) {
    line = TrimBlanks(line);
    // '#' and ';' start a comment only as the first non-blank character. After an '=', they are
    // part of the value.
    if (line.empty() || line.front() == '#' || line.front() == ';')
        return std::nullopt;
    if (line.front() == '[') {
        // "[game" fails here. "[]" passes, yields an empty word, and Heading reports it as an
        // unknown section.
        if (line.back() != ']' || line.size() < 2)
            return Fault(number, Kind::UnknownSection, line);
        return Heading(number, TrimBlanks(line.substr(1, line.size() - 2)));
    }
    if (section_ == Section::None)
        return Fault(number, Kind::OutsideSection, line);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return Fault(number, Kind::MissingEquals, line);
    return Key(number, TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1)));
}

// The first blank-separated word picks the section, ignoring case. [programme] and [game] take
// nothing after it, and [pattern] takes the rest as its name. keysSeen_ is cleared first, so each
// section gets its own duplicate check.
std::optional<ProgrammeFault> Reader::Heading(int number, std::string_view inner) {
    std::size_t wordEnd = 0;
    while (wordEnd < inner.size() && !IsBlank(inner[wordEnd]))
        ++wordEnd;
    const std::string word = Lowered(inner.substr(0, wordEnd));
    const std::string_view rest = TrimBlanks(inner.substr(wordEnd));
    keysSeen_.clear();
    if (word == "programme" && rest.empty()) {
        if (programmeSeen_)
            return Fault(number, Kind::DuplicateSection, inner);
        programmeSeen_ = true;
        section_ = Section::Programme;
        return std::nullopt;
    }
    if (word == "game" && rest.empty()) {
        if (games_.size() >= ProgrammeLimits::kMostGames)
            return Fault(number, Kind::TooManyGames, inner);
        // A game is pushed as soon as its heading is read, so GameKey's games_.back() is always
        // the game being read.
        games_.push_back({});
        games_.back().line = number;
        section_ = Section::Game;
        return std::nullopt;
    }
    if (word != "pattern")
        return Fault(number, Kind::UnknownSection, inner);
    // '|' is refused because stage= splits at its first '|'. A name holding one could never be
    // named in a stage.
    if (rest.empty() || rest.find('|') != std::string_view::npos)
        return Fault(number, Kind::BadPatternName, rest);
    // The length is measured in bytes, not characters.
    if (rest.size() > ProgrammeLimits::kLongestName)
        return Fault(number, Kind::TooLong, "pattern");
    if (IsBuiltInKey(rest))
        return Fault(number, Kind::BuiltInPatternName, rest);
    // Compared ignoring case, which also lets Finish take the single drawn pattern a stage names.
    for (const RawPattern& pattern : patterns_)
        if (SameIgnoringCase(pattern.name, rest))
            return Fault(number, Kind::DuplicatePattern, rest);
    if (patterns_.size() >= ProgrammeLimits::kMostDrawnPatterns)
        return Fault(number, Kind::TooManyPatterns, rest);
    patterns_.push_back({number, std::string(rest), std::nullopt});
    section_ = Section::Pattern;
    return std::nullopt;
}

std::optional<ProgrammeFault> Reader::Key(int number, std::string_view keyText,
                                          std::string_view value) {
    // Keys are lowered once, so "Name" and "NAME" count as the same key both for dispatch and for
    // duplicates.
    const std::string key = Lowered(keyText);
    // stage is the only key that may repeat, and only inside [game].
    const bool repeatable = section_ == Section::Game && key == "stage";
    if (!repeatable) {
        for (const std::string& seen : keysSeen_)
            if (seen == key)
                return Fault(number, Kind::DuplicateKey, keyText);
    }
    std::optional<ProgrammeFault> fault;
    switch (section_) {
    case Section::Programme:
        if (key == "name") {
            if (value.size() > ProgrammeLimits::kLongestName)
                return Fault(number, Kind::TooLong, keyText);
            name_ = value;
        } else if (key == "currency") {
            if (value.size() > ProgrammeLimits::kLongestPrize)
                return Fault(number, Kind::TooLong, keyText);
            currency_ = value;
        } else {
            return Fault(number, Kind::UnknownKey, keyText);
        }
        break;
    case Section::Pattern:
        if (key != "grid")
            return Fault(number, Kind::UnknownKey, keyText);
        // An empty value is caught before ParseGrid, so it reports EmptyGrid with the pattern's
        // name. A grid that parses to mask 0 gets the same fault.
        if (value.empty())
            return Fault(number, Kind::EmptyGrid, patterns_.back().name);
        patterns_.back().mask = WinPatterns::ParseGrid(value);
        if (!patterns_.back().mask)
            return Fault(number, Kind::BadGrid, value);
        if (*patterns_.back().mask == 0)
            return Fault(number, Kind::EmptyGrid, patterns_.back().name);
        break;
    case Section::Game:
        fault = GameKey(number, key, value);
        // GameKey reports the lowered key. For an unknown key, the message shows the key as
        // written instead.
        if (fault && fault->kind == Kind::UnknownKey)
            fault->field = Clipped(keyText, kLongestFaultField);
        if (fault)
            return fault;
        break;
    case Section::None:
        return Fault(number, Kind::OutsideSection, keyText);
    }
    // The key is recorded only after it is accepted.
    if (!repeatable)
        keysSeen_.push_back(key);
    return std::nullopt;
}

std::optional<ProgrammeFault> Reader::GameKey(int number, const std::string& key,
                                              std::string_view value) {
    RawGame& game = games_.back();
    if (key == "name") {
        if (value.empty())
            return Fault(number, Kind::MissingGameName, key);
        if (value.size() > ProgrammeLimits::kLongestName)
            return Fault(number, Kind::TooLong, key);
        // Checks earlier games only, since the last one is the current game. The match is exact
        // and case-sensitive, and earlier games with no name yet never match.
        for (std::size_t g = 0; g + 1 < games_.size(); ++g)
            if (games_[g].name == value)
                return Fault(number, Kind::DuplicateGameName, value);
        game.name = std::string(value);
        return std::nullopt;
    }
    if (key == "numbers") {
        const std::optional<long long> count = ParseNumber(value);
        if (!count)
            return Fault(number, Kind::BadNumber, value);
        // Clamps before the cast to int, so a value such as kOutOfRange reaches IsNumberCount as
        // 1000 instead of a narrowed number.
        if (!GameRules::IsNumberCount(static_cast<int>(std::min(*count, 1000LL))))
            return Fault(number, Kind::BadNumberCount, value);
        game.numberCount = static_cast<int>(*count);
        return std::nullopt;
    }
    if (key == "stage") {
        if (game.stages.size() >= ProgrammeLimits::kMostStages)
            return Fault(number, Kind::TooManyStages, value);
        // Splits at the first '|', so the prize may hold further '|'. Without a bar the whole
        // value is the pattern key and the prize is empty. The key is checked only in Finish.
        const std::size_t bar = value.find('|');
        RawStage stage;
        stage.line = number;
        stage.key = TrimBlanks(value.substr(0, bar));
        if (bar != std::string_view::npos)
            stage.prize = TrimBlanks(value.substr(bar + 1));
        // Only the prize length is checked here.
        if (stage.prize.size() > ProgrammeLimits::kLongestPrize)
            return Fault(number, Kind::TooLong, key);
        game.stages.push_back(std::move(stage));
        return std::nullopt;
    }
    // Any digit string is accepted here. Finish checks the range, and only when jackpot_within is
    // above 0.
    for (const JackpotKey& jackpot : kJackpotKeys) {
        if (key != jackpot.key)
            continue;
        const std::optional<long long> parsed = ParseNumber(value);
        if (!parsed)
            return Fault(number, Kind::BadNumber, value);
        game.*jackpot.field = {*parsed, number};
        return std::nullopt;
    }
    return Fault(number, Kind::UnknownKey, key);
}

// Builds drawn patterns first, so the games' stages can look them up, then each game in file
// order.
std::optional<ProgrammeFault> Reader::Finish(Programme& programme) {
    programme.name = name_;
    programme.currency = currency_;
    for (const RawPattern& raw : patterns_) {
        // A pattern with no grid, or one that Drawn refuses, is reported as EmptyGrid at its
        // heading line.
        const std::optional<WinPattern> pattern =
            raw.mask ? WinPatterns::Drawn(raw.name, *raw.mask) : std::nullopt;
        if (!pattern)
            return Fault(raw.line, Kind::EmptyGrid, raw.name);
        programme.drawnPatterns.push_back(*pattern);
    }
    for (const RawGame& raw : games_) {
        ProgrammeGame game;
        // A game without name= is reported at its [game] heading line.
        if (!raw.name)
            return Fault(raw.line, Kind::MissingGameName, "name");
        game.name = *raw.name;
        game.numberCount = raw.numberCount;
        if (raw.stages.empty())
            return Fault(raw.line, Kind::NoStages, game.name);
        for (const RawStage& stage : raw.stages) {
            // Built-in keys are tried first. No drawn name can equal a built-in key, so the order
            // never changes which pattern is found.
            std::optional<WinPattern> pattern =
                WinPatterns::Find(Lowered(stage.key), game.numberCount);
            if (!pattern) {
                // At most one drawn pattern can match, since their names are unique ignoring case.
                for (const WinPattern& drawn : programme.drawnPatterns)
                    if (SameIgnoringCase(drawn.key, stage.key))
                        pattern = drawn;
                // A drawn pattern is accepted only in a 75-number game.
                if (pattern && game.numberCount != GameRules::kNumbers75)
                    return Fault(stage.line, Kind::DrawnPatternIn90, stage.key);
            }
            if (!pattern)
                return Fault(stage.line, Kind::UnknownPattern, stage.key);
            game.stages.push_back({std::move(*pattern), stage.prize});
        }

        // Without N the game has no jackpot, whatever else is written: a hall turns it off by
        // setting jackpot_within=0 and keeps the rest for later.
        if (raw.within.value > 0) {
            const long long numbers = game.numberCount;
            // Only the last stage decides. The guide's example ends in full_card, so its jackpot
            // passes.
            if (!IsFullCard(game.stages.back().pattern, game.numberCount))
                return Fault(raw.within.line, Kind::JackpotNeedsFullCard, "jackpot_within");
            if (raw.within.value > numbers)
                return Fault(raw.within.line, Kind::BadJackpot, "jackpot_within");
            if (raw.prize.value > ProgrammeLimits::kLargestPrize)
                return Fault(raw.prize.line, Kind::BadJackpot, "jackpot_prize");
            if (raw.step.value > numbers)
                return Fault(raw.step.line, Kind::BadJackpot, "jackpot_step");
            if (raw.prizeStep.value > ProgrammeLimits::kLargestPrize)
                return Fault(raw.prizeStep.line, Kind::BadJackpot, "jackpot_prize_step");
            // A cap of 0 means no cap. Otherwise the cap must lie between within and the game's
            // numbers: within 48 with cap 56 passes in a 75-number game, while cap 40 or cap 80
            // fails.
            if (raw.cap.value != 0 && (raw.cap.value < raw.within.value || raw.cap.value > numbers))
                return Fault(raw.cap.line, Kind::BadJackpot, "jackpot_cap");
            // within, step and cap were bounded by the game's numbers above, which keeps these
            // casts to int in range.
            game.jackpot.within = static_cast<int>(raw.within.value);
            game.jackpot.prize = raw.prize.value;
            game.jackpot.step = static_cast<int>(raw.step.value);
            game.jackpot.prizeStep = raw.prizeStep.value;
            game.jackpot.cap = static_cast<int>(raw.cap.value);
        }
        programme.games.push_back(std::move(game));
    }
    if (programme.games.empty())
        return Fault(0, Kind::NoGames, "");
    return std::nullopt;
}

void AddLine(std::string& out, std::string_view line) {
    out += line;
    out += kEol;
}

// Writes key=value with no blanks. Read trims blanks anyway, so a value with leading or trailing
// blanks would read back shorter.
void AddKey(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += '=';
    out += value;
    out += kEol;
}

// Joins a library's keys with ", " for the guide line, e.g. "a, b, c".
std::string KeysOf(int numberCount) {
    std::string keys;
    for (const WinPattern& pattern : WinPatterns::Library(numberCount)) {
        if (!keys.empty())
            keys += ", ";
        keys += pattern.key;
    }
    return keys;
}

// The head of every file the program writes, so a person editing it has the rules at hand.
void AddGuide(std::string& out) {
    const std::string_view guide[] = {
        "# ZORVI evening programme",
        "#",
        "# [programme] holds the evening's name and currency. A [pattern NAME] is a pattern the",
        "# hall drew on the 5 x 5 grid: grid= five rows of '#' (in the pattern) and '.', joined",
        "# by '/'. Then one [game] per game, in playing order; every game has its own name.",
        "# stage=PATTERN | PRIZE, one line per stage in order. PATTERN is a drawn pattern's name",
        "# (75-number games only) or one of these keys:",
    };
    for (const std::string_view line : guide)
        AddLine(out, line);
    // The key lists come from the libraries themselves, so the guide shows the keys Finish
    // accepts.
    AddLine(out, "#   75 numbers: " + KeysOf(GameRules::kNumbers75));
    AddLine(out, "#   90 numbers: " + KeysOf(GameRules::kNumbers90));
    const std::string_view jackpot[] = {
        "# A jackpot (optional) is won by a full card within jackpot_within numbers, and needs",
        "# the game's last stage to be a full card. When nobody wins it, N grows by jackpot_step",
        "# and the prize by jackpot_prize_step, up to jackpot_cap; at the cap it must go.",
        "#",
        "# Example:",
        "#   [pattern Arrow]",
        "#   grid=..#../.###./#.#.#/..#../..#..",
        "#",
        "#   [game]",
        "#   name=Early bird",
        "#   numbers=75",
        "#   stage=rows_1 | 20 €",
        "#   stage=Arrow | Gift basket",
        "#   stage=full_card | 50 €",
        "#   jackpot_within=48",
        "#   jackpot_prize=500",
        "#   jackpot_step=2",
        "#   jackpot_prize_step=50",
        "#   jackpot_cap=56",
    };
    for (const std::string_view line : jackpot)
        AddLine(out, line);
}

// The three texts of one fault kind, in Finnish, Swedish and English.
struct FaultTexts {
    const char* fi;
    const char* sv;
    const char* en;
};

// %1 the field.
FaultTexts TextsOf(Kind kind) {
    switch (kind) {
    case Kind::None:
        return {"ei virhettä", "inget fel", "no fault"};
    case Kind::Unreadable:
        return {"tiedostoa \"%1\" ei voi lukea", "filen \"%1\" kan inte läsas",
                "the file \"%1\" cannot be read"};
    case Kind::TooLarge:
        return {"tiedosto on suurempi kuin 256 kt", "filen är större än 256 kB",
                "the file is larger than 256 KB"};
    case Kind::NulByte:
        return {"NUL-tavu: tiedosto ei ole tekstiä", "en NUL-byte: filen är ingen text",
                "a NUL byte: the file is not text"};
    case Kind::BadUtf8:
        return {"teksti ei ole UTF-8-muodossa", "texten är inte i UTF-8", "the text is not UTF-8"};
    case Kind::ControlCharacter:
        return {"rivillä on ohjausmerkki", "raden innehåller ett styrtecken",
                "a control character in the line"};
    case Kind::LineTooLong:
        return {"rivi on pidempi kuin 4096 tavua", "raden är längre än 4096 byte",
                "the line is longer than 4096 bytes"};
    case Kind::OutsideSection:
        return {"\"%1\" on ennen ensimmäistä osiota, kuten [game]",
                "\"%1\" står före första avsnittet, till exempel [game]",
                "\"%1\" comes before any section such as [game]"};
    case Kind::MissingEquals:
        return {"\"%1\" ei ole muotoa avain=arvo", "\"%1\" är inte på formen nyckel=värde",
                "\"%1\" is not of the form key=value"};
    case Kind::UnknownSection:
        return {"tuntematon osio \"%1\"", "okänt avsnitt \"%1\"", "unknown section \"%1\""};
    case Kind::DuplicateSection:
        return {"osio \"%1\" on tiedostossa kahdesti", "avsnittet \"%1\" finns två gånger",
                "the section \"%1\" is given twice"};
    case Kind::UnknownKey:
        return {"tuntematon avain \"%1\"", "okänd nyckel \"%1\"", "unknown key \"%1\""};
    case Kind::DuplicateKey:
        return {"avain \"%1\" on osiossa kahdesti", "nyckeln \"%1\" finns två gånger i avsnittet",
                "the key \"%1\" is given twice in the section"};
    case Kind::BadNumber:
        return {"\"%1\" ei ole kokonaisluku", "\"%1\" är inget heltal",
                "\"%1\" is not a whole number"};
    case Kind::BadNumberCount:
        return {"numeroiden määrän on oltava 75 tai 90, ei \"%1\"",
                "antalet nummer måste vara 75 eller 90, inte \"%1\"",
                "numbers must be 75 or 90, not \"%1\""};
    case Kind::UnknownPattern:
        return {"tuntematon kuvio \"%1\"", "okänt mönster \"%1\"", "unknown pattern \"%1\""};
    case Kind::DrawnPatternIn90:
        return {"piirrettyä kuviota \"%1\" ei voi käyttää 90 numeron pelissä",
                "det ritade mönstret \"%1\" kan inte användas i ett spel med 90 nummer",
                "the drawn pattern \"%1\" cannot be used in a 90-number game"};
    case Kind::BadGrid:
        return {"virheellinen ruudukko \"%1\": viisi viiden merkin riviä (# tai .) "
                "erotettuina merkillä /",
                "felaktigt rutnät \"%1\": fem rader med fem # eller . åtskilda av /",
                "bad grid \"%1\": five rows of five # or . joined by /"};
    case Kind::EmptyGrid:
        return {"kuvion \"%1\" ruudukossa ei ole yhtään ruutua",
                "mönstret \"%1\" har inga rutor i sitt rutnät",
                "the pattern \"%1\" has no squares in its grid"};
    case Kind::BadPatternName:
        return {"virheellinen kuvion nimi \"%1\" (tyhjä tai sisältää merkin |)",
                "felaktigt mönsternamn \"%1\" (tomt eller med tecknet |)",
                "bad pattern name \"%1\" (empty or holding |)"};
    case Kind::DuplicatePattern:
        return {"kuvio \"%1\" on määritelty kahdesti", "mönstret \"%1\" är definierat två gånger",
                "the pattern \"%1\" is defined twice"};
    case Kind::BuiltInPatternName:
        return {"\"%1\" on valmiin kuvion nimi", "\"%1\" är namnet på ett inbyggt mönster",
                "\"%1\" is the name of a built-in pattern"};
    case Kind::MissingGameName:
        return {"pelillä ei ole nimeä (name=)", "spelet saknar namn (name=)",
                "the game has no name (name=)"};
    case Kind::DuplicateGameName:
        return {"toisella pelillä on jo nimi \"%1\"", "ett annat spel heter redan \"%1\"",
                "another game is already named \"%1\""};
    case Kind::TooLong:
        return {"avaimen \"%1\" arvo on liian pitkä", "värdet för \"%1\" är för långt",
                "the value of \"%1\" is too long"};
    case Kind::NoStages:
        return {"pelissä \"%1\" ei ole yhtään vaihetta (stage=)",
                "spelet \"%1\" har inga etapper (stage=)",
                "the game \"%1\" has no stages (stage=)"};
    case Kind::TooManyStages:
        return {"pelissä on yli 10 vaihetta: \"%1\"", "fler än 10 etapper i spelet: \"%1\"",
                "more than 10 stages in the game: \"%1\""};
    case Kind::TooManyGames:
        return {"yli 100 peliä", "fler än 100 spel", "more than 100 games"};
    case Kind::TooManyPatterns:
        return {"yli 50 piirrettyä kuviota: \"%1\"", "fler än 50 ritade mönster: \"%1\"",
                "more than 50 drawn patterns: \"%1\""};
    case Kind::BadJackpot:
        return {"jackpotin arvo \"%1\" on sallitun alueen ulkopuolella",
                "jackpotvärdet \"%1\" ligger utanför det tillåtna",
                "the jackpot value \"%1\" is out of range"};
    case Kind::JackpotNeedsFullCard:
        return {"jackpot (\"%1\") vaatii, että pelin viimeinen vaihe on täysi kuponki",
                "en jackpot (\"%1\") kräver att spelets sista etapp är full bricka",
                "a jackpot (\"%1\") needs the game's last stage to be a full card"};
    case Kind::NoGames:
        return {"tiedostossa ei ole yhtään peliä ([game])", "filen innehåller inget spel ([game])",
                "the file has no game ([game])"};
    }
    // Reached only by a kind value that matches none of the cases above.
    return {"tuntematon virhe", "okänt fel", "unknown fault"};
}

} // namespace

// A fresh Reader per call, so each text is read with empty state.
ProgrammeRead ParseProgramme(std::string_view text) {
    return Reader().Read(text);
}

// Writes the sections in the order the example shows, with a blank line before each. [programme]
// is always written, even when it holds only defaults.
std::string FormatProgramme(const Programme& programme) {
    std::string out;
    AddGuide(out);
    out += kEol;
    AddLine(out, "[programme]");
    AddKey(out, "name", programme.name);
    AddKey(out, "currency", programme.currency);
    for (const WinPattern& pattern : programme.drawnPatterns) {
        out += kEol;
        AddLine(out, "[pattern " + pattern.key + "]");
        // Only the first mask is written. A pattern with no masks is written from mask 0.
        AddKey(out, "grid", WinPatterns::GridText(pattern.masks.empty() ? 0 : pattern.masks[0]));
    }
    for (const ProgrammeGame& game : programme.games) {
        out += kEol;
        AddLine(out, "[game]");
        AddKey(out, "name", game.name);
        AddKey(out, "numbers", std::to_string(game.numberCount));
        // " | " is left out when the prize is empty, so reading the line back gives the same empty
        // prize.
        for (const ProgrammeStage& stage : game.stages)
            AddKey(out, "stage",
                   stage.prize.empty() ? stage.pattern.key
                                       : stage.pattern.key + " | " + stage.prize);
        const Jackpot& jackpot = game.jackpot;
        // The five jackpot keys are written together, or not at all.
        if (jackpot.Any()) {
            AddKey(out, "jackpot_within", std::to_string(jackpot.within));
            AddKey(out, "jackpot_prize", std::to_string(jackpot.prize));
            AddKey(out, "jackpot_step", std::to_string(jackpot.step));
            AddKey(out, "jackpot_prize_step", std::to_string(jackpot.prizeStep));
            AddKey(out, "jackpot_cap", std::to_string(jackpot.cap));
        }
    }
    return out;
}

// True only if the written text reads back without fault and equals the programme. A name with
// leading or trailing blanks, for example, comes back trimmed and gives false.
bool ProgrammeWritable(const Programme& programme) {
    const ProgrammeRead read = ParseProgramme(FormatProgramme(programme));
    return read.programme && *read.programme == programme;
}

std::string ProgrammeFaultText(const ProgrammeFault& fault, int language) {
    const FaultTexts texts = TextsOf(fault.kind);
    std::string text;
    const std::string line = std::to_string(fault.line);
    switch (language) {
    case 1:
        text = fault.line > 0 ? "Rad " + line + ": " : "Programfilen: ";
        text += texts.sv;
        break;
    case 2:
        text = fault.line > 0 ? "Line " + line + ": " : "Programme file: ";
        text += texts.en;
        break;
    default:
        text = fault.line > 0 ? "Rivi " + line + ": " : "Ohjelmatiedosto: ";
        text += texts.fi;
        break;
    }
    // Clipped again, since the fault may not come from this reader. Only the first "%1" is
    // replaced, and a text without one leaves the field out.
    const std::string field = Clipped(fault.field, kLongestFaultField);
    const std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, field);
    return text;
}

} // namespace zorvi
