/*
 * Stores every launch request and answers each from the same prepared result, which holds until a
 * test replaces it.
 */
#include "testing/FakeLauncher.h"

#include "platform/basic/Error.h"

namespace levora::testing {

process::LaunchResult FakeLauncher::start(const process::LaunchRequest& request) {
    requests_.push_back(request);
    process::LaunchResult result = answer_;
    // Only the copy is filled in, so the next request gets its own program as the path.
    if (result.started && result.resolved.empty()) result.resolved = request.program;
    return result;
}

process::LaunchResult FakeLauncher::startedResult() {
    process::LaunchResult result;
    result.started = true;
    return result;
}

void FakeLauncher::failWithFileNotFound() {
    answer_ = process::LaunchResult{};
    answer_.errorNumber = err::FileNotFoundVb;
    answer_.errorDescription = "File not found";
}

}  // namespace levora::testing
