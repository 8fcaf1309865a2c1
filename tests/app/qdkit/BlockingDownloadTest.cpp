/*
 * Runs the blocking HTTP helpers and the background file downloader against a local sandbox server
 * that can be told to fail, stall or delay a reply. The fixture starts the server with three
 * routes, shortens the timeouts and gives each test its own folder, so file checks see only what
 * that test wrote. The download tests hold to one rule: the target file changes only when a whole
 * reply has arrived, and no partial file stays behind. Callbacks arrive on other threads, so the
 * tests collect results under a lock and wait with a time limit.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Sandbox/SandboxServer.h"
#include "engine/EngineTesting.h"
#include "kit/utils/FileDownloader.h"
#include "qdkit/BlockingHttp.h"
#include "qdkit/QDNetworking.h"

namespace fs = std::filesystem;
using QDKit::QDNetworking;

namespace {

class BlockingDownloadTest : public EngineTesting::EngineTest {
protected:
    BlockingDownloadTest() {
        app->Start();
        server.Routes().Add(
            "GET", "/file",
            [](const Sandbox::Request& request) {
                Sandbox::Reply reply;
                reply.contentType = "application/octet-stream";
                reply.body = "new body";
                if (auto agent = request.Header("User-Agent")) reply.headers.push_back({"X-Agent", *agent});
                return reply;
            },
            false);
        server.Routes().Add(
            "GET", "/agent",
            [](const Sandbox::Request& request) {
                Sandbox::Reply reply;
                reply.contentType = "text/plain";
                // The placeholder makes a request without the header visible in the reply body.
                reply.body = request.Header("User-Agent").value_or("(none)");
                return reply;
            },
            false);
        server.Routes().Add(
            "GET", "/utf16",
            [](const Sandbox::Request&) {
                Sandbox::Reply reply;
                reply.contentType = "text/plain";
                // The length is given because the text contains zero bytes; taken as a plain C
                // string it would end after three of the six bytes.
                reply.body = std::string("\xFF\xFEh\0\xE9\0", 6);
                return reply;
            },
            false);
        server.Start();
        QDKit::HttpSettings settings;
        settings.connectTimeoutSeconds = 2.0f;
        // Half a second without data ends a request, so a stalled reply fails quickly and stays
        // well inside the five-second limit checked below.
        settings.stallTimeoutSeconds = 0.5f;
        QDKit::HttpSettings::Set(settings);

        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's folder; anything left from an earlier run is removed first.
        dir = fs::temp_directory_path() / ("qdkit_download_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BlockingDownloadTest() override {
        // The server stops before the folder is deleted and before the members are destroyed.
        server.Stop();
        fs::remove_all(dir);
    }

    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Only the target itself: no part file is left beside it.
    size_t FilesIn() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

    Sandbox::SandboxServer server;
    fs::path dir;
};

TEST_F(BlockingDownloadTest, RequestsCarryTheUserAgentWhereTheyShould) {
    // GetWWW identifies itself with the agent string, while DownloadString sends no such header.
    EXPECT_EQ(QDNetworking::GetWWW(Url("/agent")), QDNetworking::USER_AGENT);
    EXPECT_EQ(QDNetworking::DownloadString(Url("/agent")), "(none)");
    // The body is marked as UTF-16 by its first two bytes, and the caller gets it as UTF-8 without
    // that mark.
    EXPECT_EQ(QDNetworking::DownloadString(Url("/utf16")), "h\xC3\xA9");
    const auto bytes = QDNetworking::DownloadBytes(Url("/file"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new body");
}

TEST_F(BlockingDownloadTest, FailuresSurfaceAsWebExceptions) {
    server.AddFault("/file", Sandbox::Fault::Status(404));
    try {
        QDNetworking::GetWWW(Url("/file"));
        // FAIL covers the case where no exception comes, which would otherwise let the test pass
        // without checking the status.
        FAIL() << "a 404 gave a body";
    } catch (const QDKit::WebException& e) {
        EXPECT_EQ(e.Status(), 404);
    }
    server.AddFault("/file", Sandbox::Fault::Status(500));
    EXPECT_THROW(QDNetworking::DownloadBytes(Url("/file")), QDKit::WebException);
    // Only the network: an address of another scheme is refused.
    std::ofstream(dir / "local.txt") << "secret";
    EXPECT_THROW(QDNetworking::GetWWW("file://" + (dir / "local.txt").string()), QDKit::WebException);
}

TEST_F(BlockingDownloadTest, AStalledReplyFailsAtTheTimeOutAndTheOldFileStays) {
    const fs::path target = dir / "data.bin";
    std::ofstream(target) << "old body";
    // A fault is spent by one request: the first download stalls, and the same address answers
    // normally when it is tried again further down.
    server.AddFault("/file", Sandbox::Fault::Stall());
    const auto start = std::chrono::steady_clock::now();
    try {
        QDNetworking::SaveLinkToFile(Url("/file"), target.string());
        FAIL() << "a stalled reply was taken";
    } catch (const QDKit::WebException& e) {
        EXPECT_NE(std::string(e.what()).find("timed out"), std::string::npos) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The old content survives because the new bytes don't go to the target before the reply is
    // complete; the single entry in the folder shows that no partial file remains.
    EXPECT_EQ(Read(target), "old body");
    EXPECT_EQ(FilesIn(), 1u);

    QDNetworking::SaveLinkToFile(Url("/file"), target.string());
    EXPECT_EQ(Read(target), "new body");
    EXPECT_EQ(FilesIn(), 1u);
}

TEST_F(BlockingDownloadTest, TheAsyncRequestCallsBackOnItsThreadAndSwallowsItsFailure) {
    // The callbacks use these by reference from other threads, so they are declared before the
    // requests start.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> bodies;
    std::thread::id callbackThread;
    // This address has no route, so the request fails. Its callback would add an entry that the
    // final comparison of the list would expose.
    QDNetworking::GetWWWAsync(Url("/nothing-here"), [&](std::string body) {
        std::lock_guard guard(lock);
        bodies.push_back("failure called back: " + body);
        changed.notify_all();
    });
    QDNetworking::GetWWWAsync(Url("/agent"), [&](std::string body) {
        std::lock_guard guard(lock);
        bodies.push_back(std::move(body));
        callbackThread = std::this_thread::get_id();
        changed.notify_all();
    });
    std::unique_lock guard(lock);
    ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return !bodies.empty(); }));
    // The lock is released before the polling, so that a callback arriving meanwhile isn't
    // blocked.
    guard.unlock();
    // The failing request logs and ends without a call; its log line comes from its thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The log offers no signal to wait on, so it is polled every 10 ms until the line appears or
    // ten seconds have passed.
    while (!logs.Contains(Engine::LogLevel::Warning, "[QDNetworking] GetWWWAsync failed") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "[QDNetworking] GetWWWAsync failed"));
    // The lock is taken again because the list and the thread id were written on another thread.
    guard.lock();
    EXPECT_EQ(bodies, std::vector<std::string>{QDNetworking::USER_AGENT});
    EXPECT_NE(callbackThread, std::this_thread::get_id());
}

// Collects the downloader's reports across threads. The callbacks keep a pointer to this object,
// so it has to outlive the downloader that calls them; the tests declare it first for that reason.
struct Reports {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<FileDownloader::ProgressReport> progress;
    std::vector<FileDownloader::CompletionReport> done;

    FileDownloader::ProgressCallback OnProgress() {
        return [this](const FileDownloader::ProgressReport& r) {
            std::lock_guard guard(lock);
            progress.push_back(r);
        };
    }
    FileDownloader::DoneCallback OnDone() {
        return [this](const FileDownloader::CompletionReport& r) {
            std::lock_guard guard(lock);
            done.push_back(r);
            changed.notify_all();
        };
    }
    bool WaitDone(size_t count) {
        std::unique_lock guard(lock);
        // The count is checked under the lock, before and after waiting, so a report that arrived
        // early isn't missed. After ten seconds the result is false.
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return done.size() >= count; });
    }
};

TEST_F(BlockingDownloadTest, TheDownloaderReportsAndLeavesTheOldFileWhenItFails) {
    const fs::path target = dir / "file.bin";
    std::ofstream(target) << "old body";
    Reports reports;
    {
        FileDownloader downloader;
        downloader.DownloadFile(Url("/file"), target.string(), reports.OnProgress(), reports.OnDone());
        ASSERT_TRUE(reports.WaitDone(1));
        // The done callback may run shortly before the completed flag is set, so the flag is
        // awaited separately.
        while (!downloader.DownloadCompleted())
            std::this_thread::yield();
    }
    // The downloader is gone by now and no callback can still be writing, so the reports are read
    // without the lock.
    EXPECT_TRUE(reports.done[0].error.empty()) << reports.done[0].error;
    EXPECT_FALSE(reports.done[0].cancelled);
    ASSERT_FALSE(reports.progress.empty());
    // The body "new body" has 8 bytes, so the last report must say 8 of 8, which is 100 percent.
    EXPECT_EQ(reports.progress.back().bytesReceived, 8);
    EXPECT_EQ(reports.progress.back().progressPercentage, 100);
    EXPECT_EQ(Read(target), "new body");

    std::ofstream(target) << "old body";
    server.AddFault("/file", Sandbox::Fault::Stall());
    Reports failed;
    FileDownloader downloader;
    downloader.DownloadFile(Url("/file"), target.string(), failed.OnProgress(), failed.OnDone());
    // The reply stalls for half a second before it times out, so the download is still running
    // right after the call.
    EXPECT_FALSE(downloader.DownloadCompleted());
    ASSERT_TRUE(failed.WaitDone(1));
    EXPECT_NE(failed.done[0].error.find("timed out"), std::string::npos) << failed.done[0].error;
    EXPECT_EQ(Read(target), "old body");
    EXPECT_EQ(FilesIn(), 1u);
}

TEST_F(BlockingDownloadTest, ADownloaderThatGoesAwayCancelsAStalledDownloadAtOnce) {
    QDKit::HttpSettings settings;
    // With 30 seconds allowed, finishing within 5 can only be due to the cancellation and not to
    // the timeout.
    settings.stallTimeoutSeconds = 30.0f;
    QDKit::HttpSettings::Set(settings);
    server.AddFault("/file", Sandbox::Fault::Stall());
    Reports reports;
    const auto start = std::chrono::steady_clock::now();
    {
        FileDownloader downloader;
        downloader.DownloadFile(Url("/file"), (dir / "file.bin").string(), reports.OnProgress(),
                                reports.OnDone());
        // The pause lets the request get under way before the downloader is destroyed at the end
        // of the block.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Nothing waits for this report, so the destructor must not return before the download has
    // ended and been reported.
    ASSERT_EQ(reports.done.size(), 1u);
    EXPECT_TRUE(reports.done[0].cancelled);
    EXPECT_FALSE(fs::exists(dir / "file.bin"));
    EXPECT_EQ(FilesIn(), 0u);
}

TEST_F(BlockingDownloadTest, ASecondDownloadReplacesTheCallbacksOfTheFirst) {
    // The delay keeps the first download unfinished while the second one starts.
    server.AddFault("/file", Sandbox::Fault::Delay(std::chrono::milliseconds(300)));
    Reports first, second;
    FileDownloader downloader;
    downloader.DownloadFile(Url("/file"), (dir / "one.bin").string(), first.OnProgress(), first.OnDone());
    downloader.DownloadFile(Url("/agent"), (dir / "two.bin").string(), second.OnProgress(), second.OnDone());
    ASSERT_TRUE(second.WaitDone(1));
    // Half a second is longer than the 300 ms delay, so a late report of the first download would
    // have shown up by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(first.done.empty());
    EXPECT_TRUE(first.progress.empty());
    EXPECT_EQ(Read(dir / "two.bin"), "(none)");
}

} // namespace

namespace {

// Without them a request that never connects, or a reply that stops, holds its thread for ever.
TEST(HttpSettingsTest, EveryRequestIsBoundedByDefault) {
    {
        // The changed settings belong to this application's lifetime. It ends with the block, so
        // the zero timeout must not be seen by the next one.
        Engine::Application app;
        QDKit::HttpSettings changed;
        changed.stallTimeoutSeconds = 0.0f;
        QDKit::HttpSettings::Set(changed);
    }
    Engine::Application fresh;
    const QDKit::HttpSettings settings = QDKit::HttpSettings::Current();
    // These numbers are the contract: 10 seconds to connect, 30 without data and at most 10
    // redirects. A zero here would mean that the change above had leaked through.
    EXPECT_EQ(settings.connectTimeoutSeconds, 10.0f);
    EXPECT_EQ(settings.stallTimeoutSeconds, 30.0f);
    EXPECT_EQ(settings.maxRedirects, 10);
}

} // namespace
