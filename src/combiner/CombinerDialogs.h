#pragma once
// The file dialogs of Setbouwer. Their starting folders lie under the data
// folder, read anew each time a dialog is prepared; with no data folder
// configured they start wherever the platform starts them.
#include "participant/Subtest.h"
#include "shell/Prompts.h"

#include <QDate>
#include <QLocale>

namespace Combiner
{

// Adding result files of the subtest (several at once) from the data folder's "Data".
FileDialogOptions addDialogOptions(Participant::Subtest subtest, const QString &datapath);
// Saving the combined file; proposes openedFile when set, else the subtest's name with the date.
FileDialogOptions saveCombinedOptions(Participant::Subtest subtest, const QString &openedFile,
                                      const QString &datapath, const QDate &today,
                                      const QLocale &locale = QLocale());
// Opening a combined file.
FileDialogOptions openCombinedOptions(const QString &datapath);
// Saving the syntax file.
FileDialogOptions saveSyntaxOptions(Participant::Subtest subtest, const QString &datapath, const QDate &today,
                                    const QLocale &locale = QLocale());
// Saving the SPSS data file or the CSV file, beside the syntax files.
FileDialogOptions saveSavOptions(Participant::Subtest subtest, const QString &datapath, const QDate &today,
                                 const QLocale &locale = QLocale());
FileDialogOptions saveCsvOptions(Participant::Subtest subtest, const QString &datapath, const QDate &today,
                                 const QLocale &locale = QLocale());
// Choosing the result files of both subtests for a group overview, in the data folder's "Data".
FileDialogOptions groupOverviewOptions(const QString &datapath);

// Choosing the key file of data without names: an existing one is read and
// extended, so choosing it asks nothing about replacing it. Proposes lastKey
// when set, else a key beside the data file's folders, outside them.
FileDialogOptions keyFileOptions(const QString &datapath, const QString &lastKey);

} // namespace Combiner
