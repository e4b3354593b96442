#pragma once

#include <string>

#include "PageCalls.h"

namespace zorvi {

// A finished game's reveal as the page's showReveal takes it, one JSON object:
// {"numberCount":75,"nonce":"…","sequence":[…],"commitment":"…","late":false}. `late` says the
// page is told in a catch-up, not as the game ended. Both page kinds send this text.
std::string RevealJson(const PageReveal& reveal, bool late);

} // namespace zorvi
