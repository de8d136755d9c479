#pragma once

// Update steps that create and extend the return-schedule tables of the
// income-tax database (LVIT.mdb), renumber its stored codes and rewrite its
// due-date rows. All of them work through the income-tax connection.

#include <span>

#include "dbupdate/steps/StepEngine.h"

namespace levora::dbupdate {

// The definitions, in the order of their positions in the update run.
std::span<const StepDefinition> incomeTaxScheduleSteps();

}  // namespace levora::dbupdate
