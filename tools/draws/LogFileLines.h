#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// Reads a game log line by line, holding at most kMaxLineBytes of any one line: the program's
// longest line is a few hundred bytes, and a log handed to an auditor may hold anything, one
// line of gigabytes too.
class LogFileLines {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // How much of a failing line is quoted: every line the program writes fits whole.
    static constexpr std::size_t kQuotedBytes = 512;

    explicit LogFileLines(std::istream& in);
    virtual ~LogFileLines() = default;

    // The next line without its line feed (a carriage return before it stays, as written);
    // false at the end. A line longer than the bound keeps its first kMaxLineBytes bytes, and
    // Length() tells its whole length (without the carriage return of a CR LF).
    bool Next(std::string& line);
    std::uint64_t Length() const { return length_; }
    bool TooLong() const { return length_ > kMaxLineBytes; }

    // A line as a report quotes it: whole when short, else its start (never half a character)
    // and its length, "2026-12-4 18:0:5: Drawn … (209,715,200 bytes)".
    static std::string Quoted(std::string_view line, std::uint64_t length);

private:
    std::istream& in_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::uint64_t length_ = 0;
};

// 209715200 as "209,715,200".
std::string GroupedDigits(std::uint64_t value);

} // namespace zorvi
