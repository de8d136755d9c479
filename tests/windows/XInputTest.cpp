// The test driver's own waits, under the load of a slow machine: what a
// test checks after a key or a settle is what the program made of it.

#include <gtest/gtest.h>

#include <QObject>
#include <QTest>

#include "tests/windows/XInput.h"

namespace levora::windows {
namespace {

// A handler that runs long (ASan on two cores) and leaves work queued, as a
// focus move queues the window's focus rule: the program is not done until
// that work ran too.
TEST(XInputTest, SettleWaitsForWorkALongHandlerLeftQueued) {
    XInput x;
    ASSERT_EQ(x.unavailable(), "");
    QObject context;
    bool done = false;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            QTest::qSleep(400);
            QMetaObject::invokeMethod(
                &context, [&] { done = true; }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    x.settle();
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace levora::windows
