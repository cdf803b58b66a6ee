// A second program that holds an administration's lock, for the tests that
// need two real holders: it takes the lock named on its command line, says
// whether it got it, and keeps it until its input closes or it is killed.
#include "participant/AdministrationLock.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: ksp_lock_holder DATAFOLDER AFNAMENAAM\n", stderr);
        return 2;
    }
    auto attempt = Participant::AdministrationLock::take(args.at(1), args.at(2));
    const bool taken = attempt.outcome == Participant::AdministrationLock::Outcome::Taken;
    std::puts(taken ? "taken" : "refused");
    std::fflush(stdout);
    if (!taken)
        return 1;
    // Held until the test lets go of us.
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
