#pragma once

#include <utility>
#include <vector>

#include "platform/process/Launcher.h"

namespace levora::testing {

// A Launcher that starts nothing: it records every request and answers with
// a result the test chooses (started, by default).
class FakeLauncher : public process::Launcher {
  public:
    process::LaunchResult start(const process::LaunchRequest& request) override;

    // The answer to the following requests.
    void answerWith(process::LaunchResult result) { answer_ = std::move(result); }
    // Answers as a program that cannot be found would.
    void failWithFileNotFound();

    const std::vector<process::LaunchRequest>& requests() const { return requests_; }

  private:
    static process::LaunchResult startedResult();

    std::vector<process::LaunchRequest> requests_;
    process::LaunchResult answer_ = startedResult();
};

}  // namespace levora::testing
