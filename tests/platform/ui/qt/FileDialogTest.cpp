#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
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
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole)
            return QTest::mouseClick(b, Qt::LeftButton);
    ADD_FAILURE() << "no Open or Save button";
}

// Answers the next file dialog the way a person would once it is up.
void answerFileDialog(const std::function<void(QFileDialog&)>& answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start(10);
}

TEST(FileDialogs, ShowTheRequestAndReturnWhatThePersonPicked) {
    QTemporaryDir temp;
    const fs::path dir = temp.path().toStdString();
    std::ofstream(dir / "return.xml") << "<x/>";
    QtDialogs dialogs("Levora");
    const FileDialogRequest request{"Select XML file.", "e-Return File (*.xml)|*.xml", dir, "",
                                    ".xml"};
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
             look(d);
             d.findChild<QLineEdit*>()->setText("new");
             clickAccept(d);
         },
         dir / "new.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen = {};
        answerFileDialog(c.answer);
        const auto picked = c.save ? dialogs.saveFile(request) : dialogs.openFile(request);
        EXPECT_EQ(picked, c.picked);
        EXPECT_EQ(seen.title, "Select XML file.");
        EXPECT_EQ(fs::path(seen.folder.toStdString()), fs::canonical(dir));
        EXPECT_EQ(seen.filter, "e-Return File (*.xml)");
    }
}

}  // namespace
}  // namespace levora::ui::qt
