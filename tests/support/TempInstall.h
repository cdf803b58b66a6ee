#pragma once
// A throw-away installation for one test: a settings file in a private
// config folder, a data folder and a report folder with their sub-folders,
// and the program folder pointed at a copy of the repository's pictures and
// recordings (so a test may remove one without touching the repository).
#include "support/DamagedRecording.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempInstall
{
public:
    // With withSettings false no settings file is written (not configured).
    explicit TempInstall(bool withSettings = true, bool withFolders = true);
    ~TempInstall();

    QString root() const { return m_dir.path(); }
    QString dataFolder() const;
    QString reportFolder() const;
    QString programFolder() const;
    QString configHome() const;
    // Writes the settings file with these raw INI lines under [SETTINGS]
    // (on Windows: the same values into the registry, see the source).
    void writeSettings(const QString &iniBody);
#ifdef Q_OS_WIN
    // A raw registry value under HKLM\SOFTWARE\ORT\KSP\SETTINGS, in the
    // 32-bit view unless view64. The key is removed before and after the test.
    void writeRegistryValue(const QString &name, unsigned long type, const QByteArray &data,
                            bool view64 = false);
    void writeRegistryText(const QString &name, const QString &text, bool view64 = false);
    // The same key under HKCU, as a setup run without administrator rights writes it.
    void writeUserRegistryText(const QString &name, const QString &text);
#endif
    // Removes a program file (e.g. "Audio/start.wav").
    bool removeProgramFile(const QString &relative);
    // Replaces a recording of the program folder by a damaged copy of the
    // repository's own; the repository's file is never written.
    bool damageRecording(const QString &relative, DamagedRecording::Damage damage);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfigHome, m_oldConfigDirs;
};
