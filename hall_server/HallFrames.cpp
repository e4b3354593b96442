/*
 * Turns page calls and hall server messages into the JSON text sent to browsers, built by joining
 * strings: numbers through std::to_string, strings through JsonString, and the prize board and
 * reveal through their own encoders. Each kind of page call has its own Encode overload, and
 * EncodeCall picks the right one with std::visit. CatchUpCalls encodes a game's catch-up list one
 * call at a time, and CallsFrame wraps calls that are already encoded into one timestamped frame.
 */
#include "HallFrames.h"

#include "JsonText.h"
#include "PrizeBoardJson.h"
#include "RevealJson.h"

namespace zorvi {

namespace HallFrames {

std::string JsonString(const std::string& text) {
    return zorvi::JsonString(text);
}

namespace {

// The third element is always 0, and the fourth is the animation flag. For example, numberCount 75
// with animation off and commitment "ab" gives ["reset",75,0,1,"ab"].
std::string Encode(const PageResetCall& call, bool animationOff) {
    return "[\"reset\"," + std::to_string(call.numberCount) + ",0," + (animationOff ? "1" : "0") +
           "," + JsonString(call.commitment) + "]";
}

std::string Encode(const PageUpdateCall& call, bool) {
    return "[\"updateMainScreen\"," + std::to_string(call.currentNumber) + "," +
           std::to_string(call.count) + "," + std::to_string(call.row) + "]";
}

std::string Encode(const PageTicket& ticket, bool) {
    return "[\"showTicket\"," + JsonString(ticket.numbers) + "," + JsonString(ticket.marks) + "," +
           (ticket.winner ? "1" : "0") + "," + std::to_string(ticket.couponNumber) + "]";
}

std::string Encode(const PageSealCall& call, bool) {
    return "[\"showSeal\"," + JsonString(call.seal) + "]";
}

std::string Encode(const PagePrizeBoard& board, bool) {
    return "[\"showPrizeBoard\"," + PrizeBoardJson(board) + "]";
}

std::string Encode(const PageRevealCall& call, bool) {
    return "[\"showReveal\"," + RevealJson(call.reveal, call.late) + "]";
}

} // namespace

std::string EncodeCall(const PageCall& call, bool animationOff) {
    // Only the reset overload reads animationOff; the other overloads leave it unnamed. A new
    // PageCall alternative without its own Encode overload will not compile here.
    return std::visit([&](const auto& c) { return Encode(c, animationOff); }, call);
}

std::string EncodeRecall(int ball) {
    return "[\"showRecall\"," + std::to_string(ball) + "]";
}

std::vector<std::string> CatchUpCalls(const PageGame& game, bool animationOff) {
    std::vector<std::string> calls;
    for (const PageCall& call : zorvi::CatchUpCalls(game))
        calls.push_back(EncodeCall(call, animationOff));
    return calls;
}

// Calls are copied in as they are, so each one must already be valid JSON. For example, ["a"] and
// ["b"] sent at 5 give {"calls":[["a"],["b"]],"t":5}, and no calls give {"calls":[],"t":5}.
std::string CallsFrame(const std::vector<std::string>& calls, std::int64_t sentAtMs) {
    std::string frame = "{\"calls\":[";
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (i > 0)
            frame += ',';
        frame += calls[i];
    }
    frame += "],\"t\":" + std::to_string(sentAtMs) + "}";
    return frame;
}

std::string HeartbeatFrame(std::int64_t sentAtMs) {
    return "{\"heartbeat\":" + std::to_string(sentAtMs) + "}";
}

std::string JoinFrame(const std::string& url, int size, const std::string& modules) {
    // When url is empty, size and modules are ignored.
    if (url.empty())
        return "{\"join\":null}";
    return "{\"join\":{\"url\":" + JsonString(url) + ",\"size\":" + std::to_string(size) +
           ",\"modules\":" + JsonString(modules) + "}}";
}

std::string TicketsFrame(bool handMarking) {
    return std::string("{\"tickets\":{\"handMarking\":") + (handMarking ? "true" : "false") + "}}";
}

} // namespace HallFrames

} // namespace zorvi
