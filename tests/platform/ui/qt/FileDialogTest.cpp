/*
 * Drives real Qt file dialogs through QtDialogs and checks what they show, where they start and
 * what path comes back. Opening a dialog blocks its caller, so a test first queues an answer with
 * answerFileDialog, then calls openFile or saveFile; the answer runs from a timer inside the
 * dialog's own event loop. Answers record what they see in locals of the test, which are checked
 * once the call has returned. The starting folder rules are also tested without a dialog, through
 * startFolder.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/qt/QtDialogs.h"

namespace levora::ui::qt {
namespace {

namespace fs = std::filesystem;

// Clicks the dialog's Open or Save button.
void clickAccept(QFileDialog& dialog) {
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // The button is found by its role, not its text, so the same helper serves the Open and the
    // Save dialog.
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
            return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no Open or Save button";
}

// Answers the next file dialog the way a person would once it is up.
void answerFileDialog(const std::function<void(QFileDialog&)>& answer) {
    auto* poll = new QTimer;
    // The lambda keeps its own copy of answer, since the caller's function object may be gone by
    // the time the timer ticks.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // No file dialog is up yet: the timer keeps running and looks again at the next tick.
        if (dialog == nullptr) return;
        // This runs from the timer's own signal, so the timer is released later rather than
        // deleted under its running handler.
        poll->deleteLater();
        answer(*dialog);
    });
    // Returns at once; the ticks come when the dialog opened next runs its event loop.
    poll->start(10);
}

TEST(FileDialogs, ShowTheRequestAndReturnWhatThePersonPicked) {
    QTemporaryDir temp;
    const fs::path dir = temp.path().toStdString();
    std::ofstream(dir / "return.xml") << "<x/>";
    QtDialogs dialogs("Levora");
    // The filter joins a label and its pattern with a bar; the dialog is expected to show the
    // label alone.
    const FileDialogRequest request{
        "Select XML file.", "e-Return File (*.xml)|*.xml", dir, "", ".xml", {}};
    struct Seen {
        QString title, folder, filter;
    } seen;
    auto look = [&seen](QFileDialog& d) {
        seen = {d.windowTitle(), d.directory().absolutePath(), d.selectedNameFilter()};
    };
    struct Case {
        const char* what;
        bool save;
        std::function<void(QFileDialog&)> answer;
        std::optional<fs::path> picked;
    };
    const Case cases[] = {
        {"open, a file picked", false,
         [&](QFileDialog& d) {
             look(d);
             d.selectFile("return.xml");
             clickAccept(d);
         },
         dir / "return.xml"},
        {"open, cancelled", false,
         [&](QFileDialog& d) {
             look(d);
             d.reject();
         },
         std::nullopt},
        {"save, a name typed without its extension", true,
         [&](QFileDialog& d) {
             // Looked at before accepting, while the dialog still shows its starting state.
             look(d);
             d.findChild<QLineEdit*>()->setText("new");
             clickAccept(d);
         },
         dir / "new.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that values seen in the case before cannot satisfy this one.
        seen = {};
        answerFileDialog(c.answer);
        const auto picked = c.save ? dialogs.saveFile(request) : dialogs.openFile(request);
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(seen.title, "Select XML file.");
        // The dialog's folder is compared with symbolic links resolved, while the picked path is
        // compared with dir as it was given.
        EXPECT_EQ(fs::path(seen.folder.toStdString()), fs::canonical(dir));
        EXPECT_EQ(seen.filter, "e-Return File (*.xml)");
    }
}

TEST(FileDialogs, StartInAFolderAPersonCanWriteTo) {
    QTemporaryDir temp;
    const fs::path database = fs::path(temp.path().toStdString()) / "Database";
    fs::create_directories(database);
    const fs::path home = QDir::homePath().toStdString();
    struct Case {
        const char* what;
        fs::path initial;
        fs::path fallback;
        fs::path start;
    };
    // The asked folder wins if usable, then the fallback, then home. In the first row the fallback
    // is home, so a start in database can only come from the asked folder.
    const Case cases[] = {
        {"the asked folder", database, home, database},
        {"a Windows folder", "C:\\fakepath", database, database},
        {"none asked", "", database, database},
        {"the root", "/", database, database},
        {"a relative name", "Database", database, database},
        {"nothing usable at all", "/", "/", home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.initialDir = c.initial;
        request.fallbackDir = c.fallback;
        // A bare name carries no folder, so it must not sway the start in these cases.
        request.fileName = "AAAPA0000AWT.xml";
        EXPECT_EQ(startFolder(request), c.start);
    }
    // The last file, named with its folder, opens that folder.
    FileDialogRequest last;
    last.fileName = (database / "ITR" / "AAAPA0000AWT.xml").string();
    // The fallback differs from the expected folder, so the result must come from the file name.
    last.fallbackDir = home;
    fs::create_directories(database / "ITR");
    EXPECT_EQ(startFolder(last), database / "ITR");
}

TEST(FileDialogs, ImportOpensWhereItsFileIsWithAnOpenButtonThatWorks) {
    // As the import asks: no folder stored, and the file of the dialog's last
    // use, by its name alone or with its folder.
    QTemporaryDir temp;
    const fs::path database = temp.path().toStdString();
    fs::create_directories(database / "ITR");
    std::ofstream(database / "ITR" / "AAAPA0000AWT.xml") << "<x/>";
    struct Case {
        const char* what;
        std::string last;
        fs::path folder;
        QString proposed;
    };
    // The file lies in ITR, not directly in database. The first row therefore starts in database
    // with nothing proposed, the second in ITR with the name filled in; both must end at the same
    // file.
    const Case cases[] = {
        {"a name not in the folder", "AAAPA0000AWT.xml", database, ""},
        {"the file with its folder", (database / "ITR" / "AAAPA0000AWT.xml").string(),
         database / "ITR", "AAAPA0000AWT.xml"},
    };
    QtDialogs dialogs("Levora");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.title = "Select XML file.";
        request.filter = "e-Return File (*.xml)|*.xml";
        request.defaultExt = ".xml";
        request.fileName = c.last;
        request.fallbackDir = database;
        QString folder;
        QString proposed;
        bool openEnabled = false;
        // Capturing locals by reference works because openFile returns only after the dialog has
        // closed.
        answerFileDialog([&](QFileDialog& d) {
            folder = d.directory().absolutePath();
            proposed = d.findChild<QLineEdit*>()->text();
            auto* box = d.findChild<QDialogButtonBox*>();
            QPushButton* open = box == nullptr ? nullptr : box->button(QDialogButtonBox::Open);
            if (open == nullptr) {
                ADD_FAILURE() << "no Open button";
                // Closes the dialog so that openFile returns and the test can go on.
                d.reject();
                return;
            }
            // Nothing proposed: the person types the file's name. The dialog
            // lists its folders in the background and judges a name typed
            // before the listing reached it as no file, so type it again until
            // it counts, as a person would.
            auto* name = d.findChild<QLineEdit*>();
            openEnabled = QTest::qWaitFor(
                [&] {
                    // Tests the text saved at the start, not the line's current text, so the
                    // typing is repeated on each try; a proposed name is left untouched.
                    if (proposed.isEmpty()) {
                        name->clear();
                        QTest::keyClicks(name, "ITR/AAAPA0000AWT.xml");
                    }
                    return open->isEnabled();
                },
                5000);
            QTest::mouseClick(open, Qt::LeftButton);
            // If the click did not close the dialog, cancelling it lets openFile return, and the
            // check of the picked path then reports the failure.
            if (d.isVisible()) d.reject();
        });
        const auto picked = dialogs.openFile(request);
        EXPECT_EQ(fs::path(folder.toStdString()), fs::canonical(c.folder));
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_TRUE(openEnabled);
        EXPECT_EQ(picked, std::optional<fs::path>(database / "ITR" / "AAAPA0000AWT.xml"));
    }
}

}  // namespace
}  // namespace levora::ui::qt
