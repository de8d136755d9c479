#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <string>

#include "platform/ui/qt/GuardedApplication.h"
#include "testing/ModalWatch.h"

// The main of every test program that opens Qt windows: one application
// object, and a real font, since a missing font fails silently and every
// text test would then pass on empty pages.
int main(int argc, char** argv) {
    // A program run by hand, outside ctest's environment, draws offscreen too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") && runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    // The offscreen screen is 800 x 600 unless told otherwise: too small for
    // the larger forms, whose far parts the mouse could then not reach. A
    // desktop-sized screen at 96 dpi, where twips become whole pixels, or the
    // laptop screen LEVORA_TEST_SCREEN names ("1024x768").
    int width = 1920;
    int height = 1200;
    const QStringList size = QString::fromLocal8Bit(qgetenv("LEVORA_TEST_SCREEN")).split('x');
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
        width = size[0].toInt();
        height = size[1].toInt();
    }
    QTemporaryDir configDir;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && configDir.isValid()) {
        const QString config = configDir.filePath("screen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral(R"({"screens": [{"name": "Offscreen", "x": 0, "y": 0,
                "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(width)
                           .arg(height)
                           .toUtf8());
            file.close();
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
        }
    }
    // The programs' application object, so that the windows' events take the
    // path they take in the programs; an exception that leaves an event fails
    // the running test by its name, and the test goes on.
    levora::ui::qt::GuardedApplication app(argc, argv);
    const levora::ui::qt::GuardedApplication::Handling failures(
        app, {[](const std::string& context, const levora::RuntimeError& error) {
                  ADD_FAILURE() << "An exception left the handling of a Qt event (" << context
                                << "): " << error.number() << ' ' << error.description();
              },
              {}});
    ::testing::InitGoogleTest(&argc, argv);
    const QFontInfo info(QFont("DejaVu Sans"));
    if (QFontDatabase::families().isEmpty() || info.family().isEmpty()) {
        fprintf(stderr, "No font resolved: install fonts-dejavu-core\n");
        return 1;
    }
    // The windows are measured in Arial's metrics: a fallback face of other
    // widths would make every text-fit check meaningless.
    const QString arial = QFontInfo(QFont("Arial")).family();
    if (arial != "Arial" && arial != "Liberation Sans") {
        fprintf(stderr, "Arial resolves to %s: install fonts-liberation2\n", qPrintable(arial));
        return 1;
    }
    // A box or modal window that no test answers fails its test within a
    // minute, named, instead of holding the program until ctest's timeout.
    const levora::testing::ModalWatch modalWatch(std::chrono::seconds(60));
    return RUN_ALL_TESTS();
}
