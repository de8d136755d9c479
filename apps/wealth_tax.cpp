// Levora Wealth Tax.

#include "apps/WealthTaxProgram.h"

int main(int argc, char* argv[]) {
    // The empty last argument makes runWealthTax skip the edition's own return-window extension.
    return levora::apps::runWealthTax(argc, argv, levora::shell::Edition::Current, {});
}
