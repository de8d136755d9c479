/*
 * Supplies the four update steps for the Admin database: one creates FileManager, the others add
 * columns to ReturnFile, FileManager and AuditorInfo. The column arrays are compile-time data that
 * the step table refers to, and the accessor at the end hands that table out as a span.
 */
#include "dbupdate/steps/StepEngine.h"

namespace levora::dbupdate {
namespace {
using enum ColumnKind;

// A table created here gets FileExten as Memo; an older FileManager without
// it gets Text(50) from the later add step.
constexpr ColumnDef FileManager[] = {
    {"AssesseeNo", Long}, {"Discription", Memo}, {"FileName", Memo}, {"FileExten", Memo}};

// RetDate2 is the one column of type Date here; the other dates are kept as text.
constexpr ColumnDef ReturnFile[] = {
    {"ITRSubmitted", Text, 200},
    {"AckNo2", Text, 250},
    {"ITRVStatus", Text, 250},
    {"LockReturn", Text, 250},
    {"DateOfSendingITRV", Text, 250},
    {"ITRVCPC", Text, 250},
    {"DateOFITRVCPC", Text, 250},
    {"Billing", Text, 250},
    {"RetDate2", Date},
};

constexpr ColumnDef FileManagerFileExten[] = {{"FileExten", Text, 50}};

constexpr ColumnDef AuditorInfo[] = {
    {"FirmRegNo", Text},          {"CAaddress", Text},   {"UserID", Text, 200},
    {"eFilePassword", Text, 200}, {"DOBDOI", Text, 200},
};

constexpr auto Admin = Database::Admin;

// Position 27 precedes 50, so a FileManager created by this run already has FileExten when the add
// step reaches it.
constexpr StepDefinition Steps[] = {
    createTableStep("CreateFileManagerTable", 27, Admin, "FileManager", FileManager),
    addColumnsStep("AddReturnFileColumns", 40, Admin, FailureMode::StopAtFirstFailure, "ReturnFile",
                   ReturnFile),
    addColumnsStep("AddFileManagerFileExtenColumn", 50, Admin, FailureMode::CarryOn, "FileManager",
                   FileManagerFileExten),
    addColumnsStep("AddAuditorInfoColumns", 61, Admin, FailureMode::StopAtFirstFailure,
                   "AuditorInfo", AuditorInfo),
};

}  // namespace

std::span<const StepDefinition> adminDatabaseSteps() { return Steps; }

}  // namespace levora::dbupdate
