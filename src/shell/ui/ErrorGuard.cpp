/*
 * Runs a handler and turns what it throws into a message for the user, or into a logged warning
 * while no prompts service is set; exceptions not derived from std::exception or KspError pass
 * through.
 */
#include "shell/ui/ErrorGuard.h"

#include "shell/KspError.h"
#include "shell/Prompts.h"
#include "shell/Services.h"

#include <QDebug>

void showError(const QString &text)
{
    if (services().prompts)
        services().prompts->message(text, MessageKind::Error);
    else
        qWarning().noquote() << text;
}

void guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const KspError &error) {
        showError(error.message());
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
}
