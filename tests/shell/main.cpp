#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

// The start form is also shown as a real window, so the tests need one
// application object and a real font.
int main(int argc, char** argv) {
    // Test discovery runs the binary at build time, outside ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const QFontInfo info(QFont("DejaVu Sans"));
    if (QFontDatabase::families().isEmpty() || info.family().isEmpty()) {
        fprintf(stderr, "No font resolved: install fonts-dejavu-core\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
