#pragma once
// The pages of the group overview: A4 landscape in the look of the test
// report (its logo, Calibri, the grey header cells and silver frames), a
// title naming the schools, groups and span of administration dates, at most
// OverviewRowsPerPage rows a page under a header that every page repeats, and
// "pagina n van m" at the foot.
#include "report/GroupOverview.h"
#include "report/PageFile.h"
#include "report/ReportPage.h"

#include <QDate>

namespace Report
{

constexpr int OverviewRowsPerPage = 35;

// The title's line of schools, groups or dates, as the page shows it.
QString overviewSchoolsText(const GroupOverview &overview);
QString overviewGroupsText(const GroupOverview &overview);
QString overviewDatesText(const GroupOverview &overview);

// Every page of the overview, printed on today; an overview without rows is
// one page that says so.
PageDocument drawGroupOverview(const GroupOverview &overview, const QDate &today,
                               const ReportPictures &pictures);

} // namespace Report
