/*
 * Writes the frames the server sends and reads, one at a time, the masked frames a browser sends.
 * ReadClientFrame checks a frame's head before waiting for its body, and carries a fragmented
 * message's state in ClientFrameState between calls. Frames must therefore be read in arrival
 * order, with one state per connection. Only control frames keep their payload; the caller skips
 * each frame by its length.
 */
#include "WebSocketFrames.h"

#include <optional>
#include <utility>

#include "Utf8.h"

namespace zorvi::ws {

namespace {

bool IsControl(Opcode opcode) {
    // Control opcodes (0x8 and up) have bit 3 set; the data opcodes 0x0 to 0x2 do not.
    return (static_cast<std::uint8_t>(opcode) & 0x8) != 0;
}

bool IsKnown(std::uint8_t opcode) {
    return opcode <= 0x2 || (opcode >= 0x8 && opcode <= 0xa);
}

std::string Unmasked(std::string_view payload, std::string_view mask) {
    std::string plain(payload);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<char>(plain[i] ^ mask[i % 4]);
    return plain;
}

// The bytes at the end of `text` that start a character more text could finish, or nothing
// when `text` is not UTF-8 that far.
std::optional<std::size_t> UnfinishedTail(std::string_view text) {
    std::size_t at = 0;
    bool cutShort = false;
    while (at < text.size()) {
        const std::size_t length = Utf8Length(text, at, &cutShort);
        if (length == 0)
            return cutShort ? std::optional<std::size_t>(text.size() - at) : std::nullopt;
        at += length;
    }
    return std::size_t(0);
}

} // namespace

std::string ServerFrame(Opcode opcode, std::string_view payload) {
    std::string frame;
    frame.reserve(payload.size() + 10);
    frame += static_cast<char>(0x80 | static_cast<std::uint8_t>(opcode));
    const std::uint64_t size = payload.size();
    // The shortest length form is used: under 126 in the second byte, otherwise 126 with 16 bits
    // or 127 with 64, big-endian. A 300-byte payload gives 126, 0x01, 0x2c.
    if (size < 126) {
        frame += static_cast<char>(size);
    } else if (size <= 0xffff) {
        frame += static_cast<char>(126);
        frame += static_cast<char>((size >> 8) & 0xff);
        frame += static_cast<char>(size & 0xff);
    } else {
        frame += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>((size >> shift) & 0xff);
    }
    frame += payload;
    return frame;
}

std::string CloseFrame(std::uint16_t code) {
    // The code goes in big-endian: 1000 becomes 0x03, 0xe8.
    const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
    return ServerFrame(Opcode::Close, std::string_view(payload, 2));
}

std::string HandshakeAnswer(std::string_view accept) {
    std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                         "Connection: Upgrade\r\nSec-WebSocket-Accept: ";
    answer += accept;
    answer += "\r\n\r\n";
    return answer;
}

std::string AcceptSource(std::string_view key) {
    return std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
}

FrameStatus ReadClientFrame(std::string_view data, std::size_t maxPayload, ClientFrameState* state,
                            ClientFrame* frame) {
    if (data.size() < 2)
        return FrameStatus::Incomplete;
    const auto first = static_cast<std::uint8_t>(data[0]);
    const auto second = static_cast<std::uint8_t>(data[1]);
    const bool final = (first & 0x80) != 0;
    const std::uint8_t code = first & 0x0f;
    // No extension was agreed, so no reserved bit may be set; a browser masks every frame.
    if ((first & 0x70) != 0 || !IsKnown(code) || (second & 0x80) == 0)
        return FrameStatus::ProtocolError;
    const auto opcode = static_cast<Opcode>(code);
    if (IsControl(opcode)) {
        // A control frame may not be fragmented, and with at most 125 bytes it never uses an
        // extended length.
        if (!final || (second & 0x7f) > 125)
            return FrameStatus::ProtocolError;
    } else if ((opcode == Opcode::Continuation) != state->inMessage) {
        return FrameStatus::ProtocolError;
    }

    std::size_t at = 2;
    std::uint64_t size = second & 0x7f;
    if (size >= 126) {
        const std::size_t bytes = size == 126 ? 2 : 8;
        if (data.size() < at + bytes)
            return FrameStatus::Incomplete;
        size = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            size = (size << 8) | static_cast<std::uint8_t>(data[at + i]);
        at += bytes;
        // The shortest form is the only one allowed, and the top bit of 64 is never set.
        if ((bytes == 2 && size < 126) || (bytes == 8 && (size <= 0xffff || size >> 63)))
            return FrameStatus::ProtocolError;
    }
    if (size > maxPayload)
        return FrameStatus::TooBig;
    if (opcode == Opcode::Close && size == 1) // a close code takes two bytes
        return FrameStatus::ProtocolError;
    // Nothing in `state` changes before the whole frame is here, so the same bytes can be read
    // again once more arrive.
    if (data.size() < at + 4 + size)
        return FrameStatus::Incomplete;
    const std::string_view mask = data.substr(at, 4);
    at += 4;

    const std::string_view body = data.substr(at, static_cast<std::size_t>(size));
    frame->opcode = opcode;
    frame->final = final;
    frame->payload.clear();
    if (IsControl(opcode)) {
        frame->payload = Unmasked(body, mask);
    } else {
        const bool text =
            opcode == Opcode::Text || (opcode == Opcode::Continuation && state->inText);
        std::string unfinished;
        if (text) {
            // A character may be split between two fragments, but not cut by the message's end.
            const std::string fragment = state->unfinished + Unmasked(body, mask);
            const std::optional<std::size_t> tail = UnfinishedTail(fragment);
            if (!tail || (final && *tail > 0))
                return FrameStatus::InvalidText;
            unfinished = fragment.substr(fragment.size() - *tail);
        }
        state->inMessage = !final;
        state->inText = text && !final;
        state->unfinished = std::move(unfinished);
    }
    // Head, mask and body together: exactly the bytes the caller drops.
    frame->length = at + static_cast<std::size_t>(size);
    return FrameStatus::Complete;
}

} // namespace zorvi::ws
