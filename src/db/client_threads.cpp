#include "db/client_threads.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "calc/exception.h"
#include "db/internal/client_library.h"

namespace {

std::mutex preparing;
// Loaded for the rest of the process: the threads' sessions load the same
// file, which the system then shares.
std::unique_ptr<ClientLibrary> prepared;

std::mutex attemptsMutex;
std::condition_variable attemptsEnded;
int attemptsUnderWay = 0;

const ClientApi *PreparedApi() {
    const std::lock_guard<std::mutex> lock(preparing);
    return prepared ? &prepared->Api() : nullptr;
}

}  // namespace

void PrepareClientThreads(const QString &libraryLocation) {
    const std::lock_guard<std::mutex> lock(preparing);
    if (prepared && prepared->Path() == ClientLibraryPath(libraryLocation)) return;
    std::unique_ptr<ClientLibrary> library = ClientLibrary::Load(libraryLocation);
    if (library->Api().libraryInit) {
        if (const int rc = library->Api().libraryInit(0, nullptr, nullptr); rc != 0)
            throw Exception("Could not initialize the MySQL / MariaDB client library. Error No: " +
                            std::to_string(rc));
    }
    prepared = std::move(library);
}

ClientThread::ClientThread() {
    const ClientApi *api = PreparedApi();
    if (api && api->threadInit) started_ = api->threadInit() == 0;
}

ClientThread::~ClientThread() {
    const ClientApi *api = PreparedApi();
    if (started_ && api && api->threadEnd) api->threadEnd();
}

void ConnectAttemptStarted() {
    const std::lock_guard<std::mutex> lock(attemptsMutex);
    ++attemptsUnderWay;
}

void ConnectAttemptEnded() {
    const std::lock_guard<std::mutex> lock(attemptsMutex);
    --attemptsUnderWay;
    attemptsEnded.notify_all();
}

int ExitStatusAfterConnectAttempts(int status) {
    {
        std::unique_lock<std::mutex> lock(attemptsMutex);
        if (attemptsEnded.wait_for(lock, std::chrono::seconds(2), [] { return attemptsUnderWay == 0; }))
            return status;
    }
    std::fflush(nullptr);
    std::quick_exit(status);
}
