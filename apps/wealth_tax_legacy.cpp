// Levora Wealth Tax Legacy: the earlier edition, with its own return window
// page handlers.

#include "apps/WealthTaxProgram.h"
#include "legacy/LegacyFormBA.h"

int main(int argc, char* argv[]) {
    return levora::apps::runWealthTax(argc, argv, levora::shell::Edition::Legacy,
                                      levora::legacy::earlierEditionFormBA);
}
