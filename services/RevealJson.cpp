/*
 * Builds the reveal's JSON by hand: the nonce and commitment go through JsonString, the sequence
 * as a list of numbers.
 */
#include "RevealJson.h"

#include "JsonText.h"

namespace zorvi {

std::string RevealJson(const PageReveal& reveal, bool late) {
    std::string out = "{\"numberCount\":" + std::to_string(reveal.numberCount) +
                      ",\"nonce\":" + JsonString(reveal.nonce) + ",\"sequence\":[";
    for (std::size_t i = 0; i < reveal.sequence.size(); ++i) {
        // A comma goes before every number but the first, so an empty sequence gives [].
        if (i > 0)
            out += ',';
        out += std::to_string(reveal.sequence[i]);
    }
    out += "],\"commitment\":" + JsonString(reveal.commitment) +
           ",\"late\":" + (late ? "true" : "false") + "}";
    return out;
}

} // namespace zorvi
