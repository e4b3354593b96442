/*
 * Builds the read-only snapshot of coupons a phone may look up, and answers one look-up as an HTTP
 * status with a JSON body. The in-play ranges are sorted and merged once, when the snapshot is
 * made, so that each look-up can find a coupon's range by binary search.
 */
#include "CouponLookup.h"

#include <algorithm>

#include "GameRules.h"

namespace zorvi {

namespace {

CouponAnswer Error(int status, const char* error) {
    return CouponAnswer{status, std::string("{\"error\":\"") + error + "\"}"};
}

bool InPlay(const CouponSeries& series, int coupon) {
    if (series.allInPlay)
        return true;
    // The last range starting at or before the coupon is the only one that can hold it.
    const auto after = std::upper_bound(
        series.inPlay.begin(), series.inPlay.end(), coupon,
        [](int value, const std::pair<int, int>& range) { return value < range.first; });
    // Ranges {1,10},{20,30} and coupon 15: upper_bound stops at {20,30}, and {1,10} before it ends
    // below 15, so the coupon is not in play.
    return after != series.inPlay.begin() && coupon <= std::prev(after)->second;
}

} // namespace

CouponSeries MakeCouponSeries(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                              std::uint32_t couponSize, int numberCount,
                              std::vector<std::pair<int, int>> inPlay, bool freeMiddle) {
    CouponSeries series;
    series.freeMiddle = freeMiddle && numberCount == 75;
    series.bytes = std::move(bytes);
    series.couponSize = couponSize;
    series.numberCount = numberCount;
    // This is judged before the bad ranges are dropped, so a list of only such ranges leaves
    // allInPlay false and nothing in inPlay.
    series.allInPlay = inPlay.empty();
    inPlay.erase(std::remove_if(inPlay.begin(), inPlay.end(),
                                [](const std::pair<int, int>& range) {
                                    return range.second < 1 || range.first > range.second;
                                }),
                 inPlay.end());
    std::sort(inPlay.begin(), inPlay.end());
    for (const auto& range : inPlay) {
        // Sorted by start, a range that begins at or before the last kept end widens that range:
        // {1,5},{3,8},{9,9} become {1,8},{9,9}.
        if (!series.inPlay.empty() && range.first <= series.inPlay.back().second)
            series.inPlay.back().second = std::max(series.inPlay.back().second, range.second);
        else
            series.inPlay.push_back(range);
    }
    return series;
}

CouponAnswer LookUpCoupon(const CouponSeries* series, int coupon) {
    if (coupon < 1)
        return Error(400, "malformed");
    // A series whose coupons are not of the game's size is no series to show anyone.
    if (!series || !series->bytes || series->couponSize == 0 ||
        series->couponSize != std::uint32_t(GameRules::CouponSize(series->numberCount)) ||
        series->bytes->size() < series->couponSize)
        return Error(503, "no-series");
    // Trailing bytes short of a whole coupon are ignored: 100 bytes of 24-byte coupons give 4.
    const std::size_t count = series->bytes->size() / series->couponSize;
    if (std::size_t(coupon) > count)
        return Error(404, "not-in-series");
    if (!InPlay(*series, coupon))
        return Error(404, "not-in-play");
    const std::uint8_t* numbers =
        series->bytes->data() + std::size_t(coupon - 1) * series->couponSize;
    std::string body = "{\"coupon\":" + std::to_string(coupon) +
                       ",\"numberCount\":" + std::to_string(series->numberCount) +
                       ",\"freeMiddle\":" + (series->freeMiddle ? "true" : "false") +
                       ",\"numbers\":[";
    for (std::uint32_t i = 0; i < series->couponSize; ++i) {
        if (i > 0)
            body += ',';
        body += std::to_string(numbers[i]);
    }
    body += "]}";
    return CouponAnswer{200, std::move(body)};
}

CouponAnswer TooManyLookups() {
    return Error(429, "too-many");
}

} // namespace zorvi
