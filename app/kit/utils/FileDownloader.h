#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Downloads one file in the background with progress and completion reports, which come on
// the download's own thread. The file is written beside its place and moved there only once
// whole, so a failed download leaves the file that was there. Bounded by QDKit::HttpSettings.
class FileDownloader {
public:
    struct ProgressReport {
        int64_t bytesReceived = 0;
        // -1 when the reply did not say.
        int64_t totalBytesToReceive = -1;
        int progressPercentage = 0;
    };
    struct CompletionReport {
        bool cancelled = false;
        // Empty on success.
        std::string error;
    };
    using ProgressCallback = std::function<void(const ProgressReport&)>;
    using DoneCallback = std::function<void(const CompletionReport&)>;

    FileDownloader() = default;
    // Cancels what still runs and waits for it.
    ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    // A later call replaces the callbacks: reports of an earlier download still running go to them.
    void DownloadFile(const std::string& address, const std::string& location, ProgressCallback onProgress,
                      DoneCallback onDone);
    // Any thread.
    bool DownloadCompleted() const { return _completed.load(); }

private:
    struct Callbacks {
        std::mutex lock;
        ProgressCallback _onProgress;
        DoneCallback _onDone;
    };

    std::atomic<bool> _completed{false};
    std::shared_ptr<Callbacks> _callbacks = std::make_shared<Callbacks>();
    std::shared_ptr<std::atomic<bool>> _cancel = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::thread> _workers;
};
