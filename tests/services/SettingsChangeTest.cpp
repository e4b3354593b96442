/*
 * Checks SettingsChange::Between, which compares two Settings records and reports what a running
 * program must redo. Each table row edits a copy of a NoLoad record and states the flags and game
 * log notes it expects back. Separate tests cover the hall server flag, the coupons-in-play flag
 * and Settings equality. Every case starts from Settings::NoLoad, so no file on disk moves the old
 * values, and each case compares a whole SettingsChange. Any flag or note a case does not list
 * must therefore come back false or empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Settings.h"
#include "SettingsChange.h"

namespace zorvi {
namespace {

// One table row: name becomes the test's suffix, edit alters the copied record, and the four flags
// plus notes make up the whole expected SettingsChange. Notes default to empty, so rows that
// expect no log line can leave them out.
struct ChangeRow {
    const char* name;
    std::function<void(Settings&)> edit;
    bool restart_game;
    bool reread_coupons;
    bool public_screen_changed;
    bool language_changed;
    // The game log's notes of the change.
    std::vector<std::string> notes = {};
};

class SettingsChangeTable : public ::testing::TestWithParam<ChangeRow> {};

TEST_P(SettingsChangeTable, TellsWhatTheEditBringsWithIt) {
    const ChangeRow& row = GetParam();
    // NoLoad gives the built-in values without reading settings.ini, so the old values in the
    // notes, such as number count 75 and series A, come from those built-ins.
    const Settings before{Settings::NoLoad{}};
    Settings after = before;
    row.edit(after);
    SettingsChange expected;
    expected.restart_game = row.restart_game;
    expected.reread_coupons = row.reread_coupons;
    expected.public_screen_changed = row.public_screen_changed;
    expected.language_changed = row.language_changed;
    // Notes are compared as an ordered vector, so both their text and their order must match what
    // Between writes.
    expected.log_notes = row.notes;
    // Because the whole value is compared, a row that sets only some flags also proves that all
    // other flags stay false, including hall_server_changed and coupons_in_play_changed.
    EXPECT_EQ(SettingsChange::Between(before, after), expected);
}

// Columns: restart game, reread coupons, public screen changed, language changed.
INSTANTIATE_TEST_SUITE_P(
    Edits, SettingsChangeTable,
    ::testing::Values(
        ChangeRow{"Nothing", [](Settings&) {}, false, false, false, false},
        ChangeRow{"NumberCount",
                  [](Settings& s) { s.max_called_numbers = 90; },
                  true,
                  true,
                  false,
                  false,
                  {"Setting changed: number count 75 -> 90"}},
        ChangeRow{"Series",
                  [](Settings& s) { s.coupon_series = 2; },
                  true,
                  true,
                  false,
                  false,
                  {"Setting changed: coupon series A -> C"}},
        ChangeRow{
            "SeriesWithItsFreeMiddle",
            [](Settings& s) {
                // Series and free middle changed together give two notes, series first. Restart
                // and reread match the lone Series row, since the FreeMiddle row sets restart but
                // not reread.
                s.coupon_series = 1;
                s.free_middle = 1;
            },
            true,
            true,
            false,
            false,
            {"Setting changed: coupon series A -> B", "Setting changed: free middle off -> on"}},
        ChangeRow{"FreeMiddle",
                  [](Settings& s) { s.free_middle = 1; },
                  true,
                  false,
                  false,
                  false,
                  {"Setting changed: free middle off -> on"}},
        ChangeRow{"BallSource",
                  [](Settings& s) { s.ball_source = 1; },
                  true,
                  false,
                  false,
                  false,
                  {"Setting changed: ball source this computer's draw -> the hall's ball "
                   "machine"}},
        ChangeRow{"BoardClickAsks",
                  [](Settings& s) { s.confirm_board_entry = 0; },
                  false,
                  false,
                  false,
                  false,
                  {"Setting changed: board click asks on -> off"}},
        ChangeRow{"NoAnimation",
                  [](Settings& s) { s.disable_animation = 1; },
                  true,
                  false,
                  false,
                  false,
                  {"Setting changed: animation on -> off"}},
        ChangeRow{"PublicScreenMode", [](Settings& s) { s.public_screen = 2; }, false, false, true,
                  false},
        ChangeRow{"PublicScreenWidth", [](Settings& s) { s.public_screen_width = 1280; }, false,
                  false, true, false},
        ChangeRow{"PublicScreenHeight", [](Settings& s) { s.public_screen_height = 1; }, false,
                  false, true, false},
        ChangeRow{"Language", [](Settings& s) { s.language = 2; }, false, false, false, true},
        // Read where they are used: nothing to redo.
        ChangeRow{"VoiceVolumeAndSwitches",
                  [](Settings& s) {
                      // Voice, volume, dialog mode and background voice raise no flag and write no
                      // note; of these five edits only the number limit switch is logged.
                      s.voice = "Matti";
                      s.volume = 80;
                      s.dialog_mode = 1;
                      s.enable_background_voice = 0;
                      s.enable_number_limit = 1;
                  },
                  false,
                  false,
                  false,
                  false,
                  {"Setting changed: number limit off -> on"}},
        ChangeRow{"Everything",
                  [](Settings& s) {
                      // Three kinds of edit at once give the union of their rows' flags, but only
                      // the number count writes a note, because public screen and language edits
                      // write none in their own rows either.
                      s.max_called_numbers = 90;
                      s.public_screen = 1;
                      s.language = 1;
                  },
                  true,
                  true,
                  true,
                  true,
                  {"Setting changed: number count 75 -> 90"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hall server is started, stopped or restarted for its own keys, and for nothing else.
TEST(SettingsChangeHallServer, FollowsItsOwnKeys) {
    // Each of the four keys on its own must set hall_server_changed and nothing else. The equality
    // check in the loop shows that each edit really changed the record.
    const Settings before{Settings::NoLoad{}};
    const std::function<void(Settings&)> edits[] = {
        [](Settings& s) { s.hall_server = 1; },
        [](Settings& s) { s.hall_server_port = 9000; },
        [](Settings& s) { s.hall_server_address = "127.0.0.1"; },
        [](Settings& s) { s.phone_hand_marking = 1; },
    };
    for (const auto& edit : edits) {
        Settings after = before;
        edit(after);
        SettingsChange expected;
        expected.hall_server_changed = true;
        EXPECT_EQ(SettingsChange::Between(before, after), expected);
        EXPECT_FALSE(before == after);
    }
    // Edits to keys that have their own flags must leave the hall server flag clear.
    Settings other = before;
    other.language = 1;
    other.public_screen = 2;
    EXPECT_FALSE(SettingsChange::Between(before, other).hall_server_changed);
}

// Equality must cover string fields too: voice and coupons_in_play each break it on their own, and
// reassigning from a restores it before the second edit.
TEST(SettingsRecord, ComparesEveryField) {
    const Settings a{Settings::NoLoad{}};
    Settings b = a;
    EXPECT_EQ(a, b);
    b.voice = "x";
    EXPECT_NE(a, b);
    b = a;
    b.coupons_in_play = "1-500";
    EXPECT_NE(a, b);
}

// Other coupons in play redo nothing of the game; the change is noted and the winners found anew.
TEST(SettingsChangeCoupons, OnlyTheCouponsInPlayChange) {
    const Settings before{Settings::NoLoad{}};
    Settings after = before;
    after.coupons_in_play = "1-500, 1201-1300";
    SettingsChange expected;
    expected.coupons_in_play_changed = true;
    EXPECT_EQ(SettingsChange::Between(before, after), expected);
    // Comparing a record with itself must give a default SettingsChange, so equal records report
    // nothing at all.
    EXPECT_EQ(SettingsChange::Between(after, after), SettingsChange());
}

} // namespace
} // namespace zorvi
