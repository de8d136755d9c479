#pragma once

namespace levora::shell {

// The two wealth-tax programs are one code base; the places where the earlier
// edition differs ask the App which one is running.
enum class Edition { Current, Legacy };

}  // namespace levora::shell
