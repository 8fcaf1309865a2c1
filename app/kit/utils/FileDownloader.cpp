#include "kit/utils/FileDownloader.h"

#include <exception>

#include "qdkit/BlockingHttp.h"

FileDownloader::~FileDownloader() {
    _cancel->store(true);
    for (auto& worker : _workers)
        if (worker.joinable()) worker.join();
}

void FileDownloader::DownloadFile(const std::string& address, const std::string& location,
                                  ProgressCallback onProgress, DoneCallback onDone) {
    {
        std::lock_guard guard(_callbacks->lock);
        _callbacks->_onProgress = std::move(onProgress);
        _callbacks->_onDone = std::move(onDone);
    }
    _completed = false;
    _workers.emplace_back([this, address, location, callbacks = _callbacks, cancel = _cancel] {
        QDKit::Http::GetOptions options;
        options.cancelled = [cancel] { return cancel->load(); };
        options.progress = [callbacks, cancel](int64_t received, int64_t total) {
            ProgressReport report{received, total, total > 0 ? static_cast<int>(received * 100 / total) : 0};
            std::lock_guard guard(callbacks->lock);
            if (callbacks->_onProgress) callbacks->_onProgress(report);
            return true;
        };
        CompletionReport done;
        try {
            QDKit::Http::GetToFile(address, location, options);
        } catch (const std::exception& e) {
            done.error = e.what();
        } catch (...) {
            done.error = "The download failed";
        }
        done.cancelled = cancel->load();
        DoneCallback onDone;
        {
            std::lock_guard guard(callbacks->lock);
            onDone = std::move(callbacks->_onDone);
            callbacks->_onProgress = nullptr;
        }
        if (onDone) onDone(done);
        _completed = true;
    });
}
