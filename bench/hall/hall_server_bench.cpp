// The hall server's feed under load: browsers on 127.0.0.1, each call timed from the page call
// to its arrival at every browser. Counters: latency p50 and p99 over all arrivals. Then 1,000
// phones drawn to while they look up their coupons: the same counters over the draws made while
// look-ups were being asked ("during_lookups_"), and how many look-ups were answered.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWebSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HallServer.h"
#include "PageFanOut.h"
#include "Settings.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Browser {
    std::unique_ptr<QWebSocket> socket;
    int received = 0; // frames with calls
    Clock::time_point last;
};

// Opens every browser's feed and waits until each has its catch-up.
bool ConnectAll(const zorvi::HallServer& server, std::vector<Browser>& browsers) {
    for (Browser& b : browsers) {
        b.socket = std::make_unique<QWebSocket>();
        QObject::connect(b.socket.get(), &QWebSocket::textMessageReceived,
                         [&b](const QString& text) {
                             if (text.startsWith(QLatin1String("{\"calls\""))) {
                                 ++b.received;
                                 b.last = Clock::now();
                             }
                         });
        b.socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.Port())));
    }
    QElapsedTimer wait;
    wait.start();
    while (server.ClientCount() < int(browsers.size()) ||
           !std::all_of(browsers.begin(), browsers.end(),
                        [](const Browser& b) { return b.received > 0; })) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (wait.elapsed() > 60000)
            return false;
    }
    return true;
}

// A hall server on 127.0.0.1 with its game, and browsers on its feed. Every browser here comes
// from 127.0.0.1: that address's share of the feeds is the whole.
struct BenchHall {
    QTemporaryDir pages;
    zorvi::Settings settings{zorvi::Settings::NoLoad{}};
    zorvi::PageFanOut game;
    std::unique_ptr<zorvi::HallServer> server;
    std::vector<Browser> browsers;

    BenchHall() {
        zorvi::HallServer::Options options;
        options.htmlRoot = pages.path();
        options.limits.maxFeedsPerAddress = options.limits.maxFeeds;
        options.limits.maxWaitingPerAddress = options.limits.maxWaiting;
        server = std::make_unique<zorvi::HallServer>(settings, game, options);
        game.Register(server.get());
    }
    ~BenchHall() {
        for (Browser& b : browsers)
            b.socket->abort();
        server->Stop();
    }
    // Starts the server and connects `count` browsers; empty, or why not.
    std::string Open(int count) {
        std::string error;
        if (!server->Start("127.0.0.1", 0, &error))
            return error;
        browsers.resize(static_cast<std::size_t>(count));
        return ConnectAll(*server, browsers) ? std::string() : "the browsers did not all connect";
    }
};

// One draw, until every browser has it; when it was made.
Clock::time_point TimeOneDraw(zorvi::PageFanOut& game, std::vector<Browser>& browsers, int number) {
    std::vector<int> before;
    before.reserve(browsers.size());
    for (const Browser& b : browsers)
        before.push_back(b.received);
    const auto start = Clock::now();
    game.PageUpdateMainScreen(1 + number % 75, 1 + number % 75, 1);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool all = true;
        for (std::size_t i = 0; i < browsers.size() && all; ++i)
            all = browsers[i].received > before[i];
        if (all)
            return start;
    }
}

// p50, p99 and max of the arrivals as counters, their names after `prefix`.
void Report(benchmark::State& state, std::vector<double>& latenciesUs, int browsers,
            const std::string& prefix = "") {
    std::sort(latenciesUs.begin(), latenciesUs.end());
    const auto at = [&](double q) {
        return latenciesUs.empty() ? 0.0
                                   : latenciesUs[std::size_t(q * double(latenciesUs.size() - 1))];
    };
    state.counters["browsers"] = browsers;
    state.counters[prefix + "p50_us"] = at(0.50);
    state.counters[prefix + "p99_us"] = at(0.99);
    state.counters[prefix + "max_us"] = at(1.0);
}

void BM_HallFeed(benchmark::State& state) {
    const int count = int(state.range(0));
    BenchHall hall;
    if (const std::string error = hall.Open(count); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    zorvi::PageFanOut& game = hall.game;
    std::vector<Browser>& browsers = hall.browsers;
    game.PageReset(90, "");

    std::vector<double> latenciesUs;
    int number = 0;
    for (auto _ : state) {
        const auto start = TimeOneDraw(game, browsers, ++number);
        for (const Browser& b : browsers)
            latenciesUs.push_back(
                std::chrono::duration<double, std::micro>(b.last - start).count());
        const auto slowest =
            std::max_element(browsers.begin(), browsers.end(),
                             [](const Browser& a, const Browser& b) { return a.last < b.last; });
        state.SetIterationTime(std::chrono::duration<double>(slowest->last - start).count());
    }
    Report(state, latenciesUs, count);
}
BENCHMARK(BM_HallFeed)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// Every phone's look-ups of its six coupons at the start of a game, from 1,000 addresses of
// its own (127.1.x.y), as fast as four phones at a time can ask: a whole minute's share of the
// server's bound compressed into seconds. One blocking HTTP request per connection, as a
// browser's fetch makes it. The answers counted by status.
class LookUpStorm {
public:
    LookUpStorm(int port, int lookUps) : port_(port), lookUps_(lookUps) {}
    ~LookUpStorm() { Join(); }

    void Start(int threads) {
        for (int t = 0; t < threads; ++t)
            threads_.emplace_back([this] { Run(); });
    }
    void Join() {
        for (std::thread& t : threads_)
            t.join();
        threads_.clear();
    }
    bool Done() const { return finished_.load() >= lookUps_; }
    int Answered() const { return answered_.load(); }
    int Refused() const { return refused_.load(); }

private:
    void Run() {
        for (;;) {
            const int i = next_.fetch_add(1);
            if (i >= lookUps_)
                return;
            const int phone = i / 6;
            const std::string status = LookUp(phone, 1 + i % 6 + 6 * phone);
            if (status == "200")
                ++answered_;
            else
                ++refused_;
            ++finished_;
        }
    }

    // The status code of one look-up of `coupon` by `phone`, or "" when the connection failed.
    std::string LookUp(int phone, int coupon) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return {};
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl((127u << 24) | (1u << 16) | std::uint32_t(phone + 1));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(std::uint16_t(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            const std::string request = "GET /coupon/" + std::to_string(coupon) +
                                        " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                                        "\r\n\r\n";
            if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                ssize_t(request.size())) {
                char buffer[2048];
                ssize_t got = 0;
                while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                    answer.append(buffer, std::size_t(got));
            }
        }
        ::close(fd);
        return answer.size() >= 12 ? answer.substr(9, 3) : std::string();
    }

    int port_;
    int lookUps_;
    std::atomic<int> next_{0};
    std::atomic<int> finished_{0};
    std::atomic<int> answered_{0};
    std::atomic<int> refused_{0};
    std::vector<std::thread> threads_;
};

// 1,000 phones on the feed; each draw timed from the page call to its arrival at every phone,
// with no look-ups (0) and while the phones look up their 6,000 coupons (6000). The draws are
// a quarter of a second apart, as a fast caller's; the storm goes on through all of them.
void BM_DrawsWhilePhonesLookUp(benchmark::State& state) {
    const int lookUps = int(state.range(0));
    const int phones = 1000;
    BenchHall hall;
    // A series of 6,000 coupons, every one in play.
    std::vector<std::uint8_t> series(std::size_t(25) * 6000);
    for (std::size_t i = 0; i < series.size(); ++i)
        series[i] = std::uint8_t(1 + i % 75);
    hall.server->SetCoupons(std::make_shared<const std::vector<std::uint8_t>>(std::move(series)),
                            25, 75, {}, true);
    if (const std::string error = hall.Open(phones); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    zorvi::PageFanOut& game = hall.game;
    std::vector<Browser>& browsers = hall.browsers;
    game.PageReset(75, "");

    LookUpStorm storm(hall.server->Port(), lookUps);
    storm.Start(4);
    std::vector<double> latenciesUs;
    std::vector<double> stormUs; // the arrivals of the draws made while look-ups were asked
    int number = 0;
    int duringStorm = 0;
    for (auto _ : state) {
        const auto start = TimeOneDraw(game, browsers, ++number);
        if (!storm.Done())
            ++duringStorm;

        const auto slowest =
            std::max_element(browsers.begin(), browsers.end(),
                             [](const Browser& a, const Browser& b) { return a.last < b.last; });
        const bool stormed = !storm.Done();
        for (const Browser& b : browsers) {
            const double us = std::chrono::duration<double, std::micro>(b.last - start).count();
            latenciesUs.push_back(us);
            if (stormed)
                stormUs.push_back(us);
        }
        state.SetIterationTime(std::chrono::duration<double>(slowest->last - start).count());
        const auto until = Clock::now() + std::chrono::milliseconds(250);
        while (Clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    storm.Join();
    Report(state, latenciesUs, phones);
    if (!stormUs.empty())
        Report(state, stormUs, phones, "during_lookups_");
    state.counters["lookups_answered"] = storm.Answered();
    state.counters["lookups_refused"] = storm.Refused();
    // The draws that reached every phone while look-ups were still being asked.
    state.counters["draws_during_lookups"] = duringStorm;
}
BENCHMARK(BM_DrawsWhilePhonesLookUp)
    ->Arg(0)
    ->Arg(6000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
