#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/report/Report.h"

namespace levora::report {

// Report layout files (shipped under the program folder's Report/) are XML:
//
//   <report name="...">
//     <page paper="A4|Letter|Legal" orientation="portrait|landscape"
//           left="" top="" right="" bottom=""/>               margins in twips
//     <fonts><font id="" name="" size="" bold="" italic=""/></fonts>
//     <section name="" kind="reportHeader|pageHeader|details|reportFooter|pageFooter"
//              height="" suppress="" canGrow="" newPageAfter="">
//       <text name="" left="" top="" width="" height="" font="" align="left|center|right"
//             suppress="">caption</text>
//       <field ... column="" format="text|number|date" decimals=""/>
//       <field ... special="pageNumber|totalPages|pageNofM"/>
//       <line name="" x1="" y1="" x2="" y2="" lineWidth=""/>
//       <box name="" left="" top="" width="" height="" lineWidth=""/>
//       <tick name="" ... column="">initial value</tick>
//       <barcode name="" ... column="">initial text</barcode>
//       <subreport name="" left="" top="" width="" height=""> sections </subreport>
//     </section>
//   </report>
//
// Anything else (an unknown element or attribute, a missing name, a bad number,
// a repeated name) fails with a RuntimeError naming the file, the element and
// its line. No DTD or external entity is ever processed.
Report loadReport(const std::filesystem::path& file);

// The same from text already in memory; sourceName stands for the file in errors.
Report parseReport(std::string_view xml, const std::string& sourceName);

}  // namespace levora::report
