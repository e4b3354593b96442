/*
 * Reads a stream line by line through a 64 KiB buffer. Each line keeps at most kMaxLineBytes, but
 * its full length is still counted. Lines are quoted for messages, shortened with their length in
 * grouped digits.
 */
#include "LogFileLines.h"

#include <algorithm>
#include <cstring>

#include "TextCut.h"

namespace zorvi {

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}

LogFileLines::LogFileLines(std::istream& in) : in_(in), buffer_(kBufferBytes) {}

// Lines may span refills of the buffer, and `last` keeps the line's final byte across them. Every
// run adds to length_, even after the kept text is full. It returns false only when no byte at all
// was left to read; a last line without a line feed still counts.
bool LogFileLines::Next(std::string& line) {
    line.clear();
    length_ = 0;
    bool any = false;
    char last = '\0';
    for (;;) {
        if (at_ == end_) {
            in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
            end_ = static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0));
            at_ = 0;
            if (end_ == 0)
                break;
        }
        any = true;
        const char* start = buffer_.data() + at_;
        const void* found = std::memchr(start, '\n', end_ - at_);
        const std::size_t run =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : end_ - at_;
        if (line.size() < kMaxLineBytes)
            line.append(start, std::min(run, kMaxLineBytes - line.size()));
        length_ += run;
        if (run != 0)
            last = start[run - 1];
        at_ += run;
        if (found) {
            ++at_; // the line feed
            break;
        }
    }
    // Its length as the log's reader counts it: without the carriage return of CR LF.
    if (last == '\r')
        --length_;
    return any;
}

// A trailing carriage return is dropped only when the whole line is present, which is when the
// text is one byte longer than the counted length. Otherwise the text is cut at a character
// boundary and given a byte count.
std::string LogFileLines::Quoted(std::string_view line, std::uint64_t length) {
    if (!line.empty() && line.back() == '\r' && line.size() == length + 1)
        line.remove_suffix(1);
    if (length <= kQuotedBytes && line.size() == length)
        return std::string(line);
    return std::string(CutAtCharacter(line, kQuotedBytes)) + "\u2026 (" + GroupedDigits(length) +
           " bytes)";
}

// Example: 1234567 gets a comma at index 4 and then at index 1, giving "1,234,567".
std::string GroupedDigits(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, ",");
    return digits;
}

} // namespace zorvi
