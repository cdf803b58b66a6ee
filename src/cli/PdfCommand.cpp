// ksp-cli pdf: the PDF copy of a stored report page file.
#include "CliCommand.h"
#include "OptionParser.h"

#include "report/EmfPlayer.h"
#include "report/PageFile.h"
#include "report/PdfExport.h"
#include "shell/KspError.h"

#include <QDate>
#include <QDir>

static int runPdf(const QStringList &args, CliIo &io)
{
    const QString usage = QStringLiteral("Gebruik: ksp-cli pdf PAGINABESTAND.krp UIT.pdf\n");
    QStringList files;
    OptionParser parser(
        usage,
        usage + "Schrijft de eerste pagina van het paginabestand als PDF, met de datum van vandaag.\n");
    parser.setHelpOnlyAlone();
    parser.setOperands(&files, OptionParser::Operands::Verbatim);
    if (const std::optional<int> status = parser.parse(args, io))
        return *status;
    if (files.size() != 2) {
        io.err << usage;
        return 2;
    }
    try {
        PageDocument document;
        document.loadPageFile(files[0]);
        if (document.pages.isEmpty()) {
            io.err << "Het paginabestand \"" << files[0] << "\" bevat geen pagina's.\n";
            return 1;
        }
        // A PDF of a page that cannot be drawn would be an empty page: refuse it here.
        if (EmfPlayer(document.pages.first()).paperRect().isEmpty()) {
            io.err << "De eerste pagina in \"" << files[0] << "\" is beschadigd.\n";
            return 1;
        }
        // Only the first page is exported; a page beyond the player's bounds
        // would draw partly after a long time: refuse it before writing.
        PageDocument first;
        first.pages = {document.pages.first()};
        first.requirePagesWithinBounds(files[0]);
        saveAsPdf(document, files[1], QDate::currentDate());
    } catch (const KspError &e) {
        io.err << e.message() << '\n';
        return 1;
    }
    io.out << QDir::toNativeSeparators(files[1]) << '\n';
    return 0;
}

static CliRegistration reg("pdf", CliCommand{"PDF van een opgeslagen testrapport (.krp) maken", runPdf});
