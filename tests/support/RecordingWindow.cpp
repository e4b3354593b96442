/*
 * Test window that turns each window, page and log call into one text line in an event list. It
 * also keeps the state tests query: disabled controls, control texts, running timers and the
 * public draw button. TextId captions and messages become text through the English helper, which
 * asks Language::GetText for language index 2. Answers come from public fields a test fills in
 * first: queued confirmations, coupon and ball numbers, a number limit answer, and hooks run
 * during OkDlg, the next page update or a number count switch. Tests read results back through
 * Take, Has, Count, IndexOf, Matching, Text and TimerPeriod.
 */
#include "RecordingWindow.h"

#include <algorithm>

#include "BingoCoupon.h"
#include "ControlIds.h"

namespace zorvi::test {

namespace {

std::string English(TextId id) {
    return Language::GetText(id, 2);
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

void RecordingWindow::EnableControl(int id, bool enable) {
    // disabled_ holds only the ids last disabled, so a control that was never touched counts as
    // enabled.
    if (enable)
        disabled_.erase(id);
    else
        disabled_.insert(id);
    Record("enable " + ControlName(id) + "=" + Flag(enable));
}

bool RecordingWindow::IsControlEnabled(int id) const {
    return !disabled_.contains(id);
}

void RecordingWindow::ShowControl(int id, bool show) {
    Record("show " + ControlName(id) + "=" + Flag(show));
}

void RecordingWindow::SetControlText(int id, const std::string& text) {
    // Keeps the latest text for each id for Text(), while the event list keeps every change.
    texts_[id] = text;
    Record("text " + ControlName(id) + "=" + text);
}

void RecordingWindow::SetControlCaption(int id, TextId text) {
    // Going through SetControlText means a caption is both stored and recorded as its text.
    SetControlText(id, English(text));
}

void RecordingWindow::SetAutomaticCheck(bool checked) {
    Record("check=" + Flag(checked));
}

void RecordingWindow::SetSliderPosition(int id, int position) {
    Record("slider " + ControlName(id) + "=" + std::to_string(position));
}

void RecordingWindow::ScrollWinnersToEnd() {
    Record("scrollWinners");
}
void RecordingWindow::ShowBoundFields() {
    Record("showBoundFields");
}

std::optional<long long> RecordingWindow::ReadCouponNumber() {
    Record("readCoupon");
    return couponNumber;
}

void RecordingWindow::FocusCouponField() {
    Record("focusCoupon");
}
void RecordingWindow::ForgetHeldKeys() {
    Record("forgetKeys");
}

void RecordingWindow::StartTimer(int id, int periodMs) {
    // Starting a timer that is already running overwrites its period.
    timers_[id] = periodMs;
    Record("timer " + TimerName(id) + " start " + std::to_string(periodMs));
}

void RecordingWindow::StopTimer(int id) {
    timers_.erase(id);
    Record("timer " + TimerName(id) + " stop");
}

void RecordingWindow::ShowCouponNotInSeries(int couponNumber, int couponCount) {
    Record("notInSeries " + std::to_string(couponNumber) + " of " + std::to_string(couponCount));
}

void RecordingWindow::ClearCouponPanel() {
    Record("clearCouponPanel");
}

void RecordingWindow::ShowCoupon(const BingoCoupon& coupon) {
    std::string text;
    for (std::uint32_t i = 0; i < coupon.size(); ++i) {
        // Numbers are joined with commas and no spaces; for example, a coupon 5, 12, 40 is
        // recorded as "showCoupon 5,12,40".
        if (i > 0)
            text += ',';
        text += std::to_string(coupon.Number(i));
    }
    Record("showCoupon " + text);
}

void RecordingWindow::RepaintBoard() {
    Record("repaintBoard");
}
void RecordingWindow::RepaintCouponPanel() {
    Record("repaintCouponPanel");
}
void RecordingWindow::RedrawAll() {
    Record("redrawAll");
}
void RecordingWindow::RebuildNumberBoard(int n) {
    Record("rebuildBoard " + std::to_string(n));
}

void RecordingWindow::ShowBallSource(bool machine) {
    Record(std::string("ballSource ") + (machine ? "machine" : "computer"));
}

std::optional<long long> RecordingWindow::ReadBallNumber() {
    Record("readBall");
    // The ball number is handed out once and then cleared, so a second read returns nullopt until
    // the test sets it again.
    const std::optional<long long> ball = ballNumber;
    ballNumber.reset();
    return ball;
}

void RecordingWindow::FocusBallField() {
    Record("focusBall");
}

namespace {

// Replaces only the first %1, then the first %2, and skips a mark that is missing. For example,
// "Ball %1 over %2" with 95 and 75 becomes "Ball 95 over 75".
std::string Filled(std::string text, const std::string& first, const std::string& second) {
    for (const auto& [mark, value] : {std::pair{std::string("%1"), first}, {"%2", second}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, 2, value);
    }
    return text;
}

} // namespace

void RecordingWindow::ShowBallRefused(std::optional<TextId> reason, long long entered,
                                      int highest) {
    // With no reason the line is just "ballRefused -".
    Record("ballRefused " +
           (reason ? Filled(English(*reason), std::to_string(entered), std::to_string(highest))
                   : std::string("-")));
}

bool RecordingWindow::AskBallConfirmation(int ball) {
    // The second value is empty, so any %2 in the question text is removed.
    Record("ask " + Filled(English(TextId::TXT_CONFIRM_ENTER_BALL), std::to_string(ball), ""));
    // With no queued answers every question gets yes. Queued answers are used in order, one per
    // question, and the queue is shared with AskConfirmation.
    if (confirmations.empty())
        return true;
    const bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
}

bool RecordingWindow::AskConfirmation(TextId question) {
    Record("ask " + English(question));
    if (confirmations.empty())
        return true;
    const bool answer = confirmations.front();
    confirmations.pop_front();
    return answer;
}

void RecordingWindow::ShowMessage(const std::string& text) {
    Record("message " + text);
}

void RecordingWindow::OkDlg(TextId message) {
    Record("ok " + English(message));
    // The hook runs after the event is recorded, so a test can act while the message is shown.
    if (whileOkDlgOpen)
        whileOkDlgOpen();
}

std::optional<int> RecordingWindow::NumberLimitDlg(int initialLimit) {
    Record("numberLimitDlg " + std::to_string(initialLimit));
    return numberLimitAnswer;
}

void RecordingWindow::SayNumber(int number) {
    Record("say " + std::to_string(number));
}
void RecordingWindow::SayNumberLimit() {
    Record("sayNumberLimit");
}
void RecordingWindow::SayCorrect() {
    Record("sayCorrect");
}
std::string RecordingWindow::SealGame() {
    // Without a logWriter the seal is empty text.
    return logWriter != nullptr ? logWriter->SealGame() : std::string();
}

void RecordingWindow::WriteLog(const std::string& line) {
    // Forwards to the real writer when one is set, and records the line either way.
    if (logWriter != nullptr)
        logWriter->WriteLog(line);
    Record("log " + line);
}
void RecordingWindow::ShowPublicScreen() {
    Record("public show");
}

void RecordingWindow::EnablePublicDrawButton(bool enable) {
    publicDrawEnabled_ = enable;
    Record("public enable=" + Flag(enable));
}

void RecordingWindow::SetPublicDrawCaption(TextId caption) {
    Record("public caption=" + English(caption));
}

void RecordingWindow::RelabelWindow() {
    Record("relabelWindow");
}
void RecordingWindow::SelectPageFolder() {
    Record("selectPageFolder");
}
void RecordingWindow::ReadCouponSeries(int numberCount, int couponSeries) {
    Record("readCoupons " + std::to_string(numberCount) + "," + std::to_string(couponSeries));
}
void RecordingWindow::OpenPublicScreen(bool reload) {
    Record(std::string("public open reload=") + Flag(reload));
}
void RecordingWindow::SetBackgroundVoice(bool on) {
    Record(std::string("backgroundVoice=") + Flag(on));
}

void RecordingWindow::PageReset(int numberCount, const std::string& commitment) {
    pageCommitment = commitment;
    Record("page reset " + std::to_string(numberCount));
}

void RecordingWindow::PageUpdateMainScreen(int currentNumber, int count, int row,
                                           const std::vector<int>&) {
    Record("page updateMainScreen " + std::to_string(currentNumber) + "," + std::to_string(count) +
           "," + std::to_string(row));
    if (duringNextPageUpdate) {
        // The hook is moved out and cleared before it runs, so it fires only once. It can set a
        // new hook, or cause another page update, without calling itself again.
        const auto hook = std::move(duringNextPageUpdate);
        duringNextPageUpdate = nullptr;
        hook();
    }
}

void RecordingWindow::PageShowTicket(const PageTicket& ticket) {
    Record("page showTicket " + ticket.numbers + "|" + ticket.marks + "|" + Flag(ticket.winner) +
           "|" + std::to_string(ticket.couponNumber));
}

void RecordingWindow::PageShowSeal(const std::string& seal) {
    Record("page showSeal " + seal);
}

void RecordingWindow::PageShowReveal(const PageReveal& reveal) {
    Record("page showReveal " + std::to_string(reveal.numberCount) + " " + reveal.nonce + " " +
           reveal.commitment);
}

void RecordingWindow::PageShowRecall(int ball) {
    Record("page showRecall " + std::to_string(ball));
}

void RecordingWindow::PageShowPrizeBoard(const PagePrizeBoard& board) {
    // "page showPrizeBoard 2/5 stage 1/2 Four corners: 20 €", "… 2/5 between", "… none".
    if (board.game == 0) {
        Record("page showPrizeBoard none");
        return;
    }
    std::string text =
        "page showPrizeBoard " + std::to_string(board.game) + "/" + std::to_string(board.games);
    if (board.between)
        text += " between";
    else
        text += " stage " + std::to_string(board.stage) + "/" + std::to_string(board.stages) + " " +
                board.pattern.name.en + ": " + board.prize;
    // The jackpot part is added only when jackpotWithin is positive, both between stages and
    // within one.
    if (board.jackpotWithin > 0)
        text += " jackpot " + std::to_string(board.jackpotWithin) + " " + board.jackpotPrize +
                " called " + std::to_string(board.called);
    lastPrizeBoard = board;
    Record(text);
}

void RecordingWindow::ShowProgrammeStage(const PagePrizeBoard& board) {
    Record("programmeStage " + std::to_string(board.game) + "/" + std::to_string(board.stage));
}

bool RecordingWindow::SwitchNumberCount(int numberCount) {
    Record("switchNumbers " + std::to_string(numberCount));
    // Returns false when no switchNumberCount function is set; otherwise returns that function's
    // answer.
    return switchNumberCount && switchNumberCount(numberCount);
}

std::vector<std::string> RecordingWindow::Take() {
    std::vector<std::string> taken;
    // Swapping hands over the events and leaves the list empty, so later checks see only new
    // events.
    taken.swap(events_);
    return taken;
}

bool RecordingWindow::Has(const std::string& event) const {
    // Matches whole lines only; Matching is the prefix search.
    return IndexOf(event) >= 0;
}

int RecordingWindow::Count(const std::string& event) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

int RecordingWindow::IndexOf(const std::string& event) const {
    const auto it = std::find(events_.begin(), events_.end(), event);
    // Gives the position of the first equal event, or -1 when there is none.
    return it == events_.end() ? -1 : static_cast<int>(it - events_.begin());
}

std::vector<std::string> RecordingWindow::Matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& event : events_)
        if (event.rfind(prefix, 0) == 0)
            found.push_back(event);
    return found;
}

std::optional<std::string> RecordingWindow::Text(int id) const {
    const auto it = texts_.find(id);
    if (it == texts_.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> RecordingWindow::TimerPeriod(int id) const {
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return std::nullopt;
    return it->second;
}

void RecordingWindow::ShowWinningNow(int count, const std::vector<int>& first) {
    // For example, count 3 with first {4, 9} gives "winningNow 3: 4,9", and an empty list leaves
    // "winningNow 3:".
    std::string event = "winningNow " + std::to_string(count) + ":";
    for (std::size_t i = 0; i < first.size(); ++i)
        event += (i == 0 ? " " : ",") + std::to_string(first[i]);
    Record(event);
}

} // namespace zorvi::test
