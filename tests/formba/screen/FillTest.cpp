#include "tests/formba/screen/FormBAFixture.h"

namespace levora::formba::test {
namespace {}  // namespace
}  // namespace levora::formba::test
