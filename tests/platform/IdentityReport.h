/*
 * Carries a helper program's account of itself back to the test that had it started.
 * IdentityReportFolder lays out a place where another user can run the helper and write; after the
 * program has ended, Read turns the "key=value" lines at ReportPath into an IdentityReport.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

// What the identity report helper wrote about itself.
struct IdentityReport
{
    // Set by the "end" line, which the helper writes last. Check it before the ids: their default
    // 0 is also root's id, so an unread report would look like one from root.
    bool Complete = false;
    int ProcessId = -1;
    uint UserId = 0, EffectiveUserId = 0, GroupId = 0, EffectiveGroupId = 0;
    QList<uint> Groups;
    QString WorkingDirectory;
    QStringList Arguments;
    QStringList Environment;
    QStringList Descriptors;  // "<fd> <target>"

    // A file that cannot be opened gives the defaults, with Complete false and ProcessId -1.
    // Unknown keys are passed over.
    static IdentityReport Read(const QString& path)
    {
        IdentityReport report;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return report;
        }
        for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            // Takes all that follows the first '=', so "env=HOME=/nonexistent" gives the key env
            // and the value HOME=/nonexistent. An empty argument, "arg=", still adds an empty
            // entry.
            const QString value = line.section(QLatin1Char('='), 1);
            if (key == QLatin1String("pid")) report.ProcessId = value.toInt();
            else if (key == QLatin1String("uid")) report.UserId = value.toUInt();
            else if (key == QLatin1String("euid")) report.EffectiveUserId = value.toUInt();
            else if (key == QLatin1String("gid")) report.GroupId = value.toUInt();
            else if (key == QLatin1String("egid")) report.EffectiveGroupId = value.toUInt();
            else if (key == QLatin1String("group")) report.Groups.push_back(value.toUInt());
            else if (key == QLatin1String("cwd")) report.WorkingDirectory = value;
            else if (key == QLatin1String("arg")) report.Arguments.push_back(value);
            else if (key == QLatin1String("env")) report.Environment.push_back(value);
            else if (key == QLatin1String("fd")) report.Descriptors.push_back(value);
            else if (key == QLatin1String("end")) report.Complete = true;
        }
        return report;
    }
};

// A folder that every user may enter, holding a copy of the helper, and within it a folder that
// every user may write its report to.
class IdentityReportFolder
{
public:
    // QTemporaryDir makes its folder for the owner alone, so it is opened up for other users to
    // enter. The modes are set by chmod because those given at creation are cut by the umask.
    IdentityReportFolder()
    {
        ::chmod(QFile::encodeName(m_folder.path()).constData(), 0755);
        QDir(m_folder.path()).mkdir(QStringLiteral("out"));
        ::chmod(QFile::encodeName(m_folder.filePath(QStringLiteral("out"))).constData(), 0777);
        // The copy lies where the other user can reach it, which need not hold for the build
        // folder.
        QFile::copy(QStringLiteral(QZO_IDENTITY_REPORT_HELPER), Executable());
        ::chmod(QFile::encodeName(Executable()).constData(), 0755);
    }
    QString Path() const { return m_folder.path(); }
    QString Executable() const { return m_folder.filePath(QStringLiteral("identity-report")); }
    QString ReportPath() const { return m_folder.filePath(QStringLiteral("out/report.txt")); }

private:
    // Removes the folder with the helper and the report when the object goes, so read the report
    // before that.
    QTemporaryDir m_folder;
};
