#include "db/client_threads.h"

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

// Never destroyed: an attempt's thread may still end while the process's
// statics are torn down (a test program that returns with one under way).
struct ConnectAttempts {
    std::mutex mutex;
    int underWay = 0;
};

ConnectAttempts &Attempts() {
    static ConnectAttempts *const attempts = new ConnectAttempts;
    return *attempts;
}

const ClientApi *PreparedApi() {
    const std::lock_guard<std::mutex> lock(preparing);
    return prepared ? &prepared->Api() : nullptr;
}

}  // namespace

void PrepareClientThreads(const QString &libraryLocation) {
    const std::lock_guard<std::mutex> lock(preparing);
    // The same path again returns early, so libraryInit is not repeated.
    if (prepared && prepared->Path() == ClientLibraryPath(libraryLocation)) return;
    std::unique_ptr<ClientLibrary> library = ClientLibrary::Load(libraryLocation);
    if (library->Api().libraryInit) {
        if (const int rc = library->Api().libraryInit(0, nullptr, nullptr); rc != 0)
            throw Exception("Could not initialize the MySQL / MariaDB client library. Error No: " +
                            std::to_string(rc));
    }
    // Stored after the set-up has succeeded; a failure leaves the previous state, and a later call
    // tries again.
    prepared = std::move(library);
}

ClientThread::ClientThread() {
    const ClientApi *api = PreparedApi();
    // Zero means success; started_ records it so that the destructor releases just what was set
    // up.
    if (api && api->threadInit) started_ = api->threadInit() == 0;
}

ClientThread::~ClientThread() {
    const ClientApi *api = PreparedApi();
    if (started_ && api && api->threadEnd) api->threadEnd();
}

void ConnectAttemptStarted() {
    ConnectAttempts &attempts = Attempts();
    const std::lock_guard<std::mutex> lock(attempts.mutex);
    ++attempts.underWay;
}

void ConnectAttemptEnded() {
    ConnectAttempts &attempts = Attempts();
    const std::lock_guard<std::mutex> lock(attempts.mutex);
    --attempts.underWay;
}

int ExitStatusAfterConnectAttempts(int status) {
    {
        ConnectAttempts &attempts = Attempts();
        const std::lock_guard<std::mutex> lock(attempts.mutex);
        if (attempts.underWay == 0) return status;
    }
    std::fflush(nullptr);
    // _Exit: MinGW's C runtime has no quick_exit.
    std::_Exit(status);
}
