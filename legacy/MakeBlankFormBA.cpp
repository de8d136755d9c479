// Build step: renders the earlier edition's printed Form BA with no data into
// the blank return form "Form BA.pdf" that the Form BA screen opens.
// Usage: levora-blank-formba <layout file> <PDF file>

#include <QGuiApplication>

#include <exception>
#include <iostream>

#include "platform/basic/Error.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/qt/Printing.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <layout file> <PDF file>\n";
        return 2;
    }
    QGuiApplication application(argc, argv);
    try {
        levora::report::Report formBA = levora::report::loadReport(argv[1]);
        levora::ui::qt::exportPdf(argv[2], formBA.render(), "Form BA");
    } catch (const levora::RuntimeError& e) {
        std::cerr << argv[0] << ": " << e.description() << "\n";
        return 1;
    }
    return 0;
}
