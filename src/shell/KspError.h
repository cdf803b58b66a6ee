#pragma once
// The one exception type of the program. Every event handler runs through the
// error guard, which shows what() in a message box and lets the program go on:
// a failed step stops there and tells the leader why, without ending the run.
#include <QString>
#include <stdexcept>

class KspError : public std::runtime_error
{
public:
    explicit KspError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
