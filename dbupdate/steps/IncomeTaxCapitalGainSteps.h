#pragma once

// Steps on LVIT.mdb for the capital-gains tables of both layouts, the foreign
// tax relief and foreign-source income schedules, the foreign asset schedules
// (parts A to F) and the return population tables, with the columns they add
// to Schedule FA-A, Schedule FA-E, CGAddational and Assessee_OtherDetails.

#include "dbupdate/steps/StepEngine.h"

#include <span>

namespace levora::dbupdate {

std::span<const StepDefinition> incomeTaxCapitalGainSteps();

}  // namespace levora::dbupdate
